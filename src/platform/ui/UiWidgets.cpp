/*
 * Checks widget fields when content loads and gives the widgets their behaviour. Rich text is
 * parsed into styled runs that are kept until its text or colour changes. A slider shows its value
 * by moving the anchors of its fill and handle, which the layout later turns into rectangles. A
 * button turns a click into a method call by name.
 */
#include "platform/ui/UiWidgets.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/objects/MethodCall.h"
#include "platform/ui/Ui.h"

namespace engine {

// --- image -------------------------------------------------------------------------------------

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("cornerRadius", &Image::cornerRadius)
        .check([](Image& image, const Json& fields, LoadContext& ctx) {
            // Written as "at least zero" so that NaN is refused as well.
            if (image.cornerRadius >= 0.0f) return true;
            return ctx.failAtField(fields, "cornerRadius", "a corner radius must not be negative");
        });
}

// --- text --------------------------------------------------------------------------------------

glm::vec2 alignmentPoint(TextAlignment alignment) {
    // Alignments are numbered row by row from the top left, three to a row, so the enum's order
    // matters. Index 5 gives column 1 and row 0.5, the middle right. The clamp keeps an
    // out-of-range value on this grid.
    int index = std::clamp(int(alignment), 0, 8);
    float column = float(index % 3) * 0.5f;    // left, centre, right
    float row = 1.0f - float(index / 3) * 0.5f;  // top, middle, bottom
    return {column, row};
}

// Shared so that Text and RichText accept the same fields under the same font size rule.
template <class C>
void Text::describeTextFields(TypeBuilder<C>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .check([](C& label, const Json& fields, LoadContext& ctx) {
            return label.fontSize > 0.0f || ctx.failAtField(fields, "fontSize", "a font size must be above zero");
        });
}

void Text::describe(TypeBuilder<Text>& t) { describeTextFields(t); }

void RichText::describe(TypeBuilder<RichText>& t) { describeTextFields(t); }

namespace {

struct Style {
    bool bold = false;
    glm::vec4 color{1.0f};
};

enum class TagKind { OpenBold, CloseBold, OpenColor, CloseColor };

struct Tag {
    TagKind kind;
    size_t length;
    glm::vec4 color{1.0f};  // for OpenColor: the tag's own colour, alpha 1 unless given
};

// Gives 0 to 15, or -1, which makes hexColor() refuse the whole colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<glm::vec4> hexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    glm::vec4 color{1.0f};
    // Runs three times for seven characters and four times for nine; without alpha digits the
    // initial 1 stays. "#ff8000" gives 1, 128/255, 0 and alpha 1.
    for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        int high = hexDigit(text[1 + channel * 2]), low = hexDigit(text[2 + channel * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        color[int(channel)] = float(high * 16 + low) / 255.0f;
    }
    return color;
}

// The tag that starts the text, if it is one we know and it is complete.
std::optional<Tag> tagAt(std::string_view text) {
    // substr() stops at the end of the text, so a text shorter than the prefix simply does not
    // match.
    auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
    if (starts("<b>")) return Tag{TagKind::OpenBold, 3};
    if (starts("</b>")) return Tag{TagKind::CloseBold, 4};
    if (starts("</color>")) return Tag{TagKind::CloseColor, 8};
    constexpr std::string_view open = "<color=";
    if (!starts(open)) return std::nullopt;
    // The colour reaches to the first closing bracket. Without one, or with a malformed colour,
    // there is no tag and the characters stay visible. With six digits the tag's length is 7 + 7 +
    // 1 = 15.
    size_t close = text.find('>', open.size());
    if (close == std::string_view::npos) return std::nullopt;
    auto color = hexColor(text.substr(open.size(), close - open.size()));
    if (!color) return std::nullopt;
    return Tag{TagKind::OpenColor, close + 1, *color};
}

}  // namespace

// Bold is a depth count and colour a stack, kept apart, so the two kinds of tag may overlap
// without nesting. A tag left open holds to the end of the text.
std::vector<TextRun> RichText::parse(std::string_view text, glm::vec4 base) {
    std::vector<TextRun> runs;
    int boldDepth = 0;
    std::vector<glm::vec4> colors;  // open colour tags, innermost last, alpha already multiplied

    auto emit = [&](std::string_view piece) {
        Style style{boldDepth > 0, colors.empty() ? base : colors.back()};
        // A piece in the same style as the last run joins it, so tags that change nothing visible
        // do not split the text.
        if (!runs.empty() && runs.back().bold == style.bold && runs.back().color == style.color)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), style.bold, style.color});
    };

    size_t plainStart = 0;  // the first character not yet emitted
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        std::optional<Tag> tag = tagAt(text.substr(i));
        if (!tag) continue;
        bool takesEffect = (tag->kind != TagKind::CloseBold || boldDepth > 0) &&
                           (tag->kind != TagKind::CloseColor || !colors.empty());
        if (!takesEffect) continue;  // a closing tag with nothing open is plain text
        // Text before the tag goes out first, because emit() reads the depth and the colour stack
        // as they stand.
        if (i > plainStart) emit(text.substr(plainStart, i - plainStart));
        switch (tag->kind) {
            case TagKind::OpenBold: ++boldDepth; break;
            case TagKind::CloseBold: --boldDepth; break;
            // The inner colour replaces the outer one; alpha is multiplied by the base's only, not
            // by that of enclosing tags. A tag alpha of 128/255 on a base alpha of 0.5 gives about
            // 0.25.
            case TagKind::OpenColor: colors.push_back({glm::vec3(tag->color), tag->color.a * base.a}); break;
            case TagKind::CloseColor: colors.pop_back(); break;
        }
        // One less than the length, since the loop's ++i takes the last step.
        i += tag->length - 1;
        plainStart = i + 1;
    }
    if (plainStart < text.size()) emit(text.substr(plainStart));
    return runs;
}

const std::vector<TextRun>& RichText::runs() const {
    // parsed_ forces the first parse, even when text and colour already equal the stored ones. The
    // returned reference is to the cache, so its contents are replaced when a later call finds a
    // change.
    if (!parsed_ || parsedText_ != text || parsedColor_ != color) {
        runs_ = parse(text, color);
        parsedText_ = text;
        parsedColor_ = color;
        parsed_ = true;
    }
    return runs_;
}

// Recognised tags are gone here, while unknown tags and unmatched closing ones remain as text.
std::string RichText::visibleText() const {
    std::string visible;
    for (const TextRun& run : runs()) visible += run.text;
    return visible;
}

// --- slider ------------------------------------------------------------------------------------

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("fill", &Slider::fill)
        .field("handle", &Slider::handle)
        .field("direction", &Slider::direction)
        .check([](Slider& slider, const Json& fields, LoadContext& ctx) {
            // Tested before the value, so a reversed range is reported as such and not as a value
            // outside it.
            if (slider.minValue_ > slider.maxValue_)
                return ctx.failAtField(fields, fields.find("maxValue") ? "maxValue" : "minValue",
                              "minValue must not exceed maxValue");
            if (slider.value_ < slider.minValue_ || slider.value_ > slider.maxValue_)
                return ctx.failAtField(fields, "value", "the value lies outside [minValue, maxValue]");
            return true;
        });
}

void Slider::setValue(float value) {
    // NaN would pass through the clamp and end up in the anchors.
    if (std::isnan(value)) return;
    value_ = std::clamp(value, minValue_, maxValue_);
    showValue();
}

void Slider::setRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) return;
    // Bounds given in the wrong order are swapped: (10, 0) becomes 0 to 10, and a value of 12 is
    // then pulled to 10. Both lines read the parameters, so the first assignment cannot disturb
    // the second.
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    value_ = std::clamp(value_, minValue_, maxValue_);
    showValue();
}

float Slider::normalizedValue() const {
    float span = maxValue_ - minValue_;
    // An empty range has no position to show and would divide by zero. The negated test catches a
    // NaN span too.
    if (!(span > 0.0f) || !std::isfinite(span)) return 0.0f;
    return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

// Values loaded from content do not pass through the setters, so they are first shown here.
void Slider::awake() { showValue(); }

void Slider::showValue() {
    // 0 picks x and 1 picks y in the anchor vectors. Reversed directions measure from the high end
    // of that axis.
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float t = normalizedValue();
    auto rectOf = [](GameObject& object) -> RectTransform& {
        if (auto* own = object.getComponent<RectTransform>()) return *own;
        auto& added = object.addComponent<RectTransform>();
        // An added RectTransform fills the parent, which is how an object without one is laid out,
        // so only the slider's axis changes. An existing one keeps its size, pivot and other axis.
        added.anchorMin = glm::vec2(0.0f);
        added.anchorMax = glm::vec2(1.0f);
        added.size = glm::vec2(0.0f);
        return added;
    };
    if (GameObject* object = fill.get()) {
        RectTransform& rect = rectOf(*object);
        // With a value of 3 in 0 to 10, t is 0.3: the fill spans 0 to 0.3 left to right, or 0.7 to
        // 1 right to left.
        rect.anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        rect.anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (GameObject* object = handle.get()) {
        RectTransform& rect = rectOf(*object);
        // Both anchors meet at one point, so the handle's extent along this axis is its own size
        // alone.
        rect.anchorMin[axis] = rect.anchorMax[axis] = reversed ? 1.0f - t : t;
    }
}

// --- button ------------------------------------------------------------------------------------

void Button::describe(TypeBuilder<Button>& t) {
    t.field("target", &Button::target)
        .field("method", &Button::method)
        .check([](Button& button, const Json& fields, LoadContext& ctx) {
            Component* bound = button.target.get();
            // Neither target nor method is a valid button that calls nothing; one without the
            // other is refused.
            if (!bound && button.method.empty()) return true;
            if (!bound) return ctx.failAtField(fields, "target", "a button with a method needs a target");
            const std::string& typeName = bound->type().name;
            if (button.method.empty())
                return ctx.failAtField(fields, "method", "a button with a target needs a method of " + typeName);
            // An empty answer means the method can be called. Asking at load time reports a
            // misspelt name with the content, before anyone presses the button.
            const std::string missing = missingMethod(*bound, button.method, "a button can call");
            return missing.empty() || ctx.failAtField(fields, "method", missing);
        });
}

// Target and method are read at the click, so a change made after loading takes effect.
void Button::click() { callMethodByName(target.get(), method); }

void Button::awake() {
    // Buttons are pressed by the UI step, which exists once there is something to press.
    if (gameObject().scene()) engine().service<UiSystem>();
}

}  // namespace engine
