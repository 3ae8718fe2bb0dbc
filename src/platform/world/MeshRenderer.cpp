/*
 * Ties the renderer's fields to content, refusing out-of-range colours, and answers from the
 * current field values which material an index names and whether and how to draw.
 */
#include "platform/world/MeshRenderer.h"

#include <cmath>

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::materials)
        .field("enabled", &MeshRenderer::enabled)
        .check([](MeshRenderer& r, const Json& fields, LoadContext& ctx) {
            for (size_t i = 0; i < r.materials.size(); ++i) {
                const glm::vec4& c = r.materials[i].color;
                bool inRange = true;
                // A NaN channel fails these comparisons too, so it is refused.
                for (int k = 0; k < 4; ++k) inRange = inRange && c[k] >= 0.0f && c[k] <= 1.0f;
                if (inRange) continue;
                // Only the first bad material is reported: if that is the second, the path is
                // materials, 1, color.
                return ctx.failAtPath(fields, {"materials", std::to_string(i), "color"},
                                      "expected colour values from 0 to 1");
            }
            return true;
        });
}

Material* MeshRenderer::material(int index) {
    // Points into the vector, so adding or removing materials can leave it dangling.
    return index >= 0 && size_t(index) < materials.size() ? &materials[size_t(index)] : nullptr;
}

const Material* MeshRenderer::material(int index) const {
    return index >= 0 && size_t(index) < materials.size() ? &materials[size_t(index)] : nullptr;
}

bool MeshRenderer::visible() const { return enabled && !materials.empty() && gameObject().activeInHierarchy(); }

bool MeshRenderer::transparent() const {
    // Alphas of 1 and 0.5 give true for the whole mesh; an empty list gives false.
    for (const auto& m : materials)
        if (m.color.a < 1.0f) return true;
    return false;
}

}  // namespace engine
