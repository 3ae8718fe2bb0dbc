// Writes the player's input as a replay script while the game is played, so that a game played in
// a window or on a phone can be played again by the headless runner (and kept as a test).
// One line per frame that changed something: the frame time when it changes, the first finger's
// touch, the mouse's moves, press and release, the W key, and waits between them.
//
// What the script cannot say is left out: only the first finger down is recorded (a second finger
// and the mean movement it makes are not), and a change of the screen's size is noted as a
// comment only.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

class InputState;

class ReplayRecorder {
public:
    // `header` goes first, one comment line per line (the seed and the screen, say).
    explicit ReplayRecorder(const std::string& header = "");

    // Notes the frame that has just run for `dt` seconds with `input` as its input state.
    void recordFrame(float dt, const InputState& input);
    // The script so far, a whole line per command.
    std::string text() const;

private:
    void command(const std::string& line);
    void flushWaits();
    std::string inputCommand(const InputState& input) const;

    std::string script_;
    int waits_ = 0;                  // frames with nothing new since the last command
    float dt_ = 1.0f / 60.0f;        // the frame time the script stands at
    bool keyW_ = false;              // as the script has it
    bool keyPending_ = false;        // the W key changed in a frame that had a command already
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace engine
