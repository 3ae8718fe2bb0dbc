// Replay scripts: parsing them, and playing them one frame per call from whatever loop runs the game.
// A script is text, one command a line (lines end in LF, CR LF or CR alone), '#' starts a comment,
// and a byte-order mark may open it;
// every input command lasts one frame. Script text echoed in a message is quoted and escaped.
//
//   dt 0.02                     frame time for the following frames (default 1/60 s)
//   wait 30                     30 frames with no change (a held touch or button stays held);
//                               at most 36000
//   waitfor screen NAME         frames until that screen is open (at most 2000, else an error)
//   waitfor state select        ... until the game state is that; also: waitfor level 2
//   mouse down X Y | mouse move X Y | mouse up X Y
//   touch down X Y | touch move X Y | touch hold | touch up X Y
//   touch cancel                the system takes the finger (a call, a system gesture): no release
//   key W down | key W up      (and M: the mute key)
//   click NAME                  press on frame 1, release on frame 2, at the centre of UI object NAME
//
// X Y are pixels (origin bottom-left), or one @PATH with an optional +DX,DY: PATH is an object
// name followed by /N child indices (@Cubes/0, @Btn_GameStart(Clone)). It resolves in the frame it
// is used, through the hooks the front end gives the player.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Input.h"

namespace engine {

struct ReplayPoint {
    glm::vec2 pixels{0.0f};     // when there is no path
    std::string path;           // "@" target without the '@'; empty for plain pixels
    glm::vec2 offset{0.0f};     // the +DX,DY after a path
};

struct ReplayCommand {
    enum class Kind { Dt, Wait, WaitFor, MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchHold, TouchUp, TouchCancel, KeyDown, KeyUp, Click };
    Kind kind;
    int line = 0;
    float seconds = 0.0f;  // dt
    int frames = 0;        // wait
    std::string what;      // waitfor: "screen", "state" or "level"; click: the UI object's name
    std::string value;     // waitfor's value
    ReplayPoint point;
};

struct ReplayScript {
    // The most frames one `wait` may take: ten minutes at 60 frames a second. A longer one is a
    // typing slip, not a replay, and would keep a test busy for hours.
    static constexpr int kLongestWait = 36000;

    std::vector<ReplayCommand> commands;
    // The whole script, or the first bad line as "line N: why".
    static std::optional<ReplayScript> parse(const std::string& text, std::string& error);
};

// What only the game knows: the player asks these to wait and to find where to press. This one
// knows nothing: no screen is open, no state or level is reached and no object is found.
class ReplayHooks {
public:
    virtual ~ReplayHooks() = default;
    virtual bool screenOpen(const std::string& /*screen*/) const { return false; }
    virtual std::optional<std::string> state() const { return std::nullopt; }
    virtual std::optional<int> level() const { return std::nullopt; }
    // Where @PATH points on screen this frame, or nothing when it names no object.
    virtual std::optional<glm::vec2> resolve(const std::string& /*path*/) const { return std::nullopt; }
    // Where UI object NAME's rectangle has its centre, or nothing.
    virtual std::optional<glm::vec2> uiCentre(const std::string& /*name*/) const { return std::nullopt; }
};

// Plays a script one frame at a time. Before every frame the loop calls next(): it puts that
// frame's input in the queue and says whether a frame is to run, at frameTime(). The script ends
// (Done) or stops at a target that does not resolve or a wait that runs out (Failed, with error()
// saying "line N: why") in a call that asks for no frame.
class ReplayPlayer {
public:
    static constexpr int kMaxWaitFrames = 2000;
    enum class State { Running, Done, Failed };

    // Without hooks the player knows nothing of the game (ReplayHooks).
    ReplayPlayer(ReplayScript script, std::unique_ptr<const ReplayHooks> hooks)
        : script_(std::move(script)), hooks_(hooks ? std::move(hooks) : std::make_unique<const ReplayHooks>()) {}

    State next(InputQueue& input);
    State state() const { return state_; }
    float frameTime() const { return dt_; }
    const std::string& error() const { return error_; }
    // The script line it failed on; 0 unless it failed.
    int failedLine() const { return failedLine_; }

private:
    // The command under way is done: the next call goes on with the one after it.
    void finishCommand() {
        ++at_;
        step_ = 0;
    }
    State fail(const ReplayCommand& command, const std::string& why);
    bool reached(const ReplayCommand& waitFor) const;
    std::optional<glm::vec2> locate(const ReplayPoint& point) const;

    ReplayScript script_;
    std::unique_ptr<const ReplayHooks> hooks_;
    size_t at_ = 0;  // the command under way
    int step_ = 0;   // frames it has run so far
    float dt_ = 1.0f / 60.0f;
    State state_ = State::Running;
    std::string error_;
    int failedLine_ = 0;
};

}  // namespace engine
