#pragma once
// The menu's version lines: the installed version, and the version published in a small text file
// on the game's web server, shown as received. A failed fetch leaves the scene's text and logs why.
#include "platform/core/component.h"

namespace sf {

class Text;

class VersionChecker : public Component {
    SF_COMPONENT(VersionChecker)
public:
    Ref<Text> currentVersion;
    Ref<Text> newVersion;
    static void describe(ClassBuilder<VersionChecker>& c);
    void onStart() override;
    Routine GetText();
};

}  // namespace sf
