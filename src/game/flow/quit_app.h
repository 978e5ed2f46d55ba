#pragma once
// The clean-up scene's one job: tidy the stored values a run leaves behind, then quit.
#include "platform/core/entity.h"

namespace sf::game {

class QuitApp : public Component {
    SF_COMPONENT(QuitApp)
public:
    static void describe(ClassBuilder<QuitApp>& c);
    void onStart() override;
};

}  // namespace sf::game
