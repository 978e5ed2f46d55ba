#pragma once
// Registers the component classes of this module with the registry, each under the name content uses.
namespace sf {

class Registry;

void registerAdsComponents(Registry& r);

}  // namespace sf
