#pragma once
// Registers the component classes of every platform module with the registry.
namespace sf {

class Registry;

void registerPlatformComponents(Registry& r);

}  // namespace sf
