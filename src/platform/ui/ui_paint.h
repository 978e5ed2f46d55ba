#pragma once
// Draws one canvas tree: parents before children, siblings in order, each entity's graphics in
// component order; a Mask clips what lies below it.
namespace sf {

class Canvas;
class UiPainter;

void paintCanvas(const Canvas& canvas, UiPainter& painter);

}  // namespace sf
