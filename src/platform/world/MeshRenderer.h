// What a 3D object looks like: which shared primitive mesh it is drawn with, its materials and
// whether it is drawn at all. Data only: the renderer of a front end reads it, nothing here draws.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/objects/GameObject.h"

namespace engine {

// The primitives every front end makes once and shares. All are centred on the object's origin
// and one unit across: Cube, Sphere (diameter 1), Cylinder and Cone (diameter 1, height 1 along
// local y), Plane (1 x 1 in local xz, facing +y) and Quad (1 x 1 in local xy, facing -z).
enum class Mesh { Cube, Sphere, Cylinder, Cone, Plane, Quad };

template <>
struct EnumNames<Mesh> {
    static constexpr std::array names{"Cube", "Sphere", "Cylinder", "Cone", "Plane", "Quad"};
};

// One material: a flat colour lit by the scene's light. In content: {"color": [r, g, b, a]}.
struct Material {
    glm::vec4 color{1.0f};  // RGBA, each 0..1; alpha below 1 draws the mesh as transparent

    static void describe(FieldTable<Material>& t) { t.field("color", &Material::color); }
};

// A renderer's materials are its own values: a copy made by instantiate has copies of them, so
// fading one copy leaves the template and the other copies alone.
class MeshRenderer : public Component {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void describe(TypeBuilder<MeshRenderer>& t);

    Mesh mesh = Mesh::Cube;
    // Sub-mesh i is drawn with material i. One white material unless content says otherwise;
    // a renderer with none draws nothing. Content refuses colours outside 0..1.
    std::vector<Material> materials{Material{}};
    bool enabled = true;  // false: not drawn (the object and its colliders stay)

    // Material `index`, or nullptr outside [0, materials.size()).
    Material* material(int index);
    const Material* material(int index) const;
    // Whether a renderer would draw it now: enabled, on an object active in the hierarchy, with
    // at least one material.
    bool visible() const;
    // Whether any material is see-through (alpha below 1): drawn after the opaque meshes.
    bool transparent() const;
};

}  // namespace engine
