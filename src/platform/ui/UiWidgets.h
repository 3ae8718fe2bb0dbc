// The UI widgets: Image, Text, RichText, Slider and Button. Each is a component on an object under
// a canvas and fills that object's rectangle (UiLayout.h). They hold what a renderer draws and what
// the UI step (Ui.h) presses; they draw nothing themselves.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/objects/GameObject.h"

namespace engine {

// A filled rectangle, optionally with rounded corners.
class Image : public Component {
public:
    static constexpr const char* kTypeName = "Image";
    static void describe(TypeBuilder<Image>& t);

    glm::vec4 color{1.0f};     // RGBA, 0..1
    float cornerRadius = 0.0f; // reference pixels; content refuses negative radii
};

// Where a text block sits in its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array names{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                      "Right",   "BottomLeft", "Bottom",   "BottomRight"};
};

// The point of the rectangle, as fractions from its bottom-left corner, that the text block is
// aligned to: [0, 1] for TopLeft, [0.5, 0.5] for Center, [1, 0] for BottomRight.
glm::vec2 alignmentPoint(TextAlignment alignment);

// A label in one style.
class Text : public Component {
public:
    static constexpr const char* kTypeName = "Text";
    using ComponentKinds = Kinds<Text>;  // RichText derives from it
    static void describe(TypeBuilder<Text>& t);

    std::string text;                        // UTF-8
    float fontSize = 48.0f;                  // reference pixels; content refuses sizes not above zero
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f}; // RGBA, 0..1
    TextAlignment alignment = TextAlignment::Center;

protected:
    // The fields Text and RichText share, for their describe() (defined where those are).
    template <class C>
    static void describeTextFields(TypeBuilder<C>& t);
};

// A stretch of rich text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    glm::vec4 color{1.0f};
    bool operator==(const TextRun&) const = default;
};

// A label whose text may hold <b>...</b> and <color=#rrggbb>...</color> (also #rrggbbaa), nested.
// A complete opening tag that is never closed applies to the end of the text (so a line typed
// out character by character shows its colour as it goes). Anything else that looks like a tag
// (an unknown or incomplete tag, a bad colour, a closing tag with nothing open) is shown as
// plain text. A tag colour's alpha is multiplied by the label's alpha, so fading the label fades
// every run. Also found by getComponent<Text>().
class RichText : public Text {
public:
    static constexpr const char* kTypeName = "RichText";
    using ComponentKinds = Kinds<RichText, Text>;
    static void describe(TypeBuilder<RichText>& t);

    // The text as a player reads it: without the tags that took effect.
    std::string visibleText() const;
    // The visible text in runs of one style, in order; neighbouring runs differ in style and none
    // is empty. Follows `text` and `color` as they change.
    const std::vector<TextRun>& runs() const;

    // The parsing itself, for a text in a label of colour `base`.
    static std::vector<TextRun> parse(std::string_view text, glm::vec4 base);

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable glm::vec4 parsedColor_{0.0f};
    mutable bool parsed_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

// A value in a range, shown by a fill that grows along the slider and an optional handle that
// marks the value. The fill's RectTransform spans, along the slider's direction, from the start
// to the value's fraction of the range (its anchors on that axis are set; the other axis is left
// as authored); the handle's anchors on that axis are set to the value's fraction. A fill or a
// handle without a RectTransform gets one covering its parent's rectangle first.
class Slider : public Component {
public:
    static constexpr const char* kTypeName = "Slider";
    // Content fields "minValue", "maxValue", "value", "fill", "handle", "direction"; content
    // refuses minValue > maxValue and a value outside the range.
    static void describe(TypeBuilder<Slider>& t);

    float value() const { return value_; }
    // Clamped into [minValue, maxValue]; not-a-number is ignored.
    void setValue(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Either order: the smaller bound becomes the minimum. Not-a-number bounds are ignored. The
    // value is clamped into the new range.
    void setRange(float minValue, float maxValue);
    // The value as a fraction of the range: 0 at minValue, 1 at maxValue (0 for an empty range).
    float normalizedValue() const;

    Ref<GameObject> fill;    // optional
    Ref<GameObject> handle;  // optional
    SliderDirection direction = SliderDirection::LeftToRight;

    void awake() override;

private:
    void showValue();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

// A pressable rectangle bound to a method by name. In content: {"target": {"ref": "Path", "component":
// "TypeName"}, "method": "Name"}, where the target's type declares the method with .method(...);
// a method its type does not declare is a content error, as is a method without a target or a
// target without a method. A button with neither does nothing when pressed (but still takes the
// press from any button under it).
//
// Pressing: a press that begins inside the button and is released inside it calls the method
// once, in frame step 2, if the button is the topmost active button at both points (Ui.h).
class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    static void describe(TypeBuilder<Button>& t);

    Ref<Component> target;
    std::string method;

    // Calls the bound method now. Does nothing when the target is gone or its object is about to
    // be destroyed, or when the target's type does not declare the method (set so in code).
    void click();

    void awake() override;
};

}  // namespace engine
