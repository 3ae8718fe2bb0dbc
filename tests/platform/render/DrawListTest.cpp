// The draw list built from a small scene: which meshes, particles and UI pieces it holds, in which
// order, and the draw calls that submitting it takes.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Camera.h"
#include "platform/EngineComponents.h"
#include "platform/ParticleSystem.h"
#include "platform/Ui.h"
#include "platform/render/DrawList.h"

using namespace engine;
using render::DrawList;
using render::MeshBatch;
using render::UiItem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class DrawListTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        makeEngine();
        engine_->inputQueue().setScreenSize(540, 960);
    }
    Scene& scene() { return engine_->scene(); }
    // A camera at z = -10 looking along +z, so a mesh's depth falls as its z grows.
    void addCamera() {
        GameObject& camera = scene().createObject("Camera");
        camera.transform().setPosition({0, 0, -10});
        camera.addComponent<Camera>();
    }
    MeshRenderer& mesh(const std::string& name, Mesh kind, glm::vec4 color, float z = 0.0f) {
        GameObject& object = scene().createObject(name);
        object.transform().setPosition({0, 0, z});
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = kind;
        renderer.materials = {Material{color}};
        return renderer;
    }
    GameObject& uiObject(GameObject& parent, const std::string& name, glm::vec2 size) {
        GameObject& object = scene().createObject(name);
        object.transform().setParent(&parent, false);
        object.addComponent<RectTransform>().size = size;
        return object;
    }
    const DrawList& build() {
        engine_->frame(kFrame);
        render::buildDrawList(list_);
        return list_;
    }
    static std::vector<std::string> names(const std::vector<render::MeshInstance>& instances,
                                          const std::vector<const MeshRenderer*>& renderers) {
        std::vector<std::string> found;
        for (const auto& instance : instances)
            for (const MeshRenderer* renderer : renderers)
                if (renderer->gameObject().transform().localToWorld() == instance.model &&
                    renderer->materials.front().color == instance.color)
                    found.push_back(renderer->gameObject().name());
        return found;
    }

    DrawList list_;
};

void expectBatches(const std::vector<MeshBatch>& actual, const std::vector<MeshBatch>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].mesh, expected[i].mesh) << what << " batch " << i;
        EXPECT_EQ(actual[i].first, expected[i].first) << what << " batch " << i;
        EXPECT_EQ(actual[i].count, expected[i].count) << what << " batch " << i;
    }
}

TEST_F(DrawListTest, OpaqueMeshesMakeOneCallPerKindWhateverTheirColoursAndHiddenOnesAreLeftOut) {
    addCamera();
    const MeshRenderer* shown[] = {&mesh("RedBall", Mesh::Sphere, kRed), &mesh("GreenBox", Mesh::Cube, kGreen),
                                   &mesh("BlueBox", Mesh::Cube, kBlue, 3)};
    mesh("Disabled", Mesh::Cube, kRed).enabled = false;
    mesh("Faded", Mesh::Cube, {1, 0, 0, 0});
    mesh("Inactive", Mesh::Sphere, kRed).gameObject().setActive(false);
    mesh("NoMaterial", Mesh::Cone, kRed).materials.clear();
    GameObject& doomed = mesh("Doomed", Mesh::Cylinder, kRed).gameObject();

    engine_->frame(kFrame);
    scene().destroy(&doomed);  // still there until the frame ends, but no longer drawn
    render::buildDrawList(list_);

    EXPECT_TRUE(list_.hasCamera);
    EXPECT_TRUE(list_.transparent.empty());
    EXPECT_EQ(names(list_.opaque, {std::begin(shown), std::end(shown)}),
              (std::vector<std::string>{"GreenBox", "BlueBox", "RedBall"}));
    expectBatches(list_.opaqueBatches, {{Mesh::Cube, 0, 2}, {Mesh::Sphere, 2, 1}}, "opaque");
    EXPECT_EQ(list_.drawCalls(), 2);
}

TEST_F(DrawListTest, TransparentMeshesGoBackToFrontWithOneCallPerRunOfAKind) {
    addCamera();
    const glm::vec4 glass{1, 1, 1, 0.5f};
    const MeshRenderer* shown[] = {&mesh("NearBox", Mesh::Cube, glass, 1), &mesh("MidBall", Mesh::Sphere, glass, 3),
                                   &mesh("FarBox", Mesh::Cube, glass, 5), &mesh("NearestBox", Mesh::Cube, glass, 0.5f),
                                   &mesh("Solid", Mesh::Cube, kRed, 2)};
    build();

    EXPECT_EQ(names(list_.transparent, {std::begin(shown), std::end(shown)}),
              (std::vector<std::string>{"FarBox", "MidBall", "NearBox", "NearestBox"}));
    for (size_t i = 1; i < list_.transparent.size(); ++i)
        EXPECT_LT(list_.transparent[i - 1].depth, list_.transparent[i].depth) << "farther first, at " << i;
    expectBatches(list_.transparentBatches, {{Mesh::Cube, 0, 1}, {Mesh::Sphere, 1, 1}, {Mesh::Cube, 2, 2}},
                  "transparent");
    expectBatches(list_.opaqueBatches, {{Mesh::Cube, 0, 1}}, "opaque");
    EXPECT_EQ(list_.meshInstanceCount(), 5u);
    EXPECT_EQ(list_.drawCalls(), 4);
}

TEST_F(DrawListTest, ParticlesAreCameraFacingQuadsBatchedWithTheQuadsOfTheirAlpha) {
    addCamera();
    mesh("Sign", Mesh::Quad, kGreen);
    GameObject& emitter = scene().createObject("Confetti");
    auto& confetti = emitter.addComponent<ParticleSystem>();
    confetti.count = 12;
    confetti.colors = {kRed};
    confetti.play();
    build();

    ASSERT_EQ(confetti.particles().size(), 12u);
    EXPECT_EQ(list_.particleCount, 12u);
    ASSERT_EQ(list_.opaque.size(), 13u);
    for (const auto& instance : list_.opaque) EXPECT_EQ(instance.mesh, Mesh::Quad);
    expectBatches(list_.opaqueBatches, {{Mesh::Quad, 0, 13}}, "the sign and the confetti");
    // A strip of paper: its length along the quad's y is 0.55 of its width along x.
    const auto& strip = list_.opaque.back();
    EXPECT_NEAR(glm::length(glm::vec3(strip.model[1])) / glm::length(glm::vec3(strip.model[0])), 0.55f, 1e-4);

    confetti.stop();
    build();
    EXPECT_EQ(list_.particleCount, 0u);
    EXPECT_EQ(list_.opaque.size(), 1u);
}

TEST_F(DrawListTest, UiRectanglesAndLabelsFollowTheDrawingOrderWithALabelOverItsOwnImage) {
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = uiObject(canvas, "Panel", {400, 200});
    auto& panelImage = panel.addComponent<Image>();
    panelImage.color = kBlue;
    panelImage.cornerRadius = 10;
    panel.addComponent<Text>().text = "Hi";
    GameObject& blank = uiObject(canvas, "Blank", {400, 200});
    blank.addComponent<Image>().color = {1, 1, 1, 0};
    blank.addComponent<Text>().text = "   ";
    uiObject(canvas, "Flat", {0, 200}).addComponent<Image>().color = kRed;
    uiObject(canvas, "Empty", {400, 200}).addComponent<Text>();
    uiObject(panel, "Caption", {300, 100}).addComponent<RichText>().text = "<b>Go</b>";
    build();

    EXPECT_FALSE(list_.hasCamera);
    EXPECT_EQ(list_.screenWidth, 540);
    EXPECT_EQ(list_.screenHeight, 960);
    ASSERT_EQ(list_.ui.size(), 3u);
    EXPECT_EQ(list_.ui[0].kind, UiItem::Kind::Rectangle);
    EXPECT_EQ(list_.ui[0].color, kBlue);
    EXPECT_FLOAT_EQ(list_.ui[0].cornerRadius, 5.0f) << "reference pixels times the canvas's scale of 0.5";
    EXPECT_FLOAT_EQ(list_.ui[0].rect.width, 200.0f);
    EXPECT_EQ(list_.ui[1].kind, UiItem::Kind::Label);
    EXPECT_EQ(list_.ui[1].firstGlyph, 0u);
    EXPECT_EQ(list_.ui[1].glyphCount, 2u);
    EXPECT_EQ(list_.ui[2].kind, UiItem::Kind::Label);
    EXPECT_EQ(list_.ui[2].firstGlyph, 2u);
    EXPECT_EQ(list_.ui[2].glyphCount, 2u);
    EXPECT_EQ(list_.glyphs.size(), 4u);
    EXPECT_EQ(list_.drawCalls(), 3);
}

TEST_F(DrawListTest, WithoutAMainCameraOnlyTheUiIsListedAndEachBuildStartsAfresh) {
    addCamera();
    mesh("Box", Mesh::Cube, kRed);
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    uiObject(canvas, "Panel", {400, 200}).addComponent<Image>().color = kBlue;
    EXPECT_EQ(build().drawCalls(), 2);
    EXPECT_EQ(build().drawCalls(), 2) << "a second build of the same frame lists the same, not twice as much";

    scene().find("Camera")->setActive(false);
    build();
    EXPECT_FALSE(list_.hasCamera);
    EXPECT_EQ(list_.meshInstanceCount(), 0u);
    EXPECT_TRUE(list_.opaqueBatches.empty());
    EXPECT_EQ(list_.ui.size(), 1u);
    EXPECT_EQ(list_.drawCalls(), 1);
}

TEST_F(DrawListTest, TheWorldIsDrawnInTheGamesFrameOverTheCamerasColour) {
    addCamera();
    scene().find("Camera")->getComponent<Camera>()->background = kGreen;
    struct Case {
        int width, height;
        Rect frame;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},    // a 9:16 phone: the whole screen
        {780, 1688, {0, 0, 780, 1688}},  // a narrower one: the whole screen too
        {1280, 720, {437, 0, 405, 720}}, // landscape: a centred portrait strip, the sides cleared
    };
    for (const auto& c : cases) {
        engine_->inputQueue().setScreenSize(c.width, c.height);
        build();
        EXPECT_EQ(list_.frame, c.frame) << c.width << " x " << c.height;
        EXPECT_EQ(list_.background, kGreen);
    }
    scene().find("Camera")->setActive(false);
    EXPECT_EQ(build().background, DrawList::kNoCameraBackground);
}

}  // namespace
