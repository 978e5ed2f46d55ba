// The gameplay ad manager on a scripted network: the personalisation value across starts and the
// consent popup, one manager per run, the reactions of the first ads only, and the show rules.
#include <gtest/gtest.h>

#include "game/fixtures/ads/ads_support.h"
#include "platform/storage/prefs.h"
#include "services/ads/admanager.h"
#include "services/ads/gdpr_check.h"

using namespace sf;
using namespace sf::game;
using ads_fixture::AdsRun;

namespace {

// Keeps the log order, which the consent test relies on when it indexes banner, interstitial and
// rewarded. Searching backwards from position 0 can match only at the start of a line, so text
// that merely mentions a request is left out.
std::vector<std::string> requests(flow_fixture::TraceCapture& trace) {
    std::vector<std::string> out;
    for (auto& l : trace.logs())
        if (l.rfind("ad request ", 0) == 0) out.push_back(l);
    return out;
}

// A start of the app: the manager's scene, its first frame and the service's initialisation.
Admanager& start(AdsRun& run) {
    run.open("AdsStart");
    run.frames(2);
    // The manager outlives scene changes, so the reference stays good after a later switchTo in
    // the same run.
    return *Admanager::Instance;
}

TEST(AdsConsent, FirstStartSendsZeroAndTheAnswerReachesTheRequestsOfTheNextStart) {
    struct Case { const char* answer; const char* next; };
    // Accepting gives 1 and leaving the popup gives 0 in the requests of the following start.
    for (Case c : {Case{"OnUserClickAccept", "npa=1"}, Case{"OnUserExit", "npa=0"}}) {
        // Both starts of a case share this store, and it is the only thing that carries the answer
        // over. A new one for each case keeps the accepted answer out of the exit case.
        const auto prefs = ads_fixture::freshPrefs();
        {
            // Made before the run so that it hears the requests sent at start-up. The block ends
            // both, so the second start has its own manager and its own log.
            flow_fixture::TraceCapture trace;
            AdsRun run(prefs);
            start(run);
            const auto first = requests(trace);
            // Stops the test here on a wrong count, because the lines below index the vector.
            ASSERT_EQ(first.size(), 3u);
            EXPECT_EQ(first[0], "ad request banner unit=b-unit color_bg=000000 npa=0");
            EXPECT_EQ(first[1], "ad request interstitial unit=i-unit color_bg=000000 npa=0");
            EXPECT_EQ(first[2], "ad request rewarded unit=r-unit color_bg=000000 npa=0");
            // The default of 99 tells a missing key from a stored -1. The start turned the missing
            // choice into npa=0 for its requests and left the -1 mark behind.
            EXPECT_EQ(run.engine.prefs().getInt("npa", 99), -1);
            EXPECT_EQ(Admanager::Instance->deviceIds, (std::vector<std::string>{"dev-1", "dev-2"}));
            run.switchTo("AdsMenu");
            auto* consent = run.world().findObjectOfType<GDPRCheck>();
            ASSERT_TRUE(consent && Admanager::Instance);
            EXPECT_TRUE(consent->gdprpopup->activeSelf()) << "nothing was chosen before this start";
            consent->call(c.answer);
        }
        flow_fixture::TraceCapture trace;
        AdsRun again(prefs);
        start(again);
        for (const auto& r : requests(trace)) EXPECT_NE(r.find(c.next), std::string::npos) << c.answer << ": " << r;
        EXPECT_EQ(again.engine.prefs().getInt("npa", 99), -1) << "read, then marked as not chosen";
        again.switchTo("AdsMenu");
        // A value of 0 is sent both after an exit and when nothing was chosen, so the requests
        // alone cannot tell these apart; the hidden popup does.
        EXPECT_FALSE(again.world().findObjectOfType<GDPRCheck>()->gdprpopup->activeSelf()) << "answered last time";
    }
}

TEST(AdsManager, OneManagerPerRunKeptAcrossScenes) {
    AdsRun run(ads_fixture::freshPrefs());
    Admanager* first = &start(run);
    // Stands for a choice made while the app runs. A second manager that went through start-up
    // would overwrite it with -1, as the first start does.
    run.engine.prefs().setInt("npa", 1);
    run.open("AdsStart");  // a second scene holding one
    run.frames(2);
    EXPECT_EQ(Admanager::Instance.get(), first);
    // The count covers the whole run, so 1 is the first manager's own request.
    EXPECT_EQ(run.ads.loadsOf(AdFormat::Banner), 1) << "the second one starts nothing";
    EXPECT_EQ(run.engine.prefs().getInt("npa"), 1) << "nor marks the choice as read";
    run.switchTo("AdsMenu");
    run.frames(1);
    EXPECT_EQ(Admanager::Instance.get(), first);
    std::vector<Admanager*> all;
    run.world().findObjectsOfType(all);
    // Looking through the world, and not just at Instance, also finds a duplicate that stayed
    // alive without being the registered one.
    EXPECT_EQ(all.size(), 1u);
}

TEST(AdsManager, OnlyTheFirstAdsOfEachKindReact) {
    AdsRun run(ads_fixture::freshPrefs());
    Admanager& am = start(run);
    auto& ads = run.ads;
    // Counts requests, not successful loads, so the start's interstitial is included though the
    // network has not answered it.
    const int before = ads.loadsOf(AdFormat::Interstitial);
    ASSERT_EQ(before, 1);
    // Each failure or opening of a first ad asks for one more interstitial...
    ads.answerLoad(am.rewardBasedVideo, false);
    // Callbacks take effect at the next frame, so a count read without this step would still be
    // the old one.
    run.frames(1);
    EXPECT_EQ(ads.loadsOf(AdFormat::Interstitial), 2) << "rewarded video failed";
    ads.answerLoad(am.bannerView, false);
    run.frames(1);
    EXPECT_EQ(ads.loadsOf(AdFormat::Interstitial), 3) << "banner failed";
    ads.raise(am.bannerView, AdEvent::Opening);
    run.frames(1);
    EXPECT_EQ(ads.loadsOf(AdFormat::Interstitial), 4) << "banner opened";
    // ...while the interstitials made since have no reactions: their failures ask for nothing.
    ads.answerLoad(am.interstitial, false);
    // The manager's interstitial is by now the one requested when the banner opened, so this
    // failure finds none of the first ad's handlers and the count stays at 4.
    run.frames(1);
    EXPECT_EQ(ads.loadsOf(AdFormat::Interstitial), 4);
}

TEST(AdsManager, TheFirstInterstitialAndVideoAreDestroyedWhenClosedEvenWhenToldTwice) {
    AdsRun run(ads_fixture::freshPrefs());
    run.ads.loads = ScriptedAdProvider::Answer::Succeed;
    Admanager& am = start(run);
    // Both ids are kept aside so that the second Closed and the checks at the end reach the same
    // ads, whatever the manager holds by then.
    const AdId interstitial = am.interstitial, video = am.rewardBasedVideo;
    ASSERT_TRUE(am.IsInterstitialAdAvailable() && am.IsRewardVideoAvailable());
    am.ShowInterstitial();
    am.ShowRewardBasedVideo();  // one full-screen ad at a time: refused
    EXPECT_EQ(run.ads.shows(), std::vector<AdId>{interstitial});
    // The frame inside the loop lets the first Closed destroy the ad, so the second one arrives
    // for an ad that is already gone and must change nothing.
    for (int twice = 0; twice < 2; ++twice) {
        run.ads.raise(interstitial, AdEvent::Closed);
        run.frames(1);
    }
    // The same call was refused above; it succeeds now because the interstitial's Closed ended the
    // full-screen display.
    am.ShowRewardBasedVideo();
    EXPECT_EQ(run.ads.shows(), (std::vector<AdId>{interstitial, video}));
    for (int twice = 0; twice < 2; ++twice) {
        run.ads.raise(video, AdEvent::Closed);
        run.frames(1);
    }
    EXPECT_FALSE(run.ads.exists(interstitial));
    EXPECT_FALSE(run.ads.exists(video));
    EXPECT_FALSE(am.IsInterstitialAdAvailable());
}

TEST(AdsManager, ShowRulesAndTheirMessages) {
    flow_fixture::TraceCapture trace;
    AdsRun run(ads_fixture::freshPrefs());
    Admanager& am = start(run);
    // Not loaded: a new request, and the message.
    am.ShowInterstitial();
    EXPECT_TRUE(trace.logged("Interstitial is not ready yet"));
    // One request came from the start and one from the show that found nothing loaded.
    EXPECT_EQ(run.ads.loadsOf(AdFormat::Interstitial), 2);
    // Answers the newer interstitial, which the refused show has just put in the manager.
    run.ads.answerLoad(am.interstitial, true);
    run.frames(1);
    // Disabled: every show says so and shows nothing.
    am.disableAd = true;
    // Drops the earlier lines so that the count of 2 belongs to the two disabled shows alone.
    trace.clear();
    am.ShowInterstitial();
    am.ShowInterstitial();
    const auto logs = trace.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Ads disabled"), 2);
    EXPECT_TRUE(run.ads.shows().empty());
    am.disableAd = false;
    am.ShowInterstitial();
    // The ad loaded before the switch was set is still there, so being disabled neither used it up
    // nor replaced it.
    EXPECT_EQ(run.ads.shows(), std::vector<AdId>{am.interstitial});
    // A video that has not loaded is not shown.
    am.ShowRewardBasedVideo();
    EXPECT_EQ(run.ads.shows().size(), 1u);
    // The banner: shown once loaded, hidden on request, each call logged.
    run.ads.answerLoad(am.bannerView, true);
    run.frames(1);
    am.showbanner();
    EXPECT_TRUE(run.ads.isShowing(am.bannerView));
    am.hidebanner();
    EXPECT_FALSE(run.ads.isShowing(am.bannerView));
    EXPECT_TRUE(trace.logged("show banner called"));
    EXPECT_TRUE(trace.logged("hide banner called"));
    am._setNPA();
    EXPECT_EQ(run.engine.prefs().getString("npa"), "npa");
}

TEST(AdsManager, WithoutInitialisationNothingIsRequestedAndShowsAreSafe) {
    AdsRun run(ads_fixture::freshPrefs());
    // Must be set before the start, since the requests wait for the service to report that it is
    // initialised. The calls below therefore run on a manager that has requested no ad.
    run.ads.initializes = false;
    Admanager& am = start(run);
    // Five frames beyond the start's two show that the requests are absent and not just late.
    run.frames(5);
    EXPECT_EQ(run.ads.loadsOf(AdFormat::Banner), 0);
    am.showbanner();
    am.hidebanner();
    am.ShowRewardBasedVideo();
    EXPECT_FALSE(am.IsRewardVideoAvailable());
    EXPECT_TRUE(run.ads.shows().empty());
}

}  // namespace
