#include "platform/gles/Shaders.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace engine::gles {

namespace {

// The GLSL as the driver gets it: without the comments, the spaces that start a line and the
// blank lines, which are for whoever reads this file. Stripped while compiling, so that the
// page's download carries neither. (Its sources have no /* */ comment.)
template <class Out>
constexpr std::size_t stripSource(std::string_view source, Out&& put) {
    std::size_t length = 0;
    bool lineStarted = false;
    std::size_t pendingSpaces = 0;  // spaces inside a line, written once something follows them
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i + 1 < source.size() && source[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '\n') {
            if (lineStarted) put(length++, '\n');
            lineStarted = false;
            pendingSpaces = 0;
        } else if (c == ' ') {
            if (lineStarted) ++pendingSpaces;
        } else {
            for (; pendingSpaces > 0; --pendingSpaces) put(length++, ' ');
            put(length++, c);
            lineStarted = true;
        }
    }
    return length;
}

template <const char* Source>
constexpr auto stripped() {
    constexpr std::size_t length = stripSource(Source, [](std::size_t, char) {});
    std::array<char, length + 1> text{};
    stripSource(Source, [&text](std::size_t at, char c) { text[at] = c; });
    return text;
}

// Each source follows the version line; precision statements are required by GLSL ES and
// accepted (and ignored) by desktop GLSL.
constexpr char kLitMeshVertexSource[] = R"(
precision highp float;
precision highp int;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// One instance per object: meshes of one kind are drawn together in a single call, whose
// instances start at uFirstInstance in uInstances.
uniform highp sampler2D uInstances;
uniform int uFirstInstance;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
vec4 instanceTexel(int instance, int texel) {
    int at = instance * kTexelsPerInstance + texel;
    return texelFetch(uInstances, ivec2(at % kInstanceRowTexels, at / kInstanceRowTexels), 0);
}
void main() {
    int instance = uFirstInstance + gl_InstanceID;
    mat4 model = mat4(instanceTexel(instance, 0), instanceTexel(instance, 1), instanceTexel(instance, 2),
                      instanceTexel(instance, 3));
    mat3 normalMatrix = mat3(instanceTexel(instance, 4).xyz, instanceTexel(instance, 5).xyz,
                             instanceTexel(instance, 6).xyz);
    vNormal = normalMatrix * aNormal;
    vColor = instanceTexel(instance, 7);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

constexpr char kLitMeshFragmentSource[] = R"(
precision highp float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;  // towards the light, unit length, world space
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float light = uAmbient + (1.0 - uAmbient) * diffuse;
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// Rectangles and glyph quads share one vertex layout, so that the whole UI is one call drawn in
// its order. A rectangle's colour and shape are the same at its six vertices, and flat, so that
// they reach each pixel exactly as given.
constexpr char kUiVertexSource[] = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;  // screen pixels
layout(location = 1) in vec2 aUv;        // a glyph's place in the atlas, 0..1
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aPixel;     // a rectangle's: pixels from its centre
layout(location = 4) in vec4 aShape;     // a rectangle's width, height, corner radius; w 1 for a glyph
uniform vec2 uScreenSize;                // pixels
out vec2 vUv;
out vec4 vColor;
out vec2 vPixel;
flat out vec4 vFlatColor;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPixel = aPixel;
    vFlatColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr char kUiFragmentSource[] = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vPixel;
flat in vec4 vFlatColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;  // glyph coverage in the red channel
out vec4 fragColor;
void main() {
    // Sampled before the branch: the atlas's mipmaps need every pixel's neighbours to sample too.
    float glyphCoverage = texture(uAtlas, vUv).r;
    if (vShape.w > 0.5) {
        fragColor = vec4(vColor.rgb, vColor.a * glyphCoverage);
        return;
    }
    float radius = min(vShape.z, 0.5 * min(vShape.x, vShape.y));
    vec2 inner = abs(vPixel) - (0.5 * vShape.xy - vec2(radius));
    float outside = length(max(inner, 0.0)) - radius;
    float coverage = radius > 0.0 ? clamp(0.5 - outside, 0.0, 1.0) : 1.0;
    fragColor = vec4(vFlatColor.rgb, vFlatColor.a * coverage);
}
)";

constexpr auto kLitMeshVertex = stripped<kLitMeshVertexSource>();
constexpr auto kLitMeshFragment = stripped<kLitMeshFragmentSource>();
constexpr auto kUiVertex = stripped<kUiVertexSource>();
constexpr auto kUiFragment = stripped<kUiFragmentSource>();

const char* vertexBody(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::LitMesh: return kLitMeshVertex.data();
        case ShaderProgram::Ui: return kUiVertex.data();
    }
    return kUiVertex.data();
}

const char* fragmentBody(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::LitMesh: return kLitMeshFragment.data();
        case ShaderProgram::Ui: return kUiFragment.data();
    }
    return kUiFragment.data();
}

// GLSL wants #version ahead of any other statement and alone on its line, hence the order and the
// line break.
std::string withVersion(const char* versionLine, const char* body) { return std::string(versionLine) + "\n" + body; }

// The instance texture's layout, from the constants the renderer fills it by.
std::string instanceLayout() {
    // Gives the shader kTexelsPerInstance = 8 and kInstanceRowTexels = 1024. Texel 4 of instance
    // 130 is then number 1044, found at column 20 of row 1.
    return "const int kTexelsPerInstance = " + std::to_string(kTexelsPerInstance) +
           ";\nconst int kInstanceRowTexels = " + std::to_string(kInstanceRowTexels) + ";";
}

}  // namespace

std::string vertexShaderSource(ShaderProgram program, const char* versionLine) {
    // The temporary string lives until the end of this statement, by which time withVersion() has
    // copied it.
    if (program == ShaderProgram::LitMesh) return withVersion(versionLine, (instanceLayout() + vertexBody(program)).c_str());
    return withVersion(versionLine, vertexBody(program));
}

std::string fragmentShaderSource(ShaderProgram program, const char* versionLine) {
    return withVersion(versionLine, fragmentBody(program));
}

}  // namespace engine::gles
