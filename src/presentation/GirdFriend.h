// The girlfriend beside the box: before each level she types her line on the talk screen while
// she plays her talking animation, then goes back to idle and offers the start button.
// Also the small helper on the talk screen that lets a tap anywhere skip her line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/motion/Animator.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/UiWidgets.h"

enum class GirlState : int32_t {
    Idle = 0,
    Walk = 1,  // declared; she never walks
    Talk = 2,
};

template <>
struct engine::EnumNames<GirlState> {
    static constexpr std::array names{"Idle", "Walk", "Talk"};
};

class GirdFriend : public engine::Component {
public:
    static constexpr const char* kTypeName = "GirdFriend";
    static void describe(engine::TypeBuilder<GirdFriend>& t) {
        // The scene sets her lines and the label a skip writes to. The talk finds its own label and
        // keeps her state, and nothing reads her two places.
        t.absentFields(engine::WhenAbsent::Refused)
            .field("Talkcontent", &GirdFriend::Talkcontent)
            .field("text", &GirdFriend::text)
            .absentFields(engine::WhenAbsent::KeepsDefault)
            .field("text_1", &GirdFriend::text_1)
            .field("TalkPos", &GirdFriend::TalkPos)
            .field("IdlePos", &GirdFriend::IdlePos)
            .field("m_State", &GirdFriend::m_State)
            .method("Skip", &GirdFriend::Skip)
            .method("Activation", &GirdFriend::Activation);
    }

private:
    engine::Ref<engine::Animator> m_Anim;  // the controller on her own object, taken on her first frame

public:
    std::vector<std::string> Talkcontent;  // her lines (UTF-8), one per level: entry whichLevel - 1
    // Skip writes the whole line here. Each talk points it at the talk screen's own line label, so
    // a skipped line is read in full where it was being typed; the scene's label serves only
    // while no talk screen has one.
    engine::Ref<engine::Text> text;
    engine::Ref<engine::RichText> text_1;  // the talk screen's line label, found again at every talk
    engine::Ref<engine::GameObject> TalkPos;
    engine::Ref<engine::GameObject> IdlePos;
    GirlState m_State = GirlState::Idle;  // set to Talk, she begins a talk at her next step

    void start() override;
    void update() override;

    // Sets her talking; the talk begins at her next per-frame step.
    void Activation();
    // Ends the talk at once: the whole line goes to `text`, the start button is offered.
    void Skip();
    // Types the line, one UTF-16 code unit every 0.05 s, then ends the talk. Runs under "Text".
    engine::Routine Text();

    // The time between two typed characters.
    static constexpr float kTypeInterval = 0.05f;

private:
    bool Talk = false;  // from the moment a talk begins until it ends or is skipped
    int index = 0;      // how many characters of the line are shown
    engine::Ref<engine::GameObject> talkScreen_;  // the talk screen of the latest talk

    // Pushes the talk screen, finds its labels, starts the animation and the typing; once per talk.
    void BeginTalk();
    // Offers the start button, takes the skip hint off the talk screen (the line is complete)
    // and puts her back to idle, ready for the next talk.
    void EndTalk();
    // Her line for the current level; an empty line when the level has none.
    std::string CurrentLine() const;
};

// On the talk screen: a tap anywhere on it skips her line, and a hint says so until the line is
// complete. The screen is a template, so it cannot reference her in the scene; it finds her by
// name when tapped.
class TalkSkip : public engine::Component {
public:
    static constexpr const char* kTypeName = "TalkSkip";
    static void describe(engine::TypeBuilder<TalkSkip>& t) {
        t.field("hint", &TalkSkip::hint).method("Skip", &TalkSkip::Skip);
    }

    engine::Ref<engine::GameObject> hint;  // "Tap to skip"; set with the template

    // Calls her Skip; nothing when she is not in the scene.
    void Skip();
    // Her whole line is shown: nothing is left to skip, so the hint goes.
    void LineComplete();
};
