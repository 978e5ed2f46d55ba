// Hot-plugging a game controller and reading it through the axes, with SDL's virtual device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/input/input.h"

using namespace sf;

namespace {

// Walks one virtual SDL controller through plug-in, readings and removal. The test sets values on
// the device, and pump() turns them into SDL events, feeds those to the Input and begins a frame.
// A changed value therefore needs a pump() before the readings are checked.
struct Gamepad : ::testing::Test {
    Input in;
    int device = -1;
    SDL_Joystick* stick = nullptr;

    void SetUp() override {
        log::setQuiet(true);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game-controller subsystem: " << SDL_GetError();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, and the test detaches the device itself; in
        // both cases device is -1 and there is nothing to detach.
        if (device >= 0 && SDL_JoystickIsVirtual(device)) SDL_JoystickDetachVirtual(device);
        pump();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // What the app's event loop does: everything SDL has goes to the input.
    void pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.feed(e);
        in.beginFrame(0, 1.0);
    }
    SDL_Joystick* opened() {
        // SDL finds a joystick by instance id only once it has been opened, so this relies on the
        // Input having opened the device during an earlier pump().
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        return SDL_JoystickFromInstanceID(id);
    }
};

TEST_F(Gamepad, PlugReadUnplug) {
    pump();
    ASSERT_EQ(in.gamepadCount(), 1);
    stick = opened();
    ASSERT_NE(stick, nullptr);

    // 3000 of 32767 is about 0.09 of the travel.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    pump();
    EXPECT_EQ(in.axis("Horizontal"), 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    EXPECT_EQ(in.axis("Horizontal"), -1);  // the stick is not eased
    EXPECT_EQ(in.axisRaw("Horizontal"), -1);
    // Centred again, so that the D-pad alone accounts for the 1 read below.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_EQ(in.axisRaw("Horizontal"), 1);
    EXPECT_TRUE(in.buttonDown("Fire1"));

    SDL_JoystickDetachVirtual(device);
    device = -1;
    pump();
    EXPECT_EQ(in.gamepadCount(), 0);
    pump();
    EXPECT_EQ(in.axisRaw("Horizontal"), 0);
    EXPECT_FALSE(in.button("Fire1"));
}

}  // namespace
