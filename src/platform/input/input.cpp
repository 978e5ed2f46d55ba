/*
 * Collects device, injected and scripted input and turns it into one state per frame. Events only
 * queue up until beginFrame, which ages the old state, applies the queue, then the due script
 * events, and lastly recomputes the axes from the keys and pads. Touch positions from devices pass
 * through the window mapping and a flip to y up, while injected and scripted ones are taken as
 * logical already. Queries by name read the result, and an axis override masks the device reading
 * without stopping it from being updated.
 */
#include "platform/input/input.h"

#include <SDL2/SDL_touch.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace sf {

// SDL counts y downwards and the game upwards, so the top edge, y = 0, becomes the full logical
// height.
static Vec2 yUp(Vec2 topDown) { return {topDown.x, kLogicalScreen.y - topDown.y}; }

Input::Input() = default;
Input::~Input() = default;

void Input::setWindowMapping(std::function<Vec2(Vec2)> windowToLogical, Vec2 windowSize) {
    windowToLogical_ = std::move(windowToLogical);
    windowSize_ = windowSize;
}

Vec2 Input::fromWindow(Vec2 p) const { return yUp(windowToLogical_ ? windowToLogical_(p) : p); }

void Input::feed(const SDL_Event& e) {
    Pending p;
    p.sdl = e;
    queue_.push_back(p);
}

void Input::injectTouch(int id, TouchPhase phase, Vec2 pos) {
    Pending p;
    p.kind = Pending::Touch;
    p.id = id;
    p.phase = phase;
    p.pos = pos;
    queue_.push_back(p);
}

void Input::injectKey(std::string_view name, bool down) {
    SDL_Keycode k = keyCode(name);
    // An unknown name has already been logged by keyCode, so nothing is queued for it.
    if (k == SDLK_UNKNOWN) return;
    Pending p;
    p.kind = Pending::Key;
    p.key = k;
    p.down = down;
    queue_.push_back(p);
}

void Input::setScript(InputScript script) { script_ = std::move(script); }

void Input::beginFrame(double clock, double dt) {
    touches_.age();
    keys_.age();
    // Both pad flags describe a single frame, so they are cleared before the queue can set them
    // again.
    padPressed_ = false;
    startPressed_ = false;
    // This must run before new events and updateAxes, while the readings are still last frame's.
    // It goes through readRaw, so an override counts as held too, and buttonDown and buttonUp
    // compare against it.
    for (AxisState& a : axes_) a.heldBefore = a.readRaw() != 0;
    for (const Pending& p : queue_) {
        if (p.kind == Pending::Sdl) apply(p.sdl);
        else if (p.kind == Pending::Touch) applyTouch(p.id, p.phase, p.pos);
        else keys_.set(p.key, p.down);
    }
    queue_.clear();
    if (script_) {
        // Script events come after the queue, so where both set the same key in a frame, the
        // script has the last word.
        for (const ScriptedEvent& ev : script_->takeDue(clock)) {
            if (ev.kind == ScriptedEvent::Kind::Touch) applyTouch(ev.touchId, ev.phase, ev.position);
            else if (ev.kind == ScriptedEvent::Kind::Key) keys_.set(keyFromName(ev.name), ev.down);
            else if (ev.value) setAxisOverride(ev.name, *ev.value);
            else clearAxisOverride(ev.name);
        }
    }
    // The axes are derived from held keys and pad state, so they are computed only once every
    // event of the frame is in.
    updateAxes(dt);
    anyPressed_ = keys_.anyPressed() || padPressed_;
    for (size_t i = 0; i < touches_.size() && !anyPressed_; ++i) anyPressed_ = touches_[i].phase == TouchPhase::Began;
}

void Input::applyTouch(int id, TouchPhase phase, std::optional<Vec2> pos) {
    TouchSource src{TouchSource::Scripted, id, 0};
    const Touch* mine = touches_.down(src);
    // Without a position the touch stays where it last was, which lets a script end a touch
    // without repeating its coordinates.
    Vec2 at = pos ? *pos : (mine ? mine->position : Vec2{});
    if (phase == TouchPhase::Began) {
        const Touch* holder = touches_.find(id);
        // An ended or canceled touch may still be listed this frame, but its id counts as free.
        // Only a touch from another source that is still down blocks the press.
        if (!mine && holder && holder->phase != TouchPhase::Ended && holder->phase != TouchPhase::Canceled) {
            log::error(fmt::format("injected touch {} ignored: a live touch holds that id", id));
            return;
        }
        touches_.press(src, at, id);
    } else if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        touches_.move(src, at);
    } else {
        touches_.release(src, at, phase == TouchPhase::Canceled);
    }
}

void Input::apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A finger already reported itself; its mirrored mouse events would make a second touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouse_ = fromWindow({float(e.button.x), float(e.button.y)});
            TouchSource src{TouchSource::Mouse};
            if (e.type == SDL_MOUSEBUTTONDOWN) touches_.press(src, mouse_);
            else touches_.release(src, mouse_, false);
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // The pointer position is kept even with no button down, so mousePosition follows
            // plain hovering.
            mouse_ = fromWindow({float(e.motion.x), float(e.motion.y)});
            touches_.move({TouchSource::Mouse}, mouse_);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse is tracked as itself; SDL's finger copy of it is dropped.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            TouchSource src{TouchSource::Finger, e.tfinger.touchId, e.tfinger.fingerId};
            // SDL gives finger positions as fractions of the window: x = 0.25 in a window 800 wide
            // becomes 200 before the mapping.
            Vec2 pos = fromWindow({e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y});
            if (e.type == SDL_FINGERDOWN) touches_.press(src, pos);
            else if (e.type == SDL_FINGERMOTION) touches_.move(src, pos);
            else touches_.release(src, pos, false);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keys_.set(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_.releaseAll();  // the key-up goes elsewhere
            return;
        default:
            // The Start press is noted here because Gamepads does not keep that button; the event
            // is still passed on for the buttons it does keep.
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                padPressed_ = true;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) startPressed_ = true;
            }
            pads_.handle(e);
            return;
    }
}

void Input::updateAxes(double dt) {
    auto heldAny = [&](std::initializer_list<SDL_Keycode> ks) {
        return std::any_of(ks.begin(), ks.end(), [&](SDL_Keycode k) { return keys_.held(k); });
    };
    float right = (heldAny({SDLK_RIGHT, SDLK_d}) || pads_.dpadRight()) ? 1.0f : 0.0f;
    float left = (heldAny({SDLK_LEFT, SDLK_a}) || pads_.dpadLeft()) ? 1.0f : 0.0f;
    float fire = (heldAny({SDLK_LCTRL, SDLK_RCTRL}) || pads_.south()) ? 1.0f : 0.0f;
    // The order of both arrays must match the axis indices, with Horizontal first. Right and left
    // held together cancel to 0.
    const float digital[] = {right - left, fire};
    const float analog[] = {pads_.stickX(), 0};
    for (size_t i = 0; i < axes_.size(); ++i) {
        AxisState& a = axes_[i];
        // The easing advances even while the stick wins, so it is up to date when the keys take
        // over again. With the stick at 0.6 and Right just pressed, raw jumps to 1, while value
        // stays 0.6 until the eased part reaches that.
        a.smooth.step(digital[i], dt);
        // The stick needs no easing of its own; it wins whenever it is pushed further.
        a.raw = std::fabs(analog[i]) > std::fabs(digital[i]) ? analog[i] : digital[i];
        a.value = std::fabs(analog[i]) > std::fabs(a.smooth.value) ? analog[i] : a.smooth.value;
    }
}

void Input::warnOnce(std::string_view name, const std::string& msg) const {
    // Queries may repeat every frame, so each unknown name is logged once. Axis and key names
    // share this list.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    log::error(msg);
}

const Input::AxisState* Input::axisState(std::string_view name) const {
    int i = axisIndex(name);
    // The pointer goes into the fixed axes_ array, so it stays good for the life of the Input.
    if (i >= 0) return &axes_[size_t(i)];
    warnOnce(name, fmt::format("no input axis is named \"{}\" (known: Horizontal, Fire1)", name));
    return nullptr;
}

SDL_Keycode Input::keyCode(std::string_view name) const {
    SDL_Keycode k = keyFromName(name);
    if (k == SDLK_UNKNOWN) warnOnce(name, fmt::format("no key is named \"{}\"", name));
    return k;
}

// An unknown axis reads 0 rather than failing, and the button queries likewise read false.
float Input::axis(std::string_view name) const {
    const AxisState* a = axisState(name);
    return a ? a->read() : 0;
}
float Input::axisRaw(std::string_view name) const {
    const AxisState* a = axisState(name);
    return a ? a->readRaw() : 0;
}
bool Input::button(std::string_view name) const {
    const AxisState* a = axisState(name);
    return a && a->readRaw() != 0;
}
bool Input::buttonDown(std::string_view name) const {
    const AxisState* a = axisState(name);
    // heldBefore changes only in beginFrame, so an override set in mid-frame on an idle axis makes
    // this true at once and until the next frame.
    return a && a->readRaw() != 0 && !a->heldBefore;
}
bool Input::buttonUp(std::string_view name) const {
    const AxisState* a = axisState(name);
    return a && a->readRaw() == 0 && a->heldBefore;
}

void Input::setAxisOverride(std::string_view name, float value) {
    // axisState is called first for its check and its warning; past it, axisIndex cannot be
    // negative. A value of 3 is stored as 1.
    if (axisState(name)) axes_[size_t(axisIndex(name))].override = std::clamp(value, -1.0f, 1.0f);
}

void Input::clearAxisOverride(std::string_view name) {
    if (axisState(name)) axes_[size_t(axisIndex(name))].override.reset();
}

bool Input::isOverUi(int touchId) const {
    const Touch* t = touches_.find(touchId);
    return t && t->overUi;
}

void Input::markOverUi(int touchId) {
    // An id with no touch is ignored, so the UI may mark a touch that has already gone.
    if (Touch* t = touches_.find(touchId)) t->overUi = true;
}

bool Input::key(std::string_view name) const { return keys_.held(keyCode(name)); }
bool Input::keyDown(std::string_view name) const { return keys_.pressed(keyCode(name)); }
bool Input::keyUp(std::string_view name) const { return keys_.released(keyCode(name)); }

}  // namespace sf
