#pragma once
// Where the preference file lives when the command line names none: the per-user data folder
// "$XDG_DATA_HOME/ORG/APP/", else "$HOME/.local/share/ORG/APP/" (ORG/ is left out when org is
// empty), the folder a desktop build's platform layer also hands out.
#include <filesystem>
#include <string_view>

namespace sf {

// Creates the folder (mode 0700) and returns the folder / "prefs.json". Throws std::runtime_error
// naming the cause when org or app is not a plain folder name, when neither variable is set, or
// when the folder cannot be created. An empty or relative XDG_DATA_HOME counts as unset.
std::filesystem::path defaultPrefsPath(std::string_view org, std::string_view app);

}  // namespace sf
