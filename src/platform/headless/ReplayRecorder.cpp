#include "platform/headless/ReplayRecorder.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/text/Decimal.h"

namespace engine {

namespace {

// Nine significant digits read back as the same float, so the replay runs the very same frames.
std::string number(float value) { return significantDigits(double(value), 9); }

std::string at(glm::vec2 position) { return number(position.x) + " " + number(position.y); }

}  // namespace

ReplayRecorder::ReplayRecorder(const std::string& header) {
    for (size_t start = 0; start < header.size();) {
        const size_t end = std::min(header.find('\n', start), header.size());
        script_ += "# " + header.substr(start, end - start) + "\n";
        start = end + 1;
    }
}

void ReplayRecorder::recordFrame(float dt, const InputState& input) {
    if (input.screenWidth() != screenWidth_ || input.screenHeight() != screenHeight_) {
        if (screenWidth_ != 0) {
            flushWaits();
            script_ += "# the screen became " + std::to_string(input.screenWidth()) + " x " +
                       std::to_string(input.screenHeight()) + " here\n";
        }
        screenWidth_ = input.screenWidth();
        screenHeight_ = input.screenHeight();
    }
    if (dt != dt_) {
        flushWaits();
        script_ += "dt " + number(dt) + "\n";
        dt_ = dt;
    }
    std::string line = inputCommand(input);
    const bool keyW = input.keyHeld(Key::W);
    if (keyW != keyW_) {
        keyW_ = keyW;
        keyPending_ = !keyPending_;
    }
    // A frame holds one command: a key change that meets a touch waits for the next free frame.
    if (line.empty() && keyPending_) {
        line = std::string("key W ") + (keyW_ ? "down" : "up");
        keyPending_ = false;
    }
    if (line.empty()) ++waits_;
    else command(line);
}

// The first finger down works the game as a touch; with no finger, the mouse, whose moves are
// kept with the button up as well, since the game may read the pointer at any time.
std::string ReplayRecorder::inputCommand(const InputState& input) const {
    if (input.touchCount() > 0) {
        const Touch& touch = input.touch(0);
        switch (touch.phase) {
            case TouchPhase::Began: return "touch down " + at(touch.position);
            case TouchPhase::Moved: return "touch move " + at(touch.position);
            case TouchPhase::Ended: return "touch up " + at(touch.position);
            case TouchPhase::Canceled: return "touch cancel";
            case TouchPhase::Stationary: return "";
        }
    }
    if (input.buttonDown()) return "mouse down " + at(input.pointerPosition());
    if (input.buttonUp()) return "mouse up " + at(input.pointerPosition());
    if (input.pointerDelta() != glm::vec2(0.0f)) return "mouse move " + at(input.pointerPosition());
    return "";
}

void ReplayRecorder::command(const std::string& line) {
    flushWaits();
    script_ += line + "\n";
}

void ReplayRecorder::flushWaits() {
    if (waits_ > 0) script_ += "wait " + std::to_string(waits_) + "\n";
    waits_ = 0;
}

std::string ReplayRecorder::text() const {
    std::string text = script_;
    if (waits_ > 0) text += "wait " + std::to_string(waits_) + "\n";
    return text;
}

}  // namespace engine
