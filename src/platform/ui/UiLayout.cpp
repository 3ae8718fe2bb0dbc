/*
 * Computes screen rectangles from anchors, pivots, sizes and offsets. A canvas supplies the first
 * rectangle and the scale, and each RectTransform below it turns its parent's rectangle into its
 * own through rectIn(). Nothing is cached, so a changed field or frame size shows at the next
 * call.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {

constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};


bool positiveAndFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.0f && v.y > 0.0f; }

// NaN fails these comparisons too, so it counts as outside.
bool inUnitRange(glm::vec2 v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }


}  // namespace

// --- canvas ------------------------------------------------------------------------------------

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .check([](Canvas& canvas, const Json& fields, LoadContext& ctx) {
            if (positiveAndFinite(canvas.referenceResolution)) return true;
            return ctx.failAtField(fields, "referenceResolution", "a reference resolution must be above zero");
        });
}

float Canvas::scaleFactor() const {
    // Code can set the field without passing the content check, and a zero here would divide by
    // zero below.
    glm::vec2 reference = positiveAndFinite(referenceResolution) ? referenceResolution : kReferenceResolution;
    glm::vec2 frame = gameViewport().size();
    // The smaller ratio makes both axes fit: a 1080 × 2400 frame gives min(1, 1.25) = 1.
    return std::min(frame.x / reference.x, frame.y / reference.y);
}

Rect Canvas::screenRect() const { return gameViewport(); }

void Canvas::awake() {
    // A canvas on an object without a scene does not register, so it is neither listed for drawing
    // nor searched for buttons.
    if (gameObject().scene()) engine().service<UiSystem>().addCanvas(*this);
}

// --- rect transform ----------------------------------------------------------------------------

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchor", &RectTransform::anchor_)
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("size", &RectTransform::size)
        .field("offset", &RectTransform::offset)
        .check([](RectTransform& rect, const Json& fields, LoadContext& ctx) {
            // What counts is which keys were written. Absent fields keep their defaults, so the
            // values alone cannot show that both forms were given.
            bool anchor = fields.find("anchor") != nullptr;
            bool anchorMin = fields.find("anchorMin") != nullptr;
            bool anchorMax = fields.find("anchorMax") != nullptr;
            if (anchor) {
                if (anchorMin || anchorMax)
                    return ctx.failAtField(fields, "anchor", "give either \"anchor\" or \"anchorMin\"/\"anchorMax\", not both");
                if (!inUnitRange(rect.anchor_)) return ctx.failAtField(fields, "anchor", "an anchor lies in [0, 1] on each axis");
                // rectIn() reads only anchorMin and anchorMax, so the shorthand has to be copied
                // into them.
                rect.setAnchor(rect.anchor_);
                return true;
            }
            if (!inUnitRange(rect.anchorMin))
                return ctx.failAtField(fields, "anchorMin", "an anchor lies in [0, 1] on each axis");
            if (!inUnitRange(rect.anchorMax))
                return ctx.failAtField(fields, "anchorMax", "an anchor lies in [0, 1] on each axis");
            // A missing partner counts as its default 0.5, so an anchorMin of 0.6 alone is
            // refused, and the error then names anchorMin.
            if (rect.anchorMin.x > rect.anchorMax.x || rect.anchorMin.y > rect.anchorMax.y)
                return ctx.failAtField(fields, anchorMax ? "anchorMax" : "anchorMin",
                              "anchorMin must not exceed anchorMax on either axis");
            return true;
        });
}

Rect RectTransform::rectIn(const Rect& parent, float scale) const {
    glm::vec2 parentOrigin{parent.x, parent.y};
    glm::vec2 parentSize{parent.width, parent.height};
    glm::vec2 regionMin = parentOrigin + parentSize * anchorMin;
    glm::vec2 regionSize = parentSize * (anchorMax - anchorMin);
    // A top bar in a 1080 × 1920 parent at scale 1, with anchors [0,1] and [1,1], pivot [0.5,1],
    // size [-40,100] and offset [0,-20]: the pivot lands on (540, 1900), the extent is 1040 × 100
    // and the corner (20, 1800).
    glm::vec2 pivotPoint = regionMin + regionSize * pivot + offset * scale;
    // Clamped before the corner is derived from it, so a collapsed rectangle sits on its pivot
    // point.
    glm::vec2 extent = glm::max(regionSize + size * scale, glm::vec2(0.0f));
    glm::vec2 corner = pivotPoint - extent * pivot;
    return {corner.x, corner.y, extent.x, extent.y};
}

std::optional<Rect> RectTransform::screenRect() const { return uiScreenRect(gameObject()); }

// --- screen rectangles -------------------------------------------------------------------------

std::optional<Rect> uiScreenRect(const GameObject& object) {
    // The way up to the nearest canvas, then down again through the rectangles.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->transform().parent()) {
        // The canvas's own object stays out of the chain, so a RectTransform beside the canvas is
        // ignored, as in UiSystem::walkTree().
        if ((canvas = o->getComponent<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return std::nullopt;
    Rect rect = canvas->screenRect();
    float scale = canvas->scaleFactor();
    // The chain was filled from the object upwards; reversed, each rectangle is computed after the
    // parent's one it needs.
    for (auto o = chain.rbegin(); o != chain.rend(); ++o)
        if (const auto* own = (*o)->getComponent<RectTransform>()) rect = own->rectIn(rect, scale);
    return rect;
}

}  // namespace engine
