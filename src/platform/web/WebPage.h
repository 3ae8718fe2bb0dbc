// The page around the game: the browser's animation frame that runs it, and what the game tells
// the page (its first frame is up, the colour to show around a portrait game in a landscape
// window, the trace lines a test asked for), what the page keeps for the player between visits,
// and the phone's buzz. The page's side of these is in index.html, and in a worker the messages
// there in game-page.js.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::web {

// A file the page fetched for the game before starting it ("content", "replay"), handed over
// once: none when the page fetched none by that name.
std::optional<std::string> takePageFile(const char* name);

// Calls `frame` on every animation frame the browser gives, with its time in seconds, for as long
// as the page lives. Returns at once: the browser owns the loop.
void runEveryAnimationFrame(void (*frame)(double nowSeconds));

// The colours at the top and the bottom of the left edge of the frame just drawn, as a CSS
// background ("linear-gradient(#rrggbb, #rrggbb)"): what the scene shows at its edges. Read it
// right after drawing, before the frame is handed to the page.
std::string edgeBackground(int height);

// The loading notice goes.
void showFirstFrame();
// The page hears of every frame drawn: how many so far, and the drawing buffer's size.
void showFrameDrawn(long frames, int width, int height);
// The loading notice says the game could not start, and why.
void showStartFailure(const std::string& why);
// The page's notice says, over the game, why it stopped (a replay that could not go on).
void showStopped(const std::string& why);
// `background` (CSS) fills the page around the canvas.
void setPageBackground(const std::string& background);
// Adds one trace line to window.packitup.trace.
void publishTraceLine(const std::string& line);

// A yes-or-no setting the page keeps for the player between visits (in localStorage, read by the
// page as it starts), or none when none was kept or the browser keeps nothing for this page
// (storage blocked, as in private mode).
std::optional<bool> keptFlag(const char* name);
// Keeps it, where the browser lets the page keep anything; where not, it lasts as long as the page.
void keepFlag(const char* name, bool value);

// Buzzes the phone: milliseconds on, off, on... Nothing where the browser cannot, or before the
// player has touched the page (the browser would refuse it, and say so in the console).
void vibrate(const std::vector<int>& pattern);

}  // namespace engine::web
