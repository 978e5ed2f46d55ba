#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/input/touch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/vertical_layout.h"
#include "platform/ui/ui_paint.h"

namespace sf {

UiSystem::UiSystem(World& world) : world_(world) {
    world.setService<UiSystem>(this);
    // Room for the screens a game shows at once (its HUD, a pause menu, pop-ups) from the start:
    // a screen that opens in play allocates nothing for the lists.
    for (auto* list : {&known_, &canvases_}) list->reserve(32);
    for (auto* list : {&layouts_, &layoutOrder_}) list->reserve(256);
    buttons_.reserve(64);
}

UiSystem::~UiSystem() {
    if (world_.service<UiSystem>() == this) world_.setService<UiSystem>(nullptr);
}

template <class T>
static void erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

void UiSystem::remove(Canvas* c) { erase(known_, c); }
void UiSystem::removeLayout(Component* c) { erase(layouts_, c); }
void UiSystem::removeButton(Button* b) {
    erase(buttons_, b);
    focus_.forget(b);
}

static int depth(const Entity& e) {
    int d = 0;
    for (const Entity* p = e.parent(); p; p = p->parent()) ++d;
    return d;
}

// Live, and part of a canvas's tree (the canvas itself is active if the component is).
static bool inLiveCanvas(const Component& c) {
    if (!c.isActiveAndEnabled() || c.entity().isDestroying()) return false;
    for (const Entity* e = &c.entity(); e; e = e->parent())
        if (startsCanvas(*e)) return true;
    return false;
}

void UiSystem::layout() {
    collectCanvases(known_, canvases_);
    // Deepest first, so a fitted child's height is known before its parent stacks it; at one
    // depth layouts before scroll views, so an entity's own stack is done before it is clamped,
    // as Ui::refreshLayout does.
    layoutOrder_.clear();
    for (Component* c : layouts_)
        if (inLiveCanvas(*c)) layoutOrder_.push_back(c);
    auto deeper = [](Component* a, Component* b) {
        const int da = depth(a->entity()), db = depth(b->entity());
        if (da != db) return da > db;
        return componentAs<VerticalLayout>(a) && !componentAs<VerticalLayout>(b);
    };
    for (auto it = layoutOrder_.begin(); it != layoutOrder_.end(); ++it)
        std::rotate(std::upper_bound(layoutOrder_.begin(), it, *it, deeper), it, it + 1);
    for (Component* c : layoutOrder_) {
        if (auto* l = componentAs<VerticalLayout>(c)) l->apply();
        else if (auto* s = componentAs<ScrollView>(c)) s->clampContent();
    }
}

void UiSystem::refreshLooks() {
    for (Button* b : buttons_)
        if (inLiveCanvas(*b)) b->refreshLook();
}

void UiSystem::run(Stage stage, double) {
    if (stage == Stage::Input) {
        layout();  // hit tests need this frame's rects
        if (Input* in = world_.service<Input>()) {
            router_.route(*in, canvases_);
            focus_.update(*in, canvases_, buttons_);
        }
        // Only painting shows the looks, so they are brought up to date just before it; with
        // nothing to paint through they are kept current here.
        if (!painter_) refreshLooks();
    } else if (stage == Stage::Render && painter_) {
        layout();
        if (!painter_->painting()) return;  // a frame nobody sees (headless): nothing to walk for
        refreshLooks();  // a press shows at once
        for (Canvas* c : canvases_)
            if (c->isActiveAndEnabled()) paintCanvas(*c, *painter_);
        focus_.paint(*painter_, kLogicalScreen.y);
    }
}

}  // namespace sf
