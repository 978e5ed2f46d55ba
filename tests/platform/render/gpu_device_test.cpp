/*
 * Lays out small device folders under the test temp directory and checks which of them gpuDeviceIn
 * reports as having a GPU. The entries are plain files and directories, so the answer has to come
 * from their names and places.
 */
#include "platform/render/detail/gpu_device.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sf::detail {
namespace {

namespace fs = std::filesystem;

// A device folder with the given entries (files named as device nodes are).
TEST(GpuDevice, AGpuIsADrmCardOrRenderNodeOrNvidiasControlNode) {
    const fs::path root = fs::path(testing::TempDir()) / "gpu_device_test";
    struct Case {
        std::vector<std::string> entries;
        bool gpu;
    };
    for (const Case& c : {Case{{}, false},
                          Case{{"dri/"}, false},
                          Case{{"dri/by-path/", "fb0", "input/"}, false},
                          Case{{"dri/card0"}, true},
                          Case{{"dri/renderD128"}, true},
                          Case{{"nvidiactl"}, true}}) {
        // Starts each case empty; a card0 left from an earlier case would make the later ones pass
        // by itself.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& e : c.entries) {
            if (e.back() == '/') {
                fs::create_directories(root / e);
                continue;
            }
            // An ofstream does not create missing directories, so "dri" has to exist before
            // "dri/card0" is written.
            fs::create_directories((root / e).parent_path());
            std::ofstream(root / e).put('\n');
        }
        EXPECT_EQ(gpuDeviceIn(root), c.gpu) << ::testing::PrintToString(c.entries);
    }
    // A folder that does not exist counts as no GPU, not as an error.
    EXPECT_FALSE(gpuDeviceIn(root / "missing"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace sf::detail
