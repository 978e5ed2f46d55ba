// The shipped game with the local ad network: game over, the continue panel, the house ad with
// its countdown in real time while play stands still, its close control, and play resuming with
// the life; and a window closed during an ad keeps every stored value.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/fixtures/ads/ads_support.h"
#include "game/autopilot/menu_pilot.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/ads/house_ad.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ads/admanager.h"
#include "services/ads/admgr.h"

using namespace sf;
using namespace sf::game;

namespace {

const std::string kContent = std::string(SF_SOURCE_DIR) + "/content";

// The game's own content, with a local network that answers at once and never fails.
struct ShippedRun {
    // The settings come from the game's own file and only these three fields are replaced. With a
    // countdown of 2 and frames of 1/60 s, the countdown takes 120 frames, and the frame counts in
    // the tests below are built on that number.
    explicit ShippedRun(const std::filesystem::path& prefs) : engine(ads_fixture::AdsRun::config(kContent, prefs)) {
        log::setQuiet(true);
        AdSettings s = loadAdSettings(kContent + "/settings/ads.json");
        s.loadDelay = 0;
        s.failureRate = 0;
        s.countdown = 2;
        // The presenter has to exist before the provider, which is handed a raw pointer to it. The
        // provider is then registered as the world's ads service before any scene is opened, so it
        // is in place when the scenes' scripts first run.
        presenter = std::make_unique<AdPresenter>(world());
        ads = std::make_unique<LocalAdProvider>(s, presenter.get());
        world().setService<AdsService>(ads.get());
    }
    // The destructor body runs before the members are destroyed, so the world loses its pointer to
    // the provider while the provider still exists. Without this the engine, which goes last,
    // would be torn down with a dangling service.
    ~ShippedRun() { world().setService<AdsService>(nullptr); }
    World& world() { return engine.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    // From the start-up scene, where the ad manager lives, into classic play.
    void play() {
        // The order matters: classic play needs the ad manager that the start-up scene brings, so
        // loading ClassicMode alone would leave the tests without Admanager::Instance. The frames
        // after each step let the scene settle before it is used.
        world().openScene("Start");
        frames(3);
        world().loadScene("ClassicMode");
        frames(30);
    }
    // The last ship is lost; the continue panel is up once the game-over tune has played.
    Entity& gameOver() {
        // Lives must be 0 before the kill, so that this death ends the game instead of using up
        // another life. The four seconds of frames cover the tune, and the panel is returned
        // whether or not it is showing, so the caller checks activeSelf.
        GameManager::current->lives = 0;
        PlayerController::current->_Kill();
        frames(60 * 4);
        return *GameManager::current->rewardVideo;
    }
    HouseAd* houseAd() { return world().findObjectOfType<HouseAd>(); }
    // Declaration order is part of the design: members are destroyed in reverse, so the provider
    // goes first, then the presenter it points to, and last the engine whose world the presenter
    // was built on.
    Engine engine;
    std::unique_ptr<AdPresenter> presenter;
    std::unique_ptr<LocalAdProvider> ads;
};

// Neither lookup is checked, so the path must name an existing child that carries a Button; a
// wrong path crashes the test and does not report a failed expectation.
Button& button(Entity& panel, const char* path) { return *panel.findChild(path)->getComponent<Button>(); }

TEST(HouseAd, GameOverWatchTheAdCloseItAndPlayResumesWithTheLife) {
    flow_fixture::TraceCapture trace;
    ShippedRun run(ads_fixture::freshPrefs());
    run.play();
    Entity& panel = run.gameOver();
    ASSERT_TRUE(panel.activeSelf());
    ASSERT_TRUE(Admanager::Instance && Admanager::Instance->IsRewardVideoAvailable());
    ASSERT_TRUE(button(panel, "Panel/ContinueButton").click());
    run.frames(2);
    HouseAd* ad = run.houseAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(panel.activeSelf()) << "the life is granted at the tap";
    EXPECT_EQ(run.world().time().timeScale, 0) << "play stands still under the ad";
    EXPECT_EQ(ad->countdownText->text(), "REWARD IN 2");
    // Game time is read while the scale is 0, so any later growth shows that play moved under the
    // ad.
    const double gameTime = run.world().time().time;
    run.frames(30);
    run.world().setTimeScale(1);  // the pause key's options menu closing underneath
    // With the 2 frames after the tap and the 30 above, these 95 bring the ad to 127 frames, just
    // past the 120 of its countdown. The scale was set to 1 from outside in between, so the ad has
    // to bring it back to 0 for the game time check below to hold.
    run.frames(60 * 2 - 25);
    EXPECT_EQ(ad->countdownText->text(), "REWARD EARNED") << "counted in real time";
    EXPECT_NEAR(run.world().time().time, gameTime, 1.0 / 60 + 1e-9) << "a frame at most, for the change made between frames";
    EXPECT_FALSE(PlayerController::current->_rend->isVisible()) << "still down while the ad is up";
    ASSERT_TRUE(ad->closeButton->click());
    run.frames(2);
    EXPECT_EQ(run.houseAd(), nullptr);
    EXPECT_EQ(run.world().time().timeScale, 1);
    run.frames(60 * 3);
    EXPECT_TRUE(PlayerController::current->_rend->isVisible()) << "the ship is back";
    // The grant raised the count and the respawn spent it again, so 0 here goes together with a
    // visible ship.
    EXPECT_EQ(GameManager::current->lives, 0) << "the granted life is the one in use";
    for (const char* line : {"Admanager rewarded opening", "Admanager rewarded earned reward", "Admanager rewarded closed"})
        EXPECT_TRUE(trace.logged(line)) << line;
}

TEST(HouseAd, ClosingAtOnceEarnsNoRewardEventButKeepsTheGrantedLife) {
    flow_fixture::TraceCapture trace;
    ShippedRun run(ads_fixture::freshPrefs());
    run.play();
    Entity& panel = run.gameOver();
    ASSERT_TRUE(button(panel, "Panel/ContinueButton").click());
    // One frame is enough for the ad to appear and far too short for the countdown of 2 s. Closing
    // now separates the two effects: the life came with the tap, while the earned-reward event
    // depends on the countdown.
    run.frames(1);
    ASSERT_TRUE(run.houseAd());
    ASSERT_TRUE(run.houseAd()->closeButton->click());
    run.frames(60 * 3);
    EXPECT_FALSE(trace.logged("Admanager rewarded earned reward"));
    EXPECT_TRUE(trace.logged("Admanager rewarded closed"));
    EXPECT_TRUE(PlayerController::current->_rend->isVisible());
    EXPECT_EQ(run.world().time().timeScale, 1);
}

TEST(HouseAd, TheWindowClosedDuringAnAdKeepsEveryStoredValue) {
    const auto prefs = ads_fixture::freshPrefs();
    {
        ShippedRun run(prefs);
        run.play();
        Entity& panel = run.gameOver();
        ASSERT_TRUE(button(panel, "Panel/DoubleShipButton").click());
        run.frames(2);
        ASSERT_TRUE(run.houseAd());
        // This value is set while the ad is up and the test makes no explicit save, so it reaches
        // the file only if shutting down writes the pending values.
        run.engine.prefs().setInt("coinScoreValue", 40);
        run.engine.shutdown();  // the window's close, with the ad on screen
    }
    std::ifstream in(prefs);
    const auto stored = nlohmann::json::parse(in)["values"];
    EXPECT_EQ(stored["doubleShip"]["int"], 1);
    EXPECT_EQ(stored["coinScoreValue"]["int"], 40);
    EXPECT_EQ(stored["npa"]["int"], -1);
    // The next play starts with the second ship it was promised.
    ShippedRun again(prefs);
    again.play();
    EXPECT_TRUE(PlayerController::current->player2->activeSelf());
}

TEST(HouseAd, AnUnattendedRunWatchesTheAdToItsEndThenClosesIt) {
    ShippedRun run(ads_fixture::freshPrefs());
    run.play();
    enableMenuPilot(run.world());
    Admanager::Instance->ShowInterstitial();
    // Two seconds is the length of the countdown, so the ad must still be up here. The pilot then
    // has two more seconds to close it, and the time scale must be back at 1 afterwards.
    run.frames(60 * 2);
    ASSERT_NE(run.houseAd(), nullptr) << "not before the countdown ran out";
    run.frames(60 * 2);
    EXPECT_EQ(run.houseAd(), nullptr);
    EXPECT_EQ(run.world().time().timeScale, 1);
}

TEST(HouseAd, TheSettingsWindowLeadsToTheAdsTestPanelWhereEveryFormatLoadsAndShows) {
    ShippedRun run(ads_fixture::freshPrefs());
    run.world().openScene("Menu");
    run.frames(2);
    Entity* ask = run.world().find("SettingsAsk");  // the SETTINGS button's panel
    ASSERT_NE(ask, nullptr);
    // The panel is opened by method name on the entity's first component, so this step depends on
    // the component order in the scene as well as on the name.
    ASSERT_TRUE(ask->components().front()->call("open"));
    run.frames(1);
    Entity* window = run.world().find("Canvas/SettingsWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->findChild("AdsTest")->getComponent<Button>()->click());
    run.frames(4);
    ASSERT_EQ(run.world().activeScene(), "AdsTest");
    Admgr* mgr = Admgr::Instance.get();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->statusText->text(), "Banner ad loaded.");
    EXPECT_TRUE(run.ads->isShowing(mgr->bannerView)) << "at the top";
    mgr->RequestAndLoadRewardedInterstitialAd();
    run.frames(2);
    mgr->ShowRewardedInterstitialAd();
    run.frames(2);
    ASSERT_NE(run.houseAd(), nullptr);
    // 125 frames carry the ad past its 120-frame countdown before it is closed. The close is
    // called directly here, not through the button as in the other tests.
    run.frames(60 * 2 + 5);
    run.houseAd()->close();
    run.frames(2);
    EXPECT_EQ(mgr->statusText->text(), "Rewarded Interstitial ad dismissed.");
    // Dismissal must also clear the stored ad id; 0 stands for holding no ad.
    EXPECT_EQ(mgr->rewardedInterstitialAd, 0u);
}

TEST(HouseAd, BannersSitAtTheBottomOrTheTopBySize) {
    ShippedRun run(ads_fixture::freshPrefs());
    run.world().openScene("Start");
    run.frames(3);
    Admanager::Instance->showbanner();
    // The manager's banner is requested first and this one second. The checks below rely on the
    // top-level entities keeping that order: strips[0] is the manager's, strips[1] the one made
    // here.
    const AdId top = run.ads->create(AdFormat::Banner, "u", {AdSize::Banner, AdPosition::Top, true});
    run.ads->load(top, {});
    run.frames(2);
    std::vector<Entity*> strips;
    for (Entity* e : run.world().topLevel())
        if (e->name == "AdBanner") strips.push_back(e->findChild("Strip"));
    ASSERT_EQ(strips.size(), 2u);
    const UiRect smart = strips[0]->getComponent<RectTransform>()->screenRect();
    const UiRect standard = strips[1]->getComponent<RectTransform>()->screenRect();
    // Screen y grows upwards: a strip at the bottom has y 0, and one at the top has y plus height
    // equal to the screen height of 960. The smart banner fills the width of 540, the standard one
    // is narrower.
    EXPECT_FLOAT_EQ(smart.y, 0);
    EXPECT_NEAR(smart.w, 540, 1);
    EXPECT_NEAR(standard.y + standard.h, 960, 1);
    EXPECT_LT(standard.w, smart.w);
    Admanager::Instance->hidebanner();
    run.frames(2);
    int left = 0;
    for (Entity* e : run.world().topLevel()) left += e->name == "AdBanner";
    // Hiding through the manager removes its own banner only, so the one created directly on the
    // provider remains.
    EXPECT_EQ(left, 1);
}

}  // namespace
