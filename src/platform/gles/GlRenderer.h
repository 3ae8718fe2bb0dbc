// The renderer: an engine service that, in frame step 9, builds the frame's draw list and submits
// it with OpenGL 3.3 core or OpenGL ES 3.0 / WebGL 2 (see Gl.h). Needs a GL context to be current
// whenever a frame runs, and is the only one to change that context's state, which it keeps track
// of so that a frame makes no call that would change nothing. It issues one draw call per mesh
// batch and one for the whole UI, so the list's drawCalls() is what a frame costs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/UiVertices.h"

namespace engine::gles {

class GlRenderer : public Service {
public:
    GlRenderer() = default;
    ~GlRenderer() override;

    static constexpr StepAt kStepAt = frame_order::kDraw;
    void step() override;
    // Draws `list` into the current framebuffer; nothing when the shaders or buffers failed.
    void submit(const render::DrawList& list);

    // Starts the shaders compiling and makes the buffers and textures now rather than in the first
    // frame drawn, without waiting for the shaders. Needs a current GL context; false when the
    // renderer has already failed (failure() says why).
    bool prepare();

    // A program compiling: its stages, kept until it is asked how it went.
    struct PendingProgram {
        unsigned program = 0;
        unsigned vertex = 0;
        unsigned fragment = 0;
    };

    // False: frames run without drawing (a window being closed). True by default.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // Shaders or buffers could not be made; the first reason, else empty. Nothing is drawn then.
    const std::string& failure() const { return failure_; }
    // What the last frame drawn showed (empty before the first).
    const render::DrawList& drawList() const { return list_; }

private:
    // Where each primitive's triangles start in the one mesh index buffer, and how many
    // indices they take (three a triangle).
    struct MeshRange {
        int firstIndex = 0;
        int indexCount = 0;
    };
    // One instance as the lit shader reads it from the instance texture: RGBA texels.
    struct Instance {
        glm::mat4 model;
        glm::vec4 normalMatrix[3];  // columns; w unused
        glm::vec4 color;
    };
    // The context's state as the renderer last set it; -1 and NaN where it is not known yet.
    struct State {
        unsigned program = 0;
        unsigned vertexArray = 0;
        bool blend = false;  // GL's defaults
        bool depthTest = false;
        bool depthWrite = true;
        std::array<int, 4> viewport{-1, -1, -1, -1};
        glm::vec4 clearColor{-1.0f};
        glm::mat4 viewProjection{0.0f};  // the lit program's uniform
        glm::vec2 screenSize{0.0f};      // the UI program's uniform
    };

    bool ensureReady();
    void makeMeshBuffers();
    void makeUiBuffers();
    void makeTextures();
    void drawScene(const render::DrawList& list);
    void uploadInstances(const render::DrawList& list);
    void drawBatches(const std::vector<render::MeshBatch>& batches, size_t firstInstance);
    void drawUi(const render::DrawList& list);

    void useProgram(unsigned program);
    void bindVertexArray(unsigned vertexArray);
    void setBlend(bool on);
    void setDepthTest(bool on);
    void setDepthWrite(bool on);
    void setViewport(int x, int y, int width, int height);

    bool started_ = false;  // prepare() has run
    bool ready_ = false;    // the shaders are linked and set up: frames can be drawn
    PendingProgram pendingLit_, pendingUi_;
    bool drawing_ = true;
    std::string failure_;
    render::DrawList list_;  // kept between frames to keep its capacity
    State state_;
    unsigned litProgram_ = 0;
    unsigned uiProgram_ = 0;
    int firstInstanceLocation_ = -1;
    int viewProjectionLocation_ = -1;
    int screenSizeLocation_ = -1;
    unsigned meshVertexArray_ = 0;
    unsigned meshVertexBuffer_ = 0;
    unsigned meshIndexBuffer_ = 0;
    std::array<MeshRange, 6> meshes_{};  // by Mesh
    unsigned instanceTexture_ = 0;
    int instanceRowsAllocated_ = 0;
    std::vector<Instance> instances_;          // kept between frames to keep their capacity
    std::vector<Instance> uploadedInstances_;  // what the texture holds
    unsigned uiVertexArray_ = 0;
    unsigned uiVertexBuffer_ = 0;
    std::vector<render::UiVertex> uiVertices_;
    std::vector<render::UiVertex> uploadedUiVertices_;  // what the buffer holds
    unsigned atlasTexture_ = 0;
    int drawCallsIssued_ = 0;  // in the frame being drawn, to hold against the list's count
};

}  // namespace engine::gles
