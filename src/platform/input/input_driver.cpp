/*
 * Starts the input's frame at one stage and ignores the others.
 */
#include "platform/input/input_driver.h"

namespace sf {

void InputDriver::run(Stage stage, double dt) {
    if (stage == Stage::Input) input_.beginFrame(world_.time().realtime, dt);
}

}  // namespace sf
