/*
 * Keeps one banner, one interstitial and one rewarded ad, and connects them to the AdsService.
 * onCreate settles which instance stays and fills in unit ids, onStart configures and initializes
 * the service, and its completion requests the first three ads. A request makes an ad, puts it in
 * its slot and loads it; the show methods act on whatever the slot holds. Service callbacks only
 * post to the game thread queue, where the logging and the reactions run.
 */
#include "services/ads/admanager.h"

#include <exception>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/prefs.h"

namespace sf {

namespace {
constexpr std::string_view kNpa = "npa";
constexpr size_t kTestDevices = 2;

void logEvent(AdFormat format, const AdEvent& e) {
    std::string line = std::string("Admanager ") + adFormatName(format) + " " + adEventName(e.kind);
    if (!e.error.empty()) line += ": " + e.error;
    log::info(line);
}
}  // namespace

void Admanager::describe(ClassBuilder<Admanager>& c) {
    c.field("deviceIds", &Admanager::deviceIds).field("bannerID", &Admanager::bannerID)
        .field("videoID", &Admanager::videoID).field("rewardVideoID", &Admanager::rewardVideoID)
        .field("openAppID", &Admanager::openAppID).field("npavalue", &Admanager::npavalue)
        .field("disableAd", &Admanager::disableAd);
    // Content binds calls by these strings, so changing one breaks the bindings that use it.
    c.method("showbanner", &Admanager::showbanner).method("hidebanner", &Admanager::hidebanner)
        .method("_setNPA", &Admanager::_setNPA).method("RequestBanner", &Admanager::RequestBanner)
        .method("RequestInterstitial", &Admanager::RequestInterstitial)
        .method("RequestRewardBasedVideo", &Admanager::RequestRewardBasedVideo)
        .method("RquestOpenApp", &Admanager::RquestOpenApp).method("ShowInterstitial", &Admanager::ShowInterstitial)
        .method("ShowRewardBasedVideo", &Admanager::ShowRewardBasedVideo);
}

AdsService* Admanager::ads() const { return world().service<AdsService>(); }

void Admanager::onCreate() {
    // The first living instance wins; a later one destroys its whole entity and skips the setup
    // below.
    if (Instance && Instance.get() != this) {
        world().destroy(&entity());
        return;
    }
    Instance = this;
    if (!entity().parent()) entity().keepAcrossScenes();
    if (AdsService* s = ads()) {
        auto fill = [s](std::string& id, const char* name) {
            // An id set in content is kept; the settings only supply the empty ones.
            if (id.empty()) id = s->settings().unit(name);
        };
        fill(bannerID, "banner");
        fill(videoID, "interstitial");
        fill(rewardVideoID, "rewarded");
        fill(openAppID, "appOpen");
    }
}

void Admanager::onStart() {
    if (Prefs* p = world().service<Prefs>()) {
        npaWasStored_ = p->has(kNpa);
        // With nothing stored, npavalue keeps the value it was loaded with.
        if (npaWasStored_) npavalue = p->getInt(kNpa, 0);
        // Has to follow the read above, which would otherwise find this -1.
        p->setInt(kNpa, -1);
    }
    AdsService* s = ads();
    // Adds to the ids already given in content, at most two: with three in the settings, the third
    // is left out.
    if (s)
        for (size_t i = 0; i < kTestDevices && i < s->settings().testDevices.size(); ++i)
            deviceIds.push_back(s->settings().testDevices[i]);
    if (!s) return;
    s->setRequestConfiguration({ChildDirected::Unspecified, deviceIds});
    GameThreadQueue* q = &s->gameThread();
    // The component may be gone before the posted job runs, so it is held by Ref and checked
    // there. The queue is held by plain pointer and must outlive the callback.
    s->initialize([q, self = Ref<Admanager>(this)] {
        q->post([self] {
            if (Admanager* m = self.get()) m->HandleInitCompleteAction();
        });
    });
}

void Admanager::HandleInitCompleteAction() {
    // The requests come first because they fill the slots whose ids are passed to attach.
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
    // Only these first ads react to their events; later requests make ads that just load.
    attach(rewardBasedVideo, &Admanager::onRewardedVideoEvent);
    attach(bannerView, &Admanager::onBannerEvent);
    // Marks this banner as already having a reaction, so hidebanner does not attach another.
    reactingBanner_ = bannerView;
    attach(interstitial, &Admanager::onInterstitialEvent);
}

AdRequest Admanager::CreateAdRequest() const {
    AdRequest r;
    r.extras["npa"] = std::to_string(npavalue);
    r.extras["color_bg"] = "000000";
    return r;
}

// Every ad logs its events; reactions are attached on top for the first ones.
AdId Admanager::make(AdFormat format, const std::string& unit, AdPlacement placement) {
    AdsService* s = ads();
    // Zero stands for no ad: attach ignores it and replace has nothing to destroy for it.
    if (!s) return 0;
    const AdId id = s->create(format, unit, placement);
    GameThreadQueue* q = &s->gameThread();
    // The event is copied into the posted job, which runs after the reference passed here may have
    // ended.
    s->setListener(id, [q, format](const AdEvent& e) { q->post([format, e] { logEvent(format, e); }); });
    return id;
}

void Admanager::attach(AdId id, Reaction react) {
    AdsService* s = ads();
    if (!s || !id) return;
    GameThreadQueue* q = &s->gameThread();
    // The id travels with the reaction, so it acts on the ad that raised the event even if the
    // slot has since been given a newer one.
    s->setListener(id, [q, id, react, self = Ref<Admanager>(this)](const AdEvent& e) {
        q->post([id, react, self, e] {
            if (Admanager* m = self.get()) (m->*react)(id, e);
        });
    });
}

// A request that replaces an ad no longer on screen lets the old one go.
void Admanager::replace(AdId& slot, AdId fresh) {
    AdsService* s = ads();
    // An ad still on screen is only dropped from its slot. If it has a reaction to Closed, that
    // destroys it later by id.
    if (s && slot && slot != fresh && !s->isShowing(slot)) s->destroy(slot);
    slot = fresh;
}

void Admanager::RequestBanner() {
    replace(bannerView, make(AdFormat::Banner, bannerID, {AdSize::SmartBanner, AdPosition::Bottom}));
    if (AdsService* s = ads()) s->load(bannerView, CreateAdRequest());
}

void Admanager::RequestInterstitial() {
    replace(interstitial, make(AdFormat::Interstitial, videoID));
    if (AdsService* s = ads()) s->load(interstitial, CreateAdRequest());
}

void Admanager::RquestOpenApp() {
    // Shares the interstitial slot, so this replaces a waiting interstitial, and ShowInterstitial
    // shows whichever of the two was requested last.
    replace(interstitial, make(AdFormat::Interstitial, openAppID));
    if (AdsService* s = ads()) s->load(interstitial, CreateAdRequest());
}

void Admanager::RequestRewardBasedVideo() {
    replace(rewardBasedVideo, make(AdFormat::Rewarded, rewardVideoID));
    if (AdsService* s = ads()) s->load(rewardBasedVideo, CreateAdRequest());
}

void Admanager::onRewardedVideoEvent(AdId id, const AdEvent& e) {
    logEvent(AdFormat::Rewarded, e);
    // A failed rewarded ad leads to a new interstitial, not to another rewarded request.
    if (e.kind == AdEvent::FailedToLoad) RequestInterstitial();
    if (e.kind == AdEvent::Closed)
        if (AdsService* s = ads()) s->destroy(id);
}

void Admanager::onBannerEvent(AdId, const AdEvent& e) {
    logEvent(AdFormat::Banner, e);
    // Opening the banner also asks for a fresh interstitial, which takes the place of the one in
    // the slot.
    if (e.kind == AdEvent::FailedToLoad || e.kind == AdEvent::Opening) RequestInterstitial();
}

// Used for banners after the first; unlike onBannerEvent it does nothing more than log when the
// banner opens.
void Admanager::onBannerFailure(AdId, const AdEvent& e) {
    logEvent(AdFormat::Banner, e);
    if (e.kind == AdEvent::FailedToLoad) RequestInterstitial();
}

void Admanager::onInterstitialEvent(AdId id, const AdEvent& e) {
    logEvent(AdFormat::Interstitial, e);
    // The new ad comes without this reaction, so if it fails too, that is logged and not retried.
    if (e.kind == AdEvent::FailedToLoad) RequestInterstitial();
    if (e.kind == AdEvent::Closed)
        if (AdsService* s = ads()) s->destroy(id);
}

void Admanager::showbanner() {
    log::info("show banner called");
    try {
        if (AdsService* s = ads(); s && s->exists(bannerView)) s->show(bannerView);
    } catch (const std::exception& e) {
        // A standard exception from the service ends here as a log line and does not reach the
        // caller.
        log::info(e.what());
    }
}

void Admanager::hidebanner() {
    log::info("hide banner called");
    AdsService* s = ads();
    if (!s) return;
    // A banner made after the first gets the failure reaction here, once.
    if (bannerView && bannerView != reactingBanner_) {
        attach(bannerView, &Admanager::onBannerFailure);
        reactingBanner_ = bannerView;
    }
    s->hide(bannerView);
}

void Admanager::_setNPA() {
    if (Prefs* p = world().service<Prefs>()) p->setString(kNpa, "npa");
}

void Admanager::ShowInterstitial() {
    // Tested before anything else, so disabled ads are not requested here either.
    // ShowRewardBasedVideo does not consult this flag.
    if (disableAd) {
        log::info("Ads disabled");
        return;
    }
    if (IsInterstitialAdAvailable()) {
        // ads() needs no check here, since the availability test is false without a service.
        ads()->show(interstitial);
    } else {
        // Nothing is shown by this call; the new ad is for a later one. An ad still loading in the
        // slot is replaced as well.
        RequestInterstitial();
        log::info("Interstitial is not ready yet");
    }
}

void Admanager::ShowRewardBasedVideo() {
    // When no ad is ready the call does nothing, and unlike ShowInterstitial it requests none.
    if (IsRewardVideoAvailable()) ads()->show(rewardBasedVideo);
}

bool Admanager::IsInterstitialAdAvailable() const {
    const AdsService* s = ads();
    return s && s->isLoaded(interstitial);
}

bool Admanager::IsRewardVideoAvailable() const {
    const AdsService* s = ads();
    return s && s->isLoaded(rewardBasedVideo);
}

}  // namespace sf
