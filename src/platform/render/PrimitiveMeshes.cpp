/*
 * Builds the unit-sized primitive shapes as plain triangles, then merges their repeated corners
 * into an indexed mesh. Each shape function returns a flat list, three vertices a triangle, in
 * which every vertex carries its own normal. The indexing step takes that list and keeps one copy
 * of each distinct vertex, in the order first met. Corners that share a place but not a normal
 * stay separate, which keeps hard edges hard.
 */
#include "platform/render/PrimitiveMeshes.h"

#include <cmath>
#include <cstring>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;
// With these two counts a sphere has 960 triangles, a cylinder 128 and a cone 64.
constexpr int kRoundSegments = 32;  // around a sphere, cylinder or cone
constexpr int kSphereRings = 16;

void addTriangle(std::vector<MeshVertex>& out, MeshVertex a, MeshVertex b, MeshVertex c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A flat quad from four corners in order around it, all with one normal.
void addQuad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    // Both triangles share the diagonal from a to c, so a quad's six corners merge into four
    // vertices when indexed.
    addTriangle(out, {a, normal}, {b, normal}, {c, normal});
    addTriangle(out, {a, normal}, {c, normal}, {d, normal});
}

std::vector<MeshVertex> cube() {
    std::vector<MeshVertex> out;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = side;
            glm::vec3 u(0.0f), v(0.0f);
            // The other two axes span the face. For axis 0 and side 1 the centre is (0.5, 0, 0), u
            // is half of y and v half of z, so the first corner is (0.5, -0.5, -0.5). The corner
            // order is the same for both sides, so the normal, not the winding, tells which way a
            // face looks.
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            glm::vec3 centre = normal * 0.5f;
            addQuad(out, centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
        }
    }
    return out;
}

// Segment 8 of 32 is a quarter turn, from +x to +z. Segment 32 closes the circle but, through
// rounding, is not bit for bit segment 0, so the seam keeps two sets of vertices.
glm::vec3 onCircle(int segment, float radius, float y) {
    float angle = 2.0f * kPi * float(segment) / float(kRoundSegments);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

std::vector<MeshVertex> sphere() {
    std::vector<MeshVertex> out;
    auto point = [](int ring, int segment) {
        float polar = kPi * float(ring) / float(kSphereRings);
        float angle = 2.0f * kPi * float(segment) / float(kRoundSegments);
        glm::vec3 n{std::sin(polar) * std::cos(angle), std::cos(polar), std::sin(polar) * std::sin(angle)};
        return MeshVertex{n * 0.5f, n};
    };
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int s = 0; s < kRoundSegments; ++s) {
            MeshVertex a = point(ring, s), b = point(ring, s + 1), c = point(ring + 1, s + 1), d = point(ring + 1, s);
            // At the top pole a and b coincide, and at the bottom pole c and d do, so each end
            // ring leaves out the triangle that would have no area.
            if (ring > 0) addTriangle(out, a, b, c);
            if (ring < kSphereRings - 1) addTriangle(out, a, c, d);
        }
    }
    return out;
}

// A disc of radius 0.5 at height y facing up (+1) or down (-1).
void addDisc(std::vector<MeshVertex>& out, float y, float facing) {
    glm::vec3 normal{0.0f, facing, 0.0f};
    glm::vec3 centre{0.0f, y, 0.0f};
    for (int s = 0; s < kRoundSegments; ++s)
        addTriangle(out, {centre, normal}, {onCircle(s, 0.5f, y), normal}, {onCircle(s + 1, 0.5f, y), normal});
}

std::vector<MeshVertex> cylinder() {
    std::vector<MeshVertex> out;
    for (int s = 0; s < kRoundSegments; ++s) {
        // Radius 1 at height 0 makes these points unit vectors straight out from the axis, usable
        // as normals.
        glm::vec3 n0 = onCircle(s, 1.0f, 0.0f), n1 = onCircle(s + 1, 1.0f, 0.0f);
        MeshVertex a{onCircle(s, 0.5f, -0.5f), n0}, b{onCircle(s + 1, 0.5f, -0.5f), n1};
        MeshVertex c{onCircle(s + 1, 0.5f, 0.5f), n1}, d{onCircle(s, 0.5f, 0.5f), n0};
        addTriangle(out, a, b, c);
        addTriangle(out, a, c, d);
    }
    addDisc(out, 0.5f, 1.0f);
    addDisc(out, -0.5f, -1.0f);
    return out;
}

std::vector<MeshVertex> cone() {
    std::vector<MeshVertex> out;
    // The side leans in by the slope of radius 0.5 over height 1.
    const float slope = 0.5f;
    for (int s = 0; s < kRoundSegments; ++s) {
        auto sideNormal = [&](float segment) {
            float angle = 2.0f * kPi * segment / float(kRoundSegments);
            return glm::normalize(glm::vec3{std::cos(angle), slope, std::sin(angle)});
        };
        MeshVertex a{onCircle(s, 0.5f, -0.5f), sideNormal(float(s))};
        MeshVertex b{onCircle(s + 1, 0.5f, -0.5f), sideNormal(float(s + 1))};
        // The tip has no single outward direction, so each side triangle gets its own tip vertex
        // with the normal halfway along its segment: 0.5 for the first.
        MeshVertex tip{{0.0f, 0.5f, 0.0f}, sideNormal(float(s) + 0.5f)};
        addTriangle(out, a, b, tip);
    }
    addDisc(out, -0.5f, -1.0f);
    return out;
}

std::vector<MeshVertex> plane() {
    std::vector<MeshVertex> out;
    addQuad(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return out;
}

std::vector<MeshVertex> quad() {
    std::vector<MeshVertex> out;
    // Faces -z: particle strips take the camera's rotation, and the camera looks along its +z, so
    // this side is turned back to it.
    addQuad(out, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return out;
}

}  // namespace

std::vector<MeshVertex> primitiveTriangles(Mesh mesh) {
    switch (mesh) {
        case Mesh::Cube: return cube();
        case Mesh::Sphere: return sphere();
        case Mesh::Cylinder: return cylinder();
        case Mesh::Cone: return cone();
        case Mesh::Plane: return plane();
        case Mesh::Quad: return quad();
    }
    return {};
}

IndexedMesh primitiveMesh(Mesh mesh) {
    const std::vector<MeshVertex> triangles = primitiveTriangles(mesh);
    IndexedMesh out;
    // Vertices are the same when their bits are: the shared one then draws exactly as each did.
    // They are found through a table of their bits' hashes, open addressed, at most half full.
    size_t slots = 16;
    while (slots < triangles.size() * 2) slots *= 2;
    // Holds indices into out.vertices, with -1 for a free slot. The size is a power of two so that
    // a mask can wrap the probe, and the free half makes every search end. A cube's 36 corners get
    // 128 slots.
    std::vector<int32_t> table(slots, -1);
    for (const MeshVertex& vertex : triangles) {
        unsigned char bits[sizeof(MeshVertex)];
        std::memcpy(bits, &vertex, sizeof vertex);
        std::uint32_t hash = 2166136261u;  // FNV-1a
        for (unsigned char byte : bits) hash = (hash ^ byte) * 16777619u;
        size_t slot = hash & (slots - 1);
        while (table[slot] >= 0 && std::memcmp(&out.vertices[size_t(table[slot])], bits, sizeof bits) != 0)
            slot = (slot + 1) & (slots - 1);
        if (table[slot] < 0) {
            table[slot] = int32_t(out.vertices.size());
            out.vertices.push_back(vertex);
        }
        // Indices are 16 bits wide, so a shape may have at most 65536 distinct vertices; beyond
        // that they would wrap.
        out.indices.push_back(std::uint16_t(table[slot]));
    }
    return out;
}

}  // namespace engine::render
