#pragma once
// Registers the component classes of the services with the registry, each under the name content uses.
namespace sf {

class Registry;

void registerServicesComponents(Registry& r);

}  // namespace sf
