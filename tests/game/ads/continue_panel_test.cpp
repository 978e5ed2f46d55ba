// The continue panel on a scripted network: lives at and below the cap, coins at and below the
// price, and the network's faults (no answer, every load failing, answers twice), after which
// play goes on and each reward is granted exactly once.
#include <gtest/gtest.h>

#include "game/ads/show_rewarded_ad.h"
#include "game/fixtures/ads/ads_support.h"
#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "services/ads/admanager.h"

using namespace sf;
using namespace sf::game;
using ads_fixture::AdsRun;
using Answer = ScriptedAdProvider::Answer;

namespace {

// Goes from the start scene to the play scene, so the ad manager and its first requests are there
// before the panel can open. Call gameOver before using panel or coinButtonUp, because the pointer
// is null until then.
struct Panel {
    explicit Panel(Answer loads) : run(ads_fixture::freshPrefs()) {
        // Has to precede the start scene, whose first frames already send requests.
        run.ads.loads = loads;
        run.open("AdsStart");
        run.frames(2);
        run.switchTo("AdsPlay");
        run.frames(20);  // the score keeper reads the store
        gm = GameManager::current.get();
    }
    // The last ship is lost: the panel opens.
    void gameOver(int lives) {
        // Set before the panel opens, since the number of lives decides whether the video is
        // offered.
        gm->lives = lives;
        gm->showVideoReward();
        run.frames(2);
        panel = gm->rewardVideo->getComponent<showRewardedAd>();
    }
    bool panelUp() const { return gm->rewardVideo->activeSelf(); }
    bool coinButtonUp() const { return panel->coinButton->activeSelf(); }
    AdsRun run;
    GameManager* gm = nullptr;
    showRewardedAd* panel = nullptr;
};

TEST(ContinuePanel, SlidesInAndOffersTheVideoOnlyAfterTheLastLife) {
    struct Case { int lives; bool offered; };
    for (Case c : {Case{0, true}, Case{1, false}}) {
        Panel p(Answer::Succeed);
        p.gameOver(c.lives);
        ASSERT_TRUE(p.panel);
        // Button 1 is the video for a life and button 0 the second ship; only the first depends on
        // the lives left.
        EXPECT_EQ(p.panel->rewardsButtons[1]->interactable, c.offered) << c.lives;
        EXPECT_TRUE(p.panel->rewardsButtons[0]->interactable) << "no second ship";
        EXPECT_FALSE(p.coinButtonUp());
        p.run.frames(20);
        // The slide has to end at exactly 0 within the 22 frames since the panel was asked for.
        EXPECT_FLOAT_EQ(p.panel->videoOneUP->getComponent<RectTransform>()->anchoredPosition.y, 0);
    }
}

TEST(ContinuePanel, WatchingGrantsALifeBelowTheCapAndClosesThePanelEitherWay) {
    struct Case { int lives; int after; };
    // The cap is 9: a player with 8 lives gets the ninth, while one with 9 gains nothing but still
    // sees the video and leaves the panel.
    for (Case c : {Case{8, 9}, Case{9, 9}}) {
        Panel p(Answer::Succeed);
        p.gameOver(c.lives);
        const AdId video = Admanager::Instance->rewardBasedVideo;
        // No network event is raised by hand here; the tap and two frames are enough.
        p.panel->showRewardedVideo();
        p.run.frames(2);
        EXPECT_EQ(p.gm->lives, c.after) << c.lives;
        EXPECT_FALSE(p.panelUp()) << c.lives;
        EXPECT_EQ(p.run.ads.shows(), std::vector<AdId>{video});
    }
}

TEST(ContinuePanel, CoinsBuyALifeOnlyAtThePrice) {
    struct Case { int coins; int coinsAfter; int livesAfter; bool panelAfter; };
    // The price is 25. With 24 coins nothing is taken and the panel stays, and with 25 the coins
    // drop to 0, a life is added and the panel closes.
    for (Case c : {Case{24, 24, 0, true}, Case{25, 0, 1, false}}) {
        // With a network that never answers, no video can be the source of the life.
        Panel p(Answer::Never);
        p.gameOver(0);
        scoreManager::current->coinScoreCount = c.coins;
        const int stored = p.run.engine.prefs().getInt("coinScoreValue", -1);
        // The button starts hidden, so the test raises it to see that UseCoins hides it whether or
        // not the purchase goes through.
        p.panel->coinButton->setActive(true);
        p.panel->UseCoins();
        p.run.frames(2);
        EXPECT_EQ(scoreManager::current->coinScoreCount, c.coinsAfter) << c.coins;
        EXPECT_EQ(p.gm->lives, c.livesAfter) << c.coins;
        EXPECT_EQ(p.panelUp(), c.panelAfter) << c.coins;
        EXPECT_FALSE(p.coinButtonUp()) << c.coins;
        // A refused purchase must leave the stored count as it was, or at the default of -1 if
        // there was none.
        EXPECT_EQ(p.run.engine.prefs().getInt("coinScoreValue", -1), c.coins == 25 ? 0 : stored) << "paid is stored at once";
    }
}

// However the network misbehaves, the tap grants one life and play goes on.
TEST(ContinuePanel, NetworkFaultsNeitherLoseNorDoubleTheLife) {
    // When no video can be had, the coin button appears and another interstitial is requested, yet
    // the life is still given. The third case gets its video, so no coins are offered.
    struct Case { const char* name; Answer loads; bool twice; bool coinsOffered; };
    for (Case c : {Case{"never answers", Answer::Never, false, true}, Case{"fails every load", Answer::Fail, false, true},
                   Case{"calls back twice", Answer::Succeed, true, false}}) {
        Panel p(c.loads);
        p.gameOver(0);
        const int interstitialsBefore = p.run.ads.loadsOf(AdFormat::Interstitial);
        p.panel->showRewardedVideo();
        // The expected count of 1 life below means this tap adds nothing.
        p.panel->showRewardedVideo();  // a second tap in the same frame
        Admanager& am = *Admanager::Instance;
        if (c.twice) {
            // No frame runs inside the loop, so both rounds of callbacks are pending together when
            // the frames below deliver them.
            for (int i = 0; i < 2; ++i) {
                p.run.ads.answerLoad(am.rewardBasedVideo, true);
                p.run.ads.raise(am.rewardBasedVideo, AdEvent::Opening);
                p.run.ads.raise(am.rewardBasedVideo, AdEvent::EarnedReward);
                p.run.ads.raise(am.rewardBasedVideo, AdEvent::Closed);
            }
        }
        p.run.frames(3);
        EXPECT_EQ(p.gm->lives, 1) << c.name;
        EXPECT_FALSE(p.panelUp()) << c.name;
        EXPECT_EQ(p.coinButtonUp(), c.coinsOffered) << c.name;
        if (c.coinsOffered) {
            EXPECT_GT(p.run.ads.loadsOf(AdFormat::Interstitial), interstitialsBefore) << c.name;
        }
        const double t = p.run.world().time().time;
        p.run.frames(30);
        // A panel that closed but left the world's clock stopped would fail here.
        EXPECT_GT(p.run.world().time().time, t) << c.name << ": the game runs on";
    }
}

TEST(ContinuePanel, DoubleShipStoresTheOfferWithOrWithoutAnAd) {
    for (Answer loads : {Answer::Succeed, Answer::Never}) {
        Panel p(loads);
        p.gameOver(0);
        p.panel->DoubleShip();
        // Read straight after the call, with no frame between, so the offer has to be stored
        // before any ad could finish. On the silent network it is stored all the same, with no
        // show.
        EXPECT_EQ(p.run.engine.prefs().getInt("doubleShip"), 1);
        EXPECT_EQ(p.run.ads.shows().size(), loads == Answer::Succeed ? 1u : 0u);
    }
}

}  // namespace
