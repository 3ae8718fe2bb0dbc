// The draw list built from a small scene: which meshes, particles and UI pieces it holds, in which
// order, and the draw calls that submitting it takes.
#include <cstring>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListJson.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/text/Json.h"
#include "platform/ui/Ui.h"
#include "platform/world/Camera.h"

using namespace engine;
using render::DrawList;
using render::MeshBatch;
using render::UiItem;

namespace {

// Builds small scenes through the engine, turns them into a draw list and compares that list with
// hand-worked orders, batches and call counts. A test adds its objects with the fixture's helpers,
// runs a frame, has the list built into the shared list_, and then checks list_ or its JSON text
// parsed back. The scene must be complete before the build, since the list shows the scene as it
// stood at that moment. Later builds in a test write into the same list_, which also checks that
// nothing is left over from the build before.
constexpr float kFrame = 1.0f / 60.0f;
// Alpha is 1 in all three, so meshes in these colours go to the opaque list. Their different hues
// let names() tell apart meshes that stand at the same place.
constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Holds one engine and one draw list per test. GoogleTest makes a new fixture object for each
// test, so list_ starts out empty every time.
class DrawListTest : public enginetest::EngineTest {
protected:
    // The screen size goes in last because it is set through the engine that makeEngine()
    // provides. 540 x 960 is exactly 9:16, so the game's frame fills the screen, and the canvas
    // scale there is 0.5.
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        makeEngine();
        engine_->inputQueue().setScreenSize(540, 960);
    }
    Scene& scene() { return engine_->scene(); }
    // A camera at z = -10 looking along +z, so a mesh's depth falls as its z grows.
    void addCamera() {
        // The name matters: tests find this object again by "Camera" to turn it, recolour it or
        // switch it off.
        GameObject& camera = scene().createObject("Camera");
        camera.transform().setPosition({0, 0, -10});
        camera.addComponent<Camera>();
    }
    // Puts one mesh with one material on the z axis, so meshes differ only in kind, colour and
    // depth. The alpha of the colour decides whether it lands in the opaque list, the transparent
    // list or neither. The renderer is returned so that a test can go on to change it.
    MeshRenderer& mesh(const std::string& name, Mesh kind, glm::vec4 color, float z = 0.0f) {
        GameObject& object = scene().createObject(name);
        object.transform().setPosition({0, 0, z});
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = kind;
        renderer.materials = {Material{color}};
        return renderer;
    }
    // Makes a bare rectangle under the given parent, with its size in reference pixels. It draws
    // nothing until the caller adds an Image or a text component, and siblings are drawn in the
    // order of these calls.
    GameObject& uiObject(GameObject& parent, const std::string& name, glm::vec2 size) {
        GameObject& object = scene().createObject(name);
        object.transform().setParent(&parent, false);
        object.addComponent<RectTransform>().size = size;
        return object;
    }
    // The frame runs first so that layout, particles and the new screen size are up to date when
    // the list is made. The result refers to list_, so the next build overwrites what an earlier
    // call returned.
    const DrawList& build() {
        engine_->frame(kFrame);
        render::buildDrawList(render::drawSourceOf(*engine_), list_);
        return list_;
    }
    // An instance carries no link to its object, so this finds the object by an exact match of
    // model matrix and colour. The renderers passed in must differ in one of the two, or an
    // instance yields several names, and each needs a material. An instance without a match adds
    // no name.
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

    // The list as its JSON file has it, read back by the content reader.
    Json asJson() const {
        // Filled in by the parser, so that a failed parse is reported with its line, column and
        // message.
        JsonError error;
        std::optional<Json> json = parseJson(render::drawListJson(list_), error);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and
        // cannot stand in a function that returns one. After a failure the caller gets a default
        // Json.
        EXPECT_TRUE(json) << error.position.line << ":" << error.position.column << ": " << error.message;
        return json ? *json : Json();
    }

    // Written by build(), or directly by a test that needs a step between the frame and the build.
    // asJson() reads it, so a build must come first.
    DrawList list_;
};

// The numbers of a JSON array, as the floats they were written from.
std::vector<float> floatsOf(const Json* array) {
    // A missing key arrives as null and gives an empty vector, so the comparison fails with a
    // readable difference instead of a crash.
    std::vector<float> out;
    if (!array) return out;
    for (const Json& item : array->items()) out.push_back(float(item.asNumber()));
    return out;
}
// Takes anything that can be indexed, a glm vector or a plain pointer; n must not exceed its
// length.
template <class V>
std::vector<float> floatsOf(const V& v, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
    return out;
}
// glm stores a matrix column by column in one block, so the 16 floats come out in column-major
// order, which is also the order the JSON is expected to use.
std::vector<float> floatsOf(const glm::mat4& m) { return floatsOf(&m[0][0], 16); }
std::vector<float> floatsOf(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Compares kind, first instance and count of each batch, with the label and index in the message
// to show which one differs.
void expectBatches(const std::vector<MeshBatch>& actual, const std::vector<MeshBatch>& expected, const char* what) {
    // Stops here on different lengths, as the loop below would otherwise index past the shorter
    // list. It leaves this helper only; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].mesh, expected[i].mesh) << what << " batch " << i;
        EXPECT_EQ(actual[i].first, expected[i].first) << what << " batch " << i;
        EXPECT_EQ(actual[i].count, expected[i].count) << what << " batch " << i;
    }
}

// Opaque meshes may be regrouped freely, so instances of one kind are brought together and colour
// does not split a batch. Five more meshes, each ruled out for a different reason, must leave no
// trace.
TEST_F(DrawListTest, OpaqueMeshesMakeOneCallPerKindWhateverTheirColoursAndHiddenOnesAreLeftOut) {
    addCamera();
    const MeshRenderer* shown[] = {&mesh("RedBall", Mesh::Sphere, kRed), &mesh("GreenBox", Mesh::Cube, kGreen),
                                   &mesh("BlueBox", Mesh::Cube, kBlue, 3)};
    mesh("Disabled", Mesh::Cube, kRed).enabled = false;
    // With alpha 0 there is nothing to see, so it belongs in neither the opaque nor the
    // transparent list.
    mesh("Faded", Mesh::Cube, {1, 0, 0, 0});
    mesh("Inactive", Mesh::Sphere, kRed).gameObject().setActive(false);
    mesh("NoMaterial", Mesh::Cone, kRed).materials.clear();
    GameObject& doomed = mesh("Doomed", Mesh::Cylinder, kRed).gameObject();

    // The steps of build() are written out because the destroy has to fall between them. Calling
    // build() after it would run another frame, and the object would be gone before the list was
    // made.
    engine_->frame(kFrame);
    scene().destroy(&doomed);  // still there until the frame ends, but no longer drawn
    render::buildDrawList(render::drawSourceOf(*engine_), list_);

    EXPECT_TRUE(list_.hasCamera);
    EXPECT_TRUE(list_.transparent.empty());
    // RedBall was created first but comes last: the list is grouped by kind, not by creation.
    EXPECT_EQ(names(list_.opaque, {std::begin(shown), std::end(shown)}),
              (std::vector<std::string>{"GreenBox", "BlueBox", "RedBall"}));
    // The two boxes take places 0 and 1 and the ball place 2. That makes two batches and, with no
    // UI, two calls.
    expectBatches(list_.opaqueBatches, {{Mesh::Cube, 0, 2}, {Mesh::Sphere, 2, 1}}, "opaque");
    EXPECT_EQ(list_.drawCalls(), 2);
}

// Blending depends on order, so depth comes before kind here, and a batch can only join neighbours
// of one kind.
TEST_F(DrawListTest, TransparentMeshesGoBackToFrontWithOneCallPerRunOfAKind) {
    addCamera();
    const glm::vec4 glass{1, 1, 1, 0.5f};
    // Created out of depth order on purpose, so that creation order cannot pass for sorting. All
    // the glass shares one colour, so names() tells these apart by their z.
    const MeshRenderer* shown[] = {&mesh("NearBox", Mesh::Cube, glass, 1), &mesh("MidBall", Mesh::Sphere, glass, 3),
                                   &mesh("FarBox", Mesh::Cube, glass, 5), &mesh("NearestBox", Mesh::Cube, glass, 0.5f),
                                   &mesh("Solid", Mesh::Cube, kRed, 2)};
    build();

    EXPECT_EQ(names(list_.transparent, {std::begin(shown), std::end(shown)}),
              (std::vector<std::string>{"FarBox", "MidBall", "NearBox", "NearestBox"}));
    // A smaller depth value is farther away: FarBox at z = 5 has the lowest and NearestBox at z =
    // 0.5 the highest.
    for (size_t i = 1; i < list_.transparent.size(); ++i)
        EXPECT_LT(list_.transparent[i - 1].depth, list_.transparent[i].depth) << "farther first, at " << i;
    // Sorted, the kinds run cube, ball, cube, cube. FarBox cannot join the other two cubes because
    // the ball must be drawn between them, so there are three batches.
    expectBatches(list_.transparentBatches, {{Mesh::Cube, 0, 1}, {Mesh::Sphere, 1, 1}, {Mesh::Cube, 2, 2}},
                  "transparent");
    expectBatches(list_.opaqueBatches, {{Mesh::Cube, 0, 1}}, "opaque");
    EXPECT_EQ(list_.meshInstanceCount(), 5u);
    // Three transparent batches and one for Solid.
    EXPECT_EQ(list_.drawCalls(), 4);
}

// Confetti goes through the same instance list as ordinary meshes, so a quad in the scene and
// twelve opaque strips can share one call.
TEST_F(DrawListTest, ParticlesAreCameraFacingQuadsBatchedWithTheQuadsOfTheirAlpha) {
    addCamera();
    mesh("Sign", Mesh::Quad, kGreen);
    GameObject& emitter = scene().createObject("Confetti");
    auto& confetti = emitter.addComponent<ParticleSystem>();
    confetti.count = 12;
    // A single opaque colour keeps all twelve strips in the opaque list, where the sign is.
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
    // The first two columns of the model matrix are the quad's x and y axes. Turning the strip
    // does not change their lengths, so the ratio holds however it has tumbled.
    EXPECT_NEAR(glm::length(glm::vec3(strip.model[1])) / glm::length(glm::vec3(strip.model[0])), 0.55f, 1e-4);

    // After a stop and another build the sign alone is left, so the count of 13 does not carry
    // over.
    confetti.stop();
    build();
    EXPECT_EQ(list_.particleCount, 0u);
    EXPECT_EQ(list_.opaque.size(), 1u);
}

// Three UI items are expected from four objects under the canvas and one under the panel: the
// panel's image, its label and the caption. The others have nothing visible to draw.
TEST_F(DrawListTest, UiRectanglesAndLabelsFollowTheDrawingOrderWithALabelOverItsOwnImage) {
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = uiObject(canvas, "Panel", {400, 200});
    auto& panelImage = panel.addComponent<Image>();
    panelImage.color = kBlue;
    panelImage.cornerRadius = 10;
    panel.addComponent<Text>().text = "Hi";
    // Would be drawn over the panel, but its image has alpha 0 and its text is all spaces, so
    // neither gives an item.
    GameObject& blank = uiObject(canvas, "Blank", {400, 200});
    blank.addComponent<Image>().color = {1, 1, 1, 0};
    blank.addComponent<Text>().text = "   ";
    // Opaque, but with no width it covers no pixels and is left out.
    uiObject(canvas, "Flat", {0, 200}).addComponent<Image>().color = kRed;
    uiObject(canvas, "Empty", {400, 200}).addComponent<Text>();
    // The tags are markup and not text, so this gives two glyphs, for "Go". As a child of the
    // panel it is drawn after the panel's own image and label.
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
    // Labels share one glyph array, each with its own range: "Hi" has 0 and 1, so "Go" starts at
    // 2.
    EXPECT_EQ(list_.ui[2].firstGlyph, 2u);
    EXPECT_EQ(list_.ui[2].glyphCount, 2u);
    EXPECT_EQ(list_.glyphs.size(), 4u);
    EXPECT_EQ(list_.drawCalls(), 1) << "rectangles and labels together are one call";
}

TEST_F(DrawListTest, WithoutAMainCameraOnlyTheUiIsListedAndEachBuildStartsAfresh) {
    addCamera();
    mesh("Box", Mesh::Cube, kRed);
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    uiObject(canvas, "Panel", {400, 200}).addComponent<Image>().color = kBlue;
    // One call for the box and one for the UI.
    EXPECT_EQ(build().drawCalls(), 2);
    EXPECT_EQ(build().drawCalls(), 2) << "a second build of the same frame lists the same, not twice as much";

    // The box is still active; it goes unlisted because there is no camera to see it through.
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
    // For 1280 x 720 the strip is 720 * 9 / 16 = 405 wide, and half of the remaining 875 rounds
    // down to a left edge of 437.
    for (const auto& c : cases) {
        engine_->inputQueue().setScreenSize(c.width, c.height);
        build();
        EXPECT_EQ(list_.frame, c.frame) << c.width << " x " << c.height;
        EXPECT_EQ(list_.background, kGreen);
    }
    // With no camera to give a colour, the list falls back to its own constant, and the green of
    // the build before must not linger.
    scene().find("Camera")->setActive(false);
    EXPECT_EQ(build().background, DrawList::kNoCameraBackground);
}

// A loading screen hides the whole world: the list then holds none of it. Over the whole screen it
// is the colour the screen is cleared to, and neither it nor the UI under it is drawn; beside the
// sides of a landscape screen it is drawn over the camera's colour.
TEST_F(DrawListTest, AnOpaquePanelOverTheWholeFrameLeavesTheWorldOut) {
    // Two visible meshes, one opaque and one transparent, so an uncovered world costs two calls
    // and a hidden one none.
    addCamera();
    scene().find("Camera")->getComponent<Camera>()->background = kGreen;
    mesh("Box", Mesh::Cube, kRed);
    mesh("Glass", Mesh::Sphere, {0, 0, 1, 0.5f}, 2.0f);
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& cover = uiObject(canvas, "Cover", {0, 0});
    auto& layout = *cover.getComponent<RectTransform>();
    // Anchored to opposite corners, the cover stretches with its parent, and its size is then what
    // it has beyond the parent's. That is why zero covers the frame exactly, and -2 reference
    // pixels at scale 0.5 leaves it one pixel short.
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    auto& image = cover.addComponent<Image>();
    struct Case {
        const char* what;
        glm::vec4 color;
        float cornerRadius;
        glm::vec2 size;  // beyond the frame's
        int width, height;
        bool hidden;
        bool clearedToIt;
    } cases[] = {
        {"opaque and square over the whole screen", kBlue, 0, {0, 0}, 540, 960, true, true},
        {"the same beside the sides of a landscape screen", kBlue, 0, {0, 0}, 1280, 720, true, false},
        {"a little see-through", {0, 0, 1, 0.99f}, 0, {0, 0}, 540, 960, false, false},
        {"with rounded corners", kBlue, 8, {0, 0}, 540, 960, false, false},
        {"a pixel short of the frame", kBlue, 0, {-2, 0}, 540, 960, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image.color = c.color;
        image.cornerRadius = c.cornerRadius;
        layout.size = c.size;
        engine_->inputQueue().setScreenSize(c.width, c.height);
        build();
        EXPECT_TRUE(list_.hasCamera);
        // The cover's colour replaces the camera's only where the cover reaches the whole screen.
        // On the landscape screen the sides must still be cleared to green.
        EXPECT_EQ(list_.background, c.clearedToIt ? kBlue : kGreen);
        EXPECT_EQ(list_.ui.size(), c.clearedToIt ? 0u : 1u);
        EXPECT_EQ(list_.meshInstanceCount(), c.hidden ? 0u : 2u);
        // Worked through the table: 0 when the screen is cleared to the cover, 1 when only the
        // cover is drawn, and 2 + 1 = 3 when the world shows.
        EXPECT_EQ(list_.drawCalls(), (c.hidden ? 0 : 2) + (c.clearedToIt ? 0 : 1));
    }
}

// Of the labels, those under a screen cover go with their glyphs, and those over it keep theirs.
TEST_F(DrawListTest, TheLabelsOverAScreenCoverKeepTheirGlyphs) {
    // This scene has no camera, so the cover takes the place of the background by itself.
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    // Comes before the cover in drawing order, so its six glyphs must go along with it.
    uiObject(canvas, "Under", {400, 200}).addComponent<Text>().text = "Hidden";
    GameObject& cover = uiObject(canvas, "Cover", {0, 0});
    auto& layout = *cover.getComponent<RectTransform>();
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    cover.addComponent<Image>().color = kBlue;
    // A child of the cover, so it is drawn after it and stays visible.
    uiObject(cover, "Over", {400, 200}).addComponent<Text>().text = "Hi";
    engine_->inputQueue().setScreenSize(540, 960);
    build();
    EXPECT_EQ(list_.background, kBlue);
    ASSERT_EQ(list_.ui.size(), 1u);
    EXPECT_EQ(list_.ui[0].kind, UiItem::Kind::Label);
    // Zero and not 6: once the hidden label's glyphs are dropped, the range of the remaining label
    // has to move down to match.
    EXPECT_EQ(list_.ui[0].firstGlyph, 0u);
    EXPECT_EQ(list_.ui[0].glyphCount, 2u);
    EXPECT_EQ(list_.glyphs.size(), 2u);
}

// Compares the JSON with list_ value by value. Most comparisons are exact, so the numbers must be
// written with enough digits to read back as the same floats.
TEST_F(DrawListTest, ItsJsonHoldsEveryInstanceGlyphAndMatrixAsBuiltAndTheVerticesOfTheKindsItUses) {
    addCamera();
    // A turned camera and an unevenly scaled ball fill the matrices with uneven values, so a
    // swapped row and column or a lost digit would show.
    scene().find("Camera")->transform().setEulerAngles({20, 10, 0});
    mesh("Box", Mesh::Cube, kRed);
    mesh("Ball", Mesh::Sphere, kGreen, 2).gameObject().transform().setLocalScale({2, 1, 0.5f});
    mesh("Glass", Mesh::Cube, {1, 1, 1, 0.5f}, 1);
    auto& confetti = scene().createObject("Confetti").addComponent<ParticleSystem>();
    confetti.count = 3;
    confetti.colors = {kBlue};
    confetti.play();
    GameObject& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = uiObject(canvas, "Panel", {400, 200});
    panel.addComponent<Image>().color = kBlue;
    panel.addComponent<Text>().text = "Hi";
    build();
    const Json json = asJson();

    EXPECT_EQ(floatsOf(json.find("screen")), (std::vector<float>{540, 960}));
    EXPECT_EQ(floatsOf(json.find("frame")), floatsOf(list_.frame));
    EXPECT_EQ(floatsOf(json.find("background")), floatsOf(list_.background, 4));
    const Json* camera = json.find("camera");
    ASSERT_TRUE(camera && camera->isObject());
    EXPECT_EQ(floatsOf(camera->find("view")), floatsOf(list_.view));
    EXPECT_EQ(floatsOf(camera->find("projection")), floatsOf(list_.projection));
    EXPECT_EQ(floatsOf(camera->find("position")), (std::vector<float>{0, 0, -10}));
    const glm::mat4 product = list_.projection * list_.view;
    // A small tolerance, since this product is worked out again here and may round differently.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&product[0][0])[i], (&list_.viewProjection[0][0])[i], 1e-6) << i;

    // The light as the shaders have it: ambient, plus the rest from one direction.
    const Json* lights = json.find("lights");
    ASSERT_TRUE(lights && lights->items().size() == 2);
    EXPECT_EQ(lights->items()[0].find("kind")->asString(), "ambient");
    // Round brackets matter: they make three equal channels, where braces would make a list of two
    // numbers.
    EXPECT_EQ(floatsOf(lights->items()[0].find("colour")), (std::vector<float>(3, render::kAmbient)));
    EXPECT_EQ(lights->items()[1].find("kind")->asString(), "directional");
    EXPECT_EQ(floatsOf(lights->items()[1].find("colour")), (std::vector<float>(3, 1.0f - render::kAmbient)));
    const std::vector<float> from = floatsOf(lights->items()[1].find("direction"));
    ASSERT_EQ(from.size(), 3u);
    // The JSON gives the way the light travels and the constant points towards the light, so for
    // opposite unit vectors the dot product is -1.
    EXPECT_NEAR(glm::dot(glm::vec3(from[0], from[1], from[2]), glm::normalize(render::kTowardsLight)), -1.0f, 1e-6);

    // Every instance, in the list's order, opaque ones first.
    const Json* meshes = json.find("meshes");
    ASSERT_TRUE(meshes && meshes->isArray());
    ASSERT_EQ(meshes->items().size(), list_.meshInstanceCount());
    ASSERT_EQ(list_.meshInstanceCount(), 6u) << "box, ball, glass and three strips of confetti";
    size_t particles = 0;
    for (size_t i = 0; i < list_.meshInstanceCount(); ++i) {
        // The JSON has one run of meshes where the list has two arrays, so an index past the
        // opaque ones is shifted back by their number.
        const bool transparent = i >= list_.opaque.size();
        const render::MeshInstance& instance = transparent ? list_.transparent[i - list_.opaque.size()] : list_.opaque[i];
        const Json& item = meshes->items()[i];
        EXPECT_EQ(item.find("kind")->asString(), enumName(instance.mesh)) << i;
        EXPECT_EQ(floatsOf(item.find("model")), floatsOf(instance.model)) << i;
        EXPECT_EQ(floatsOf(item.find("colour")), floatsOf(instance.color, 4)) << i;
        EXPECT_EQ(item.find("transparent")->asBool(), transparent) << i;
        if (item.find("particle")->asBool()) ++particles;
    }
    EXPECT_EQ(particles, 3u);

    // The vertices of Cube, Sphere and Quad (the confetti), and of no other kind: each distinct
    // vertex once, and indices that give back every triangle, bit for bit and in order.
    const Json* geometries = json.find("geometries");
    ASSERT_TRUE(geometries && geometries->isObject());
    std::vector<std::string> kinds;
    for (const auto& [kind, geometry] : geometries->members()) {
        kinds.push_back(kind);
        // The JSON names the kind as text, so the value is found by stepping up from Cube until
        // the names agree.
        Mesh mesh = Mesh::Cube;
        while (kind != enumName(mesh)) mesh = Mesh(int(mesh) + 1);
        const std::vector<float> positions = floatsOf(geometry.find("positions"));
        const std::vector<float> normals = floatsOf(geometry.find("normals"));
        // Floats hold whole numbers exactly up to 2^24, so indices of this size survive the
        // conversion.
        const std::vector<float> indices = floatsOf(geometry.find("indices"));
        // The plain triangle list, with shared corners repeated, is the reference: one index is
        // expected for each of its entries.
        const std::vector<render::MeshVertex> triangles = render::primitiveTriangles(mesh);
        ASSERT_EQ(normals.size(), positions.size()) << kind;
        ASSERT_EQ(indices.size(), triangles.size()) << kind;
        for (size_t i = 0; i < indices.size(); ++i) {
            // Each vertex takes three floats, so index 4 starts at float 12.
            const size_t at = size_t(indices[i]) * 3;
            ASSERT_LT(at, positions.size()) << kind;
            const glm::vec3 position(positions[at], positions[at + 1], positions[at + 2]);
            const glm::vec3 normal(normals[at], normals[at + 1], normals[at + 2]);
            // Compares bytes because == would take 0 and -0 for the same value.
            ASSERT_EQ(std::memcmp(&position, &triangles[i].position, sizeof position), 0) << kind << " index " << i;
            ASSERT_EQ(std::memcmp(&normal, &triangles[i].normal, sizeof normal), 0) << kind << " index " << i;
        }
        // Proves that vertices really are merged: one vertex per corner would pass the checks
        // above as well.
        if (mesh == Mesh::Sphere) {
            EXPECT_LT(positions.size() / 3, triangles.size() / 4) << "a sphere's vertices are shared";
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Cube", "Sphere", "Quad"}));

    // The panel, then its label's two glyphs.
    const Json* ui = json.find("ui");
    ASSERT_TRUE(ui && ui->items().size() == 2);
    const Json& rectangle = ui->items()[0];
    EXPECT_EQ(rectangle.find("kind")->asString(), "rectangle");
    EXPECT_EQ(floatsOf(rectangle.find("rect")), floatsOf(list_.ui[0].rect));
    EXPECT_EQ(floatsOf(rectangle.find("colour")), floatsOf(kBlue, 4));
    EXPECT_EQ(rectangle.find("cornerRadius")->asNumber(), 0.0);
    const Json& label = ui->items()[1];
    EXPECT_EQ(label.find("kind")->asString(), "label");
    const Json* glyphs = label.find("glyphs");
    ASSERT_TRUE(glyphs && glyphs->items().size() == 2);
    for (size_t i = 0; i < 2; ++i) {
        const render::GlyphQuad& q = list_.glyphs[i];
        // Twelve numbers per glyph: two corners on the screen, two in the atlas, then the colour.
        // The label's glyphs can be matched with list_.glyphs from 0 because it is the only label.
        EXPECT_EQ(floatsOf(&glyphs->items()[i]), (std::vector<float>{q.min.x, q.min.y, q.max.x, q.max.y, q.uvMin.x, q.uvMin.y,
                                                                      q.uvMax.x, q.uvMax.y, q.color.r, q.color.g, q.color.b,
                                                                      q.color.a}));
    }
    EXPECT_EQ(json.find("drawCalls")->asNumber(), list_.drawCalls());
}

// The box is there but cannot be seen, so the JSON must stay well formed with its mesh parts
// empty.
TEST_F(DrawListTest, ItsJsonHasNoCameraAndNoMeshesWhenTheSceneHasNoCamera) {
    mesh("Box", Mesh::Cube, kRed);
    build();
    const Json json = asJson();
    // The key has to be present with a null value. Checking that first keeps the next line from
    // following a null pointer.
    ASSERT_TRUE(json.find("camera"));
    EXPECT_TRUE(json.find("camera")->isNull());
    EXPECT_TRUE(json.find("meshes")->items().empty());
    // Geometry is written for kinds in use, and without listed meshes there are none.
    EXPECT_TRUE(json.find("geometries")->members().empty());
    EXPECT_EQ(json.find("drawCalls")->asNumber(), 0.0);
}

}  // namespace
