#pragma once
// UISystem: the per-frame work of the UI. Every frame, in the input phase (before pointers are
// hit-tested) and in the layout phase (before drawing), root canvases fit the screen, rect
// transforms follow their fields and layouts are rebuilt where their inputs changed. The draw list
// gives every visible graphic in drawing order with its final colour and clip rectangle: the event
// system hit-tests it, and the UI turns it into the frame's overlay quads.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputEvents.h"  // Required for: InputEvents::TapTarget
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class Graphic;
class TextLabel;

struct UIDrawItem {
  Graphic* graphic = nullptr;  // an Image or a TextLabel (dynamic_cast to draw)
  Canvas* canvas = nullptr;    // the canvas it sorts with
  int depth = 0;               // position in the list: later draws on top
  float groupAlpha = 1;        // product of the canvas groups above
  Color color;                 // graphic colour × tint × groupAlpha
  bool clipped = false;        // clip to clipRect (screen pixels) when set
  Rect clipRect;
  bool maskOnly = false;       // a mask's hidden face: clips, takes hits, not drawn
  bool blocksRaycasts = true;  // the canvas groups let pointer hits reach it
};

namespace UISystem {
// Makes sure the UI state exists for the current engine (UI components call it when created).
void Attach();
// Screen fitting, rect transforms and layouts of every active canvas, now.
void UpdateCanvases();
// Every active, enabled graphic under a canvas, in drawing order (canvas sorting order, then
// hierarchy order).
std::vector<UIDrawItem> BuildDrawList();

// The one active UI object (a rect transform under a canvas) of that name, or of that path from a
// canvas object ("Canvas/Menu/ShopButton"), and the centre of its screen rectangle: the input
// scripts' tap steps (installed as their resolver when the UI state is made). Not found when no
// object matches or more than one does; the problem lists the matches by their paths.
InputEvents::TapTarget FindTapTarget(const std::string& nameOrPath);

// Text extent in canvas units: width of the longest line and height of all lines, wrapping at
// maxWidth (no wrapping when negative). InstallFontMeasurer puts the game font's measure in; until
// then an estimate (average advance 0.55 em, line height 1.2 em) stands in.
using TextMeasurer = std::function<Vector2(const TextLabel& label, float maxWidth)>;
void SetTextMeasurer(TextMeasurer measurer);
Vector2 MeasureText(const TextLabel& label, float maxWidth);
Vector2 EstimateText(const std::string& text, float fontSize, float lineSpacing, float maxWidth);
// Installs the game font's metrics as the current engine's text measurer (the front-ends do);
// false, and the estimate stays, without the font.
bool InstallFontMeasurer();
}  // namespace UISystem

}  // namespace engine
