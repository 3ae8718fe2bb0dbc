// The game's frame on the screen and the camera's framing in it: a portrait game shows whole on
// every portrait phone and centred on a landscape screen, and a camera framed for 9:16 keeps its
// width and its bottom edge on a narrower phone.
#include <glm/glm.hpp>

#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/engine/Input.h"
#include "platform/engine/Viewport.h"
#include "platform/world/Camera.h"

using namespace engine;

namespace {

TEST(ViewportTest, PortraitScreensAreTheFrameWiderOnesGetACentredPortraitStrip) {
    struct Case {
        int width, height;
        Rect frame;
    } cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},    // 9:16
        {780, 1688, {0, 0, 780, 1688}},      // 9:19.5
        {900, 2100, {0, 0, 900, 2100}},      // 9:21
        {1280, 720, {437, 0, 405, 720}},     // landscape: 405 wide, the odd pixel on the right
        {1920, 1080, {656, 0, 608, 1080}},   // 607.5 rounds to 608
        {1000, 1000, {218, 0, 563, 1000}},   // square: 562.5 rounds to 563
        {1, 1, {0, 0, 1, 1}},                // never empty
        {0, -5, {0, 0, 1, 1}},               // nor from sizes below one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(gameViewport(c.width, c.height), c.frame) << c.width << " x " << c.height;
}

class CameraFramingTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        makeEngine();
        eye_ = &Engine::current().scene().createObject("Eye");
        eye_->transform().setPosition({0, 5, 2});
        eye_->transform().setEulerAngles({60, 180, 0});
        camera_ = &eye_->addComponent<Camera>();
        camera_->fieldOfView = 50;
        camera_->fitWidthBelowAspect = 9.0f / 16.0f;
    }
    void setScreen(int width, int height) {
        Engine::current().inputQueue().setScreenSize(width, height);
        Engine::current().frame(1.0f / 60);
    }
    // Where a world point shows, as fractions of the frame's width from its left edge and of its
    // width from its bottom edge.
    glm::vec2 inWidths(glm::vec3 world) {
        Rect frame = gameViewport();
        glm::vec2 pixel(camera_->worldToScreen(world));
        return (pixel - frame.origin()) / frame.width;
    }
    GameObject* eye_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(CameraFramingTest, OnANarrowerPhoneWhatIsFramedAlongTheBottomAndSidesStaysPut) {
    // Points near the bottom corners and the middle of a 9:16 view.
    const glm::vec3 points[] = {{0.8f, 0, 1.0f}, {-0.8f, 0, 1.0f}, {0, 0, 0}, {0.5f, 0.4f, -0.6f}};
    setScreen(1080, 1920);
    std::vector<glm::vec2> tall;
    for (glm::vec3 p : points) tall.push_back(inWidths(p));
    for (auto [width, height] : {std::pair{780, 1688}, std::pair{900, 2100}, std::pair{390 * 3, 844 * 3}}) {
        setScreen(width, height);
        for (size_t i = 0; i < std::size(points); ++i) {
            glm::vec2 now = inWidths(points[i]);
            EXPECT_NEAR(now.x, tall[i].x, 1e-4f) << width << " x " << height << ", point " << i;
            EXPECT_NEAR(now.y, tall[i].y, 1e-4f) << width << " x " << height << ", point " << i;
            // And a press where it shows casts a ray that passes through it.
            Ray ray = camera_->screenPointToRay(glm::vec2(camera_->worldToScreen(points[i])));
            EXPECT_NEAR(glm::length(glm::cross(points[i] - ray.origin, ray.direction)), 0.0f, 1e-4f);
        }
    }
}

TEST_F(CameraFramingTest, WithoutFittingTheWidthANarrowerPhoneShowsLessAtTheSides) {
    camera_->fitWidthBelowAspect = 0;
    const glm::vec3 corner{0.8f, 0, 1.0f};
    setScreen(1080, 1920);
    float atNineBySixteen = inWidths(corner).x;
    setScreen(900, 2100);
    EXPECT_LT(inWidths(corner).x, atNineBySixteen - 0.05f) << "the same field of view, cut at the sides";
}

TEST_F(CameraFramingTest, OnALandscapeScreenTheWorldShowsInTheCentredFrameAsOnAPhone) {
    const glm::vec3 point{0.5f, 0.4f, -0.6f};
    setScreen(1080, 1920);
    glm::vec2 onPhone = inWidths(point);
    setScreen(1280, 720);
    glm::vec2 onLandscape = inWidths(point);
    EXPECT_NEAR(onLandscape.x, onPhone.x, 1e-4f);
    EXPECT_NEAR(onLandscape.y, onPhone.y, 1e-4f);
    EXPECT_NEAR(Camera::aspect(), 405.0f / 720.0f, 1e-6f);
    // The frame's middle column is the screen's.
    EXPECT_NEAR(camera_->worldToScreen(eye_->transform().position() + camera_->forward() * 3.0f).x, 437 + 202.5f, 1e-2f);
}

}  // namespace
