// The vertex data of the shared primitive meshes (positions and normals, one unit across, as
// MeshRenderer.h describes them). Plain arrays: uploading them is the renderer's job.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/MeshRenderer.h"

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the solid
};

// Triangles, three vertices each, for `mesh`.
std::vector<MeshVertex> primitiveTriangles(Mesh mesh);

}  // namespace engine::render
