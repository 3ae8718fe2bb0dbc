// The renderer: an engine service that, in frame step 9, builds the frame's draw list and submits
// it with OpenGL 3.3 core or OpenGL ES 3.0 / WebGL 2 (see Gl.h). Needs a GL context to be current
// whenever a frame runs. It issues one draw call per mesh batch and per UI item of the list, so
// the list's drawCalls() is what a frame costs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/render/DrawList.h"

namespace engine::gles {

class GlRenderer : public Service {
public:
    GlRenderer() = default;
    ~GlRenderer() override;

    // The renderer of the running engine (made on first use; make it once the GL context exists).
    static GlRenderer& current() { return Engine::current().service<GlRenderer>(); }

    void step(FrameStep step) override;
    // Draws `list` into the current framebuffer; nothing when the shaders or buffers failed.
    void submit(const render::DrawList& list);

    // False: frames run without drawing (a window being closed). True by default.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // Shaders or buffers could not be made; the first reason, else empty. Nothing is drawn then.
    const std::string& failure() const { return failure_; }
    // What the last frame drawn showed (empty before the first).
    const render::DrawList& drawList() const { return list_; }

private:
    struct MeshBuffers {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        int vertexCount = 0;
    };
    // What the lit shader reads per instance, in the order of its attributes.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        glm::vec4 color;
    };
    static_assert(sizeof(Instance) == 29 * sizeof(float), "the instance attributes read tightly packed floats");

    bool ensureReady();
    void drawScene(const render::DrawList& list);
    void drawBatches(const std::vector<render::MeshBatch>& batches, size_t firstInstance);
    void pointInstanceAttributes(size_t firstInstance);
    void drawUi(const render::DrawList& list);
    void drawLabel(const render::DrawList& list, const render::UiItem& label);

    bool ready_ = false;
    bool drawing_ = true;
    std::string failure_;
    render::DrawList list_;  // kept between frames to keep its capacity
    unsigned litProgram_ = 0;
    unsigned uiProgram_ = 0;
    std::array<MeshBuffers, 6> meshes_{};  // by Mesh
    unsigned instanceBuffer_ = 0;
    std::vector<Instance> instances_;      // kept between frames to keep their capacity
    unsigned uiVertexArray_ = 0;
    unsigned uiVertexBuffer_ = 0;
    unsigned textProgram_ = 0;
    unsigned textVertexArray_ = 0;
    unsigned textVertexBuffer_ = 0;
    unsigned atlasTexture_ = 0;
    std::vector<float> textVertices_;
    int drawCallsIssued_ = 0;  // in the frame being drawn, to hold against the list's count
};

}  // namespace engine::gles
