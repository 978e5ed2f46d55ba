/*
 * Turns pointer input into down, up and click notifications and picks an image tint from the
 * button's state. A press sets a flag that the tint depends on; lifting the pointer or disabling a
 * held button clears it through the same release step. A click follows the up notification only if
 * the pointer is still over the button. Handlers in the fields run before the registered
 * listeners.
 */
#include "platform/ui/button.h"

#include "platform/core/fields.h"
#include "platform/ui/listeners.h"
#include "platform/ui/ui_system.h"

namespace sf {

void Button::describe(ClassBuilder<Button>& b) {
    b.field("interactable", &Button::interactable)
        .field("image", &Button::image)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("passTouches", &Button::passTouches)
        .field("focusable", &Button::focusable)
        .field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown)
        .field("onUp", &Button::onUp);
    b.method("click", &Button::click);
    b.method("setInteractable", &Button::setInteractable);
}

Image* Button::target() const { return image.isNone() ? getComponent<Image>() : image.get(); }

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::refreshLook() {
    if (Image* img = target()) img->stateTint = tint();
}

bool Button::click() {
    // Checked again here because an up handler may just have disabled the button, and click can
    // also be called directly.
    if (!interactable || !isActiveAndEnabled()) return false;
    invokeAll(onClick, entity());
    callListeners(clickListeners_);
    return true;
}

void Button::pointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    invokeAll(onDown, entity());
    callListeners(downListeners_);
}

void Button::release() {
    // Cleared before the handlers run, so one that disables the button does not cause a second
    // release.
    pressed_ = false;
    invokeAll(onUp, entity());
    callListeners(upListeners_);
}

void Button::pointerUp(const PointerEvent&, bool over) {
    // Tests the press, not interactable, so a button locked while held still sends its up.
    if (!pressed_) return;
    release();
    if (over) click();
}

void Button::onDisable() {
    // A held button that vanishes still owes its release: a fire area must not keep firing.
    if (pressed_ && !entity().isDestroying()) release();
    pressed_ = false;
    if (Image* img = target()) img->stateTint = Color::white();
}

void Button::onCreate() {
    if (auto* ui = world().service<UiSystem>()) ui->addButton(this);
}

void Button::onDestroy() {
    if (auto* ui = world().service<UiSystem>()) ui->removeButton(this);
}


}  // namespace sf
