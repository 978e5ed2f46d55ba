/*
 * Takes every ad format here through one cycle: create an ad, attach a listener built from a table
 * of event lines, then load it. Showing is a separate call, except for the banner, which appears
 * once loaded. Events may be reported on a provider's thread, so the listener only composes its
 * message there and posts the rest to the service's game-thread queue, where the status text, the
 * scene lists and the ad ids are touched. onStart has to come first, since it records the game
 * thread and initialises the service.
 */
#include "services/ads/admgr.h"

#include <fmt/format.h>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace sf {

namespace {
using List = const std::vector<UiCall> Admgr::*;
}

// One row of the table given to listen: the event it answers, the text to report and what of the
// event is added to that text. A row without raise is reported but calls no scene list.
struct Admgr::Line {
    enum Append { None, Error, Amount, Paid };
    AdEvent::Kind kind;
    const char* message;
    Append append = None;
    List raise = nullptr;
};

void Admgr::describe(ClassBuilder<Admgr>& c) {
    c.field("OnAdLoadedEvent", &Admgr::OnAdLoadedEvent).field("OnAdFailedToLoadEvent", &Admgr::OnAdFailedToLoadEvent)
        .field("OnAdOpeningEvent", &Admgr::OnAdOpeningEvent).field("OnAdFailedToShowEvent", &Admgr::OnAdFailedToShowEvent)
        .field("OnUserEarnedRewardEvent", &Admgr::OnUserEarnedRewardEvent).field("OnAdClosedEvent", &Admgr::OnAdClosedEvent)
        .field("statusText", &Admgr::statusText).field("showFpsMeter", &Admgr::showFpsMeter)
        .field("fpsMeter", &Admgr::fpsMeter).field("deltaTime", &Admgr::deltaTime);
    c.method("RequestBannerAd", &Admgr::RequestBannerAd).method("DestroyBannerAd", &Admgr::DestroyBannerAd)
        .method("RequestAndLoadInterstitialAd", &Admgr::RequestAndLoadInterstitialAd)
        .method("ShowInterstitialAd", &Admgr::ShowInterstitialAd).method("DestroyInterstitialAd", &Admgr::DestroyInterstitialAd)
        .method("RequestAndLoadRewardedAd", &Admgr::RequestAndLoadRewardedAd).method("ShowRewardedAd", &Admgr::ShowRewardedAd)
        .method("RequestAndLoadRewardedInterstitialAd", &Admgr::RequestAndLoadRewardedInterstitialAd)
        .method("ShowRewardedInterstitialAd", &Admgr::ShowRewardedInterstitialAd)
        .method("RequestAndLoadAppOpenAd", &Admgr::RequestAndLoadAppOpenAd).method("ShowAppOpenAd", &Admgr::ShowAppOpenAd)
        .method("OpenAdInspector", &Admgr::OpenAdInspector);
}

AdsService* Admgr::ads() const { return world().service<AdsService>(); }

void Admgr::onStart() {
    Instance = this;
    // Recorded before anything is reported, because PrintStatus compares against it to decide
    // where the log line is written.
    gameThread_ = std::this_thread::get_id();
    AdsService* s = ads();
    if (!s) return;
    // The local provider always holds the game still under a full-screen ad, which is all the
    // pause-the-app option asks for.
    RequestConfiguration config;
    // At most three ids result: with three test devices in the settings, the list holds SIMULATOR
    // and the first two.
    config.testDeviceIds.push_back("SIMULATOR");
    for (size_t i = 0; i < 2 && i < s->settings().testDevices.size(); ++i)
        config.testDeviceIds.push_back(s->settings().testDevices[i]);
    // Set before initialize, so the configuration is already given when the completion step makes
    // the first banner request.
    s->setRequestConfiguration(config);
    GameThreadQueue* q = &s->gameThread();
    // Completion may be reported off the game thread and after this component is gone. The
    // callback therefore carries the queue and a Ref, and the component is looked up only inside
    // the posted step; the log line is written either way.
    s->initialize([q, self = Ref<Admgr>(this)] {
        q->post([self] {
            log::info("Initialization complete.");
            if (Admgr* m = self.get()) {
                if (m->statusText) m->statusText->setText("Initialization complete.");
                m->RequestBannerAd();
            }
        });
    });
}

void Admgr::onApplicationPause(bool paused) {
    // Coming back without a loaded app-open ad, or while one is showing, does nothing and reports
    // nothing.
    if (!paused) ShowAppOpenAd();
}

AdRequest Admgr::CreateAdRequest() const {
    AdRequest r;
    if (const AdsService* s = ads(); s && !s->settings().keyword.empty()) r.keywords.push_back(s->settings().keyword);
    return r;
}

// Logging belongs to the game thread here: from a provider's thread the line travels with the
// status step, in the order it was reported.
void Admgr::PrintStatus(const std::string& message) {
    AdsService* s = ads();
    const bool here = std::this_thread::get_id() == gameThread_;
    if (here) log::info(message);
    // The status text is set through the queue even when called on the game thread, so it keeps
    // its place among steps posted earlier by listeners. Without a service there is no queue and
    // the step runs at once.
    auto step = [here, message, self = Ref<Admgr>(this)] {
        if (!here) log::info(message);
        if (Admgr* m = self.get(); m && m->statusText) m->statusText->setText(message);
    };
    if (s) s->gameThread().post(step);
    else step();
}

void Admgr::raise(List list) { invokeAll(this->*list, entity()); }

void Admgr::listen(AdId id, const std::vector<Line>& lines,
                   std::function<void(Admgr&, AdId, const AdEvent&)> onGameThread,
                   std::function<void(const AdEvent&)> onProviderThread) {
    AdsService* s = ads();
    if (!s || !id) return;
    GameThreadQueue* q = &s->gameThread();
    // Everything is captured by value because the listener runs long after this call has returned.
    // The component itself is reached only through self, in the posted step.
    s->setListener(id, [q, id, lines, onGameThread, onProviderThread, self = Ref<Admgr>(this)](const AdEvent& e) {
        // Runs ahead of the queue, so state kept by this hook is current before the game thread
        // gets to the event.
        if (onProviderThread) onProviderThread(e);
        std::string message;
        List list = nullptr;
        // The search does not stop at a match, so a second row for the same kind would replace
        // both message and list. Keep one row per kind in a table.
        for (const Line& l : lines) {
            if (l.kind != e.kind) continue;
            message = l.message;
            // For example, an error of "no fill" on the banner gives "Banner ad failed to load
            // with error: no fill".
            if (l.append == Line::Error) message += e.error;
            if (l.append == Line::Amount) message += fmt::format("{}", e.rewardAmount);
            if (l.append == Line::Paid) message = fmt::format("{0} (currency: {1}, value: {2}", message, e.currency, e.valueMicros);
            list = l.raise;
        }
        // An event with neither a row nor a game-thread hook costs no queue step. With a hook,
        // even an event without a row is posted, so hooks must check the kind themselves.
        if (message.empty() && !onGameThread) return;
        q->post([id, e, message, list, onGameThread, self] {
            if (!message.empty()) log::info(message);
            // The component may have gone while the step was queued; the event is then logged and
            // nothing more.
            Admgr* m = self.get();
            if (!m) return;
            if (!message.empty() && m->statusText) m->statusText->setText(message);
            if (list) m->raise(list);
            if (onGameThread) onGameThread(*m, id, e);
        });
    });
}

void Admgr::RequestBannerAd() {
    PrintStatus("Requesting Banner ad.");
    AdsService* s = ads();
    if (!s) return;
    // The old banner goes first, as its id is about to be overwritten and could not be destroyed
    // afterwards.
    DestroyBannerAd();
    bannerView = s->create(AdFormat::Banner, s->settings().unit("fullFormat.banner"),
                           {AdSize::Banner, AdPosition::Top, /*showOnLoad=*/true});
    // Attached before load, so that a result reported immediately still finds its listener.
    listen(bannerView, {{AdEvent::Loaded, "Banner ad loaded.", Line::None, &Admgr::OnAdLoadedEvent},
                        {AdEvent::FailedToLoad, "Banner ad failed to load with error: ", Line::Error, &Admgr::OnAdFailedToLoadEvent},
                        {AdEvent::Opening, "Banner ad opening.", Line::None, &Admgr::OnAdOpeningEvent},
                        {AdEvent::Closed, "Banner ad closed.", Line::None, &Admgr::OnAdClosedEvent},
                        {AdEvent::Paid, "Banner ad received a paid event.", Line::Paid}});
    s->load(bannerView, CreateAdRequest());
}

void Admgr::DestroyBannerAd() {
    if (AdsService* s = ads(); s && bannerView) s->destroy(bannerView);
    // Cleared even without a service; a repeated call then finds 0 and does nothing.
    bannerView = 0;
}

void Admgr::RequestAndLoadInterstitialAd() {
    PrintStatus("Requesting Interstitial ad.");
    AdsService* s = ads();
    if (!s) return;
    // Requesting again discards an interstitial that was loaded but not yet shown.
    DestroyInterstitialAd();
    // The id is stored before the ad has loaded, so a non-zero value alone does not mean ready;
    // showing and the availability check also ask isLoaded.
    interstitialAd = s->create(AdFormat::Interstitial, s->settings().unit("fullFormat.interstitial"));
    listen(interstitialAd,
           {{AdEvent::Loaded, "Interstitial ad loaded.", Line::None, &Admgr::OnAdLoadedEvent},
            {AdEvent::FailedToLoad, "Interstitial ad failed to load with error: ", Line::Error, &Admgr::OnAdFailedToLoadEvent},
            {AdEvent::Opening, "Interstitial ad opening.", Line::None, &Admgr::OnAdOpeningEvent},
            {AdEvent::Closed, "Interstitial ad closed.", Line::None, &Admgr::OnAdClosedEvent},
            {AdEvent::Impression, "Interstitial ad recorded an impression."},
            {AdEvent::FailedToShow, "Interstitial ad failed to show."},
            {AdEvent::Paid, "Interstitial ad received a paid event.", Line::Paid}});
    s->load(interstitialAd, CreateAdRequest());
}

void Admgr::ShowInterstitialAd() {
    AdsService* s = ads();
    // Nothing in this class requests another interstitial after this one closes; a scene listener
    // on OnAdClosedEvent or a new call has to do it.
    if (s && interstitialAd && s->isLoaded(interstitialAd)) s->show(interstitialAd);
    else PrintStatus("Interstitial ad is not ready yet.");
}

void Admgr::DestroyInterstitialAd() {
    if (AdsService* s = ads(); s && interstitialAd) s->destroy(interstitialAd);
    interstitialAd = 0;
}

void Admgr::RequestAndLoadRewardedAd() {
    PrintStatus("Requesting Rewarded ad.");
    AdsService* s = ads();
    if (!s) return;
    // The slot names the new ad from here on, while it is still loading.
    rewardedAd = s->create(AdFormat::Rewarded, s->settings().unit("fullFormat.rewarded"));
    listen(rewardedAd,
           {{AdEvent::Loaded, "Reward ad loaded.", Line::None, &Admgr::OnAdLoadedEvent},
            {AdEvent::FailedToLoad, "Reward ad failed to load.", Line::None, &Admgr::OnAdFailedToLoadEvent},
            {AdEvent::Opening, "Reward ad opening.", Line::None, &Admgr::OnAdOpeningEvent},
            {AdEvent::FailedToShow, "Reward ad failed to show with error: ", Line::Error, &Admgr::OnAdFailedToShowEvent},
            {AdEvent::Closed, "Reward ad closed.", Line::None, &Admgr::OnAdClosedEvent},
            {AdEvent::EarnedReward, "User earned Reward ad reward: ", Line::Amount, &Admgr::OnUserEarnedRewardEvent},
            {AdEvent::Impression, "Reward ad recorded an impression."},
            {AdEvent::Paid, "Rewarded ad received a paid event.", Line::Paid}});
    s->load(rewardedAd, CreateAdRequest());
}

void Admgr::ShowRewardedAd() {
    AdsService* s = ads();
    if (s && rewardedAd && s->exists(rewardedAd)) s->show(rewardedAd);
    else PrintStatus("Rewarded ad is not ready yet.");
}

void Admgr::RequestAndLoadRewardedInterstitialAd() {
    PrintStatus("Requesting Rewarded Interstitial ad.");
    AdsService* s = ads();
    if (!s) return;
    // Held in a local rather than in the slot: rewardedInterstitialAd is filled only by the Loaded
    // hook below, so non-zero there means loaded.
    const AdId id = s->create(AdFormat::RewardedInterstitial, "");
    // Until it loads there is nothing to show; its handlers come with the load.
    listen(id, {{AdEvent::FailedToLoad, "Rewarded Interstitial ad load failed with error: ", Line::Error},
                {AdEvent::Loaded, "Rewarded Interstitial ad loaded."}},
           [](Admgr& m, AdId ad, const AdEvent& e) {
               // The hook is also called for FailedToLoad, which must leave the slot as it was.
               if (e.kind != AdEvent::Loaded) return;
               m.rewardedInterstitialAd = ad;
               // The ids are compared because another ad may have loaded meanwhile. If ad 7 is on
               // screen when ad 9 loads, the slot holds 9, and closing 7 must not clear it.
               auto forget = [](Admgr& self, AdId which, const AdEvent& ev) {
                   if ((ev.kind == AdEvent::Closed || ev.kind == AdEvent::FailedToShow) && self.rewardedInterstitialAd == which)
                       self.rewardedInterstitialAd = 0;
               };
               // Already on the game thread, in a step the first listener posted; the ad now gets
               // the rows and the hook for being shown.
               m.listen(ad, {{AdEvent::Opening, "Rewarded Interstitial ad presented."},
                             {AdEvent::Closed, "Rewarded Interstitial ad dismissed."},
                             {AdEvent::FailedToShow, "Rewarded Interstitial ad failed to present with error: ", Line::Error},
                             {AdEvent::Paid, "Rewarded Interstitial ad received a paid event.", Line::Paid},
                             {AdEvent::Impression, "Rewarded Interstitial ad recorded an impression."},
                             {AdEvent::EarnedReward, "Rewarded Interstitial ad Rewarded : ", Line::Amount}},
                        forget);
           });
    s->load(id, CreateAdRequest());
}

void Admgr::ShowRewardedInterstitialAd() {
    AdsService* s = ads();
    // No isLoaded query is needed, as the slot is set on load and cleared on closing or failure to
    // show.
    if (!s || !rewardedInterstitialAd) {
        PrintStatus("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    s->show(rewardedInterstitialAd);
}

void Admgr::RequestAndLoadAppOpenAd() {
    PrintStatus("Requesting App Open ad.");
    AdsService* s = ads();
    if (!s) return;
    const AdId id = s->create(AdFormat::AppOpen, s->settings().unit("fullFormat.appOpen"));
    listen(id, {{AdEvent::FailedToLoad, "App Open ad failed to load with error: ", Line::Error},
                {AdEvent::Loaded, "App Open ad loaded. Please background the app and return."}},
           [](Admgr& m, AdId ad, const AdEvent& e) {
               // As with the rewarded interstitial, the slot is filled on load, so a failed
               // request leaves an earlier ad in place.
               if (e.kind == AdEvent::Loaded) m.appOpenAd = ad;
           });
    s->load(id, CreateAdRequest());
}

void Admgr::ShowAppOpenAd() {
    AdsService* s = ads();
    // Returns silently, unlike the other show methods, because this also runs on each return from
    // the background.
    if (!s || isShowingAppOpenAd() || !appOpenAd || !s->isLoaded(appOpenAd)) return;
    // An app-open ad serves one showing. The ad named by the event is destroyed, while the slot is
    // cleared only if it still holds that id, so a newer ad loaded during the showing is kept.
    auto done = [](Admgr& m, AdId ad, const AdEvent& e) {
        if (e.kind != AdEvent::Closed && e.kind != AdEvent::FailedToShow) return;
        if (AdsService* service = m.ads()) service->destroy(ad);
        if (m.appOpenAd == ad) m.appOpenAd = 0;
    };
    // The showing rows and hooks are attached before show, so Opening is not missed.
    listen(appOpenAd,
           {{AdEvent::Opening, "App Open ad opened."},
            {AdEvent::Closed, "App Open ad dismissed."},
            {AdEvent::FailedToShow, "App Open ad failed to present with error: ", Line::Error},
            {AdEvent::Impression, "App Open ad recorded an impression."},
            {AdEvent::Paid, "App Open ad received a paid event.", Line::Paid}},
           done, [showing = showingAppOpen_](const AdEvent& e) {
               if (e.kind == AdEvent::Opening) *showing = true;
               if (e.kind == AdEvent::Closed || e.kind == AdEvent::FailedToShow) *showing = false;
           });
    s->show(appOpenAd);
}

// Reports a status line only; no inspector is opened.
void Admgr::OpenAdInspector() { PrintStatus("Open ad Inspector."); }

bool Admgr::IsInterstitialAdAvailable() const {
    const AdsService* s = ads();
    return s && interstitialAd && s->isLoaded(interstitialAd);
}

// True once the current rewarded ad has loaded; without a service or a request it is false.
bool Admgr::IsRewardVideoAvailable() const {
    const AdsService* s = ads();
    return s && rewardedAd && s->isLoaded(rewardedAd);
}

}  // namespace sf
