#include "platform/gles/GlRenderer.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/type_ptr.hpp>

#include "platform/gles/Gl.h"
#include "platform/gles/Shaders.h"
#include "platform/log/Log.h"
#include "platform/objects/SameBits.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/PrimitiveMeshes.h"

namespace engine::gles {

namespace {

// --- shader building ---

unsigned compileStage(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Compiles and links without asking how it went: asking makes the caller wait, where the browser's
// GPU process would otherwise compile while this thread goes on (reading the content).
GlRenderer::PendingProgram startProgram(ShaderProgram which) {
    const char* version = kOpenGlEs ? kWebGlslVersion : kDesktopGlslVersion;
    GlRenderer::PendingProgram pending;
    pending.vertex = compileStage(GL_VERTEX_SHADER, vertexShaderSource(which, version));
    pending.fragment = compileStage(GL_FRAGMENT_SHADER, fragmentShaderSource(which, version));
    pending.program = glCreateProgram();
    glAttachShader(pending.program, pending.vertex);
    glAttachShader(pending.program, pending.fragment);
    glLinkProgram(pending.program);
    return pending;
}

// The program once linked, or 0 with `error` saying why (the first stage that did not compile).
unsigned finishProgram(const GlRenderer::PendingProgram& pending, std::string& error) {
    GLint ok = GL_FALSE;
    glGetProgramiv(pending.program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        for (GLuint shader : {pending.vertex, pending.fragment}) {
            GLint compiled = GL_FALSE;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            if (compiled == GL_TRUE) continue;
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
            break;
        }
        if (error.empty()) {
            glGetProgramInfoLog(pending.program, sizeof log, nullptr, log);
            error = std::string("shaders do not link: ") + log;
        }
    }
    glDeleteShader(pending.vertex);  // the program keeps what it needs
    glDeleteShader(pending.fragment);
    if (ok == GL_TRUE) return pending.program;
    glDeleteProgram(pending.program);
    return 0;
}

// Yields -1 for a name the linked program does not use, and GL ignores a uniform set at -1.
GLint uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

constexpr GLint kAtlasUnit = 0;
constexpr GLint kInstanceUnit = 1;
// The texture's height at first: 4 rows of 128 instances, so 512 fit before it has to grow.
constexpr int kFirstInstanceRows = 4;

// Whether `now` differs from `before` in any bit: an upload of what a buffer already holds is
// skipped.
template <typename T>
bool differs(const std::vector<T>& now, const std::vector<T>& before) {
    return now.size() != before.size() || !sameBits(now.data(), before.data(), now.size() * sizeof(T));
}

// Records the buffer now on GL_ARRAY_BUFFER into the vertex array now bound, so both must be bound
// before the call. `offset` is in bytes from the buffer's start, passed as a pointer because GL's
// signature asks for one.
void pointFloats(GLuint location, GLint components, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

// --- set-up and tear-down ---

GlRenderer::~GlRenderer() {
    if (!started_) return;
    for (const PendingProgram& pending : {pendingLit_, pendingUi_}) {  // started and never asked after
        if (!pending.program) continue;
        glDeleteShader(pending.vertex);
        glDeleteShader(pending.fragment);
        glDeleteProgram(pending.program);
    }
    glDeleteBuffers(1, &meshVertexBuffer_);
    glDeleteBuffers(1, &meshIndexBuffer_);
    glDeleteVertexArrays(1, &meshVertexArray_);
    glDeleteBuffers(1, &uiVertexBuffer_);
    glDeleteVertexArrays(1, &uiVertexArray_);
    glDeleteTextures(1, &instanceTexture_);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(uiProgram_);
}

bool GlRenderer::prepare() {
    if (started_) return failure_.empty();
    started_ = true;
    pendingLit_ = startProgram(ShaderProgram::LitMesh);
    pendingUi_ = startProgram(ShaderProgram::Ui);
    makeMeshBuffers();
    makeTextures();
    makeUiBuffers();  // last: its buffer stays the one bound, for the UI's upload each frame
    return true;
}

bool GlRenderer::ensureReady() {
    if (ready_) return true;
    if (!failure_.empty() || !prepare()) return false;
    std::string litError, uiError;
    litProgram_ = finishProgram(pendingLit_, litError);
    uiProgram_ = finishProgram(pendingUi_, uiError);
    pendingLit_ = pendingUi_ = {};
    failure_ = litError.empty() ? uiError : litError;
    if (!failure_.empty()) {
        Log::line("renderer: " + failure_);
        for (unsigned program : {litProgram_, uiProgram_})
            if (program) glDeleteProgram(program);
        litProgram_ = uiProgram_ = 0;
        return false;
    }
    // What never changes from frame to frame is set once, here.
    glUseProgram(litProgram_);
    const glm::vec3 towardsLight = glm::normalize(render::kTowardsLight);
    glUniform3fv(uniform(litProgram_, "uLightDirection"), 1, glm::value_ptr(towardsLight));
    glUniform1f(uniform(litProgram_, "uAmbient"), render::kAmbient);
    glUniform1i(uniform(litProgram_, "uInstances"), kInstanceUnit);
    firstInstanceLocation_ = uniform(litProgram_, "uFirstInstance");
    viewProjectionLocation_ = uniform(litProgram_, "uViewProjection");
    glUseProgram(uiProgram_);
    glUniform1i(uniform(uiProgram_, "uAtlas"), kAtlasUnit);
    screenSizeLocation_ = uniform(uiProgram_, "uScreenSize");
    state_.program = uiProgram_;
    // The camera's frame may be a mirror of GL's, and content scales may be negative, so both
    // faces are drawn and the depth test alone hides what is behind.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ready_ = true;
    return true;
}

// Every primitive is made once, into one vertex buffer and one index buffer that one vertex array
// reads, bound for good. WebGL 2 draws no indices from a base vertex, so each primitive's indices
// count from the start of the one buffer.
void GlRenderer::makeMeshBuffers() {
    std::vector<render::MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const render::IndexedMesh mesh = render::primitiveMesh(Mesh(i));
        meshes_[i] = {int(indices.size()), int(mesh.indices.size())};
        for (std::uint16_t index : mesh.indices) indices.push_back(std::uint16_t(vertices.size() + index));
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    }
    glGenVertexArrays(1, &meshVertexArray_);
    glGenBuffers(1, &meshVertexBuffer_);
    glGenBuffers(1, &meshIndexBuffer_);
    glBindVertexArray(meshVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(render::MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint16_t)), indices.data(), GL_STATIC_DRAW);
    pointFloats(0, 3, sizeof(render::MeshVertex), offsetof(render::MeshVertex, position));
    pointFloats(1, 3, sizeof(render::MeshVertex), offsetof(render::MeshVertex, normal));
}

void GlRenderer::makeUiBuffers() {
    glGenVertexArrays(1, &uiVertexArray_);
    glGenBuffers(1, &uiVertexBuffer_);
    glBindVertexArray(uiVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    constexpr GLsizei stride = sizeof(render::UiVertex);
    // Locations 0 to 4, with their component counts, must agree with the inputs of the UI vertex
    // shader.
    pointFloats(0, 2, stride, offsetof(render::UiVertex, position));
    pointFloats(1, 2, stride, offsetof(render::UiVertex, uv));
    pointFloats(2, 4, stride, offsetof(render::UiVertex, color));
    pointFloats(3, 2, stride, offsetof(render::UiVertex, pixel));
    pointFloats(4, 4, stride, offsetof(render::UiVertex, shape));
    // Leaves 0 bound, as state_.vertexArray says, so the first bindVertexArray() is not skipped.
    // The GL_ARRAY_BUFFER binding is not part of a vertex array and survives this.
    glBindVertexArray(0);
}

// The atlas on its unit and the instances on theirs, each bound for good; the instances' unit is
// left active, for their upload each frame.
void GlRenderer::makeTextures() {
    // The atlas, mipmapped so that labels far below the baked size stay smooth.
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, render::font::kAtlasWidth, render::font::kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 render::font::atlasCoverage());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The instances are read texel by texel, never filtered.
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glGenTextures(1, &instanceTexture_);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    instanceRowsAllocated_ = kFirstInstanceRows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceRowTexels, instanceRowsAllocated_, 0, GL_RGBA, GL_FLOAT, nullptr);
}

// --- the state ---

void GlRenderer::useProgram(unsigned program) {
    // The record is right only while each later program switch comes through here.
    if (state_.program == program) return;
    glUseProgram(program);
    state_.program = program;
}

void GlRenderer::bindVertexArray(unsigned vertexArray) {
    if (state_.vertexArray == vertexArray) return;
    glBindVertexArray(vertexArray);
    state_.vertexArray = vertexArray;
}

namespace {
void enableIf(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }
}  // namespace

void GlRenderer::setBlend(bool on) {
    if (state_.blend != on) enableIf(GL_BLEND, on);
    state_.blend = on;
}

void GlRenderer::setDepthTest(bool on) {
    if (state_.depthTest != on) enableIf(GL_DEPTH_TEST, on);
    state_.depthTest = on;
}

void GlRenderer::setDepthWrite(bool on) {
    if (state_.depthWrite != on) glDepthMask(on ? GL_TRUE : GL_FALSE);
    state_.depthWrite = on;
}

void GlRenderer::setViewport(int x, int y, int width, int height) {
    const std::array<int, 4> viewport{x, y, width, height};
    // The record starts with sizes of -1, which no real viewport has, so the first call goes
    // through.
    if (state_.viewport == viewport) return;
    glViewport(x, y, width, height);
    state_.viewport = viewport;
}

// --- the frame ---

void GlRenderer::step() {
    if (!drawing_ || !ensureReady()) return;
    render::buildDrawList(render::drawSourceOf(engine()), list_);
    submit(list_);
}

void GlRenderer::submit(const render::DrawList& list) {
    if (!ensureReady()) return;
    drawCallsIssued_ = 0;
    // The whole screen in the scene's colour, so the sides of a wide screen show it too; the world
    // only inside the game's frame. The UI places itself in the frame, in screen pixels.
    setViewport(0, 0, list.screenWidth, list.screenHeight);
    const glm::vec4 clearColor{glm::vec3(list.background), 1.0f};
    if (state_.clearColor != clearColor) glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    state_.clearColor = clearColor;
    // glClear obeys the depth mask, and the UI or the transparent batches of the frame before
    // leave it off. Without this the old depths would stay and hide the new scene.
    setDepthWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // depth clears to 1, GL's default
    if (list.hasCamera) {
        setViewport(int(list.frame.x), int(list.frame.y), int(list.frame.width), int(list.frame.height));
        drawScene(list);
    }
    setViewport(0, 0, list.screenWidth, list.screenHeight);
    drawUi(list);
    assert(drawCallsIssued_ == list.drawCalls() && "the draw list's count is what the renderer issues");
}

void GlRenderer::drawScene(const render::DrawList& list) {
    // Comes first because glUniform calls write to the program in use, here and in drawBatches().
    // The recorded matrix starts as zeros, which is also what GL gives a freshly linked uniform.
    useProgram(litProgram_);
    if (state_.viewProjection != list.viewProjection)
        glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    state_.viewProjection = list.viewProjection;
    setDepthTest(true);
    uploadInstances(list);
    bindVertexArray(meshVertexArray_);

    // Opaque meshes fill the depth buffer first. The transparent ones are then tested against it
    // but do not write to it, so they never hide one another and blend in the order of the list.
    setBlend(false);
    setDepthWrite(true);
    drawBatches(list.opaqueBatches, 0);

    setBlend(true);
    setDepthWrite(false);
    // Transparent instances follow the opaque ones in the texture, hence the offset.
    drawBatches(list.transparentBatches, list.opaque.size());
}

// All instances, opaque first, in whole rows of the texture (the last one padded). Most of a scene
// stands still, so an instance whose model is the one the texture holds at its place keeps its
// normal matrix, and only the rows from the first changed instance to the last go up.
void GlRenderer::uploadInstances(const render::DrawList& list) {
    instances_.clear();
    for (const auto* items : {&list.opaque, &list.transparent})
        for (const render::MeshInstance& item : *items) {
            const size_t at = instances_.size();
            // Compared bit for bit: a model equal by value may hold a -0 where the other has a 0.
            if (at < uploadedInstances_.size() && sameBits(uploadedInstances_[at].model, item.model)) {
                const Instance& before = uploadedInstances_[at];
                instances_.push_back({item.model, {before.normalMatrix[0], before.normalMatrix[1], before.normalMatrix[2]}, item.color});
                continue;
            }
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            instances_.push_back({item.model,
                                  {glm::vec4(normalMatrix[0], 0.0f), glm::vec4(normalMatrix[1], 0.0f),
                                   glm::vec4(normalMatrix[2], 0.0f)},
                                  item.color});
        }
    if (instances_.empty()) return;
    const int perRow = std::min<int>(int(instances_.size()), kInstancesPerRow);
    const int rows = (int(instances_.size()) + kInstancesPerRow - 1) / kInstancesPerRow;
    instances_.resize(size_t(perRow) * size_t(rows), Instance{});
    if (rows > instanceRowsAllocated_) {
        instanceRowsAllocated_ = std::max(rows, 2 * instanceRowsAllocated_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceRowTexels, instanceRowsAllocated_, 0, GL_RGBA, GL_FLOAT, nullptr);
        uploadedInstances_.clear();  // the new texture holds nothing yet
    }
    // The rows to send: all of them when the layout changed, else those between the first and the
    // last instance that differ from what the texture holds.
    int firstRow = 0, lastRow = rows - 1;
    if (uploadedInstances_.size() == instances_.size()) {
        const auto same = [&](size_t i) { return sameBits(instances_[i], uploadedInstances_[i]); };
        size_t first = 0, last = instances_.size();
        while (first < last && same(first)) ++first;
        if (first == last) return;
        while (same(last - 1)) --last;
        firstRow = int(first) / perRow;
        lastRow = int(last - 1) / perRow;
    }
    const size_t firstInstance = size_t(firstRow) * size_t(perRow);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, perRow * kTexelsPerInstance, lastRow - firstRow + 1, GL_RGBA, GL_FLOAT,
                    instances_.data() + firstInstance);
    uploadedInstances_.swap(instances_);  // the next frame builds its own from scratch
}

void GlRenderer::drawBatches(const std::vector<render::MeshBatch>& batches, size_t firstInstance) {
    // Neither GL 3.3 nor WebGL 2 can start an instanced draw at a later instance, so the shader
    // adds the batch's first one to its instance number.
    for (const render::MeshBatch& batch : batches) {
        const MeshRange& mesh = meshes_[size_t(batch.mesh)];
        glUniform1i(firstInstanceLocation_, GLint(firstInstance + batch.first));
        const auto* firstIndex = reinterpret_cast<const void*>(size_t(mesh.firstIndex) * sizeof(std::uint16_t));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, firstIndex, GLsizei(batch.count));
        ++drawCallsIssued_;
    }
}

void GlRenderer::drawUi(const render::DrawList& list) {
    if (list.ui.empty()) return;
    // With no depth test or writes, what comes later in the vertex list covers what came before.
    setDepthTest(false);
    setDepthWrite(false);
    setBlend(true);
    useProgram(uiProgram_);
    const glm::vec2 screenSize{float(list.screenWidth), float(list.screenHeight)};
    if (state_.screenSize != screenSize) glUniform2f(screenSizeLocation_, screenSize.x, screenSize.y);
    state_.screenSize = screenSize;
    bindVertexArray(uiVertexArray_);
    render::buildUiVertices(list, uiVertices_);
    // The target is still the UI buffer bound in set-up. glBufferData replaces the whole storage,
    // so any size fits, and the vertex array goes on reading the same buffer object.
    if (differs(uiVertices_, uploadedUiVertices_)) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices_.size() * sizeof(render::UiVertex)), uiVertices_.data(),
                     GL_STREAM_DRAW);
        uploadedUiVertices_ = uiVertices_;
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(uiVertices_.size()));
    ++drawCallsIssued_;
}

}  // namespace engine::gles
