/*
 * Holds the registration of the probe component, outside the shared header.
 */
#include "ui_world.h"

#include "platform/core/fields.h"

namespace sf::test {

SF_REGISTER(ClickProbe)

}  // namespace sf::test
