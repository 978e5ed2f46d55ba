#pragma once
// Brings a UI subtree up to date now instead of at the next frame: vertical layouts stack their
// rows (deepest first, so a fitted child's height is known before its parent stacks it) and
// scroll views pull their content back into range. Rects themselves never need refreshing.
#include "platform/core/entity.h"

namespace sf::Ui {

void refreshLayout(Entity& root);

}  // namespace sf::Ui
