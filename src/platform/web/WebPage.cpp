/*
 * Joins the game to the page around it, in two layers: small JavaScript functions that reach
 * through Module, and C++ wrappers that turn strings, optionals and vectors into the pointers and
 * integers those take. Calls run mostly from game to page; the animation frame comes back the
 * other way, through one stored callback. Page files and kept flags are read from objects on
 * Module, so both answer at once, without waiting for the page.
 */
#include "platform/web/WebPage.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "platform/text/Decimal.h"

namespace engine::web {

namespace {

// Shared by the browser's loop and runEveryAnimationFrame, which must fill it before the loop
// starts, as onAnimationFrame calls it unchecked.
void (*frameCallback)(double nowSeconds) = nullptr;

EM_BOOL onAnimationFrame(double nowMilliseconds, void* /*userData*/) {
    frameCallback(nowMilliseconds / 1000.0);
    return EM_TRUE;  // and the next one
}

// Reads the framebuffer bound for reading, with y counted from the bottom row. The pixel starts as
// opaque black, so a read that fails gives #000000.
std::string hexColour(int x, int y) {
    unsigned char pixel[4] = {0, 0, 0, 255};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // WebGL reads RGBA only
    return "#" + hexByte(pixel[0]) + hexByte(pixel[1]) + hexByte(pixel[2]);
}

}  // namespace

// The page's side, in the page's own language: Module.page, the page's handlers (index.html), or in
// a worker their messengers (game-page.js). What the page keeps for the player comes read in
// Module.kept, as a worker has no localStorage of its own.
EM_JS(void, pageFirstFrame, (), { Module['page']['firstFrame'](); });
// UTF8ToString copies the characters into a JavaScript string, so the pointer need only last for
// the call.
EM_JS(void, pageStartFailed, (const char* why), { Module['page']['startFailed'](UTF8ToString(why)); });
EM_JS(void, pageStopped, (const char* why), { Module['page']['stopped'](UTF8ToString(why)); });
EM_JS(void, pageBackground, (const char* background), { Module['page']['background'](UTF8ToString(background)); });
EM_JS(void, pageTraceLine, (const char* line), { Module['page']['trace'](UTF8ToString(line)); });
EM_JS(void, pageFrameDrawn, (int frames, int width, int height), { Module['page']['frame'](frames, width, height); });
// Three answers in one int: 1 for '1', 0 for '0', and -1 for a missing name or any other value.
EM_JS(int, pageKeptFlag, (const char* name), {
    var value = Module['kept'][UTF8ToString(name)];
    return value == '1' ? 1 : value == '0' ? 0 : -1;
});
EM_JS(void, pageKeepFlag, (const char* name, int value), { Module['page']['keep'](UTF8ToString(name), value ? '1' : '0'); });
// An empty file gives 0 and a missing one -1, so the two stay apart.
EM_JS(int, pageFileSize, (const char* name), {
    var file = Module['files'] && Module['files'][UTF8ToString(name)];
    return file ? file.length : -1;
});
// Needs a name that is present and room at `into` for the size pageFileSize gave. Deleting the
// entry is what makes a second take find nothing.
EM_JS(void, pageFileTake, (const char* name, char* into), {
    var files = Module['files'], key = UTF8ToString(name);
    HEAPU8.set(files[key], into);
    delete files[key];
});
// The pointer is a byte address, so >> 2 makes it an index into 32-bit integers. Array.from copies
// the numbers out of the game's memory, of which subarray is only a view.
EM_JS(void, pageVibrate, (const int* pattern, int count), {
    Module['page']['vibrate'](Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});

std::optional<std::string> takePageFile(const char* name) {
    const int size = pageFileSize(name);
    if (size < 0) return std::nullopt;
    std::string bytes(std::size_t(size), '\0');
    pageFileTake(name, bytes.data());
    return bytes;
}

void runEveryAnimationFrame(void (*frame)(double nowSeconds)) {
    frameCallback = frame;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

std::string edgeBackground(int height) {
    if (height <= 0) return "";
    // Samples a fiftieth of the height in from each edge: a height of 1000 reads rows 979 and 20.
    // Below 50 the division gives 0, so the outermost rows are read.
    const int top = height - 1 - height / 50, bottom = height / 50;
    return "linear-gradient(" + hexColour(0, top) + ", " + hexColour(0, bottom) + ")";
}

void showFirstFrame() {
    pageFirstFrame();
}

void showFrameDrawn(long frames, int width, int height) {
    pageFrameDrawn(int(frames), width, height);
}

void showStartFailure(const std::string& why) {
    pageStartFailed(why.c_str());
}

void showStopped(const std::string& why) {
    pageStopped(why.c_str());
}

void setPageBackground(const std::string& background) {
    pageBackground(background.c_str());
}

void publishTraceLine(const std::string& line) {
    pageTraceLine(line.c_str());
}

std::optional<bool> keptFlag(const char* name) {
    const int value = pageKeptFlag(name);
    // Keeps "never chosen" distinct from a kept "off", leaving the default to the caller.
    if (value < 0) return std::nullopt;
    return value == 1;
}

void keepFlag(const char* name, bool value) {
    pageKeepFlag(name, value ? 1 : 0);
}

void vibrate(const std::vector<int>& pattern) {
    if (!pattern.empty()) pageVibrate(pattern.data(), int(pattern.size()));
}

}  // namespace engine::web
