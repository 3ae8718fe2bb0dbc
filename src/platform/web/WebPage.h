// The page around the game: the browser's animation frame that runs it, and what the game tells
// the page (its first frame is up, the colour to show around a portrait game in a landscape
// window, the trace lines a test asked for). The page's side of these is in index.html.
#pragma once

#include <functional>
#include <string>

namespace engine::web {

// Calls `frame` on every animation frame the browser gives, with its time in seconds, for as long
// as the page lives. Returns at once: the browser owns the loop.
void runEveryAnimationFrame(std::function<void(double nowSeconds)> frame);

// The colours at the top and the bottom of the left edge of the frame just drawn, as a CSS
// background ("linear-gradient(#rrggbb, #rrggbb)"): what the scene shows at its edges. Read it
// right after drawing, before the frame is handed to the page.
std::string edgeBackground(int height);

// The loading notice goes.
void showFirstFrame();
// `background` (CSS) fills the page around the canvas.
void setPageBackground(const std::string& background);
// Adds one trace line to window.packitup.trace.
void publishTraceLine(const std::string& line);

}  // namespace engine::web
