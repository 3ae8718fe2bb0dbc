/*
 * Flattens the registered canvases into a list in drawing order and turns a press and release on
 * one button into a click. Picking walks that same list, so the button found is the last match in
 * it. Each step drops dead canvases, then handles cancel, press and release in that order.
 */
#include "platform/ui/Ui.h"

#include "platform/sound/Audio.h"

namespace engine {

namespace {

bool hasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.transform().parent(); o; o = o->transform().parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

// Looks at the object alone. That is enough during the walk, which reaches a child only through
// shown parents; drawList() checks the root's ancestors itself.
bool shown(const GameObject& object) { return object.activeSelf() && !object.destroying(); }

}  // namespace

void UiSystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> added(&canvas);
    // One entry per object, or a second canvas component on it would list its whole tree twice.
    for (const auto& known : canvases_)
        if (known == added || (known && &known->gameObject() == &canvas.gameObject())) return;
    canvases_.push_back(added);
}

void UiSystem::walkTree(GameObject& object, const Rect& parentRect, float parentScale, std::vector<UiElement>& list) const {
    Rect rect = parentRect;
    float scale = parentScale;
    // The canvas wins over a RectTransform on the same object. With neither, the parent's
    // rectangle and scale carry on unchanged.
    if (const auto* canvas = object.getComponent<Canvas>()) {
        rect = canvas->screenRect();
        scale = canvas->scaleFactor();
    } else if (const auto* own = object.getComponent<RectTransform>()) {
        rect = own->rectIn(parentRect, parentScale);
    }
    list.push_back({&object, rect, scale});
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        GameObject& child = *transform.child(i);
        if (shown(child)) walkTree(child, rect, scale, list);
    }
}

std::vector<UiElement> UiSystem::drawList() const {
    std::vector<UiElement> list;
    for (const auto& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (!canvas) continue;
        GameObject& root = canvas->gameObject();
        // A canvas inside another one is drawn with it, in its place in that hierarchy.
        if (!root.activeInHierarchy() || root.destroying() || root.scene() == nullptr || hasCanvasAbove(root)) continue;
        walkTree(root, canvas->screenRect(), canvas->scaleFactor(), list);
    }
    return list;
}

Button* UiSystem::buttonAt(glm::vec2 pixel) const {
    Button* topmost = nullptr;
    // Runs to the end without stopping at a match, because later elements lie on top.
    for (const UiElement& element : drawList())
        if (auto* button = element.object->getComponent<Button>(); button && element.rect.contains(pixel)) topmost = button;
    return topmost;
}

void UiSystem::step() {
    std::erase_if(canvases_, [](const Ref<Canvas>& canvas) { return !canvas; });
    // The press as it is, claimed or not: a press on a button is the UI's alone.
    InputState& input = engine().input();
    const bool pressed = input.buttonDown(), released = input.buttonUp();
    // Forgotten before the release is looked at, so a cancelled press cannot click.
    if (input.buttonCancelled()) pressed_ = Ref<Button>();
    if (!pressed && !released) return;
    glm::vec2 pointer = input.pointerPosition();
    // Press comes before release, so a tap that begins and ends within one step still clicks.
    if (pressed) {
        pressed_ = Ref<Button>(buttonAt(pointer));
        // The tray and the box under the button do not see the press.
        if (pressed_) input.claimPress();
    }
    if (!released) return;
    Ref<Button> began = pressed_;
    // Cleared on every release, hit or miss, and before click(), so the called method sees no held
    // button.
    pressed_ = Ref<Button>();
    Button* under = buttonAt(pointer);
    if (!under || Ref<Button>(under) != began) return;
    if (!pressSound_.empty()) engine().service<Audio>().play(pressSound_);
    under->click();
}

}  // namespace engine
