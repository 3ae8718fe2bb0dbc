#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "platform/world/Camera.h"

namespace engine::render {

void DrawList::clear() {
    background = kNoCameraBackground;
    hasCamera = false;
    view = projection = viewProjection = glm::mat4(1.0f);
    cameraPosition = glm::vec3(0.0f);
    opaque.clear();
    transparent.clear();
    opaqueBatches.clear();
    transparentBatches.clear();
    particleCount = 0;
    ui.clear();
    glyphs.clear();
}

namespace {

constexpr float kTumblePerSpin = 1.7f;               // turns about its length per turn about the line of sight
constexpr glm::vec3 kPaperStrip{1.0f, 0.55f, 1.0f};  // a strip, not a square

void addInstance(DrawList& list, Mesh mesh, const glm::vec4& color, const glm::mat4& model, const glm::mat4& view) {
    // Eye space looks down -z, so the farther a mesh the more negative its z.
    const float depth = (view * model[3]).z;
    (color.a < 1.0f ? list.transparent : list.opaque).push_back({mesh, model, color, depth});
}

void collectMeshes(DrawList& list, const Scene& scene, const glm::mat4& view) {
    for (const auto& object : scene.objects()) {
        if (object->destroying()) continue;
        const auto* renderer = object->getComponent<MeshRenderer>();
        if (!renderer || !renderer->visible()) continue;
        const glm::vec4 color = renderer->materials.front().color;
        if (color.a <= 0.0f) continue;
        addInstance(list, renderer->mesh, color, object->transform().localToWorld(), view);
    }
}

// Each particle is a strip of paper: a quad turned to face the camera (a quad faces local -z, the
// camera looks along its +z), spun about the line of sight and tumbling about its own length, so
// that it flickers as it falls.
void collectParticles(DrawList& list, const Scene& scene, const Camera& camera, const glm::mat4& view) {
    const glm::mat4 facing = glm::mat4_cast(camera.gameObject().transform().rotation());
    for (const auto& object : scene.objects()) {
        if (object->destroying()) continue;
        const auto* system = object->getComponent<ParticleSystem>();
        if (!system || !object->activeInHierarchy()) continue;
        for (const Particle& particle : system->particles()) {
            const glm::vec4 color = particle.currentColor();
            if (color.a <= 0.0f || particle.size <= 0.0f) continue;
            glm::mat4 model = glm::translate(glm::mat4(1.0f), particle.position) * facing;
            model = glm::rotate(model, glm::radians(particle.rotation), glm::vec3(0.0f, 0.0f, 1.0f));
            model = glm::rotate(model, glm::radians(particle.rotation * kTumblePerSpin), glm::vec3(1.0f, 0.0f, 0.0f));
            model = glm::scale(model, particle.size * kPaperStrip);
            const float depth = (view * glm::vec4(particle.position, 1.0f)).z;
            (color.a < 1.0f ? list.transparent : list.opaque).push_back({Mesh::Quad, model, color, depth, true});
            ++list.particleCount;
        }
    }
}

constexpr std::size_t kMeshKinds = EnumNames<Mesh>::names.size();

// Groups the instances by mesh kind in the kinds' order, keeping the scene's order within a kind:
// one pass to count each kind and one to place each instance, where a sort would move each
// instance many times. `scratch` is kept between frames for its capacity.
void groupByKind(std::vector<MeshInstance>& instances, std::vector<MeshInstance>& scratch) {
    std::array<std::size_t, kMeshKinds> next{};
    for (const MeshInstance& instance : instances) ++next[std::size_t(instance.mesh)];
    std::size_t start = 0;
    for (std::size_t& at : next) start += std::exchange(at, start);
    scratch.resize(instances.size());
    for (const MeshInstance& instance : instances) scratch[next[std::size_t(instance.mesh)]++] = instance;
    instances.swap(scratch);
}

// A depth as a whole number in the same order: -0 as 0, the negatives' bits flipped.
std::uint64_t orderedDepth(float depth) {
    const float plain = depth == 0.0f ? 0.0f : depth;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &plain, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// Farthest first, and at one depth in the scene's order, as a stable sort leaves them. Sorted as
// (depth, place) pairs, with the sort of pairs of whole numbers that the physics has too, so
// that this sort adds no code of its own to the download; then moved into that order.
void sortByDepth(std::vector<MeshInstance>& instances, std::vector<std::pair<std::uint64_t, std::uint64_t>>& keys,
                 std::vector<MeshInstance>& scratch) {
    keys.clear();
    for (std::size_t i = 0; i < instances.size(); ++i) keys.emplace_back(orderedDepth(instances[i].depth), i);
    std::sort(keys.begin(), keys.end());
    scratch.clear();
    for (const auto& [depth, place] : keys) scratch.push_back(instances[std::size_t(place)]);
    instances.swap(scratch);
}

// One batch per run of one mesh kind, in the order the instances are in.
void batchRuns(const std::vector<MeshInstance>& instances, std::vector<MeshBatch>& out) {
    for (std::size_t start = 0; start < instances.size();) {
        std::size_t end = start + 1;
        while (end < instances.size() && instances[end].mesh == instances[start].mesh) ++end;
        out.push_back({instances[start].mesh, start, end - start});
        start = end;
    }
}

void collectScene(DrawList& list, const Scene& scene, const Camera* camera) {
    if (!camera) return;
    const glm::mat4 view = camera->view();
    list.hasCamera = true;
    list.view = view;
    list.projection = camera->projection(list.frame.width / list.frame.height);
    list.viewProjection = list.projection * view;
    list.cameraPosition = camera->gameObject().transform().position();
    collectMeshes(list, scene, view);
    collectParticles(list, scene, *camera, view);
    groupByKind(list.opaque, list.groupingScratch);
    sortByDepth(list.transparent, list.sortingKeys, list.groupingScratch);
    batchRuns(list.opaque, list.opaqueBatches);
    batchRuns(list.transparent, list.transparentBatches);
}

void addLabel(DrawList& list, const Text& text, const Rect& rect, float scale) {
    const std::size_t first = list.glyphs.size();
    if (text.is<RichText>()) {
        layoutText(static_cast<const RichText&>(text).runs(), text.fontSize, scale, text.alignment, rect, list.glyphs);
    } else {
        const std::vector<TextRun> plain{TextRun{.text = text.text, .bold = false, .color = text.color}};
        layoutText(plain, text.fontSize, scale, text.alignment, rect, list.glyphs);
    }
    if (list.glyphs.size() == first) return;  // only spaces: nothing to draw
    UiItem label;
    label.kind = UiItem::Kind::Label;
    label.rect = rect;
    label.firstGlyph = first;
    label.glyphCount = list.glyphs.size() - first;
    list.ui.push_back(label);
}

// Whether `item` is an opaque square-cornered rectangle over the centre of every pixel of `area`
// (in whole pixels, as the renderer's viewport takes it).
bool covers(const UiItem& item, const Rect& area) {
    const float left = float(int(area.x)), bottom = float(int(area.y));
    const float right = left + float(int(area.width)), top = bottom + float(int(area.height));
    return item.kind == UiItem::Kind::Rectangle && item.color.a >= 1.0f && item.cornerRadius <= 0.0f &&
           item.rect.x < left + 0.5f && item.rect.y < bottom + 0.5f && item.rect.x + item.rect.width > right - 0.5f &&
           item.rect.y + item.rect.height > top - 0.5f;
}

// An object with both an image and a label shows the label over the image. What is under an image
// over the whole screen would not show: the screen is cleared to its colour instead, and neither
// it nor the UI under it is drawn, so that a loading screen does not shade a screenful of pixels
// for nothing. True when there is such an image.
bool collectUi(DrawList& list, const UiSystem& ui) {
    const Rect screen{0.0f, 0.0f, float(list.screenWidth), float(list.screenHeight)};
    bool screenCovered = false;
    for (const UiElement& element : ui.drawList()) {
        if (element.rect.width <= 0.0f || element.rect.height <= 0.0f) continue;
        const auto* image = element.object->getComponent<Image>();
        if (image && image->color.a > 0.0f) {
            UiItem rectangle;
            rectangle.rect = element.rect;
            rectangle.color = image->color;
            rectangle.cornerRadius = image->cornerRadius * element.scale;
            if (covers(rectangle, screen)) {
                screenCovered = true;
                list.background = rectangle.color;
                list.ui.clear();
                list.glyphs.clear();
            } else {
                list.ui.push_back(rectangle);
            }
        }
        const auto* text = element.object->getComponent<Text>();
        if (text && !text->text.empty()) addLabel(list, *text, element.rect, element.scale);
    }
    return screenCovered;
}

// Something of the UI over every pixel the world is drawn in.
bool uiHidesTheWorld(const DrawList& list) {
    for (const UiItem& item : list.ui)
        if (covers(item, list.frame)) return true;
    return false;
}

}  // namespace

void buildDrawList(const DrawSource& source, DrawList& out) {
    out.clear();
    out.screenWidth = std::max(1, source.screenWidth);
    out.screenHeight = std::max(1, source.screenHeight);
    out.frame = gameViewport(out.screenWidth, out.screenHeight);
    if (source.camera) out.background = source.camera->background;
    collectScene(out, source.scene, source.camera);
    const bool screenCovered = collectUi(out, source.ui);
    if (screenCovered || uiHidesTheWorld(out)) {
        // Under a loading screen: nothing of the world would show, so none of it is drawn.
        out.opaque.clear();
        out.transparent.clear();
        out.opaqueBatches.clear();
        out.transparentBatches.clear();
        out.particleCount = 0;
    }
}

DrawSource drawSourceOf(Engine& engine) {
    const InputState& input = engine.input();
    return {.scene = engine.scene(), .ui = engine.service<UiSystem>(), .camera = Camera::main(engine),
            .screenWidth = input.screenWidth(), .screenHeight = input.screenHeight()};
}

}  // namespace engine::render
