/*
 * Judges by the names of device nodes alone, without opening them.
 */
#include "platform/render/detail/gpu_device.h"

#include <string>
#include <system_error>

namespace sf::detail {

bool gpuDeviceIn(const std::filesystem::path& dev) {
    std::error_code ec;
    if (std::filesystem::exists(dev / "nvidiactl", ec)) return true;
    // A missing dri directory sets ec and yields an empty range instead of throwing, so the answer
    // falls through to false.
    for (const auto& e : std::filesystem::directory_iterator(dev / "dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

bool gpuDevice() {
#ifdef __linux__
    return gpuDeviceIn("/dev");
#else
    return true;
#endif
}

}  // namespace sf::detail
