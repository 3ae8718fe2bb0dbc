// The GL headers of the renderer: OpenGL ES 3.0 (WebGL 2 on the web) when PACKITUP_GLES is
// defined, else OpenGL 3.3 core through the desktop's headers. The renderer calls only what both
// have, so the ES build is what keeps it honest.
#pragma once

#if defined(PACKITUP_GLES)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace engine::gles {

#if defined(PACKITUP_GLES)
inline constexpr bool kOpenGlEs = true;
#else
inline constexpr bool kOpenGlEs = false;
#endif

}  // namespace engine::gles
