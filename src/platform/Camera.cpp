#include "platform/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace engine {

namespace {

// The cameras of the live scene in creation order, so main() need not walk every component.
struct CameraList : Service {
    std::vector<Ref<Camera>> cameras;
};

struct Lens {
    float tanHalfHeight;  // tan(fieldOfView / 2)
    float nearClip, farClip;
};

// The camera's values brought into range, whatever code set them to.
Lens lensOf(const Camera& camera) {
    float fov = std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 0.01f, 179.0f) : 60.0f;
    float nearClip = std::isfinite(camera.nearClip) ? std::max(camera.nearClip, 1e-4f) : 0.3f;
    float farClip = std::isfinite(camera.farClip) ? std::max(camera.farClip, nearClip * 1.001f) : 1000.0f;
    farClip = std::max(farClip, nearClip * 1.001f);
    return {std::tan(glm::radians(fov) * 0.5f), nearClip, farClip};
}

glm::vec2 screenSize() {
    // Without an engine (a camera examined outside a frame), the default screen.
    if (!Engine::exists()) {
        InputState defaults;
        return {float(defaults.screenWidth()), float(defaults.screenHeight())};
    }
    return {float(std::max(1, Input::screenWidth())), float(std::max(1, Input::screenHeight()))};
}

}  // namespace

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .check([](Camera& c, const Json& fields, LoadContext& ctx) {
            auto refuse = [&](const char* field, const std::string& message) { return ctx.failAtField(fields, field, message); };
            if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f))
                return refuse("fieldOfView", "expected degrees between 0 and 180");
            if (!(c.nearClip > 0.0f)) return refuse("nearClip", "expected a distance above 0");
            if (!(c.farClip > c.nearClip))
                return refuse(fields.find("farClip") ? "farClip" : "nearClip", "expected farClip beyond nearClip");
            return true;
        });
}

void Camera::awake() {
    if (gameObject().scene() && Engine::exists()) Engine::current().service<CameraList>().cameras.push_back(Ref<Camera>(this));
}

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    auto& cameras = Engine::current().service<CameraList>().cameras;
    std::erase_if(cameras, [](const Ref<Camera>& ref) { return !ref.get(); });
    for (const auto& ref : cameras)
        if (ref->gameObject().activeInHierarchy()) return ref.get();
    return nullptr;
}

float Camera::aspect() {
    glm::vec2 size = screenSize();
    return size.x / size.y;
}

glm::vec3 Camera::forward() const { return transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
    Lens lens = lensOf(*this);
    glm::vec2 size = screenSize();
    glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    // The pixel's direction in camera space, scaled to reach one unit forward.
    glm::vec3 local(ndc.x * lens.tanHalfHeight * (size.x / size.y), ndc.y * lens.tanHalfHeight, 1.0f);
    glm::quat rotation = transform().rotation();
    return {transform().position() + rotation * (local * lens.nearClip), glm::normalize(rotation * local)};
}

glm::vec3 Camera::worldToScreen(glm::vec3 world) const {
    Lens lens = lensOf(*this);
    glm::vec2 size = screenSize();
    glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // A point in the camera's own plane has no place on the screen; keep the numbers finite.
    constexpr float kTiny = 1e-6f;
    float depth = std::fabs(local.z) < kTiny ? std::copysign(kTiny, local.z) : local.z;
    glm::vec2 ndc(local.x / (depth * lens.tanHalfHeight * (size.x / size.y)), local.y / (depth * lens.tanHalfHeight));
    glm::vec2 pixel = (ndc + 1.0f) * 0.5f * size;
    return {pixel, local.z};
}

glm::mat4 Camera::view() const {
    glm::mat4 worldToCamera = glm::mat4_cast(glm::inverse(transform().rotation())) *
                              glm::translate(glm::mat4(1.0f), -transform().position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::projection() const {
    Lens lens = lensOf(*this);
    return glm::perspective(2.0f * std::atan(lens.tanHalfHeight), aspect(), lens.nearClip, lens.farClip);
}

}  // namespace engine
