#pragma once
// Registers the component classes of this module with the registry, each under the name content uses.
namespace sf {

class Registry;

void registerBulletComponents(Registry& r);

}  // namespace sf
