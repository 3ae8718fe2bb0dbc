// The perspective camera: which one is the main camera, screen points to world rays and back, and
// the view and projection matrices a renderer draws with. Does not draw anything itself.
//
// Axes. The world is y up; a camera looks along its object's local +z, with local +y up on the
// screen and local +x to the right of the screen (a left-handed frame: x right, y up, z forward).
// Euler angles from content behave as a designer expects: rotation [40, 0, 0] tilts the view
// down by 40 degrees, [0, 90, 0] turns it to the right to look along world +x, and [0, 0, 10]
// rolls it. Position and rotation come from the transform; the camera object's scale is ignored.
//
// Screen shapes. The camera draws into the game's frame on the screen (platform/engine/Viewport.h), and
// its pixels are screen pixels inside that frame. The field of view is vertical; a camera with
// fitWidthBelowAspect set keeps, on a frame narrower than that shape, the width of view it has at
// that shape and grows the view upward instead, so what is framed along the bottom and the sides
// on a 9:16 phone stays on screen, at the same place from the bottom, on a 9:21 one.
#pragma once

#include <glm/glm.hpp>

#include "platform/objects/GameObject.h"
#include "platform/world/Physics.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
    float nearClip = 0.3f;      // world units, > 0
    float farClip = 1000.0f;    // world units, > nearClip
    // Width over height below which the view keeps its width and grows upward; 0 (the default)
    // for a plain vertical field of view on every shape. In [0, 10].
    float fitWidthBelowAspect = 0.0f;
    // Content refuses values outside those ranges; values set in code are clamped into them
    // where they are used.
    // What shows where nothing is drawn, and around the game's frame on a wide screen.
    glm::vec4 background{0.93f, 0.86f, 0.78f, 1.0f};

    // The first camera in creation order whose object is active in the hierarchy; nullptr when none.
    // Of the running engine, or of `engine`.
    static Camera* main();
    static Camera* main(Engine& engine);

    // The ray from the near plane through a pixel (origin at the bottom-left corner of the
    // screen, as Input reports it), with a unit direction. Pixels off the frame are fine.
    Ray screenPointToRay(glm::vec2 pixel) const;
    // Where a world point shows: x, y in pixels from the bottom-left corner; z its distance in
    // front of the camera along the view direction (negative behind the camera, where x and y
    // are mirrored and mean nothing to a player).
    glm::vec3 worldToScreen(glm::vec3 world) const;

    // World space to eye space in OpenGL's convention (x right, y up, looking down eye -z), so
    // that projection() * view() * point gives clip coordinates with x right and y up.
    glm::mat4 view() const;
    // OpenGL's perspective projection for the game's frame (clip z from -1 at nearClip to 1 at
    // farClip); draw with the frame as the GL viewport. The second for a frame of that width over
    // height.
    glm::mat4 projection() const;
    glm::mat4 projection(float frameAspect) const;

    // Width over height of the game's frame on the screen, from Input.
    static float aspect();
    // The direction the camera looks, in world space.
    glm::vec3 forward() const;

    void awake() override;
};

}  // namespace engine
