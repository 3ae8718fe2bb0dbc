#include "platform/gl/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/PrimitiveMeshes.h"
#include "platform/gl/Shaders.h"

namespace engine::gl {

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
    GLuint vertex = compileStage(GL_VERTEX_SHADER, vertexShaderSource(which, kDesktopGlslVersion), error);
    if (!vertex) return 0;
    GLuint fragment = compileStage(GL_FRAGMENT_SHADER, fragmentShaderSource(which, kDesktopGlslVersion), error);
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

bool sameMaterial(const glm::vec4& a, const glm::vec4& b) { return a == b; }

}  // namespace

// --- set-up and tear-down ---

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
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
    // Every primitive is made once here and shared by every renderer that shows it.
    for (size_t i = 0; i < meshes_.size(); ++i) {
        std::vector<MeshVertex> vertices = primitiveTriangles(Mesh(i));
        MeshBuffers& mesh = meshes_[i];
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        mesh.vertexCount = int(vertices.size());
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font::kAtlasWidth, font::kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font::kAtlas);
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
    meshesDrawn_ = 0;
    imagesDrawn_ = 0;
    textsDrawn_ = 0;
    int width = std::max(1, Input::screenWidth());
    int height = std::max(1, Input::screenHeight());
    glViewport(0, 0, width, height);
    glClearColor(kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene();
    drawUi(width, height);
    glBindVertexArray(0);
}

void GlRenderer::drawScene() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const glm::mat4 view = camera->view();
    const glm::mat4 viewProjection = camera->projection() * view;

    opaque_.clear();
    transparent_.clear();
    for (const auto& object : Engine::current().scene().objects()) {
        if (object->destroying()) continue;
        const auto* renderer = object->getComponent<MeshRenderer>();
        if (!renderer || !renderer->visible()) continue;
        const glm::vec4 color = renderer->materials.front().color;
        if (color.a <= 0.0f) continue;
        const glm::mat4 model = object->transform().localToWorld();
        // Eye space looks down -z, so the farther a mesh the more negative its z.
        const float depth = (view * model[3]).z;
        (color.a < 1.0f ? transparent_ : opaque_).push_back({renderer->mesh, color, model, depth});
    }
    // Opaque meshes grouped by mesh, then colour, so each group binds once; transparent ones back
    // to front so that what is nearer blends over what is behind.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.mesh, a.color.r, a.color.g, a.color.b) < std::tie(b.mesh, b.color.r, b.color.g, b.color.b);
    });
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });

    glUseProgram(litProgram_);
    glUniformMatrix4fv(uniform(litProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 towardsLight = glm::normalize(kTowardsLight);
    glUniform3fv(uniform(litProgram_, "uLightDirection"), 1, glm::value_ptr(towardsLight));
    glUniform1f(uniform(litProgram_, "uAmbient"), kAmbient);
    // The camera's frame may be a mirror of GL's, and content scales may be negative, so both
    // faces are drawn and the depth test alone hides what is behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawItems(opaque_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(transparent_);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawItems(const std::vector<DrawItem>& items) {
    const GLint modelLocation = uniform(litProgram_, "uModel");
    const GLint normalLocation = uniform(litProgram_, "uNormalMatrix");
    const GLint colorLocation = uniform(litProgram_, "uColor");
    const DrawItem* previous = nullptr;
    for (const DrawItem& item : items) {
        const MeshBuffers& mesh = meshes_[size_t(item.mesh)];
        if (!previous || previous->mesh != item.mesh) glBindVertexArray(mesh.vertexArray);
        if (!previous || !sameMaterial(previous->color, item.color))
            glUniform4fv(colorLocation, 1, glm::value_ptr(item.color));
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(normalLocation, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
        ++meshesDrawn_;
        previous = &item;
    }
}

void GlRenderer::drawUi(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glBindVertexArray(uiVertexArray_);
    glUniform2f(uniform(uiProgram_, "uScreenSize"), float(width), float(height));
    const GLint rectLocation = uniform(uiProgram_, "uRect");
    const GLint colorLocation = uniform(uiProgram_, "uColor");
    const GLint radiusLocation = uniform(uiProgram_, "uCornerRadius");
    glUseProgram(textProgram_);
    glUniform2f(uniform(textProgram_, "uScreenSize"), float(width), float(height));
    glUniform1i(uniform(textProgram_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(textVertexArray_);
    bool textBound = true;  // which program is in use
    // The draw list is already in drawing order: later entries go on top. An object with both an
    // image and a label shows the label over the image.
    for (const UiElement& element : UiSystem::current().drawList()) {
        if (element.rect.width <= 0.0f || element.rect.height <= 0.0f) continue;
        const auto* image = element.object->getComponent<Image>();
        if (image && image->color.a > 0.0f) {
            if (textBound) {
                glUseProgram(uiProgram_);
                glBindVertexArray(uiVertexArray_);
                textBound = false;
            }
            glUniform4f(rectLocation, element.rect.x, element.rect.y, element.rect.width, element.rect.height);
            glUniform4fv(colorLocation, 1, glm::value_ptr(image->color));
            glUniform1f(radiusLocation, image->cornerRadius * element.scale);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++imagesDrawn_;
        }
        const auto* text = element.object->getComponent<Text>();
        if (text && !text->text.empty()) {
            if (!textBound) {
                glUseProgram(textProgram_);
                glBindVertexArray(textVertexArray_);
                textBound = true;
            }
            drawText(*text, element.rect, element.scale);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawText(const Text& text, const Rect& rect, float scale) {
    const std::vector<TextRun>* runs = nullptr;
    if (const auto* rich = dynamic_cast<const RichText*>(&text)) {
        runs = &rich->runs();
    } else {
        plainRun_.resize(1);
        plainRun_[0].text = text.text;
        plainRun_[0].bold = false;
        plainRun_[0].color = text.color;
        runs = &plainRun_;
    }
    glyphs_.clear();
    layoutText(*runs, text.fontSize, scale, text.alignment, rect, glyphs_);
    if (glyphs_.empty()) return;
    textVertices_.clear();
    auto vertex = [&](float x, float y, float u, float v, const glm::vec4& c) {
        textVertices_.insert(textVertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
    };
    for (const GlyphQuad& q : glyphs_) {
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
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(glyphs_.size() * 6));
    ++textsDrawn_;
}

}  // namespace engine::gl
