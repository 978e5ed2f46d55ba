/*
 * Sets each skin button's lock state once at start from the preference store, then passes presses
 * on to the ship manager and the select window. Choosing a skin and showing its picture are
 * separate handlers, so a button needs both to do the two together.
 */
#include "game/menus/ship_menu_system.h"

#include "game/audio/sound_manager.h"
#include "game/flow/pref_keys.h"
#include "game/player/current_ship_manager.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sf::game {

void ShipMenuSystem::describe(ClassBuilder<ShipMenuSystem>& c) {
    c.field("image", &ShipMenuSystem::image).field("ShipSelectCanvas", &ShipMenuSystem::ShipSelectCanvas)
        .field("ships", &ShipMenuSystem::ships);
    c.method("SetShipGameView", &ShipMenuSystem::SetShipGameView)
        .method("ShipImageSetter", &ShipMenuSystem::ShipImageSetter)
        .method("closeShipSelect", &ShipMenuSystem::closeShipSelect);
}

void ShipMenuSystem::onStart() {
    const Prefs* p = world().service<Prefs>();
    // The index is the skin number, so an empty entry is skipped but still holds its place. Flags
    // are looked up for 1 to 7 only: an entry 8 would stay locked, and without a store just entry
    // 0 is open.
    for (size_t n = 0; n < ships.size(); ++n) {
        if (!ships[n]) continue;
        // The default skin is never locked: without it a player who chose another could not
        // go back.
        const bool unlocked = n == 0 || (n <= 7 && p && p->has(prefkey::shipUnlocked(int(n))));
        if (auto* b = ships[n]->getComponent<Button>()) b->setInteractable(unlocked);
        for (Entity* ch : ships[n]->children())
            if (ch->name == "Lock") ch->setActive(!unlocked);
    }
}

void ShipMenuSystem::SetShipGameView(int ship) {
    if (CurrentShipManager::instance) CurrentShipManager::instance->setShip(ship);
}

void ShipMenuSystem::ShipImageSetter(Entity* picture) {
    const Image* from = picture ? picture->getComponent<Image>() : nullptr;
    if (image && from) image->sprite = from->sprite;
    // Picking another picture while the window is open swaps the preview without replaying the
    // sound.
    if (ShipSelectCanvas && !ShipSelectCanvas->entity().activeSelf()) {
        playSound("playercapture");
        ShipSelectCanvas->entity().setActive(true);
    }
}

void ShipMenuSystem::closeShipSelect() {
    if (ShipSelectCanvas) ShipSelectCanvas->entity().setActive(false);
}

}  // namespace sf::game
