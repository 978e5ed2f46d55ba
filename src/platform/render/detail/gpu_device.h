#pragma once
// Whether this machine shows a graphics device to draw with (internal to render/).
#include <filesystem>

namespace sf::detail {

// On Linux, OpenGL reaches a GPU only through a device node (/dev/dri/..., /dev/nvidia...):
// without one it can only rasterise on the CPU. Elsewhere there is no such telling: true.
bool gpuDeviceIn(const std::filesystem::path& dev);
bool gpuDevice();

}  // namespace sf::detail
