// The renderer's shader sources, written once for GL 3.3 core and WebGL 2: only the #version line
// differs, and it is added here.
#pragma once

#include <string>

namespace engine::gles {

inline constexpr const char* kDesktopGlslVersion = "#version 330 core";
inline constexpr const char* kWebGlslVersion = "#version 300 es";

// The lit shader reads each instance from a float texture, kTexelsPerInstance RGBA texels in a row
// (the model's four columns, the normal matrix's three, the colour), kInstancesPerRow to a row:
// a batch then needs only its first instance, with no vertex attribute set again.
inline constexpr int kTexelsPerInstance = 8;
inline constexpr int kInstancesPerRow = 128;
inline constexpr int kInstanceRowTexels = kTexelsPerInstance * kInstancesPerRow;

// LitMesh draws the meshes; Ui the UI's rectangles and glyphs, both in one call.
enum class ShaderProgram { LitMesh, Ui };

// The full source of one stage of a program, starting with `versionLine`.
std::string vertexShaderSource(ShaderProgram program, const char* versionLine);
std::string fragmentShaderSource(ShaderProgram program, const char* versionLine);

}  // namespace engine::gles
