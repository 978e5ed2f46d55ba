#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_refresh.h"
#include "platform/ui/ui_paint.h"

namespace sf {

UiSystem::UiSystem(World& world) : world_(world) { world.setService<UiSystem>(this); }

UiSystem::~UiSystem() {
    if (world_.service<UiSystem>() == this) world_.setService<UiSystem>(nullptr);
}

void UiSystem::remove(Canvas* c) { known_.erase(std::remove(known_.begin(), known_.end(), c), known_.end()); }

static void refreshLooksIn(Entity& e) {
    for (auto& c : e.components())
        if (auto* b = detail::asComponent<Button>(c.get()); b && b->isActiveAndEnabled()) b->refreshLook();
    for (Entity* ch : e.children())
        if (ch->activeInHierarchy()) refreshLooksIn(*ch);
}

void UiSystem::layout() {
    collectCanvases(known_, canvases_);
    for (Canvas* c : canvases_) Ui::refreshLayout(c->entity());
}

void UiSystem::refreshLooks() {
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) refreshLooksIn(c->entity());
}

void UiSystem::run(Stage stage, double) {
    if (stage == Stage::Input) {
        layout();  // hit tests need this frame's rects
        if (Input* in = world_.service<Input>()) router_.route(*in, canvases_);
        refreshLooks();  // a press shows at once
    } else if (stage == Stage::Render && painter_) {
        layout();
        refreshLooks();
        if (!painter_->painting()) return;  // a frame nobody sees (headless): nothing to walk for
        for (Canvas* c : canvases_)
            if (c->isActiveAndEnabled()) paintCanvas(*c, *painter_);
    }
}

}  // namespace sf
