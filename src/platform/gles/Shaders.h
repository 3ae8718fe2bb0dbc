// The renderer's shader sources, written once for GL 3.3 core and WebGL 2: only the #version line
// differs, and it is added here.
#pragma once

#include <string>

namespace engine::gles {

inline constexpr const char* kDesktopGlslVersion = "#version 330 core";
inline constexpr const char* kWebGlslVersion = "#version 300 es";

enum class ShaderProgram { LitMesh, FlatUi, Text };

// The full source of one stage of a program, starting with `versionLine`.
std::string vertexShaderSource(ShaderProgram program, const char* versionLine);
std::string fragmentShaderSource(ShaderProgram program, const char* versionLine);

}  // namespace engine::gles
