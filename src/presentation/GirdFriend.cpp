#include "presentation/GirdFriend.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/text/Utf8.h"

namespace {

constexpr const char* kTalkScreen = "Prefabs/UIs/TalkUI";
constexpr const char* kStartButton = "Prefabs/UIs/Btn_GameStart";

// A child of a child of ..., or nullptr as soon as one is missing.
engine::GameObject* childAt(engine::GameObject* object, std::initializer_list<int> path) {
    for (int i : path) {
        if (!object) return nullptr;
        object = object->transform().child(i);
    }
    return object;
}

}  // namespace

void GirdFriend::start() {
    m_Anim = engine::Ref<engine::Animator>(gameObject().getComponent<engine::Animator>());
    m_State = GirlState::Idle;
}

void GirdFriend::update() {
    if (m_State == GirlState::Talk) BeginTalk();
}

void GirdFriend::Activation() { m_State = GirlState::Talk; }

std::string GirdFriend::CurrentLine() const {
    // A level without a line speaks an empty one, which ends the talk at once.
    const std::string* line = GameManager::Istance().ForCurrentLevel(Talkcontent);
    return line ? *line : std::string();
}

void GirdFriend::BeginTalk() {
    // Once per talk: the steps below run in the frame the talk begins, never again until it ends.
    if (Talk) return;

    GameManager& game = GameManager::Istance();
    // A talk screen already on top is refused as a second copy; the one on top is used.
    game.addUI(kTalkScreen);
    engine::GameObject* screen = game.GetTopUI().get();
    talkScreen_ = screen;

    // Child 1 of the talk screen carries the line. A skip writes the whole line there too, so the
    // player reads all of it on the talk screen until play begins.
    engine::GameObject* lineLabel = childAt(screen, {1});
    text_1 = engine::Ref<engine::RichText>(lineLabel ? lineLabel->getComponent<engine::RichText>() : nullptr);
    if (text_1) text = engine::Ref<engine::Text>(text_1.get());

    // Child 0 of its child 3 carries the level caption, "Level2" for level 2.
    if (engine::GameObject* caption = childAt(screen, {3, 0}))
        if (auto* label = caption->getComponent<engine::Text>()) label->text = "Level" + std::to_string(game.whichLevel);

    if (engine::Animator* anim = m_Anim.get()) {
        anim->setInteger("State", 1);
        anim->play("Talk");
    }

    // Marked before the typing starts: its first step runs now, and an empty line ends the talk
    // within that step, which must leave her free to talk again.
    Talk = true;
    engine::startRoutine(*this, "Text", Text());
}

engine::Routine GirdFriend::Text() {
    const std::u16string line = engine::utf8::toUtf16(CurrentLine());
    const std::size_t L = line.size();

    // Nothing to type: the talk ends at once instead of showing a character the line does not have.
    if (L == 0) {
        EndTalk();
        co_return;
    }
    do {
        // One more character of the line on the talk screen.
        ++index;
        if (engine::RichText* label = text_1.get())
            label->text = engine::utf8::fromUtf16(std::u16string_view(line).substr(0, std::size_t(index)));
        co_yield engine::WaitSeconds{kTypeInterval};
    } while (std::size_t(index) < L);
    EndTalk();
}

void GirdFriend::Skip() {
    if (!gameObject().scene()) return;  // a template's
    if (engine::Text* label = text.get()) label->text = CurrentLine();
    engine::stopRoutine(*this, "Text");
    EndTalk();
}

void GirdFriend::EndTalk() {
    GameManager::Istance().addUI(kStartButton);
    if (engine::GameObject* screen = talkScreen_.get())
        if (auto* skip = screen->getComponent<TalkSkip>()) skip->LineComplete();
    if (engine::Animator* anim = m_Anim.get()) {
        anim->setInteger("State", 0);
        anim->play("Idle");
    }
    m_State = GirlState::Idle;
    Talk = false;
    index = 0;
}

void TalkSkip::Skip() {
    if (!gameObject().scene()) return;  // a template's
    engine::GameObject* her = scene().find("GirdFriend");
    if (auto* girl = her ? her->getComponent<GirdFriend>() : nullptr) girl->Skip();
}

void TalkSkip::LineComplete() {
    if (engine::GameObject* shown = hint.get()) shown->setActive(false);
}
