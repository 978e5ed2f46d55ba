#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/enemies/bonus/bonus_path.h"
#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/enemy_projectile_controller.h"
#include "game/flow/next_level.h"
#include "game/player/player_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/main_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/placement.h"

namespace sf::game {

void Autopilot::describe(ClassBuilder<Autopilot>&) {}

void Autopilot::onCreate() {
    // Room for far more than a wave and its shots, so that play seldom meets a new peak.
    for (auto* list : {&pickups_, &invaders_, &shots_}) list->reserve(kSeenRoom);
}

namespace {

constexpr float kShipDepth = 12;       // the ship converts its touch at this depth from the camera
constexpr float kPickupLowY = 0;       // pick-ups that come below this are worth a detour
constexpr float kEdgeMargin = 0.3f;    // the ship ignores touches at or past the play area's edges
constexpr float kTouchScreenY = 140;   // pixels above the bottom: under the ship, clear of the HUD
constexpr double kButtonSettle = 1.5;  // the window's buttons slide in before they are tapped
constexpr double kTapRetry = 1;        // a tap that did not take is tried again after this
constexpr double kLookupEvery = 0.5;   // real seconds between searches for the next-level button

// The tags of everything the ship can pick up, then of what it shoots at and keeps clear of
// (rocks as enemies), then of enemy shots: each think finds them all in one pass.
constexpr std::string_view kSeenTags[] = {"powerup", "powerup1", "powerup2", "SuperPowerup", "coin",
                                          "invaders", "rock", "enemyProjectile"};
constexpr size_t kPickupKinds = 5;
constexpr double kThinkEvery = 0.12;    // seconds between rethinks
constexpr float kShotMargin = 0.42f;    // half the width of the lane a shot closes
constexpr float kDiverMargin = 0.7f;
constexpr float kBeamMargin = 0.55f;
constexpr float kLookAbove = 2.4f;      // threats this far above the ship matter
constexpr float kLookBelow = 0.35f;
constexpr float kDodgeStep = 0.2f;
constexpr float kSpareCarrier = 0.8f;  // lanes within this of a carrier that is to be spared
constexpr float kShotSpeed = 13;       // of the ship's laser, units per second

bool isCapturedShip(const Entity& e) { return e.name.rfind("captured_", 0) == 0; }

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
    const double now = world().time().time;
    if (now >= nextThought_ || now + kThinkEvery < nextThought_) {
        nextThought_ = now + kThinkEvery;
        const float left = playArea.left + kEdgeMargin, right = playArea.right - kEdgeMargin;
        look();
        const float want = std::clamp(chooseTarget(*ship), left, right);
        const bool attentive = std::fmod(now, kLapsePeriod) >= kLapse;
        targetX_ = attentive ? dodge(want, *ship, left, right) : want;
    }
    const float depthZ = view.position.z + kShipDepth;
    const float screenX = view.worldToScreen({targetX_, ship->position().y, depthZ}).x;
    hold(*input, {screenX, kTouchScreenY});
}

namespace {

// A bonus-stage flyer never stops: aim where it will be when a shot gets up to it. Its path
// turns its right side along its flight.
float aimAt(const Entity& e, const Entity& ship) {
    const auto* flyer = e.getComponent<BonusPath>();
    if (!flyer || !flyer->enabled()) return e.position().x;
    const float rise = std::max(e.position().y - ship.position().y, 0.0f);
    return e.position().x + e.right().x * flyer->speed * rise / kShotSpeed;
}

}  // namespace

void Autopilot::look() {
    static_assert(std::size(kSeenTags) == kSeenKinds);
    // Kind by kind, as one search per tag would list them: each search appends its own kind.
    std::vector<Entity*>* lists[kSeenKinds];
    for (size_t i = 0; i < kSeenKinds; ++i)
        lists[i] = i < kPickupKinds ? &pickups_ : i < kPickupKinds + 2 ? &invaders_ : &shots_;
    pickups_.clear();
    invaders_.clear();
    shots_.clear();
    world().findAllWithTags(kSeenTags, lists);
}

float Autopilot::chooseTarget(const Entity& ship) {
    const Vec3 at = ship.position();
    const Entity* pickup = nullptr;
    for (const Entity* p : pickups_) {
        const Vec3 pp = p->position();
        if (pp.y < at.y - 0.5f) continue;  // already missed
        if (pp.y >= kPickupLowY && !isCapturedShip(*p)) continue;  // still high; a freed ship is worth waiting for
        if (!pickup || std::abs(pp.x - at.x) < std::abs(pickup->position().x - at.x)) pickup = p;
    }
    if (pickup) return pickup->position().x;

    const Entity* carrier = nullptr;
    for (const Entity* e : invaders_)
        if (const auto* beam = e->getComponent<CapturePlayer>(); beam && beam->HavePlayer) carrier = e;
    // A freed ship is only caught by a ship that can pick things up: not while it is shielded
    // after a respawn. Till then the carrier is spared.
    const PlayerController* p = PlayerController::current.get();
    const bool canCatch = !p || (p->respawnTimer <= 0 && !p->respawning);
    if (carrier && canCatch) return carrier->position().x;
    const Entity* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Entity* e : invaders_) {
        if (carrier && std::abs(e->position().x - carrier->position().x) < kSpareCarrier) continue;
        const float d = distance(e->position(), at);
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return nearest ? aimAt(*nearest, ship) : at.x;
}

bool Autopilot::safeAt(float x, const Entity& ship) const {
    const float shipY = ship.position().y;
    auto coming = [&](const Entity& e, float margin) {
        const Vec3 p = e.position();
        const float dy = p.y - shipY;
        if (dy > kLookAbove || dy < -kLookBelow) return false;
        float px = p.x;
        if (auto* shot = e.getComponent<enemyProjectileController>(); shot && shot->dir.y < -0.05f)
            px += shot->dir.x / -shot->dir.y * std::max(dy, 0.0f);  // where it crosses the ship's height
        return std::abs(px - x) < margin;
    };
    for (const Entity* s : shots_)
        if (coming(*s, kShotMargin)) return false;
    for (const Entity* e : invaders_) {
        if (coming(*e, kDiverMargin)) return false;
        if (const auto* beam = e->getComponent<CapturePlayer>(); beam && beam->enabled())
            if (const Entity* w = beam->whirl.get(); w && w->activeInHierarchy() && coming(*w, kBeamMargin)) return false;
    }
    return true;
}

float Autopilot::dodge(float want, const Entity& ship, float left, float right) {
    if (safeAt(want, ship)) return want;
    const float from = ship.position().x;
    // The nearest safe lane to where the ship is now; without one, stay.
    for (float d = kDodgeStep; d < right - left; d += kDodgeStep)
        for (float x : {from - d, from + d})
            if (x >= left && x <= right && safeAt(x, ship)) return x;
    return from;
}

void Autopilot::hold(Input& input, Vec2 screen) {
    const Touch* t = input.findTouch(0);
    const bool down = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    input.injectTouch(0, down ? TouchPhase::Moved : TouchPhase::Began, screen);
}

bool Autopilot::tapNextLevel(Input& input) {
    // The button lives as long as its scene: look it up again only once it is gone, and then
    // not every frame, since that look-up walks the whole scene.
    const double now = world().time().realtime;
    if (!nextButton_ && now >= nextLookup_) {
        nextButton_ = world().findObjectOfType<nextLevel>();
        nextLookup_ = now + kLookupEvery;
    }
    nextLevel* next = nextButton_.get();
    if (next && !next->entity().activeInHierarchy()) next = nullptr;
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

}  // namespace sf::game
