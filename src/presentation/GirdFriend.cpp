#include "presentation/GirdFriend.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace {

constexpr const char* kTalkScreen = "Prefabs/UIs/TalkUI";
constexpr const char* kStartButton = "Prefabs/UIs/Btn_GameStart";
constexpr char16_t kReplacement = 0xFFFD;

// The line as UTF-16 code units, the units she types one by one. A byte that does not begin a
// well-formed UTF-8 sequence (content should never hold one) becomes U+FFFD, one unit.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, code = lead & 0x1Fu, smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, code = lead & 0x0Fu, smallest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, code = lead & 0x07u, smallest = 0x10000;
        }
        bool wellFormed = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0u) != 0x80u) wellFormed = false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // No overlong forms, no encoded surrogates, nothing past U+10FFFF.
        if (wellFormed && (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            wellFormed = false;
        if (!wellFormed) {
            units.push_back(kReplacement);
            ++i;
            continue;
        }
        if (code < 0x10000) {
            units.push_back(static_cast<char16_t>(code));
        } else {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FFu)));
        }
        i += length;
    }
    return units;
}

// Back to UTF-8 for the label. When the typing has stopped between the two halves of a surrogate
// pair, the half that stands alone is left out: the character shows whole at the next step.
std::string toUtf8(std::u16string_view units) {
    std::string utf8;
    utf8.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) continue;
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            continue;
        }
        if (code < 0x80) {
            utf8.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (code >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return utf8;
}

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
    const int32_t level = GameManager::Istance().whichLevel;
    // A level without a line speaks an empty one, which ends the talk at once.
    if (level < 1 || std::size_t(level) > Talkcontent.size()) return {};
    return Talkcontent[std::size_t(level - 1)];
}

void GirdFriend::BeginTalk() {
    // Once per talk: the steps below run in the frame the talk begins, never again until it ends.
    if (Talk) return;

    GameManager& game = GameManager::Istance();
    // A talk screen already on top is refused as a second copy; the one on top is used.
    game.addUI(kTalkScreen);
    engine::GameObject* screen = game.GetTopUI().get();

    // Child 1 of the talk screen carries the line.
    engine::GameObject* lineLabel = childAt(screen, {1});
    text_1 = engine::Ref<engine::RichText>(lineLabel ? lineLabel->getComponent<engine::RichText>() : nullptr);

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
    const std::u16string line = toUtf16(CurrentLine());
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
            label->text = toUtf8(std::u16string_view(line).substr(0, std::size_t(index)));
        co_yield engine::WaitSeconds{kTypeInterval};
    } while (std::size_t(index) < L);
    EndTalk();
}

void GirdFriend::Skip() {
    if (!engine::Engine::exists()) return;
    if (engine::Text* label = text.get()) label->text = CurrentLine();
    engine::stopRoutine(*this, "Text");
    EndTalk();
}

void GirdFriend::EndTalk() {
    GameManager::Istance().addUI(kStartButton);
    if (engine::Animator* anim = m_Anim.get()) {
        anim->setInteger("State", 0);
        anim->play("Idle");
    }
    m_State = GirlState::Idle;
    Talk = false;
    index = 0;
}

void TalkSkip::Skip() {
    if (!engine::Engine::exists()) return;
    engine::GameObject* her = engine::Engine::current().scene().find("GirdFriend");
    if (auto* girl = her ? her->getComponent<GirdFriend>() : nullptr) girl->Skip();
}
