// The UI service: the canvases of the live scene, their objects in drawing order with their
// screen rectangles, and frame step 2, in which a released press calls a button's method.
// Include this header for all of the UI: layout (UiLayout.h) and widgets (UiWidgets.h).
//
// Drawing order. The canvases in the order they were made; under each, an object before its
// children and a child before its later siblings, so a later sibling, or a deeper child, is drawn
// on top. Objects not active in the hierarchy, or marked for destruction, are left out together
// with their children.
//
// Presses. A button is pressed by the primary button (touches are mirrored on it) at the pointer
// position. Only the topmost active button under the pointer takes a press; images and text
// never take one. When the press begins, the topmost button under the pointer is noted; when it is
// released, that same button must be the topmost under the pointer again, and then its method is
// called, once. So a press that slides off a button and is released elsewhere does nothing (the
// usual way for a player to change their mind), and sliding back on before letting go still counts.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace engine {

// An object under a canvas as drawn this frame.
struct UiElement {
    GameObject* object = nullptr;
    Rect rect;           // screen pixels
    float scale = 1.0f;  // screen pixels per reference pixel (its canvas's scale factor)
};

class UiSystem : public Service {
public:
    static constexpr StepAt kStepAt = frame_order::kUi;
    void step() override;

    // Every object under the live canvases, in drawing order (see above), with its rectangle.
    std::vector<UiElement> drawList() const;
    // The topmost active button whose rectangle holds the pixel; nullptr when none.
    Button* buttonAt(glm::vec2 pixel) const;
    // The button that the press being held began on; nullptr when none.
    Button* pressedButton() const { return pressed_.get(); }

    // A canvas joins when it awakes; it leaves when it is destroyed.
    void addCanvas(Canvas& canvas);

    // The audio effect every button press starts; "" (the default) is silent.
    void setPressSound(std::string name) { pressSound_ = std::move(name); }

private:
    // Adds the object and, in their order, the shown objects below it, each with its rectangle.
    void walkTree(GameObject& object, const Rect& parentRect, float parentScale, std::vector<UiElement>& list) const;

    std::vector<Ref<Canvas>> canvases_;
    Ref<Button> pressed_;
    std::string pressSound_;
};

}  // namespace engine
