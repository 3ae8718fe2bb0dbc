#include "platform/gles/Shaders.h"

namespace engine::gles {

namespace {

// Each source follows the version line; precision statements are required by GLSL ES and
// accepted (and ignored) by desktop GLSL.
constexpr const char* kLitMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// One instance per object: meshes of one kind are drawn together in a single call.
layout(location = 2) in mat4 aModel;         // locations 2 to 5
layout(location = 6) in mat3 aNormalMatrix;  // locations 6 to 8
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLitMeshFragment = R"(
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

constexpr const char* kFlatUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;  // 0..1 across the rectangle
uniform vec4 uRect;                    // x, y, width, height in screen pixels
uniform vec2 uScreenSize;              // pixels
out vec2 vPixel;                       // pixels from the rectangle's centre
void main() {
    vec2 pixel = uRect.xy + aCorner * uRect.zw;
    vPixel = (aCorner - 0.5) * uRect.zw;
    gl_Position = vec4(pixel / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFlatUiFragment = R"(
precision highp float;
in vec2 vPixel;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uCornerRadius;  // screen pixels
out vec4 fragColor;
void main() {
    float radius = min(uCornerRadius, 0.5 * min(uRect.z, uRect.w));
    vec2 inner = abs(vPixel) - (0.5 * uRect.zw - vec2(radius));
    float outside = length(max(inner, 0.0)) - radius;
    float coverage = radius > 0.0 ? clamp(0.5 - outside, 0.0, 1.0) : 1.0;
    fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

constexpr const char* kTextVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;  // screen pixels
layout(location = 1) in vec2 aUv;        // atlas, 0..1
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;                // pixels
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kTextFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;  // glyph coverage in the red channel
out vec4 fragColor;
void main() {
    float coverage = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

const char* vertexBody(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::LitMesh: return kLitMeshVertex;
        case ShaderProgram::FlatUi: return kFlatUiVertex;
        case ShaderProgram::Text: return kTextVertex;
    }
    return kFlatUiVertex;
}

const char* fragmentBody(ShaderProgram program) {
    switch (program) {
        case ShaderProgram::LitMesh: return kLitMeshFragment;
        case ShaderProgram::FlatUi: return kFlatUiFragment;
        case ShaderProgram::Text: return kTextFragment;
    }
    return kFlatUiFragment;
}

std::string withVersion(const char* versionLine, const char* body) { return std::string(versionLine) + "\n" + body; }

}  // namespace

std::string vertexShaderSource(ShaderProgram program, const char* versionLine) {
    return withVersion(versionLine, vertexBody(program));
}

std::string fragmentShaderSource(ShaderProgram program, const char* versionLine) {
    return withVersion(versionLine, fragmentBody(program));
}

}  // namespace engine::gles
