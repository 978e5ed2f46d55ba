#pragma once
// The UI's part of the frame loop. Input stage: layouts and scroll ranges are brought up to date,
// then touches are routed to widgets (PointerRouter) using the world's Input service. Render
// stage: every active canvas is drawn through the painter, lowest sorting order first. Add it
// after the InputDriver and after the world's sprite drawing, so the UI lands on top.
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/painter.h"
#include "platform/ui/pointer_router.h"

namespace sf {

class Button;
class Canvas;

class UiSystem : public System {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    void setPainter(UiPainter* painter) { painter_ = painter; }
    // Every created canvas, active or not, in creation order.
    void add(Canvas* c) { known_.push_back(c); }
    void remove(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return known_; }
    // Layouts and scroll views (refreshed each frame, deepest first) and buttons (their looks),
    // so a frame reaches them without walking the UI trees.
    void addLayout(Component* c) { layouts_.push_back(c); }
    void removeLayout(Component* c);
    void addButton(Button* b) { buttons_.push_back(b); }
    void removeButton(Button* b);
    void run(Stage stage, double dt) override;
    // Touches currently held by a widget.
    size_t heldTouches() const { return router_.heldTouches(); }
    // Keys and the d-pad move this focus between buttons.
    const FocusNavigator& focus() const { return focus_; }

private:
    void layout();
    void refreshLooks();
    World& world_;
    UiPainter* painter_ = nullptr;
    PointerRouter router_;
    FocusNavigator focus_;
    std::vector<Canvas*> known_;
    std::vector<Component*> layouts_;
    std::vector<Component*> layoutOrder_;  // this frame's, deepest first
    std::vector<Button*> buttons_;
    std::vector<Canvas*> canvases_;  // this frame's, in draw order
};

}  // namespace sf
