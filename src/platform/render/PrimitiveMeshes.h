// The vertex data of the shared primitive meshes (positions and normals, one unit across, as
// MeshRenderer.h describes them). Plain arrays: uploading them is the renderer's job.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/world/MeshRenderer.h"

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the solid
};

// Triangles, three vertices each, for `mesh`.
std::vector<MeshVertex> primitiveTriangles(Mesh mesh);

// The same triangles, in the same order, with each distinct vertex stored once and the triangles
// as three indices each. A vertex shared by the triangles around it is then shaded once a draw
// instead of six times, which is most of a sphere's work.
struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};
IndexedMesh primitiveMesh(Mesh mesh);

}  // namespace engine::render
