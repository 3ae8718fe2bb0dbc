/*
 * Turns a finished draw list into one JSON text, so that the frame can be drawn without the scene
 * it was built from. The top function opens the root object and hands a single writer to one
 * helper per section; each helper adds its own key and closes what it opened, so the sections can
 * follow one another. Nothing in the list is changed. Lights and mesh geometry are not in the
 * list: they come from the shared light constants and the primitive mesh builder.
 */
#include "platform/render/DrawListJson.h"

#include <array>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/PrimitiveMeshes.h"
#include "platform/text/JsonWriter.h"

namespace engine::render {

namespace {

void writeMatrix(JsonWriter& json, const glm::mat4& matrix) { json.floats(glm::value_ptr(matrix), 16); }

void writeCamera(JsonWriter& json, const DrawList& list) {
    json.key("camera");
    // Without a camera the list holds only the identity matrices that clear() set, so null is
    // written rather than a view that looks real.
    if (!list.hasCamera) {
        json.null();
        return;
    }
    json.open('{').key("view");
    writeMatrix(json, list.view);
    json.key("projection");
    writeMatrix(json, list.projection);
    json.key("position").floats(list.cameraPosition, 3).close('}');
}

void writeLights(JsonWriter& json) {
    // The two shares add up to 1, so a face lit head-on gets its whole colour: 0.45 ambient leaves
    // 0.55 for the directional light.
    const glm::vec3 ambient(kAmbient), direct(1.0f - kAmbient);
    json.key("lights").open('[');
    json.open('{').key("kind").string("ambient").key("colour").floats(ambient, 3).close('}');
    json.open('{').key("kind").string("directional");
    // The constant points towards the light and the JSON gives the way the light travels, hence
    // the minus: about (-0.35, -0.80, -0.50) once normalised.
    json.key("direction").floats(-glm::normalize(kTowardsLight), 3);
    json.key("colour").floats(direct, 3).close('}');
    json.close(']');
}

void writeGeometry(JsonWriter& json, Mesh mesh) {
    const IndexedMesh indexed = primitiveMesh(mesh);
    json.key(enumName(mesh)).open('{').key("positions").open('[');
    for (const MeshVertex& vertex : indexed.vertices)
        for (int i = 0; i < 3; ++i) json.floatNumber(vertex.position[i]);
    json.close(']').key("normals").open('[');
    for (const MeshVertex& vertex : indexed.vertices)
        for (int i = 0; i < 3; ++i) json.floatNumber(vertex.normal[i]);
    json.close(']').key("indices").open('[');
    for (std::uint16_t index : indexed.indices) json.number(double(index));
    json.close(']').close('}');
}

// The kinds the list's meshes use, each once, in the enum's order.
void writeGeometries(JsonWriter& json, const DrawList& list) {
    // One flag per mesh name, indexed by the enum's value, so the values must count up from 0
    // without gaps.
    std::array<bool, EnumNames<Mesh>::names.size()> used{};
    for (const auto* instances : {&list.opaque, &list.transparent})
        for (const MeshInstance& instance : *instances) used[size_t(instance.mesh)] = true;
    json.key("geometries").open('{');
    for (size_t kind = 0; kind < used.size(); ++kind)
        if (used[kind]) writeGeometry(json, Mesh(kind));
    json.close('}');
}

void writeMeshes(JsonWriter& json, const DrawList& list) {
    json.key("meshes").open('[');
    for (const auto* instances : {&list.opaque, &list.transparent}) {
        // Which list an instance is in decides this, not a second look at its alpha. The loop
        // walks the addresses of the list's own vectors, so comparing pointers is enough.
        const bool transparent = instances == &list.transparent;
        for (const MeshInstance& instance : *instances) {
            json.open('{').key("kind").string(enumName(instance.mesh)).key("model");
            writeMatrix(json, instance.model);
            json.key("colour").floats(instance.color, 4);
            json.key("transparent").boolean(transparent).key("particle").boolean(instance.particle).close('}');
        }
    }
    json.close(']');
}

void writeRect(JsonWriter& json, const char* key, const Rect& rect) {
    json.key(key).open('[').floatNumber(rect.x).floatNumber(rect.y).floatNumber(rect.width).floatNumber(rect.height);
    json.close(']');
}

void writeUi(JsonWriter& json, const DrawList& list) {
    json.key("ui").open('[');
    for (const UiItem& item : list.ui) {
        json.open('{');
        if (item.kind == UiItem::Kind::Rectangle) {
            json.key("kind").string("rectangle");
            writeRect(json, "rect", item.rect);
            json.key("colour").floats(item.color, 4).key("cornerRadius").floatNumber(item.cornerRadius);
        } else {
            json.key("kind").string("label");
            writeRect(json, "rect", item.rect);
            json.key("glyphs").open('[');
            // A label owns a run of the shared glyph array: firstGlyph 5 and glyphCount 3 write
            // quads 5, 6 and 7.
            for (size_t i = item.firstGlyph; i < item.firstGlyph + item.glyphCount; ++i) {
                const GlyphQuad& q = list.glyphs[i];
                const float values[] = {q.min.x,   q.min.y,   q.max.x,   q.max.y,   q.uvMin.x, q.uvMin.y,
                                        q.uvMax.x, q.uvMax.y, q.color.r, q.color.g, q.color.b, q.color.a};
                json.floats(values, 12);
            }
            json.close(']');
        }
        json.close('}');
    }
    json.close(']');
}

}  // namespace

std::string drawListJson(const DrawList& list) {
    JsonWriter json;
    json.open('{').key("screen").open('[').number(list.screenWidth).number(list.screenHeight).close(']');
    writeRect(json, "frame", list.frame);
    json.key("background").floats(list.background, 4);
    writeCamera(json, list);
    writeLights(json);
    writeGeometries(json, list);
    writeMeshes(json, list);
    writeUi(json, list);
    // Counted from the batches, which are not written themselves: two opaque batches, one
    // transparent and any UI give 4, however many meshes are listed.
    json.key("drawCalls").number(list.drawCalls()).close('}');
    return json.text();
}

}  // namespace engine::render
