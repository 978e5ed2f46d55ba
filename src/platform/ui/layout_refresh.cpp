/*
 * Walks a subtree children first, skipping inactive branches.
 */
#include "platform/ui/layout_refresh.h"

#include "platform/ui/scroll_view.h"
#include "platform/ui/vertical_layout.h"

namespace sf::Ui {

void refreshLayout(Entity& root) {
    if (!root.activeInHierarchy()) return;
    for (Entity* ch : root.children()) refreshLayout(*ch);
    if (auto* l = root.getComponent<VerticalLayout>(); l && l->enabled()) l->apply();
    // Comes last, so the content is clamped against the heights the layouts have just set.
    if (auto* s = root.getComponent<ScrollView>(); s && s->enabled()) s->clampContent();
}

}  // namespace sf::Ui
