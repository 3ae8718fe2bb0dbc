/*
 * Turns the scene, its particles and the UI draw list into OpenGL calls, once per Draw step. GL
 * objects are made on the first drawn frame; a failure there is remembered and stops later
 * attempts. Each frame clears the screen, gathers meshes and particles into an opaque and a
 * transparent list, uploads both as one instance buffer and draws them in runs, then paints images
 * and labels on top. The passes share GL's global state, so each sets the depth, blend and program
 * state it relies on.
 */
#include "platform/gl/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Ui.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/PrimitiveMeshes.h"
#include "platform/gl/Shaders.h"

namespace engine::gl {

namespace {

// --- shader building ---

unsigned compileStage(GLenum stage, const std::string& source, std::string& error) {
    // Returns the shader's name, or 0 with `error` filled in and the failed shader deleted, so a
    // caller has nothing to release after a failure.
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

// Builds both stages and joins them. On each failure path whatever was already made is deleted and
// 0 comes back, with `error` naming the step that failed.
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
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // program owns both stages from here on.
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

// Gives -1 for a name the linked program does not use. The glUniform calls silently ignore -1, so
// a misspelt name shows up as a wrong picture and not as a GL error.
GLint uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// The lit shader's per-instance attribute locations.
constexpr GLuint kModelAttribute = 2;         // four columns
constexpr GLuint kNormalMatrixAttribute = 6;  // three columns
constexpr GLuint kColorAttribute = 9;
// A matrix attribute takes one location per column: the model matrix 2 to 5, the normal matrix 6
// to 8, the colour 9. The end is therefore 10, one past the last. Locations 0 and 1 belong to the
// mesh's own position and normal.
constexpr GLuint kFirstInstanceAttribute = kModelAttribute;
constexpr GLuint kEndInstanceAttribute = kColorAttribute + 1;

}  // namespace

// --- set-up and tear-down ---

GlRenderer::~GlRenderer() {
    // ready_ turns true only after everything below has been created, so an unready renderer has
    // nothing to delete. Otherwise the GL context must still be current here.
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

// Makes all GL objects on the first call and is a cheap check afterwards. A non-empty failure_
// also ends the call at once, so a broken shader is compiled and logged once and not every frame.
bool GlRenderer::ensureReady() {
    if (ready_) return true;
    if (!failure_.empty()) return false;
    // Each program is tried only if the one before it linked, which keeps the first reason in
    // failure_. If the text program fails, the two that did link are deleted below.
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
    // The loop index is cast to Mesh and drawItems indexes meshes_ by Mesh, so the enum's values
    // must run from 0 without gaps and the array must have a place for each.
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
        // glVertexAttribPointer records the buffer bound at the time of the call. Binding the
        // instance buffer only now leaves attributes 0 and 1 reading the mesh's vertices while the
        // later ones read per-object data.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint location = kFirstInstanceAttribute; location < kEndInstanceAttribute; ++location) {
            glEnableVertexAttribArray(location);
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            // The vertex array remembers it, so drawItems has to change only the pointers.
            glVertexAttribDivisor(location, 1);
        }
        pointInstanceAttributes(0);
    }
    // Two triangles covering the unit square. They never change: each image sets its own place and
    // size through uniforms.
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
    // Two floats of position, two of atlas coordinate and four of colour, 32 bytes in all. The
    // vertices drawText appends must keep this order.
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
    // Atlas rows are packed bytes. With GL's default alignment of 4, a width that is not a
    // multiple of 4 would make GL expect padding and skew the glyphs.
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
    // drawing_ is tested before ensureReady, so a renderer that is switched off makes no GL calls
    // here. The counters are reset only past this line; a skipped step leaves them at the last
    // drawn frame's values.
    if (step != FrameStep::Draw || !drawing_ || !ensureReady()) return;
    meshesDrawn_ = 0;
    imagesDrawn_ = 0;
    textsDrawn_ = 0;
    drawCalls_ = 0;
    int width = std::max(1, Input::screenWidth());
    int height = std::max(1, Input::screenHeight());
    // Covers the whole screen and not just the game's frame, so the clear colour and the UI's
    // pixel coordinates both refer to the full surface.
    glViewport(0, 0, width, height);
    glClearColor(kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    glClearDepth(1.0);
    // glClear obeys the depth mask: with writes off, the old depths would survive and hide parts
    // of the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawScene();
    drawUi(width, height);
    glBindVertexArray(0);
}

// Collects what is visible, sorts it, uploads it and draws opaque before transparent. Without a
// main camera it draws nothing, and the UI still follows on the cleared screen.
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
        // Only the first material's colour is used, so the list must not be empty. Alpha then
        // picks the path: 0 or less is skipped, below 1 is blended, and 1 or more is opaque.
        const glm::vec4 color = renderer->materials.front().color;
        if (color.a <= 0.0f) continue;
        const glm::mat4 model = object->transform().localToWorld();
        // Eye space looks down -z, so the farther a mesh the more negative its z.
        const float depth = (view * model[3]).z;
        (color.a < 1.0f ? transparent_ : opaque_).push_back({renderer->mesh, color, model, depth});
    }
    // Particles join the same two lists before sorting, so a fading one blends in the right order
    // with transparent meshes.
    collectParticles(*camera, view);
    // Opaque meshes grouped by mesh, so each kind is one draw whatever its colours; transparent
    // ones back to front so that what is nearer blends over what is behind.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    // Ascending z puts the farthest first: an item at -8 is drawn before one at -3. Equal depths
    // keep the order in which they were collected.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });

    glUseProgram(litProgram_);
    glUniformMatrix4fv(uniform(litProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The constant's length is about 1.006, so normalising changes it little now, but it lets the
    // direction be edited without also changing the brightness.
    const glm::vec3 towardsLight = glm::normalize(kTowardsLight);
    glUniform3fv(uniform(litProgram_, "uLightDirection"), 1, glm::value_ptr(towardsLight));
    glUniform1f(uniform(litProgram_, "uAmbient"), kAmbient);
    // The camera's frame may be a mirror of GL's, and content scales may be negative, so both
    // faces are drawn and the depth test alone hides what is behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface at exactly the same depth as an earlier one replace it.
    glDepthFunc(GL_LEQUAL);

    // All instances go up in one upload, opaque first; each run then points into its part.
    instances_.clear();
    // This order must match the offsets given to drawItems. With 5 opaque and 2 transparent items,
    // the transparent instances start at index 5. The inverse transpose keeps normals
    // perpendicular to their surfaces under uneven scaling.
    for (const auto* items : {&opaque_, &transparent_})
        for (const DrawItem& item : *items)
            instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), item.color});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Replacing the whole store each frame lets the driver hand out fresh memory instead of
    // waiting for draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);

    // The UI pass of the previous frame left blending on.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawItems(opaque_, 0);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against opaque depth but do not write their own, so one
    // cannot cut a hole in another.
    glDepthMask(GL_FALSE);
    drawItems(transparent_, opaque_.size());
    glDepthMask(GL_TRUE);
}

namespace {
// One full spin of 360 degrees tumbles the strip by 612, so the two turns do not line up again
// after each spin.
constexpr float kTumblePerSpin = 1.7f;             // turns about its length per turn about the line of sight
constexpr glm::vec3 kPaperStrip{1.0f, 0.55f, 1.0f};  // a strip, not a square
}  // namespace

// Appends to the lists drawScene has just cleared, so it must run after the clearing and before
// the sort.
void GlRenderer::collectParticles(const Camera& camera, const glm::mat4& view) {
    // Each particle is a strip of paper: a quad turned to face the camera (a quad faces local -z,
    // the camera looks along its +z), spun about the line of sight and tumbling about its own
    // length, so that it flickers as it falls.
    const glm::mat4 facing = glm::mat4_cast(camera.gameObject().transform().rotation());
    for (const auto& object : Engine::current().scene().objects()) {
        if (object->destroying()) continue;
        const auto* system = object->getComponent<ParticleSystem>();
        if (!system || !object->activeInHierarchy()) continue;
        for (const Particle& particle : system->particles()) {
            const glm::vec4 color = particle.currentColor();
            if (color.a <= 0.0f || particle.size <= 0.0f) continue;
            // Read the product from right to left: the quad is scaled, tumbled, spun, turned to
            // the camera and only then moved into place. Scaling last would stretch the strip
            // along the wrong axes.
            glm::mat4 model = glm::translate(glm::mat4(1.0f), particle.position) * facing;
            model = glm::rotate(model, glm::radians(particle.rotation), glm::vec3(0.0f, 0.0f, 1.0f));
            model = glm::rotate(model, glm::radians(particle.rotation * kTumblePerSpin), glm::vec3(1.0f, 0.0f, 0.0f));
            // A size of 0.2 gives a strip 0.2 by 0.11.
            model = glm::scale(model, particle.size * kPaperStrip);
            // The same measure as for meshes, so both can be compared in one sort.
            const float depth = (view * glm::vec4(particle.position, 1.0f)).z;
            (color.a < 1.0f ? transparent_ : opaque_).push_back({Mesh::Quad, color, model, depth});
        }
    }
}

// Draws each stretch of neighbours with the same mesh in one call. Opaque items, sorted by mesh,
// give one run per kind; transparent items are in depth order, so kinds alternating A, B, A take
// three calls. firstInstance is where this list begins in the shared buffer.
void GlRenderer::drawItems(const std::vector<DrawItem>& items, size_t firstInstance) {
    // The instance buffer stays bound; each run re-points the instance attributes at its start,
    // since neither GL 3.3 nor WebGL 2 can start an instanced draw at a later instance.
    for (size_t start = 0; start < items.size();) {
        const Mesh mesh = items[start].mesh;
        size_t end = start + 1;
        while (end < items.size() && items[end].mesh == mesh) ++end;
        const MeshBuffers& buffers = meshes_[size_t(mesh)];
        glBindVertexArray(buffers.vertexArray);
        // Must follow the bind above, since the pointers are stored in the bound vertex array.
        pointInstanceAttributes(firstInstance + start);
        glDrawArraysInstanced(GL_TRIANGLES, 0, buffers.vertexCount, GLsizei(end - start));
        meshesDrawn_ += int(end - start);
        ++drawCalls_;
        start = end;
    }
}

// Needs the target vertex array and the instance buffer bound. An Instance is 29 floats, or 116
// bytes, so for instance 3 the model starts at byte 348, the normal matrix at 412 and the colour
// at 448.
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

// Paints the elements in list order with no depth test, so order alone decides what covers what.
// Images and labels use different programs, and switching happens only when the kind changes.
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
    // Must agree with the program and vertex array bound just above; otherwise the first image or
    // label would be drawn with the wrong pair.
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
            // The radius is scaled like the label text: 16 at a scale of 0.5 becomes 8.
            glUniform1f(radiusLocation, image->cornerRadius * element.scale);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++drawCalls_;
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

// Expects drawUi to have bound the text program, its vertex array and the atlas. It turns the
// label into glyph rectangles, expands them to triangles and issues one draw.
void GlRenderer::drawText(const Text& text, const Rect& rect, float scale) {
    const std::vector<TextRun>* runs = nullptr;
    if (const auto* rich = dynamic_cast<const RichText*>(&text)) {
        runs = &rich->runs();
    } else {
        // A plain label becomes a single run, so both kinds go through the same layout. Reusing
        // the member avoids building a new list for every label.
        plainRun_.resize(1);
        plainRun_[0].text = text.text;
        plainRun_[0].bold = false;
        plainRun_[0].color = text.color;
        runs = &plainRun_;
    }
    glyphs_.clear();
    layoutText(*runs, text.fontSize, scale, text.alignment, rect, glyphs_);
    // A layout that yields no glyphs costs no draw call and is not counted.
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
    // The vertex array does not restore this binding, so without it the upload could overwrite
    // another buffer, such as the instance buffer left bound by the scene.
    glBindBuffer(GL_ARRAY_BUFFER, textVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(textVertices_.size() * sizeof(float)), textVertices_.data(), GL_STREAM_DRAW);
    // Six vertices per glyph: 10 glyphs make 60 vertices from 480 floats.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(glyphs_.size() * 6));
    ++drawCalls_;
    ++textsDrawn_;
}

}  // namespace engine::gl
