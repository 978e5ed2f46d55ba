#pragma once
// A pressable widget: the click (release over it) calls its content bindings, then its code
// listeners; press and release do the same with their own lists. While not interactable it takes
// no part and shows disabledColor. Its look is a tint over the target image's own colour, so game
// code can recolour the image freely.
#include <functional>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_call.h"

namespace sf {

class Button : public Component, public PointerHandler {
    SF_COMPONENT(Button)
public:
    bool interactable = true;
    Ref<Image> image;  // the graphic that shows the state; none: the image on this entity
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool passTouches = false;  // the game sees touches on it too (e.g. a fire area)
    bool focusable = true;     // keys and the d-pad may move to it (not a play control)
    std::vector<UiCall> onClick, onDown, onUp;
    static void describe(ClassBuilder<Button>& b);

    void setInteractable(bool on) { interactable = on; }
    bool pressed() const { return pressed_; }
    void addClickListener(std::function<void()> f) { clickListeners_.push_back(std::move(f)); }
    void addDownListener(std::function<void()> f) { downListeners_.push_back(std::move(f)); }
    void addUpListener(std::function<void()> f) { upListeners_.push_back(std::move(f)); }
    // Clicks as a touch would; false when not interactable or not active.
    bool click();

    Color tint() const;
    void refreshLook();  // puts tint() on the target image

    bool passesTouches() const override { return passTouches; }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void onDisable() override;
    void onCreate() override;  // known to the UiSystem until destroyed
    void onDestroy() override;

private:
    Image* target() const;
    void release();
    bool pressed_ = false;
    std::vector<std::function<void()>> clickListeners_, downListeners_, upListeners_;
};

}  // namespace sf
