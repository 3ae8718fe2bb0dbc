// A draw list as one JSON object, so that another renderer (a three.js page, a tool) can draw
// exactly the frame it holds:
//   {"screen":[W,H], "frame":[x,y,w,h], "background":[r,g,b,a],
//    "camera":{"view":[16], "projection":[16], "position":[x,y,z]},
//    "lights":[{"kind":"ambient","colour":[r,g,b]}, {"kind":"directional","direction":[x,y,z],"colour":[r,g,b]}],
//    "geometries":{"Cube":{"positions":[...],"normals":[...],"indices":[...]}, ...},
//    "meshes":[{"kind":"Cube","model":[16],"colour":[r,g,b,a],"transparent":false,"particle":false}, ...],
//    "ui":[{"kind":"rectangle","rect":[x,y,w,h],"colour":[r,g,b,a],"cornerRadius":r}
//          | {"kind":"label","rect":[x,y,w,h],"glyphs":[[x0,y0,x1,y1,u0,v0,u1,v1,r,g,b,a], ...]}],
//    "drawCalls":n}
// Matrices are column-major, as GL takes them. The view is the camera's, which looks down eye -z
// with a mirror in it (the game's world is left-handed), so both faces of a mesh are drawn and the
// depth test hides what is behind. The light is the shaders' own: a fragment's colour is its
// mesh's colour times ambient + directional * max(0, n . towards the light), the direction given
// pointing from the light. "camera" is null when the scene has no camera (only the UI is drawn).
// Geometries are the triangles the renderer uploads for each kind the meshes use (indices count
// them off, three a triangle). Meshes are in the order they are drawn: the opaque ones by kind,
// then the transparent ones back to front. UI pixels count from the screen's bottom-left corner,
// y up; a glyph's u0,v0 is the atlas at its top-left corner (x0,y1), v growing downwards.
#pragma once

#include <string>

#include "platform/render/DrawList.h"

namespace engine::render {

std::string drawListJson(const DrawList& list);

}  // namespace engine::render
