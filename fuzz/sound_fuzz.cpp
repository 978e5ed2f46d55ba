// A sound description file read and synthesized as the game does at start-up.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/audio/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/sf-fuzz-sound-" + std::to_string(::getpid()) + ".json";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        sf::loadSoundFile(path, 8000);
    } catch (const std::runtime_error&) {  // every reading error names the file and the field
    }
    return 0;
}
