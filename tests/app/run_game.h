#pragma once
// Running the swarmfront executable from a test, and reading the files it writes.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sf::test {

struct GameExit {
    int code = -1;
    std::string out;  // stdout and stderr together
};

// swarmfront with `args`; waits for it to end.
inline GameExit runGame(const std::string& args) {
    std::string cmd = std::string(SF_SWARMFRONT) + " " + args + " 2>&1";
    GameExit r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace sf::test
