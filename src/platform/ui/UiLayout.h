// Where UI objects sit on the screen: the Canvas at the root of a UI hierarchy, the RectTransform
// that places an ordinary object inside its parent's rectangle, and the screen rectangle of any
// object under a canvas. Pure layout: nothing here draws or reads presses.
//
// Scaling. A canvas is laid out in reference pixels, 1080 × 1920 (portrait) by default. One
// reference pixel is min(frameWidth / 1080, frameHeight / 1920) screen pixels, where the frame is
// the game's frame on the screen (platform/engine/Viewport.h), so the whole reference area always fits
// in it. The canvas's rectangle is that whole frame, not only the reference area: on a phone
// taller than 9:16 the canvas is taller than 1920 reference pixels, so a bar anchored to the top
// hugs the real top edge, a centred button stays centred, and a background stretched to the
// canvas fills the screen; on a landscape screen the UI stays in the centred portrait frame.
//
// Rectangles. A RectTransform has two anchors (fractions of the parent's rectangle), a pivot
// (a fraction of its own rectangle), a size and an offset (reference pixels):
//   - the anchors pick a point (anchorMin == anchorMax) or a region (they differ) of the parent;
//   - the rectangle's size is the anchor region's size plus `size` (so with a single anchor point
//     it is `size`, and with anchors [0,0]..[1,1] and size [-40,-40] it is the parent inset by 20);
//   - its pivot sits `offset` away from the pivot-weighted point of the anchor region.
// An object under a canvas without a RectTransform takes its parent's rectangle. The Transform's
// position, rotation and scale play no part in UI layout.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Viewport.h"
#include "platform/objects/GameObject.h"

namespace engine {

// The root of a UI hierarchy. Its rectangle is the game's frame on the screen; everything under
// it is laid out in reference pixels scaled by scaleFactor(). A canvas under another canvas starts
// afresh.
class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void describe(TypeBuilder<Canvas>& t);

    // The size the UI is authored for, in reference pixels; content refuses values that are not
    // above zero, and code-set ones that are not count as the default.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};

    // Screen pixels per reference pixel: min(frame width / reference width, frame height /
    // reference height).
    float scaleFactor() const;
    // The game's frame on the screen (the default 1080 × 1920 screen when no engine runs).
    Rect screenRect() const;

    void awake() override;
};

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    // Content fields: "anchorMin", "anchorMax", or "anchor" for both at once (not together with
    // either of the other two); "pivot", "size", "offset". Anchors must lie in [0, 1] with
    // anchorMin <= anchorMax on each axis.
    static void describe(TypeBuilder<RectTransform>& t);

    glm::vec2 anchorMin{0.5f};  // fractions of the parent's rectangle, from its bottom-left corner
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};      // fraction of this rectangle: [0.5, 0.5] its centre, [0, 1] its top-left
    glm::vec2 size{100.0f};     // reference pixels, added to the anchor region's size
    glm::vec2 offset{0.0f};     // reference pixels, from the anchor region's pivot point to the pivot

    void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }

    // This rectangle inside `parent` (screen pixels) at `scale` screen pixels per reference pixel.
    // A width or height that would come out negative (an inset larger than the parent) is zero,
    // with the pivot kept where it is.
    Rect rectIn(const Rect& parent, float scale) const;
    // The rectangle on the screen now; none when the object is not under a canvas.
    std::optional<Rect> screenRect() const;

private:
    glm::vec2 anchor_{0.5f};  // only the content shorthand "anchor" lands here
};

// The screen rectangle of a UI object: computed through its parents up to the nearest canvas
// (itself, when it has one). None for an object that is not under a canvas. Active or not.
std::optional<Rect> uiScreenRect(const GameObject& object);

}  // namespace engine
