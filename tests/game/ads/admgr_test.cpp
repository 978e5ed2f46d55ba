// The full-format ad manager on a scripted network: each format's status line for each event,
// in the log and on the status text, the scene events they raise, and the app-open ad on return
// from the background.
#include <gtest/gtest.h>

#include "game/fixtures/ads/ads_support.h"
#include "platform/ui/text.h"
#include "services/ads/admgr.h"

using namespace sf;
using namespace sf::game;
using ads_fixture::AdsEventProbe;
using ads_fixture::AdsRun;

namespace {

// One run of the panel scene. Its two frames are enough for the service to initialise and the
// banner to be requested, so each test begins with that one request made. The probe sits in the
// same scene and counts the events the manager raises.
struct Panel {
    Panel() : run(ads_fixture::freshPrefs()) {
        run.open("AdsPanel");
        run.frames(2);
        mgr = Admgr::Instance.get();
        probe = run.world().findObjectOfType<AdsEventProbe>();
    }
    std::string status() const { return mgr->statusText->text(); }
    std::string lastLog() {
        auto l = trace.logs();
        // An empty log gives an empty string, so an event that printed nothing fails the
        // comparison instead of reading past an empty vector.
        return l.empty() ? "" : l.back();
    }
    // The event, from the network's thread; its report arrives at the next frame.
    std::string after(AdId id, AdEvent e) {
        // Without this, a line left by an earlier event could pass for the answer to this one.
        trace.clear();
        run.ads.raise(id, e);
        run.frames(1);
        return lastLog();
    }
    // Declared before run so that it is built first and hears the start-up lines, and is destroyed
    // after it.
    flow_fixture::TraceCapture trace;
    AdsRun run;
    Admgr* mgr = nullptr;
    AdsEventProbe* probe = nullptr;
};

// Serves both failure kinds, to load and to show, which carry their reason in the same field.
AdEvent failed(AdEvent::Kind k, const char* error) {
    AdEvent e = AdEvent::of(k);
    e.error = error;
    return e;
}

// The amount is a double and is printed without padding: 10 gives "10" and 2.5 gives "2.5".
AdEvent reward(double amount) {
    AdEvent e = AdEvent::of(AdEvent::EarnedReward);
    e.rewardAmount = amount;
    return e;
}

AdEvent paid() {
    AdEvent e = AdEvent::of(AdEvent::Paid);
    e.currency = "USD";
    // The value is in millionths of the currency and is printed undivided, so 1500 appears as 1500
    // and not as 0.0015.
    e.valueMicros = 1500;
    return e;
}

TEST(FullFormatAds, StartUpInitialisesAndRequestsTheBannerOnce) {
    Panel p;
    EXPECT_TRUE(p.trace.logged("Initialization complete."));
    EXPECT_TRUE(p.trace.logged("Requesting Banner ad."));
    EXPECT_EQ(p.run.ads.loadsOf(AdFormat::Banner), 1);
    // The simulator's entry comes ahead of the device ids, and the comparison fixes that order.
    EXPECT_EQ(p.run.ads.requestConfiguration().testDeviceIds, (std::vector<std::string>{"SIMULATOR", "dev-1", "dev-2"}));
    EXPECT_TRUE(p.trace.logged("ad request banner unit=fb keywords=shooter"));
    // Formats other than the banner wait for a caller, which is why the tests below request them
    // by hand.
    EXPECT_EQ(p.run.ads.loadsOf(AdFormat::Interstitial), 0);
}

TEST(FullFormatAds, EachEventPrintsItsLineAndRaisesItsSceneEvent) {
    // The line is expected word for word both as the last log entry and on the status text. A null
    // raised marks an event that only prints and must reach no scene handler.
    struct Case { AdFormat format; AdEvent event; const char* line; const char* raised; };
    // The wording differs by format, so a shared message would break cases here. For example, the
    // interstitial gives the reason when loading fails but not when showing fails, and the
    // rewarded ad does the reverse.
    const std::vector<Case> cases = {
        {AdFormat::Banner, AdEvent::of(AdEvent::Loaded), "Banner ad loaded.", "loaded"},
        {AdFormat::Banner, failed(AdEvent::FailedToLoad, "No fill."), "Banner ad failed to load with error: No fill.", "failedToLoad"},
        {AdFormat::Banner, AdEvent::of(AdEvent::Opening), "Banner ad opening.", "opening"},
        {AdFormat::Banner, AdEvent::of(AdEvent::Closed), "Banner ad closed.", "closed"},
        {AdFormat::Banner, paid(), "Banner ad received a paid event. (currency: USD, value: 1500", nullptr},
        {AdFormat::Interstitial, AdEvent::of(AdEvent::Loaded), "Interstitial ad loaded.", "loaded"},
        {AdFormat::Interstitial, failed(AdEvent::FailedToLoad, "Timeout"), "Interstitial ad failed to load with error: Timeout", "failedToLoad"},
        {AdFormat::Interstitial, AdEvent::of(AdEvent::Opening), "Interstitial ad opening.", "opening"},
        {AdFormat::Interstitial, AdEvent::of(AdEvent::Closed), "Interstitial ad closed.", "closed"},
        {AdFormat::Interstitial, AdEvent::of(AdEvent::Impression), "Interstitial ad recorded an impression.", nullptr},
        {AdFormat::Interstitial, failed(AdEvent::FailedToShow, "x"), "Interstitial ad failed to show.", nullptr},
        {AdFormat::Interstitial, paid(), "Interstitial ad received a paid event. (currency: USD, value: 1500", nullptr},
        {AdFormat::Rewarded, AdEvent::of(AdEvent::Loaded), "Reward ad loaded.", "loaded"},
        {AdFormat::Rewarded, failed(AdEvent::FailedToLoad, "No fill."), "Reward ad failed to load.", "failedToLoad"},
        {AdFormat::Rewarded, AdEvent::of(AdEvent::Opening), "Reward ad opening.", "opening"},
        {AdFormat::Rewarded, failed(AdEvent::FailedToShow, "Ad is not ready."), "Reward ad failed to show with error: Ad is not ready.", "failedToShow"},
        {AdFormat::Rewarded, AdEvent::of(AdEvent::Closed), "Reward ad closed.", "closed"},
        {AdFormat::Rewarded, reward(10), "User earned Reward ad reward: 10", "earned"},
        {AdFormat::Rewarded, reward(2.5), "User earned Reward ad reward: 2.5", "earned"},
        {AdFormat::Rewarded, AdEvent::of(AdEvent::Impression), "Reward ad recorded an impression.", nullptr},
        {AdFormat::Rewarded, paid(), "Rewarded ad received a paid event. (currency: USD, value: 1500", nullptr},
    };
    // One panel serves every case, so the probe's counts build up from one to the next and are
    // compared with a copy taken before each event.
    Panel p;
    p.mgr->RequestAndLoadInterstitialAd();
    p.mgr->RequestAndLoadRewardedAd();
    for (const Case& c : cases) {
        // Looked up in the manager on each turn; the table holds just three formats, so the last
        // branch is the rewarded one.
        const AdId id = c.format == AdFormat::Banner ? p.mgr->bannerView
                        : c.format == AdFormat::Interstitial ? p.mgr->interstitialAd
                                                             : p.mgr->rewardedAd;
        const auto before = p.probe->heard;
        EXPECT_EQ(p.after(id, c.event), c.line);
        EXPECT_EQ(p.status(), c.line);
        auto expected = before;
        // The first event of a name adds its entry, counting from zero. Comparing the whole map
        // also catches an event raised by mistake, such as one for an impression, where nothing
        // may change.
        if (c.raised) ++expected[c.raised];
        EXPECT_EQ(p.probe->heard, expected) << c.line;
    }
}

TEST(FullFormatAds, ShowsOfWhatIsNotThereSaySo) {
    Panel p;
    // Removes the start-up lines so that the log can be compared as a whole.
    p.trace.clear();
    p.mgr->ShowInterstitialAd();
    p.mgr->ShowRewardedAd();
    p.mgr->ShowRewardedInterstitialAd();
    p.mgr->OpenAdInspector();
    p.run.frames(1);
    // A request writes a line of its own, so this exact list also shows that none of the refused
    // shows asked for a load.
    EXPECT_EQ(p.trace.logs(), (std::vector<std::string>{"Interstitial ad is not ready yet.", "Rewarded ad is not ready yet.",
                                                        "Rewarded Interstitial ad is not ready yet.", "Open ad Inspector."}));
    EXPECT_EQ(p.status(), "Open ad Inspector.");
    EXPECT_TRUE(p.run.ads.shows().empty());
}

TEST(FullFormatAds, RewardedInterstitialIsKeptOnLoadAndForgottenWhenDismissed) {
    Panel p;
    p.mgr->RequestAndLoadRewardedInterstitialAd();
    // Taken from the network because the manager's own field stays 0 until a load succeeds.
    const AdId id = p.run.ads.newest(AdFormat::RewardedInterstitial);
    EXPECT_EQ(p.after(id, failed(AdEvent::FailedToLoad, "No fill.")), "Rewarded Interstitial ad load failed with error: No fill.");
    EXPECT_EQ(p.mgr->rewardedInterstitialAd, 0u);
    // The same ad is answered again after its failure, and a success that comes late is still
    // kept.
    p.run.ads.answerLoad(id, true);
    p.run.frames(1);
    EXPECT_EQ(p.status(), "Rewarded Interstitial ad loaded.");
    EXPECT_EQ(p.mgr->rewardedInterstitialAd, id);
    p.mgr->ShowRewardedInterstitialAd();
    p.run.frames(1);
    EXPECT_EQ(p.status(), "Rewarded Interstitial ad presented.");
    EXPECT_EQ(p.after(id, reward(1)), "Rewarded Interstitial ad Rewarded : 1");
    EXPECT_EQ(p.after(id, AdEvent::of(AdEvent::Closed)), "Rewarded Interstitial ad dismissed.");
    // Back to 0, the value for no ad held, so the dismissed ad cannot be presented again.
    EXPECT_EQ(p.mgr->rewardedInterstitialAd, 0u);
}

TEST(FullFormatAds, AppOpenAdShowsOnReturnOnlyWhenLoadedAndGoesAfterFailingToPresent) {
    Panel p;
    p.run.world().broadcastPause(false);  // nothing loaded: nothing happens
    EXPECT_TRUE(p.run.ads.shows().empty());
    p.mgr->RequestAndLoadAppOpenAd();
    // The newest ad of the format is the one just requested.
    const AdId first = p.run.ads.newest(AdFormat::AppOpen);
    p.run.ads.answerLoad(first, true);
    p.run.frames(1);
    EXPECT_EQ(p.status(), "App Open ad loaded. Please background the app and return.");
    p.run.world().broadcastPause(true);  // going into the background shows nothing
    EXPECT_TRUE(p.run.ads.shows().empty());
    p.run.world().broadcastPause(false);
    EXPECT_EQ(p.run.ads.shows(), std::vector<AdId>{first});
    p.run.frames(1);
    EXPECT_EQ(p.status(), "App Open ad opened.");
    EXPECT_TRUE(p.mgr->isShowingAppOpenAd());
    p.run.world().broadcastPause(false);  // already showing
    // The showing flag holds back the second return, so the history still has a single entry.
    EXPECT_EQ(p.run.ads.shows().size(), 1u);
    EXPECT_EQ(p.after(first, failed(AdEvent::FailedToShow, "Closed by the system")),
              "App Open ad failed to present with error: Closed by the system");
    // A failure to present has to undo three things together: the flag, the ad in the network and
    // the id in the manager. If the flag stayed set, the second ad below would never show on a
    // return.
    EXPECT_FALSE(p.mgr->isShowingAppOpenAd());
    EXPECT_FALSE(p.run.ads.exists(first));
    EXPECT_EQ(p.mgr->appOpenAd, 0u);
    // A newly loaded one shows at the next return, and a dismissal ends it the same way.
    p.mgr->RequestAndLoadAppOpenAd();
    const AdId second = p.run.ads.newest(AdFormat::AppOpen);
    p.run.ads.answerLoad(second, true);
    p.run.frames(1);
    p.run.world().broadcastPause(false);
    // The history keeps the first ad though it was destroyed, so both ids are expected in order.
    EXPECT_EQ(p.run.ads.shows(), (std::vector<AdId>{first, second}));
    EXPECT_EQ(p.after(second, AdEvent::of(AdEvent::Closed)), "App Open ad dismissed.");
    EXPECT_FALSE(p.mgr->isShowingAppOpenAd());
    EXPECT_FALSE(p.run.ads.exists(second));
}

TEST(FullFormatAds, ANewRequestReplacesTheBannerAndInterstitialButKeepsEarlierVideos) {
    Panel p;
    // The old id is kept so that the network can be asked about it after the manager has moved on
    // to the new one.
    const AdId banner = p.mgr->bannerView;
    p.mgr->RequestBannerAd();
    EXPECT_FALSE(p.run.ads.exists(banner));
    p.mgr->RequestAndLoadInterstitialAd();
    const AdId interstitial = p.mgr->interstitialAd;
    p.mgr->RequestAndLoadInterstitialAd();
    EXPECT_FALSE(p.run.ads.exists(interstitial));
    p.mgr->RequestAndLoadRewardedAd();
    const AdId video = p.mgr->rewardedAd;
    p.mgr->RequestAndLoadRewardedAd();
    // The manager's id moves to the new video while the earlier one lives on in the network,
    // unlike the banner and the interstitial, which are destroyed before being replaced.
    EXPECT_TRUE(p.run.ads.exists(video));
    EXPECT_NE(p.mgr->rewardedAd, video);
    p.mgr->DestroyBannerAd();
    p.mgr->DestroyInterstitialAd();
    // Sizes cannot be negative, so a sum of 0 means both lists are empty, the replacement ads
    // included.
    EXPECT_EQ(p.run.ads.ids(AdFormat::Banner).size() + p.run.ads.ids(AdFormat::Interstitial).size(), 0u);
}

}  // namespace
