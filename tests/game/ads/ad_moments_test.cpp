// Where play meets the ads: interstitials between levels by the next-level button's rules,
// banners around the level-complete window and the level select, and the reward chest's ad.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/fixtures/ads/ads_support.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_selector.h"
#include "game/flow/next_level.h"
#include "game/menus/chest_opener.h"
#include "services/ads/admanager.h"

using namespace sf;
using namespace sf::game;
using ads_fixture::AdsRun;

namespace {

// The start scene comes first because its ad manager has to exist before the callers' scene looks
// for it. The raw pointers stay usable only while run lives.
struct Moments {
    explicit Moments(bool loaded) : run(ads_fixture::freshPrefs()) {
        // Set before the scene opens, since the manager sends its first requests within the two
        // frames that follow.
        if (loaded) run.ads.loads = ScriptedAdProvider::Answer::Succeed;
        run.open("AdsStart");
        run.frames(2);
        run.switchTo("AdsCallers");
        am = Admanager::Instance.get();
        gm = GameManager::current.get();
    }
    // Searches the whole history of shows, so an ad that has closed since still counts.
    bool shown(AdId id) const {
        const auto& s = run.ads.shows();
        return std::find(s.begin(), s.end(), id) != s.end();
    }
    AdsRun run;
    Admanager* am = nullptr;
    GameManager* gm = nullptr;
};

TEST(AdMoments, TheNextLevelButtonRequestsOrShowsInterstitialsByLevel) {
    struct Case { int level; bool loaded; int newRequests; bool shown; bool indicator; };
    // Levels 3 and 9 ask for one interstitial whether or not one is loaded, and level 1 does
    // nothing. Levels 4 and 2 light the indicator; level 2 has no loaded ad, so it shows none and
    // makes no request either.
    for (Case c : {Case{3, true, 1, false, false}, Case{1, true, 0, false, false}, Case{9, false, 1, false, false},
                   Case{4, true, 0, true, true}, Case{2, false, 0, false, true}}) {
        Moments m(c.loaded);
        m.gm->level = c.level;
        const int before = m.run.ads.loadsOf(AdFormat::Interstitial);
        // Taken before the click, because a request made by the button can put another id in the
        // manager.
        const AdId interstitial = m.am->interstitial;
        nextLevel* button = m.run.world().findObjectOfType<nextLevel>();
        button->nextL();
        // Compared as a difference because the start scene has already requested one interstitial.
        EXPECT_EQ(m.run.ads.loadsOf(AdFormat::Interstitial) - before, c.newRequests) << c.level;
        EXPECT_EQ(m.shown(interstitial), c.shown) << c.level;
        EXPECT_EQ(button->videoIndicator->activeSelf(), c.indicator) << c.level;
        m.run.frames(2);
        EXPECT_EQ(m.gm->level, c.level + 1) << "the advance goes on either way";
    }
}

TEST(AdMoments, BannerShowsWithTheLevelCompleteWindowAndTheLevelSelectAndHidesWhenPlayGoesOn) {
    Moments m(true);
    const AdId banner = m.am->bannerView;
    EXPECT_TRUE(m.run.ads.isShowing(banner)) << "the level select shows it";
    m.run.world().findObjectOfType<levelSelector>()->levelSetter(0);
    // No frame runs between the steps down to the second hide, so each call has to switch the
    // banner before it returns or first waits.
    EXPECT_FALSE(m.run.ads.isShowing(banner));
    m.gm->startRoutine("complete");
    EXPECT_TRUE(m.run.ads.isShowing(banner));
    m.gm->startRoutine("nextLevel");
    EXPECT_FALSE(m.run.ads.isShowing(banner));
    m.gm->startRoutine("complete");
    m.gm->startRoutine("respawn");
    // Respawn gets 180 frames to run through its waits before the banner is checked.
    m.run.frames(60 * 3);
    EXPECT_FALSE(m.run.ads.isShowing(banner));
}

TEST(AdMoments, TheChestPlaysTheVideoOrElseTheInterstitial) {
    Moments m(true);
    ChestOpener* chest = m.run.world().findObjectOfType<ChestOpener>();
    chest->chestClick();
    EXPECT_EQ(m.run.ads.shows().back(), m.am->rewardBasedVideo);
    // Until the video reports that it closed, it counts as the full-screen ad on display and the
    // next show would be refused. The frame after it delivers the event.
    m.run.ads.raise(m.am->rewardBasedVideo, AdEvent::Closed);
    m.run.frames(1);
    chest->chestClick();  // the video is used up: the interstitial plays
    EXPECT_EQ(m.run.ads.shows().back(), m.am->interstitial);
}

}  // namespace
