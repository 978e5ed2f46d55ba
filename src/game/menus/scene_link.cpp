#include "game/menus/scene_link.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"

namespace sf::game {

void SceneLink::describe(ClassBuilder<SceneLink>& c) {
    c.field("scene", &SceneLink::scene);
    c.method("open", &SceneLink::open);
}

void SceneLink::open() {
    // A name that no scene has would end the run at the switch; the press is refused instead.
    if (world().content() && world().content()->hasScene(scene)) world().loadScene(scene);
    else log::info("SceneLink: no scene \"" + scene + "\"");
}

}  // namespace sf::game
