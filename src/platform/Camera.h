// The perspective camera: which one is the main camera, screen points to world rays and back, and
// the view and projection matrices a renderer draws with. Does not draw anything itself.
//
// Axes. The world is y up; a camera looks along its object's local +z, with local +y up on the
// screen and local +x to the right of the screen (a left-handed frame: x right, y up, z forward).
// Euler angles from content behave as a designer expects: rotation [40, 0, 0] tilts the view
// down by 40 degrees, [0, 90, 0] turns it to the right to look along world +x, and [0, 0, 10]
// rolls it. Position and rotation come from the transform; the camera object's scale is ignored.
#pragma once

#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
    float nearClip = 0.3f;      // world units, > 0
    float farClip = 1000.0f;    // world units, > nearClip
    // Content refuses values outside those ranges; values set in code are clamped into them
    // where they are used.

    // The first camera in creation order whose object is active in the hierarchy; nullptr when none.
    static Camera* main();

    // The ray from the near plane through a pixel (origin at the bottom-left corner of the
    // screen, as Input reports it), with a unit direction. Pixels off the screen are fine.
    Ray screenPointToRay(glm::vec2 pixel) const;
    // Where a world point shows: x, y in pixels from the bottom-left corner; z its distance in
    // front of the camera along the view direction (negative behind the camera, where x and y
    // are mirrored and mean nothing to a player).
    glm::vec3 worldToScreen(glm::vec3 world) const;

    // World space to eye space in OpenGL's convention (x right, y up, looking down eye -z), so
    // that projection() * view() * point gives clip coordinates with x right and y up.
    glm::mat4 view() const;
    // OpenGL's perspective projection (clip z from -1 at nearClip to 1 at farClip).
    glm::mat4 projection() const;

    // Width over height of the screen, from Input.
    static float aspect();
    // The direction the camera looks, in world space.
    glm::vec3 forward() const;

    void awake() override;
};

}  // namespace engine
