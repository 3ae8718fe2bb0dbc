/*
 * Turns script text into a list of commands, then feeds them to the game's input queue frame by
 * frame. Parsing cuts the text into lines, drops comments, splits the rest into words and fills
 * one command per line, giving up at the first bad one. Playing keeps an index into that list and
 * a count of the steps the current command has taken; each call to next() works on from there
 * until a command needs a frame, the script ends or a command fails. Targets and conditions are
 * looked up through the hooks during play, not while parsing.
 */
#include "platform/headless/Replay.h"

#include <charconv>
#include <cmath>

#include "platform/text/Decimal.h"
#include "platform/text/Quote.h"
#include "platform/text/TextSplit.h"

namespace engine {

// --- parsing -----------------------------------------------------------------------------------

namespace {

using Kind = ReplayCommand::Kind;

// A number that is not finite is refused, though `out` has been written by then, so callers must
// go by the result and not by the value.
bool parseFloat(const std::string& text, float& out) {
    const std::optional<float> number = readFloat(text);
    if (number) out = *number;
    return number && std::isfinite(*number);
}

// from_chars takes a minus sign but no plus or leading space, hence the test for negatives. The
// end must be reached too: "30x" would otherwise pass as 30. A number too large for int comes back
// as an error in `ec`.
bool parseCount(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// The words from `at` on: "@Cubes/0+10,-20" or "540 960".
bool parsePoint(const std::vector<std::string>& words, size_t at, ReplayPoint& point, std::string& why) {
    if (at >= words.size()) {
        why = "expected X Y or @PATH";
        return false;
    }
    const std::string& first = words[at];
    if (first[0] == '@') {
        if (words.size() != at + 1) {
            why = "unexpected text after " + quoted(first);
            return false;
        }
        std::string target = first.substr(1);
        // The first '+' ends the path, so an object name holding one cannot be written.
        // "@Cubes/0+10,-20" gives the path "Cubes/0" and the offset (10, -20); without a '+' the
        // offset stays zero.
        auto plus = target.find('+');
        if (plus != std::string::npos) {
            std::string offset = target.substr(plus + 1);
            target.resize(plus);
            auto comma = offset.find(',');
            if (comma == std::string::npos || !parseFloat(offset.substr(0, comma), point.offset.x) ||
                !parseFloat(offset.substr(comma + 1), point.offset.y)) {
                why = "expected +DX,DY after the path";
                return false;
            }
        }
        // Catches "@" alone and "@+1,2". An empty path must not get through, because locate()
        // takes it to mean plain pixels.
        if (target.empty()) {
            why = "expected a path after @";
            return false;
        }
        // An object name, then child indices: every step between the slashes says something.
        if (target.front() == '/' || target.back() == '/' || target.find("//") != std::string::npos) {
            why = quoted(first) + " has an empty step: a path is a name, then /N child indices";
            return false;
        }
        point.path = target;
        return true;
    }
    if (words.size() != at + 2 || !parseFloat(words[at], point.pixels.x) || !parseFloat(words[at + 1], point.pixels.y)) {
        why = "expected X Y or @PATH";
        return false;
    }
    return true;
}

// Needs at least one word, which parse() ensures by skipping empty lines. On false, `why` holds
// the reason without the line number, and `c` may be half filled.
bool parseLine(const std::vector<std::string>& w, ReplayCommand& c, std::string& why) {
    const std::string& verb = w[0];
    // `n` counts the verb as well, so the message names one less: "dt" alone gives "'dt' takes 1
    // argument".
    auto expectWords = [&](size_t n) {
        if (w.size() == n) return true;
        why = "'" + verb + "' takes " + std::to_string(n - 1) + (n == 2 ? " argument" : " arguments");
        return false;
    };
    if (verb == "dt") {
        c.kind = Kind::Dt;
        if (!expectWords(2)) return false;
        if (!parseFloat(w[1], c.seconds) || c.seconds <= 0 || c.seconds > 1) {
            why = "dt takes seconds above 0 and at most 1";
            return false;
        }
        return true;
    }
    if (verb == "wait") {
        c.kind = Kind::Wait;
        if (!expectWords(2)) return false;
        if (!parseCount(w[1], c.frames) || c.frames > ReplayScript::kLongestWait) {
            why = "wait takes a number of frames from 0 to " + std::to_string(ReplayScript::kLongestWait);
            return false;
        }
        return true;
    }
    if (verb == "waitfor") {
        c.kind = Kind::WaitFor;
        if (!expectWords(3)) return false;
        c.what = w[1];
        c.value = w[2];
        int level = 0;
        if (c.what == "level" && !parseCount(c.value, level)) {
            why = "waitfor level takes a level number";
            return false;
        }
        if (c.what != "screen" && c.what != "state" && c.what != "level") {
            why = "waitfor takes screen, state or level";
            return false;
        }
        return true;
    }
    if (verb == "mouse" || verb == "touch") {
        // The count is checked here because w[1] is read next; how many words may follow depends
        // on the action, so parsePoint checks the rest.
        if (w.size() < 2) {
            why = "'" + verb + "' takes down, move or up";
            return false;
        }
        const std::string& action = w[1];
        bool touch = verb == "touch";
        // These two carry no position, so they must be handled before the actions that go on to
        // parsePoint. For the mouse they fall through to the error below.
        if (touch && (action == "hold" || action == "cancel")) {
            c.kind = action == "hold" ? Kind::TouchHold : Kind::TouchCancel;
            return expectWords(2);
        }
        if (action == "down") c.kind = touch ? Kind::TouchDown : Kind::MouseDown;
        else if (action == "move") c.kind = touch ? Kind::TouchMove : Kind::MouseMove;
        else if (action == "up") c.kind = touch ? Kind::TouchUp : Kind::MouseUp;
        else {
            why = "'" + verb + "' takes down, move, " + (touch ? "hold, up or cancel" : "or up");
            return false;
        }
        return parsePoint(w, 2, c.point, why);
    }
    if (verb == "key") {
        if (!expectWords(3)) return false;
        if ((w[1] != "W" && w[1] != "M") || (w[2] != "down" && w[2] != "up")) {
            why = "key takes W or M, then down or up";
            return false;
        }
        c.kind = w[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
        c.what = w[1];
        return true;
    }
    if (verb == "click") {
        c.kind = Kind::Click;
        if (!expectWords(2)) return false;
        c.what = w[1];
        return true;
    }
    why = "unknown command " + quoted(verb);
    return false;
}

// The next line from `at` on, without its ending: "\n", "\r\n" or a lone "\r". False at the end.
bool nextLine(const std::string& text, size_t& at, std::string& line) {
    if (at >= text.size()) return false;
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    line.assign(text, at, end - at);
    at = end;
    if (at < text.size()) {
        const bool carriageReturn = text[at] == '\r';
        ++at;
        // Takes the second half of "\r\n", which would otherwise count as an empty line and shift
        // the later line numbers. An ending at the very end of the text starts no further line.
        if (carriageReturn && at < text.size() && text[at] == '\n') ++at;
    }
    return true;
}

}  // namespace

std::optional<ReplayScript> ReplayScript::parse(const std::string& text, std::string& error) {
    ReplayScript script;
    std::string line;
    // A byte-order mark may open the script, as editors write one; anywhere else it is text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t at = std::string_view(text).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The number goes up for blank and comment lines too, so that an error names the line an
    // editor shows.
    for (int number = 1; nextLine(text, at, line); ++number) {
        // Cut before the words are split, so a '#' inside a name also starts a comment.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        ReplayCommand command{};
        command.line = number;
        std::string why;
        if (!parseLine(words, command, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

// --- playing -----------------------------------------------------------------------------------

ReplayPlayer::State ReplayPlayer::fail(const ReplayCommand& command, const std::string& why) {
    // Failure is final: next() enters its loop only while Running, so later calls return Failed
    // and queue nothing.
    error_ = "line " + std::to_string(command.line) + ": " + why;
    failedLine_ = command.line;
    return state_ = State::Failed;
}

bool ReplayPlayer::reached(const ReplayCommand& waitFor) const {
    if (waitFor.what == "screen") return hooks_->screenOpen(waitFor.value);
    // With no state the hook's empty optional equals no string, so the wait goes on.
    if (waitFor.what == "state") return hooks_->state() == waitFor.value;
    const std::optional<int> level = hooks_->level();
    return level && std::to_string(*level) == waitFor.value;
}

std::optional<glm::vec2> ReplayPlayer::locate(const ReplayPoint& point) const {
    if (point.path.empty()) return point.pixels;
    // Looked up afresh on each call, so a moving object is hit where it is in the frame that uses
    // it. The offset is added to the place found.
    std::optional<glm::vec2> found = hooks_->resolve(point.path);
    if (!found) return std::nullopt;
    return *found + point.offset;
}

ReplayPlayer::State ReplayPlayer::next(InputQueue& input) {
    constexpr int kFinger = 0;
    // Commands that take no frame (a frame time, a wait already met) are passed through at once.
    while (state_ == State::Running && at_ < script_.commands.size()) {
        const ReplayCommand& c = script_.commands[at_];
        // `step` is the number of earlier calls spent on this command: 0 on its first.
        // finishCommand() sets the count back to 0, so it must run before the next command is
        // read.
        const int step = step_++;
        switch (c.kind) {
            case Kind::Dt:
                // Takes no frame itself: the loop goes straight on, and the new time already holds
                // for the frame the next command asks for.
                dt_ = c.seconds;
                finishCommand();
                continue;
            case Kind::Wait:
                // For "wait 2", steps 0 and 1 each return for a frame; the third call sees step 2,
                // finishes and goes on to the next command at once. "wait 0" therefore costs no
                // frame.
                if (step < c.frames) return state_;
                finishCommand();
                continue;
            case Kind::WaitFor:
                if (reached(c)) {
                    finishCommand();
                    continue;
                }
                // Tested after reached(), so the condition gets one last look once all 2000 frames
                // have run.
                if (step == kMaxWaitFrames)
                    return fail(c, "waited " + std::to_string(kMaxWaitFrames) + " frames for " + c.what + " " +
                                       quoted(c.value));
                return state_;
            case Kind::Click: {
                if (step == 1) {  // released on the frame after the press
                    input.buttonUp();
                    finishCommand();
                    return state_;
                }
                std::optional<glm::vec2> centre = hooks_->uiCentre(c.what);
                if (!centre) return fail(c, "no UI object named " + quoted(c.what));
                // The pointer moves before the button goes down, so that the press lands on the
                // object. The command stays current, and the next call, at step 1, releases
                // without looking the object up again.
                input.pointerMove(*centre);
                input.buttonDown();
                return state_;
            }
            // Queues nothing but still leaves the switch for finishCommand() below, so it uses up
            // one frame.
            case Kind::TouchHold: break;
            case Kind::TouchCancel: input.touchCancel(kFinger); break;
            case Kind::KeyDown: input.keyDown(c.what == "M" ? Key::M : Key::W); break;
            case Kind::KeyUp: input.keyUp(c.what == "M" ? Key::M : Key::W); break;
            // The mouse and touch commands that carry a point. Only an @PATH can fail here, since
            // locate() always has an answer for plain pixels.
            default: {
                std::optional<glm::vec2> at = locate(c.point);
                if (!at) return fail(c, quoted("@" + c.point.path) + " names no object");
                if (c.kind == Kind::TouchDown) input.touchDown(kFinger, *at);
                if (c.kind == Kind::TouchMove) input.touchMove(kFinger, *at);
                if (c.kind == Kind::TouchUp) input.touchUp(kFinger, *at);
                if (c.kind == Kind::MouseDown || c.kind == Kind::MouseMove || c.kind == Kind::MouseUp) input.pointerMove(*at);
                if (c.kind == Kind::MouseDown) input.buttonDown();
                if (c.kind == Kind::MouseUp) input.buttonUp();
                break;
            }
        }
        finishCommand();  // every input command lasts one frame
        return state_;
    }
    // Reached when the commands run out or the player had already stopped. The last input command
    // still returns Running for its frame, and Done comes with the call after it.
    if (state_ == State::Running) state_ = State::Done;
    return state_;
}

}  // namespace engine
