#include "platform/world/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Viewport.h"

namespace engine {

namespace {

// The cameras of the live scene in creation order, so main() need not walk every component.
struct CameraList : Service {
    std::vector<Ref<Camera>> cameras;
};

// The view through the frame, as tangents of the angles from the line of sight: a pixel at
// the frame's left edge looks along x = left, one at its top along y = top, both one unit ahead.
struct Lens {
    float left, right, bottom, top;
    float nearClip, farClip;
};

// The camera's values brought into range, whatever code set them to, for a frame of `aspect`.
Lens lensOf(const Camera& camera, float aspect) {
    float fov = std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 0.01f, 179.0f) : 60.0f;
    float nearClip = std::isfinite(camera.nearClip) ? std::max(camera.nearClip, 1e-4f) : 0.3f;
    float farClip = std::isfinite(camera.farClip) ? std::max(camera.farClip, nearClip * 1.001f) : 1000.0f;
    farClip = std::max(farClip, nearClip * 1.001f);
    float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    float fitBelow = std::isfinite(camera.fitWidthBelowAspect) ? std::clamp(camera.fitWidthBelowAspect, 0.0f, 10.0f) : 0.0f;
    if (aspect >= fitBelow) return {-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearClip, farClip};
    // Narrower than the framed shape: the width that shape shows, the bottom edge where it was,
    // and the extra height on top.
    float halfWidth = halfHeight * fitBelow;
    float height = 2.0f * halfWidth / aspect;
    return {-halfWidth, halfWidth, -halfHeight, -halfHeight + height, nearClip, farClip};
}

Rect frame() { return gameViewport(); }

}  // namespace

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("fitWidthBelowAspect", &Camera::fitWidthBelowAspect)
        .field("background", &Camera::background)
        .check([](Camera& c, const Json& fields, LoadContext& ctx) {
            auto refuse = [&](const char* field, const std::string& message) { return ctx.failAtField(fields, field, message); };
            if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f))
                return refuse("fieldOfView", "expected degrees between 0 and 180");
            if (!(c.nearClip > 0.0f)) return refuse("nearClip", "expected a distance above 0");
            if (!(c.farClip > c.nearClip))
                return refuse(fields.find("farClip") ? "farClip" : "nearClip", "expected farClip beyond nearClip");
            if (!(c.fitWidthBelowAspect >= 0.0f && c.fitWidthBelowAspect <= 10.0f))
                return refuse("fitWidthBelowAspect", "expected a width over height between 0 and 10");
            return true;
        });
}

void Camera::awake() {
    if (gameObject().scene()) engine().service<CameraList>().cameras.push_back(Ref<Camera>(this));
}

Camera* Camera::main() { return Engine::exists() ? main(Engine::current()) : nullptr; }

Camera* Camera::main(Engine& engine) {
    auto& cameras = engine.service<CameraList>().cameras;
    std::erase_if(cameras, [](const Ref<Camera>& ref) { return !ref.get(); });
    for (const auto& ref : cameras)
        if (ref->gameObject().activeInHierarchy()) return ref.get();
    return nullptr;
}

float Camera::aspect() {
    Rect f = frame();
    return f.width / f.height;
}

glm::vec3 Camera::forward() const { return transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
    Rect f = frame();
    Lens lens = lensOf(*this, f.width / f.height);
    glm::vec2 across = (pixel - f.origin()) / f.size();  // 0 at the frame's left or bottom edge, 1 at the other
    // The pixel's direction in camera space, scaled to reach one unit forward.
    glm::vec3 local(glm::mix(lens.left, lens.right, across.x), glm::mix(lens.bottom, lens.top, across.y), 1.0f);
    glm::quat rotation = transform().rotation();
    return {transform().position() + rotation * (local * lens.nearClip), glm::normalize(rotation * local)};
}

glm::vec3 Camera::worldToScreen(glm::vec3 world) const {
    Rect f = frame();
    Lens lens = lensOf(*this, f.width / f.height);
    glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // A point in the camera's own plane has no place on the screen; keep the numbers finite.
    constexpr float kTiny = 1e-6f;
    float depth = std::fabs(local.z) < kTiny ? std::copysign(kTiny, local.z) : local.z;
    glm::vec2 slope(local.x / depth, local.y / depth);
    glm::vec2 across((slope.x - lens.left) / (lens.right - lens.left), (slope.y - lens.bottom) / (lens.top - lens.bottom));
    glm::vec2 pixel = f.origin() + across * f.size();
    return {pixel, local.z};
}

glm::mat4 Camera::view() const {
    glm::mat4 worldToCamera = glm::mat4_cast(glm::inverse(transform().rotation())) *
                              glm::translate(glm::mat4(1.0f), -transform().position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::projection() const { return projection(aspect()); }

glm::mat4 Camera::projection(float frameAspect) const {
    Lens lens = lensOf(*this, frameAspect);
    float n = lens.nearClip;
    return glm::frustum(lens.left * n, lens.right * n, lens.bottom * n, lens.top * n, n, lens.farClip);
}

}  // namespace engine
