#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/next_level.h"
#include "game/player/player_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/main_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/placement.h"

namespace sf {

namespace {

constexpr float kShipDepth = 12;       // the ship converts its touch at this depth from the camera
constexpr float kPickupLowY = 0;       // pick-ups that come below this are worth a detour
constexpr float kEdgeMargin = 0.3f;    // the ship ignores touches at or past the play area's edges
constexpr float kTouchScreenY = 140;   // pixels above the bottom: under the ship, clear of the HUD
constexpr double kButtonSettle = 1.5;  // the window's buttons slide in before they are tapped
constexpr double kTapRetry = 1;        // a tap that did not take is tried again after this

// "powerup", "powerup1", "SuperPowerup"...: any tag holding the word, in any case.
bool powerupTag(const std::string& tag) {
    constexpr std::string_view word = "powerup";
    auto it = std::search(tag.begin(), tag.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != tag.end();
}

// Pick-ups among the active entities under `e`; coins are told by their component.
void collectPickups(const Entity& e, const ClassInfo* coin, std::vector<const Entity*>& out) {
    if (!e.activeInHierarchy() || e.isDestroying()) return;
    if (powerupTag(e.tag) || (coin && e.getComponent(*coin))) out.push_back(&e);
    for (const Entity* child : e.children()) collectPickups(*child, coin, out);
}

const Entity* findShip(const World& w) {
    if (PlayerController* ship = PlayerController::current.get())
        if (ship->entity().activeInHierarchy()) return &ship->entity();
    return w.findWithTag("Player");
}

}  // namespace

void Autopilot::update() {
    Input* input = world().service<Input>();
    const MainCamera* camera = MainCamera::main();
    if (!input || !camera) return;
    if (tapNextLevel(*input)) return;
    const Entity* ship = findShip(world());
    if (!ship) return;
    const Camera view = camera->view();
    const ViewRect playArea = view.viewRectAtZ(0);
    targetX_ = std::clamp(chooseTarget(*ship), playArea.left + kEdgeMargin, playArea.right - kEdgeMargin);
    const float depthZ = view.position.z + kShipDepth;
    const float screenX = view.worldToScreen({targetX_, ship->position().y, depthZ}).x;
    hold(*input, {screenX, kTouchScreenY});
}

float Autopilot::chooseTarget(const Entity& ship) {
    const Vec3 at = ship.position();
    pickups_.clear();
    const ClassInfo* coin = Registry::get().find("coin");
    for (const Entity* root : world().topLevel()) collectPickups(*root, coin, pickups_);
    const Entity* pickup = nullptr;
    for (const Entity* p : pickups_) {
        const Vec3 pp = p->position();
        if (pp.y >= kPickupLowY || pp.y < at.y - 0.5f) continue;  // still high, or already missed
        if (!pickup || std::abs(pp.x - at.x) < std::abs(pickup->position().x - at.x)) pickup = p;
    }
    if (pickup) return pickup->position().x;

    invaders_.clear();
    world().findAllWithTag("invaders", invaders_);
    const Entity* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Entity* e : invaders_) {
        const float d = distance(e->position(), at);
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return nearest ? nearest->position().x : at.x;
}

void Autopilot::hold(Input& input, Vec2 screen) {
    const Touch* t = input.findTouch(0);
    const bool down = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    input.injectTouch(0, down ? TouchPhase::Moved : TouchPhase::Began, screen);
}

bool Autopilot::tapNextLevel(Input& input) {
    nextLevel* next = world().findObjectOfType<nextLevel>();
    Button* button = next ? next->getComponent<Button>() : nullptr;
    if (!button || !button->interactable) {
        buttonSeen_ = 0;
        tapStep_ = 0;
        return false;
    }
    buttonSeen_ += float(world().time().unscaledDeltaTime);
    if (buttonSeen_ < kButtonSettle) return false;
    const Vec2 centre = placeOf(button->entity()).screen().center();
    switch (tapStep_) {
        case 0:  // let go of the steering touch first: the tap must be a new touch
            if (const Touch* t = input.findTouch(0))
                if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
                    input.injectTouch(0, TouchPhase::Ended, t->position);
            tapStep_ = 1;
            break;
        case 1:
            input.injectTouch(0, TouchPhase::Began, centre);
            tapStep_ = 2;
            break;
        case 2:
            input.injectTouch(0, TouchPhase::Ended, centre);
            tapStep_ = 3;
            buttonSeen_ = float(kButtonSettle - kTapRetry);
            break;
        default:  // the window is still up: try again
            tapStep_ = 0;
            break;
    }
    return true;
}

void enableAutopilot(World& world) {
    if (world.findObjectOfType<Autopilot>()) return;
    Entity* e = world.createEntity("Autopilot");
    e->keepAcrossScenes();
    e->addComponent<Autopilot>();
    log::info("autopilot: on");
}

SF_REGISTER(Autopilot)

}  // namespace sf
