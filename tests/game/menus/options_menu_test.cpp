// The options panel and the menu's settings buttons: stored switches, volume, pausing.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include "game/audio/sound_manager.h"
#include "game/fixtures/flow/flow_support.h"
#include "game/menus/open_url.h"
#include "game/menus/options_menu.h"
#include "harness.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

using namespace sf;
using namespace sf::game;

namespace {

// Most handlers are called directly on the components, while the pause tests send keys, a pad
// button or a focus change through the engine. The effects are then read from preferences, master
// volume, time scale, panel position, button colours and the sounds counted in the trace. The
// vibrate, joystick, mute and rated switches are stored by presence: the key holds its own name
// when set and is removed when cleared. Some effects show at once and others need a frame, so the
// steps between a call and its check matter.
constexpr Color kRed{1, 0, 0, 1};

struct OptionsFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    // Null until open() fills it; the ad-choice test relies on that to load the scene just once.
    OptionsMenu* menu = nullptr;
    openURL* links = nullptr;
    Prefs& prefs() { return h.engine.prefs(); }
    void open(const char* scene = "M7Options") {
        h.open(scene);
        h.frames(1);
        menu = h.world().findObjectOfType<OptionsMenu>();
        links = h.world().findObjectOfType<openURL>();
        ASSERT_TRUE(menu && links);
    }
    float master() { return AudioListener::getVolume(h.world()); }
    double timeScale() { return h.world().time().timeScale; }
    float panelY() { return menu->optionsMenu->anchoredPosition.y; }
    Color colour(const char* path) { return h.world().find(path)->getComponent<Image>()->color; }
    // A frame runs with the key down and another after its release, so a second call counts as a
    // new press.
    void press(const char* key) {
        h.engine.input().injectKey(key, true);
        h.frames(1);
        h.engine.input().injectKey(key, false);
        h.frames(1);
    }
};

TEST_F(OptionsFixture, StoredVolumeSetsSliderAndMasterUnlessAbsentOrNegative) {
    struct Case { bool stored; float value; float slider; };
    // A missing or negative value falls back to 0.8, but a stored 0 is kept: silence is a valid
    // choice.
    for (Case c : {Case{false, 0, 0.8f}, Case{true, 0.3f, 0.3f}, Case{true, -1, 0.8f}, Case{true, 0, 0}}) {
        test::Harness fresh{flow_fixture::contentDir()};
        if (c.stored) fresh.engine.prefs().setFloat("volume", c.value);
        fresh.open("M7Options");
        fresh.frames(2);
        auto* m = fresh.world().findObjectOfType<OptionsMenu>();
        EXPECT_FLOAT_EQ(m->volume->value(), c.slider) << "stored " << c.stored << " " << c.value;
        EXPECT_FLOAT_EQ(AudioListener::getVolume(fresh.world()), c.slider);
    }
}

TEST_F(OptionsFixture, VolumeIsKeptAcrossARestart) {
    open();
    menu->_OptionsMenuDropDown();
    h.frames(1);
    menu->volume->setValue(0.25f);
    menu->_Close();
    // Closing the panel stored the slider's 0.25; flushing puts it in the file that the second
    // engine is about to read.
    ASSERT_TRUE(prefs().flush());
    EngineConfig cfg = test::Harness::config(flow_fixture::contentDir());
    cfg.prefs = prefs().file();
    Engine again(cfg);
    again.world().openScene("M7Options");
    again.frame(1.0 / 60);
    again.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(again.world().findObjectOfType<OptionsMenu>()->volume->value(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::getVolume(again.world()), 0.25f);
}

TEST_F(OptionsFixture, DropDownPausesAndRefusesTheMainMenuUntilClosed) {
    open();
    menu->_OptionsMenuDropDown();
    h.frames(1);
    EXPECT_EQ(panelY(), -1250);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(trace.sounds("button_click"), 1);
    // With the panel open this call must be ignored; the two frames give a wrongly requested scene
    // load time to happen.
    menu->_MainMenu();
    h.frames(2);
    EXPECT_EQ(h.world().activeScene(), "M7Options");
    menu->_Close();
    // Time runs again as soon as the panel is told to close, before it has slid back to 1729.
    EXPECT_EQ(timeScale(), 1);
    h.frames(12);  // 0.15 s and a little
    EXPECT_FLOAT_EQ(panelY(), 1729);
    // The fallback of -5 cannot pass for a stored value, so this shows that closing wrote the
    // slider's 0.8.
    EXPECT_FLOAT_EQ(prefs().getFloat("volume", -5), 0.8f);
    menu->_MainMenu();
    h.frames(1);
    EXPECT_EQ(h.world().activeScene(), "Menu");
}

TEST_F(OptionsFixture, LeavingTheSceneWhilePausedDoesNotFreezeTheNext) {
    open();
    menu->_OptionsMenuDropDown();
    h.frames(1);
    ASSERT_EQ(timeScale(), 0);
    // This leaves without _Close, which elsewhere restores the time scale, so the pause has to be
    // lifted on the way out or the menu would start at 0.
    h.world().loadScene("Menu");
    h.frames(2);
    EXPECT_EQ(h.world().activeScene(), "Menu");
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(OptionsFixture, DropDownShowsTheStoredAdChoice) {
    struct Case { bool stored; int npa; const char* shown; };
    // No stored value reads as personal, like 1, while 0 and -1 both read as the other choice.
    for (Case c : {Case{false, 0, "Personal"}, Case{true, 1, "Personal"}, Case{true, 0, "Non-Presonal"},
                   Case{true, -1, "Non-Presonal"}}) {
        // Clearing first makes the first case truly absent and drops the volume that the previous
        // round's _Close stored.
        prefs().removeAll();
        if (c.stored) prefs().setInt("npa", c.npa);
        if (!menu) open();
        // The scene was opened once, so the label has to be read afresh from the preference each
        // time the panel drops.
        menu->_OptionsMenuDropDown();
        EXPECT_EQ(menu->AdsChoiceText->text(), c.shown) << c.stored << " " << c.npa;
        menu->_Close();
    }
}

TEST_F(OptionsFixture, AdChoicePressedTwiceFromAFreshInstall) {
    open();
    menu->SetAdOptionsTrueFalse();
    // A fresh install counts as personal, so the first press switches to 0. The fallback of 9
    // tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().getInt("npa", 9), 0);
    EXPECT_EQ(menu->AdsChoiceText->text(), "Non-Presonal Ads");
    menu->SetAdOptionsTrueFalse();
    EXPECT_EQ(prefs().getInt("npa", 9), 1);
    EXPECT_EQ(menu->AdsChoiceText->text(), "Personal Ads");
}

TEST_F(OptionsFixture, PanelMuteSilencesUntilItIsUndoneAndThenTheSliderRulesAgain) {
    open();
    menu->_Mute();
    // Several frames show that the late update leaves the master volume at 0 while the mute is on.
    h.frames(3);
    EXPECT_EQ(master(), 0);
    menu->_Mute();
    EXPECT_EQ(master(), 1);
    h.frames(1);  // the late update hands the master volume back to the slider
    EXPECT_FLOAT_EQ(master(), 0.8f);
}

TEST_F(OptionsFixture, MusicSwitchMutesTheFirstChannelAndColoursItsButton) {
    open();
    AudioSource* channel = h.world().find("Sounds")->child(0)->getComponent<AudioSource>();
    ASSERT_TRUE(channel);
    // The menu takes the first child of Sounds as its music channel, so the order of the children
    // in the scene matters.
    EXPECT_EQ(menu->source.get(), channel);
    menu->_Music();
    EXPECT_TRUE(channel->mute);
    EXPECT_EQ(colour("Canvas/Panel/Music"), kRed);
    menu->_Music();
    EXPECT_FALSE(channel->mute);
    EXPECT_EQ(colour("Canvas/Panel/Music"), Color::white());
}

TEST_F(OptionsFixture, WithoutASoundManagerMusicDoesNothingAndVibrateSwitchesSilently) {
    // The fixture's open() would run a frame first, and the sound entity has to be gone before
    // that frame.
    h.open("M7Options");
    h.world().destroy(h.world().find("Sounds"));
    h.frames(1);
    menu = h.world().findObjectOfType<OptionsMenu>();
    ASSERT_FALSE(SoundManager::instance);
    menu->_Music();
    // The flag stays false as well, so the switch does not claim a mute that no channel received.
    EXPECT_FALSE(menu->music);
    menu->_Vibrate();
    EXPECT_TRUE(prefs().has("vibrateOff"));
    EXPECT_EQ(prefs().getString("vibrateOff"), "vibrateOff");
    EXPECT_EQ(colour("Canvas/Panel/Vibrate"), kRed);
    menu->_Vibrate();
    EXPECT_FALSE(prefs().has("vibrateOff"));
    EXPECT_EQ(colour("Canvas/Panel/Vibrate"), Color::white());
    EXPECT_EQ(trace.sounds("button_click"), 0);
}

TEST_F(OptionsFixture, SwitchesShowTheStoredStateAtTheFirstFrame) {
    // Stored before the scene opens, so the first frame has to colour the button and the next
    // press has to clear the key, not set it again.
    prefs().setFlag("vibrateOff");
    open();
    EXPECT_EQ(colour("Canvas/Panel/Vibrate"), kRed);
    EXPECT_EQ(colour("Canvas/Panel/Joy"), Color::white());  // the joystick is hidden
    menu->_Vibrate();
    EXPECT_FALSE(prefs().has("vibrateOff"));
    EXPECT_EQ(colour("Canvas/Panel/Vibrate"), Color::white());
}

TEST_F(OptionsFixture, JoystickSwitchTogglesTheWidgetAndItsKey) {
    open();
    Entity* stick = menu->Joystick.get();
    menu->_JoyStick();
    EXPECT_TRUE(stick->activeSelf());
    EXPECT_EQ(prefs().getString("joystick"), "joystick");
    // Red marks a stored key, so here it means the joystick is on, while on the vibrate button it
    // means vibration is off.
    EXPECT_EQ(colour("Canvas/Panel/Joy"), kRed);
    menu->_JoyStick();
    EXPECT_FALSE(stick->activeSelf());
    EXPECT_FALSE(prefs().has("joystick"));
    EXPECT_EQ(colour("Canvas/Panel/Joy"), Color::white());
}

TEST_F(OptionsFixture, MenuJoystickAndMuteButtonsToggleTheirKeys) {
    open();
    // The locals are named by the state they stand for, not by the fields: _joystickEnabled is
    // visible while the joystick is off.
    Entity* off = links->_joystickEnabled.get();
    Entity* on = links->_joystickDisabled.get();
    EXPECT_TRUE(off->activeSelf() && !on->activeSelf());  // nothing stored: the joystick is off
    links->joystick();
    EXPECT_TRUE(prefs().has("joystick"));
    EXPECT_TRUE(on->activeSelf() && !off->activeSelf());
    links->joystick();
    EXPECT_FALSE(prefs().has("joystick"));
    EXPECT_TRUE(off->activeSelf() && !on->activeSelf());
    links->_mute();
    EXPECT_EQ(prefs().getString("muted"), "muted");
    EXPECT_EQ(master(), 0);
    links->_mute();
    EXPECT_FALSE(prefs().has("muted"));
    // Unmuting sets full volume directly; no frame has run yet in which the slider could take
    // over.
    EXPECT_EQ(master(), 1);
    EXPECT_EQ(trace.sounds("beginGame"), 4);
}

struct RatingLink : OptionsFixture {
    std::vector<std::string> opened;
    // Both hooks stand in for the platform, so no browser opens and the network state is the
    // test's to choose. They capture this fixture, so TearDown must replace them before it is
    // destroyed.
    void SetUp() override {
        app::setUrlOpener([this](const std::string& u) { opened.push_back(u); });
        app::setReachability([this] { return online; });
    }
    void TearDown() override {
        app::setUrlOpener({});
        app::setReachability({});
    }
    // The hook reads this at each query, so a test can go offline between two calls.
    bool online = true;
};

TEST_F(RatingLink, OpensTheAddressWhenOnlineAndStoresRatedEitherWay) {
    open();
    links->OpenURLSite();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/rate"});
    EXPECT_EQ(prefs().getString("rated"), "rated");
    // Removed so that the offline call has to store it again to pass.
    prefs().remove("rated");
    online = false;
    links->OpenURLSite();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(prefs().has("rated"));
    EXPECT_EQ(trace.sounds("beginGame"), 2);
}

TEST_F(RatingLink, AnAddressThatIsNotWebIsRefusedAndLogged) {
    open();
    links->url = "file:///etc/passwd";
    links->OpenURLSite();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(trace.logged("refused to open URL (not an http or https address): file:///etc/passwd"));
    // A refused address still counts as rated, just as an offline attempt does.
    EXPECT_TRUE(prefs().has("rated"));
}

// The menu is opened in SetUp, so if it is not found the fatal failure there keeps the test body
// from running with null pointers.
struct PauseFixture : OptionsFixture {
    void SetUp() override { open(); }
};

TEST_F(PauseFixture, PAndEscOpenThePanelAndCloseItAgain) {
    for (const char* key : {"p", "escape"}) {
        press(key);
        EXPECT_TRUE(menu->isOpen()) << key;
        EXPECT_EQ(timeScale(), 0) << key;
        // The time scale is 0 at this press, so the panel's key handling must not depend on game
        // time advancing.
        press(key);
        EXPECT_FALSE(menu->isOpen()) << key;
        EXPECT_EQ(timeScale(), 1) << key;
    }
    EXPECT_EQ(h.world().activeScene(), "M7Options");
}

TEST_F(PauseFixture, GamepadStartToggles) {
    auto start = [&] {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
        // No release is fed between the two calls; each button-down event counts as a press by
        // itself.
        h.engine.input().feed(e);
        h.frames(2);
    };
    start();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(timeScale(), 0);
    start();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(PauseFixture, LosingFocusPausesAndRegainingItDoesNotResume) {
    h.world().broadcastFocus(false);
    h.frames(1);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(timeScale(), 0);
    h.world().broadcastFocus(false);  // a second loss neither closes nor reopens it
    h.world().broadcastFocus(true);
    h.frames(1);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(timeScale(), 0);
    // One click for two losses shows that the second did not run the drop-down again.
    EXPECT_EQ(trace.sounds("button_click"), 1);
}

}  // namespace
