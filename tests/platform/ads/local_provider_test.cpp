// The ads seam and its two providers: when loads answer and on which thread, what a stale or
// repeated answer does, which shows are refused, and that a run's ads come out the same each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/local_ad_provider.h"
#include "platform/ads/scripted_ad_provider.h"

using namespace sf;

namespace {

// Records each event with the thread it came on; the events are handed to the "game thread"
// queue, as a real user of the seam does.
struct Recorder {
    explicit Recorder(AdsService& a) : ads(a) {}
    AdsService& ads;
    std::mutex m;
    std::vector<AdEvent::Kind> seen;        // as drained on the test's thread
    std::vector<std::thread::id> threads;   // where each was reported
    void watch(AdId id) {
        ads.setListener(id, [this](const AdEvent& e) {
            {
                std::lock_guard lock(m);
                threads.push_back(std::this_thread::get_id());
            }
            ads.gameThread().post([this, e] { seen.push_back(e.kind); });
        });
    }
};

AdSettings settings(double delay, double failureRate, unsigned seed = 1) {
    AdSettings s;
    s.loadDelay = delay;
    s.failureRate = failureRate;
    s.seed = seed;
    return s;
}

TEST(LocalAds, LoadsAnswerOnTheProviderThreadOnceTheFrameClockPassesTheDelay) {
    LocalAdProvider ads(settings(1.5, 0), nullptr);
    Recorder r(ads);
    const AdId id = ads.create(AdFormat::Interstitial, "unit");
    r.watch(id);
    ads.poll(0);
    ads.load(id, {});
    ads.poll(1.4);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(ads.isLoaded(id));
    ads.poll(1.5);
    ASSERT_EQ(r.seen, std::vector<AdEvent::Kind>{AdEvent::Loaded});
    EXPECT_TRUE(ads.isLoaded(id));
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_NE(r.threads[0], std::this_thread::get_id());
}

TEST(LocalAds, FailureRateDecidesTheAnswersAndTheSeedRepeatsThem) {
    for (double rate : {0.0, 1.0}) {
        LocalAdProvider ads(settings(0, rate), nullptr);
        Recorder r(ads);
        for (int i = 0; i < 5; ++i) {
            AdId id = ads.create(AdFormat::Rewarded, "u");
            r.watch(id);
            ads.load(id, {});
        }
        ads.poll(0);
        EXPECT_EQ(r.seen, std::vector<AdEvent::Kind>(5, rate == 0 ? AdEvent::Loaded : AdEvent::FailedToLoad)) << rate;
    }
    auto run = [] {
        LocalAdProvider ads(settings(0, 0.5, 42), nullptr);
        Recorder r(ads);
        for (int i = 0; i < 40; ++i) {
            AdId id = ads.create(AdFormat::Banner, "u");
            r.watch(id);
            ads.load(id, {});
        }
        ads.poll(0);
        return r.seen;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    EXPECT_NE(std::count(first.begin(), first.end(), AdEvent::Loaded), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), AdEvent::FailedToLoad), 0);
}

TEST(LocalAds, FullScreenAdsShowOnceAndRefuseWhatIsNotReady) {
    LocalAdProvider ads(settings(0, 0), nullptr);
    Recorder r(ads);
    const AdId video = ads.create(AdFormat::Rewarded, "u");
    r.watch(video);
    ads.show(video);  // not loaded
    ads.poll(0);
    EXPECT_EQ(r.seen, std::vector<AdEvent::Kind>{AdEvent::FailedToShow});
    r.seen.clear();
    ads.load(video, {});
    ads.poll(0);
    ads.show(video);
    EXPECT_FALSE(ads.isLoaded(video)) << "a shown full-screen ad is used up";
    ads.poll(0);
    // No screen: the ad opens, pays its reward and closes in one go.
    EXPECT_EQ(r.seen, (std::vector<AdEvent::Kind>{AdEvent::Loaded, AdEvent::Opening, AdEvent::Impression, AdEvent::Paid,
                                                  AdEvent::EarnedReward, AdEvent::Closed}));
}

TEST(LocalAds, ALaterLoadOrADestroyLeavesTheEarlierAnswerUnheard) {
    LocalAdProvider ads(settings(1, 0), nullptr);
    Recorder r(ads);
    const AdId a = ads.create(AdFormat::Interstitial, "u");
    const AdId b = ads.create(AdFormat::Interstitial, "u");
    r.watch(a);
    r.watch(b);
    ads.load(a, {});
    ads.load(b, {});
    ads.poll(0.5);
    ads.load(a, {});  // answers at 1.5; the first answer (at 1) is stale
    ads.destroy(b);
    ads.poll(1.0);
    EXPECT_TRUE(r.seen.empty());
    ads.poll(1.5);
    EXPECT_EQ(r.seen, std::vector<AdEvent::Kind>{AdEvent::Loaded});
    EXPECT_FALSE(ads.exists(b));
}

TEST(LocalAds, BannersAppearOnlyWhenShownAndLoaded) {
    LocalAdProvider ads(settings(1, 0), nullptr);
    const AdId quiet = ads.create(AdFormat::Banner, "u");
    const AdId eager = ads.create(AdFormat::Banner, "u", {AdSize::Banner, AdPosition::Top, true});
    ads.load(quiet, {});
    ads.load(eager, {});
    ads.show(quiet);  // before it has loaded: it appears with the load
    ads.hide(quiet);  // and not after all
    ads.poll(1);
    EXPECT_FALSE(ads.isShowing(quiet));
    EXPECT_TRUE(ads.isShowing(eager));
    ads.show(quiet);
    EXPECT_TRUE(ads.isShowing(quiet));
}

TEST(LocalAds, InitialisationCompletesOnTheProviderThreadAndTheProviderStopsCleanly) {
    std::atomic<bool> done{false};
    std::thread::id where;
    {
        LocalAdProvider ads(settings(5, 0), nullptr);
        ads.initialize([&] {
            where = std::this_thread::get_id();
            done = true;
        });
        const AdId id = ads.create(AdFormat::Interstitial, "u");
        ads.load(id, {});  // still pending when the provider goes
        ads.poll(0);
        EXPECT_TRUE(done);
    }
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(ScriptedAds, ASecondAnswerToOneLoadChangesNothing) {
    ScriptedAdProvider ads;
    Recorder r(ads);
    const AdId id = ads.create(AdFormat::Interstitial, "u");
    r.watch(id);
    ads.load(id, {});
    ads.answerLoad(id, true);
    ads.answerLoad(id, false);
    ads.poll(0);
    EXPECT_EQ(r.seen, std::vector<AdEvent::Kind>{AdEvent::Loaded});
    EXPECT_TRUE(ads.isLoaded(id));
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_NE(r.threads[0], std::this_thread::get_id());
}

}  // namespace
