#include "platform/gles/GlRenderer.h"

#include <cassert>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"
#include "platform/gles/Gl.h"
#include "platform/gles/Shaders.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/PrimitiveMeshes.h"

namespace engine::gles {

namespace {

// --- shader building ---

unsigned compileStage(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned linkProgram(ShaderProgram which, std::string& error) {
    const char* version = kOpenGlEs ? kWebGlslVersion : kDesktopGlslVersion;
    GLuint vertex = compileStage(GL_VERTEX_SHADER, vertexShaderSource(which, version), error);
    if (!vertex) return 0;
    GLuint fragment = compileStage(GL_FRAGMENT_SHADER, fragmentShaderSource(which, version), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLint uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// The lit shader's per-instance attribute locations.
constexpr GLuint kModelAttribute = 2;         // four columns
constexpr GLuint kNormalMatrixAttribute = 6;  // three columns
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kFirstInstanceAttribute = kModelAttribute;
constexpr GLuint kEndInstanceAttribute = kColorAttribute + 1;

}  // namespace

// --- set-up and tear-down ---

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &uiVertexBuffer_);
    glDeleteVertexArrays(1, &uiVertexArray_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(uiProgram_);
    glDeleteBuffers(1, &textVertexBuffer_);
    glDeleteVertexArrays(1, &textVertexArray_);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteProgram(textProgram_);
}

bool GlRenderer::ensureReady() {
    if (ready_) return true;
    if (!failure_.empty()) return false;
    litProgram_ = linkProgram(ShaderProgram::LitMesh, failure_);
    if (litProgram_) uiProgram_ = linkProgram(ShaderProgram::FlatUi, failure_);
    if (uiProgram_) textProgram_ = linkProgram(ShaderProgram::Text, failure_);
    if (!litProgram_ || !uiProgram_ || !textProgram_) {
        Log::line("renderer: " + failure_);
        if (litProgram_) glDeleteProgram(litProgram_);
        if (uiProgram_) glDeleteProgram(uiProgram_);
        litProgram_ = uiProgram_ = 0;
        return false;
    }
    // Every primitive is made once here and shared by every renderer that shows it; each mesh's
    // vertex array also reads the per-object data from the one instance buffer.
    glGenBuffers(1, &instanceBuffer_);
    for (size_t i = 0; i < meshes_.size(); ++i) {
        std::vector<render::MeshVertex> vertices = render::primitiveTriangles(Mesh(i));
        MeshBuffers& mesh = meshes_[i];
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(render::MeshVertex)), vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex),
                              reinterpret_cast<const void*>(offsetof(render::MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex),
                              reinterpret_cast<const void*>(offsetof(render::MeshVertex, normal)));
        mesh.vertexCount = int(vertices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint location = kFirstInstanceAttribute; location < kEndInstanceAttribute; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        pointInstanceAttributes(0);
    }
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &uiVertexArray_);
    glGenBuffers(1, &uiVertexBuffer_);
    glBindVertexArray(uiVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Text: position, atlas coordinate and colour per vertex, refilled for each label.
    glGenVertexArrays(1, &textVertexArray_);
    glGenBuffers(1, &textVertexBuffer_);
    glBindVertexArray(textVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, textVertexBuffer_);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    // The atlas, mipmapped so that labels far below the baked size stay smooth.
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, render::font::kAtlasWidth, render::font::kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 render::font::kAtlas);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    ready_ = true;
    return true;
}

// --- the frame ---

void GlRenderer::step(FrameStep step) {
    if (step != FrameStep::Draw || !drawing_ || !ensureReady()) return;
    render::buildDrawList(list_);
    submit(list_);
}

void GlRenderer::submit(const render::DrawList& list) {
    if (!ensureReady()) return;
    drawCallsIssued_ = 0;
    // The whole screen in the scene's colour, so the sides of a wide screen show it too; the world
    // only inside the game's frame. The UI places itself in the frame, in screen pixels.
    glViewport(0, 0, list.screenWidth, list.screenHeight);
    glClearColor(list.background.r, list.background.g, list.background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // depth clears to 1, GL's default
    glViewport(GLint(list.frame.x), GLint(list.frame.y), GLsizei(list.frame.width), GLsizei(list.frame.height));
    if (list.hasCamera) drawScene(list);
    glViewport(0, 0, list.screenWidth, list.screenHeight);
    drawUi(list);
    glBindVertexArray(0);
    assert(drawCallsIssued_ == list.drawCalls() && "the draw list's count is what the renderer issues");
}

void GlRenderer::drawScene(const render::DrawList& list) {
    glUseProgram(litProgram_);
    glUniformMatrix4fv(uniform(litProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    const glm::vec3 towardsLight = glm::normalize(render::kTowardsLight);
    glUniform3fv(uniform(litProgram_, "uLightDirection"), 1, glm::value_ptr(towardsLight));
    glUniform1f(uniform(litProgram_, "uAmbient"), render::kAmbient);
    // The camera's frame may be a mirror of GL's, and content scales may be negative, so both
    // faces are drawn and the depth test alone hides what is behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // All instances go up in one upload, opaque first; each batch then points into its part.
    instances_.clear();
    for (const auto* items : {&list.opaque, &list.transparent})
        for (const render::MeshInstance& item : *items)
            instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), item.color});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawBatches(list.opaqueBatches, 0);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(list.transparentBatches, list.opaque.size());
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawBatches(const std::vector<render::MeshBatch>& batches, size_t firstInstance) {
    // The instance buffer stays bound; each batch re-points the instance attributes at its start,
    // since neither GL 3.3 nor WebGL 2 can start an instanced draw at a later instance.
    for (const render::MeshBatch& batch : batches) {
        const MeshBuffers& buffers = meshes_[size_t(batch.mesh)];
        glBindVertexArray(buffers.vertexArray);
        pointInstanceAttributes(firstInstance + batch.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, buffers.vertexCount, GLsizei(batch.count));
        ++drawCallsIssued_;
    }
}

void GlRenderer::pointInstanceAttributes(size_t firstInstance) {
    const auto at = [&](size_t offset) {
        return reinterpret_cast<const void*>(firstInstance * sizeof(Instance) + offset);
    };
    constexpr GLsizei stride = sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(kNormalMatrixAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
}

void GlRenderer::drawUi(const render::DrawList& list) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float width = float(list.screenWidth), height = float(list.screenHeight);
    glUseProgram(uiProgram_);
    glBindVertexArray(uiVertexArray_);
    glUniform2f(uniform(uiProgram_, "uScreenSize"), width, height);
    const GLint rectLocation = uniform(uiProgram_, "uRect");
    const GLint colorLocation = uniform(uiProgram_, "uColor");
    const GLint radiusLocation = uniform(uiProgram_, "uCornerRadius");
    glUseProgram(textProgram_);
    glUniform2f(uniform(textProgram_, "uScreenSize"), width, height);
    glUniform1i(uniform(textProgram_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(textVertexArray_);
    bool textBound = true;  // which program is in use
    for (const render::UiItem& item : list.ui) {
        const bool label = item.kind == render::UiItem::Kind::Label;
        if (label != textBound) {
            glUseProgram(label ? textProgram_ : uiProgram_);
            glBindVertexArray(label ? textVertexArray_ : uiVertexArray_);
            textBound = label;
        }
        if (label) {
            drawLabel(list, item);
            continue;
        }
        glUniform4f(rectLocation, item.rect.x, item.rect.y, item.rect.width, item.rect.height);
        glUniform4fv(colorLocation, 1, glm::value_ptr(item.color));
        glUniform1f(radiusLocation, item.cornerRadius);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCallsIssued_;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawLabel(const render::DrawList& list, const render::UiItem& label) {
    textVertices_.clear();
    auto vertex = [&](float x, float y, float u, float v, const glm::vec4& c) {
        textVertices_.insert(textVertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
    };
    for (size_t i = label.firstGlyph; i < label.firstGlyph + label.glyphCount; ++i) {
        const render::GlyphQuad& q = list.glyphs[i];
        // uvMin is the glyph's top-left (min.x, max.y); v grows downwards in the atlas.
        vertex(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y, q.color);
        vertex(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y, q.color);
        vertex(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y, q.color);
        vertex(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y, q.color);
        vertex(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y, q.color);
        vertex(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y, q.color);
    }
    glBindBuffer(GL_ARRAY_BUFFER, textVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(textVertices_.size() * sizeof(float)), textVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(label.glyphCount * 6));
    ++drawCallsIssued_;
}

}  // namespace engine::gles
