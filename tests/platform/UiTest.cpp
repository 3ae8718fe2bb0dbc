// The UI: rectangles through nested parents and the canvas's scaling, buttons pressed by pointer
// and touch (which one takes a press, when it fires), content errors of UI components, rich text
// runs and sliders.
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/ui/Ui.h"

using namespace engine;
using enginetest::journal;
using enginetest::Probe;

namespace {

// The fixed time step that each helper frame passes to the engine, so a test's outcome depends on
// how many frames it runs and not on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Compares a rectangle field by field within a thousandth of a pixel, since scaled edges such as
// 1170 / 1080 are not exact in floats. The ASSERT keeps an empty optional from being dereferenced,
// but it returns from this helper only: the calling test carries on, so a caller that needs the
// rectangle afterwards has to check it again.
void expectRect(const std::optional<Rect>& actual, Rect expected, const std::string& what) {
    ASSERT_TRUE(actual) << what << " has no rectangle";
    EXPECT_NEAR(actual->x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual->y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual->width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual->height, expected.height, 1e-3) << what;
}

// Fixture for the UI tests. A test first gets an engine from makeEngine or loadError, then changes
// the scene or queues input, and reads results after a frame. The frame and input helpers
// dereference engine_, so they must not run before an engine exists.
class UiTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to be called by hand, because gtest runs only the most derived
        // SetUp.
        EngineTest::SetUp();
        registerEngineComponents();
    }

    void frame() { engine_->frame(kFrame); }
    // The new size goes through the input queue like a pointer event, so a frame is run before
    // anything that depends on the size is measured.
    void setScreen(int width, int height) {
        engine_->inputQueue().setScreenSize(width, height);
        frame();
    }
    // Moves the pointer before pressing, so that the press lands at the given point rather than
    // where the pointer was left. Each mouse helper ends with a frame of its own, which puts a
    // press and its release in different frames.
    void mouseDown(glm::vec2 at) {
        engine_->inputQueue().pointerMove(at);
        engine_->inputQueue().buttonDown();
        frame();
    }
    void mouseMove(glm::vec2 at) {
        engine_->inputQueue().pointerMove(at);
        frame();
    }
    // The move and the release are queued for the same frame: the UI sees the button let go at
    // this last point even if no earlier frame had the pointer there. After the call,
    // Time::frameCount() is the number of the release frame, which tests compare with the journal.
    void mouseUp(glm::vec2 at) {
        engine_->inputQueue().pointerMove(at);
        engine_->inputQueue().buttonUp();
        frame();
    }
    // The lines that button presses wrote (probes also journal their awake, start and update).
    static std::vector<std::string> pings() {
        // Keeps the journal's order and any duplicates, so comparing the whole list also catches a
        // button that fires twice.
        std::vector<std::string> found;
        for (const auto& line : journal())
            if (line.find(".Ping@") != std::string::npos) found.push_back(line);
        return found;
    }
    // Adds a rectangle pinned to a single anchor point. The reference returned is to the component
    // itself, so a caller can go on to change one anchor and make the rectangle stretch.
    static RectTransform& rectOn(GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                                 glm::vec2 offset = glm::vec2(0.0f)) {
        auto& rect = object.addComponent<RectTransform>();
        rect.setAnchor(anchor);
        rect.pivot = pivot;
        rect.size = size;
        rect.offset = offset;
        return rect;
    }
    // Makes an engine, loads the content written so far and returns the error text, or an empty
    // string when loading succeeded. Asset files therefore have to be written before the call, and
    // the engine stays in engine_ for the rest of the test.
    std::string loadError() {
        Engine& engine = makeEngine();
        auto error = engine.loadContent();
        return error ? error->text : std::string();
    }
};

// --- layout ------------------------------------------------------------------------------------

TEST_F(UiTest, RectanglesFollowAnchorPivotSizeAndOffsetThroughNestedParents) {
    Engine& engine = makeEngine();
    Scene& scene = engine.scene();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // A corner badge: its top-right corner 20 × 30 reference pixels in from the screen's.
    GameObject& badge = scene.createObject("Badge", &canvas);
    // Offsets and sizes are in reference pixels and y grows upwards, so a negative offset from the
    // top-right anchor moves the badge left and down into the screen.
    rectOn(badge, {1, 1}, {1, 1}, {200, 100}, {-20, -30});
    // Stretched over the badge, inset by 20 on the left and right and 10 at the top and bottom.
    GameObject& inset = scene.createObject("Inset", &badge);
    auto& insetRect = inset.addComponent<RectTransform>();
    insetRect.anchorMin = {0, 0};
    insetRect.anchorMax = {1, 1};
    // With the anchors spread over the parent, size is added to the parent's size instead of
    // replacing it. At half scale the badge is 100 × 50, so the inset is 100 - 20 = 80 wide and 50
    // - 10 = 40 high.
    insetRect.size = {-40, -20};
    GameObject& plain = scene.createObject("Plain", &inset);  // no rectangle of its own
    GameObject& dot = scene.createObject("Dot", &plain);
    rectOn(dot, {0, 0}, {0, 0}, {20, 20}, {10, 10});
    GameObject& footer = scene.createObject("Footer", &canvas);
    rectOn(footer, {0.5f, 0}, {0.5f, 0}, {1080, 200});
    // Has a rectangle but no canvas above it, so there is nothing to lay it out against.
    GameObject& elsewhere = scene.createObject("Elsewhere");
    rectOn(elsewhere, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});

    // 540 × 1200 is taller than 9:16: width decides, half a screen pixel per reference pixel.
    setScreen(540, 1200);
    // The smaller ratio is taken: 540 / 1080 = 0.5 against 1200 / 1920 = 0.625.
    EXPECT_FLOAT_EQ(canvas.getComponent<Canvas>()->scaleFactor(), 0.5f);
    expectRect(uiScreenRect(canvas), {0, 0, 540, 1200}, "the canvas");
    // Pivot at (540 - 10, 1200 - 15), size 100 × 50, hanging down-left from the pivot.
    expectRect(uiScreenRect(badge), {430, 1135, 100, 50}, "the badge");
    expectRect(uiScreenRect(inset), {440, 1140, 80, 40}, "the inset");
    // An object without a RectTransform passes its parent's rectangle on unchanged, which is what
    // lets the dot below it be placed against the inset: 440 + 10 × 0.5 = 445 and 1140 + 5 = 1145.
    expectRect(uiScreenRect(plain), {440, 1140, 80, 40}, "an object without a rectangle");
    expectRect(uiScreenRect(dot), {445, 1145, 10, 10}, "the dot");
    expectRect(uiScreenRect(footer), {0, 0, 540, 100}, "the footer");
    expectRect(dot.getComponent<RectTransform>()->screenRect(), {445, 1145, 10, 10}, "the dot, asked itself");
    EXPECT_FALSE(uiScreenRect(elsewhere)) << "an object not under a canvas";

    // An inset wider than its parent leaves nothing, centred where the pivot is.
    insetRect.size = {-300, -20};
    expectRect(uiScreenRect(inset), {480, 1140, 0, 40}, "an over-wide inset");
    // Children of an empty rectangle keep their own size; only their starting point moves, here to
    // 480 + 5 = 485.
    expectRect(uiScreenRect(dot), {485, 1145, 10, 10}, "the dot in an empty parent");

    // A canvas inside a panel starts again from the whole screen.
    GameObject& inner = scene.createObject("Inner", &dot);
    inner.addComponent<Canvas>();
    expectRect(uiScreenRect(inner), {0, 0, 540, 1200}, "a nested canvas");
}

TEST_F(UiTest, TheCanvasScalesTheReferenceAreaToFitAndSpansTheGamesFrame) {
    Engine& engine = makeEngine();
    GameObject& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& page = engine.scene().createObject("Page", &canvas);  // the reference area, centred
    rectOn(page, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920});
    GameObject& bar = engine.scene().createObject("Bar", &canvas);  // a bar along the top edge
    rectOn(bar, {0.5f, 1}, {0.5f, 1}, {1080, 100});
    GameObject& strip = engine.scene().createObject("Strip", &canvas);  // stretched across the canvas
    // Both anchors start at the bottom-left corner; moving anchorMax to the bottom-right one
    // stretches the strip across its parent. The width of 0 then adds nothing to the parent's
    // width, while the height stays a fixed 100 reference pixels.
    rectOn(strip, {0, 0}, {0, 0}, {0, 100}).anchorMax = {1, 0};

    struct Case {
        int width, height;
        float scale;  // min(width / 1080, height / 1920)
    } cases[] = {
        {1080, 1920, 1.0f},           // the reference screen
        {1170, 2532, 1170.0f / 1080},  // a tall phone: width decides
        {1920, 1080, 1080.0f / 1920},  // landscape: height decides
        {720, 1280, 720.0f / 1080},    // 9:16, smaller
    };
    for (const auto& c : cases) {
        setScreen(c.width, c.height);
        std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_NEAR(canvas.getComponent<Canvas>()->scaleFactor(), c.scale, 1e-5) << what;
        // The size of the reference area on this screen. For 1920 × 1080 the scale is 0.5625,
        // giving 607.5 × 1080 with its left edge at (1920 - 607.5) / 2 = 656.25. For 1170 × 2532
        // width decides, and the 2080-pixel-high page leaves 226 above and below.
        float w = 1080 * c.scale, h = 1920 * c.scale;
        expectRect(uiScreenRect(page), {(c.width - w) / 2, (c.height - h) / 2, w, h}, "the page at " + what);
        auto pageRect = uiScreenRect(page);
        // expectRect cannot end this test when the rectangle is absent, so it is checked again
        // before the two dereferences below.
        ASSERT_TRUE(pageRect);
        EXPECT_LE(pageRect->width, c.width + 1e-3f) << what << ": the reference area fits";
        EXPECT_LE(pageRect->height, c.height + 1e-3f) << what << ": the reference area fits";
        // The bar hangs from the real top edge of the screen, not from the top of the centred
        // page: at 1170 × 2532 it ends at 2532 while the page ends at 2306.
        expectRect(uiScreenRect(bar), {(c.width - w) / 2, c.height - 100 * c.scale, w, 100 * c.scale},
                   "the top bar at " + what);
        // The canvas is the game's frame: the whole of a portrait screen, a centred portrait strip
        // of a landscape one, so nothing stretches across a wide screen.
        Rect frame = gameViewport(c.width, c.height);
        expectRect(uiScreenRect(strip), {frame.x, 0, frame.width, 100 * c.scale}, "the stretched strip at " + what);
    }
}

// Builds one visible canvas with an inactive branch, a second visible canvas and one that is
// switched off. Turning an object off removes everything under it as well, although UnderHidden
// and D are not switched off themselves.
TEST_F(UiTest, TheDrawListGoesParentFirstAndLeavesOutInactiveBranches) {
    Engine& engine = makeEngine();
    Scene& scene = engine.scene();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& a = scene.createObject("A", &canvas);
    scene.createObject("A0", &a);
    GameObject& hidden = scene.createObject("Hidden", &a);
    scene.createObject("UnderHidden", &hidden);
    hidden.setActive(false);
    scene.createObject("B", &canvas);
    GameObject& later = scene.createObject("LaterCanvas");
    later.addComponent<Canvas>();
    scene.createObject("C", &later);
    GameObject& off = scene.createObject("OffCanvas");
    off.addComponent<Canvas>();
    scene.createObject("D", &off);
    off.setActive(false);
    frame();

    std::vector<std::string> order;
    for (const UiElement& element : Engine::current().service<UiSystem>().drawList()) order.push_back(element.object->name());
    // A whole branch is listed before the next sibling, so A0 comes before B, and the second
    // canvas follows everything in the first. The buttons depend on the same idea: what is drawn
    // later lies on top and takes the press.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "A", "A0", "B", "LaterCanvas", "C"}));
}

// --- buttons -----------------------------------------------------------------------------------

// On the 1080 × 1920 reference screen, one screen pixel per reference pixel:
//   Back   (240, 660)-(840, 1260), calls a.Ping
//   Inner  (440, 860)-(640, 1060), a child of Back, calls b.Ping
//   Front  (740, 860)-(940, 1060), a later sibling of Back, calls c.Ping
//   Hidden (340, 0)-(740, 200), inactive, calls d.Ping
//   Under  (0, 1720)-(200, 1920), under an inactive parent, calls e.Ping
//   Label  (0, 0)-(200, 200), text only
const char* kButtonScene = R"({"objects": [
  {"name": "Targets", "components": {"Probe": {"label": "a"}}, "children": [
    {"name": "B", "components": {"Probe": {"label": "b"}}},
    {"name": "C", "components": {"Probe": {"label": "c"}}},
    {"name": "D", "components": {"Probe": {"label": "d"}}},
    {"name": "E", "components": {"Probe": {"label": "e"}}}]},
  {"name": "UI", "components": {"Canvas": {}}, "children": [
    {"name": "Back", "components": {
        "RectTransform": {"size": [600, 600]},
        "Button": {"target": {"ref": "Targets", "component": "Probe"}, "method": "Ping"}},
     "children": [{"name": "Inner", "components": {
        "RectTransform": {"size": [200, 200]},
        "Button": {"target": {"ref": "Targets/B", "component": "Probe"}, "method": "Ping"}}}]},
    {"name": "Front", "components": {
        "RectTransform": {"offset": [300, 0], "size": [200, 200]},
        "Button": {"target": {"ref": "Targets/C", "component": "Probe"}, "method": "Ping"}}},
    {"name": "Hidden", "active": false, "components": {
        "RectTransform": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [400, 200]},
        "Button": {"target": {"ref": "Targets/D", "component": "Probe"}, "method": "Ping"}}},
    {"name": "Off", "active": false, "children": [{"name": "Under", "components": {
        "RectTransform": {"anchor": [0, 1], "pivot": [0, 1], "size": [200, 200]},
        "Button": {"target": {"ref": "Targets/E", "component": "Probe"}, "method": "Ping"}}}]},
    {"name": "Label", "components": {
        "RectTransform": {"anchor": [0, 0], "pivot": [0, 0], "size": [200, 200]},
        "Text": {"text": "not a button"}}}
  ]}
]})";

// Runs each pointer path against the button scene and expects either exactly one Ping, stamped
// with the frame of the release, or none. The cases share one engine, so each must end with the
// pointer or finger up.
TEST_F(UiTest, AButtonFiresOnceWhenPressedAndReleasedOnItAsTheTopmost) {
    assets.write("Scene.json", kButtonScene);
    ASSERT_EQ(loadError(), "");
    frame();

    // The path must hold at least one point, because front() and back() are both used. With a
    // single point, press and release happen at the same place; with two, the second is reached
    // only by the release, with no move frame between.
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // press at the first point, move through the others, release at the last
        const char* fires;            // the label whose Ping runs, or nullptr
        bool touch = false;
    } cases[] = {
        {"a click on the child", {{540, 960}}, "b"},
        {"a click on the parent around it", {{300, 700}}, "a"},
        {"where the later sibling overlaps", {{790, 960}}, "c"},
        {"the later sibling alone", {{900, 960}}, "c"},
        {"press inside, release outside", {{300, 700}, {100, 100}}, nullptr},
        {"press outside, release inside", {{100, 1500}, {300, 700}}, nullptr},
        {"press on one button, release on another", {{300, 700}, {540, 960}}, nullptr},
        {"slide off and back on before letting go", {{300, 700}, {1000, 100}, {310, 710}}, "a"},
        {"an inactive button", {{540, 100}}, nullptr},
        {"a button under an inactive parent", {{100, 1800}}, nullptr},
        {"text is no button", {{100, 100}}, nullptr},
        {"the right edge is outside", {{640, 960}, {640, 960}}, "a"},
        {"a tap", {{540, 960}}, "b", true},
        {"a finger that slides off", {{540, 960}, {50, 50}}, nullptr, true},
    };
    for (const auto& c : cases) {
        journal().clear();
        // The same paths run through touch events or through the mouse helpers. The middle loop
        // visits only the points between the first and last; writing the test as i + 1 < size()
        // avoids subtracting from an unsigned size.
        auto& queue = engine_->inputQueue();
        if (c.touch) {
            queue.touchDown(0, c.path.front());
            frame();
            for (size_t i = 1; i + 1 < c.path.size(); ++i) {
                queue.touchMove(0, c.path[i]);
                frame();
            }
            queue.touchUp(0, c.path.back());
            frame();
        } else {
            mouseDown(c.path.front());
            for (size_t i = 1; i + 1 < c.path.size(); ++i) mouseMove(c.path[i]);
            mouseUp(c.path.back());
        }
        // Read before the extra frame below, so it names the frame in which the release was
        // handled. A Ping that came a frame late would add an entry with a higher number, and one
        // fired on the press would carry a lower one.
        long releaseFrame = Time::frameCount();
        frame();  // nothing fires late
        std::vector<std::string> expected;
        if (c.fires) expected.push_back(std::string(c.fires) + ".Ping@" + std::to_string(releaseFrame));
        EXPECT_EQ(pings(), expected) << c.what;
    }
}

// Takes the target or the button away around a press, in three parts that share one scene. Each
// part clears the journal before pressing, so an entry can only come from its own press.
TEST_F(UiTest, AButtonDoesNothingWhenItsTargetIsGoneOrItLeavesDuringThePress) {
    assets.write("Scene.json", kButtonScene);
    ASSERT_EQ(loadError(), "");
    frame();
    Scene& scene = engine_->scene();

    // The child's target goes: the child still takes the press, and calls nothing.
    scene.destroy(scene.find("Targets")->transform().child(0));
    frame();
    journal().clear();
    mouseDown({540, 960});
    mouseUp({540, 960});
    EXPECT_EQ(pings(), std::vector<std::string>{});

    // The parent is hidden while it is held: the release finds nothing to call.
    journal().clear();
    mouseDown({300, 700});
    // Makes sure the press was really taken by Back, so the empty result below comes from hiding
    // the button and not from a press that missed it.
    EXPECT_EQ(Engine::current().service<UiSystem>().pressedButton(), scene.find("Back")->getComponent<Button>());
    scene.find("Back")->setActive(false);
    mouseUp({300, 700});
    EXPECT_EQ(pings(), std::vector<std::string>{});
    // Back is the first child of UI. It is turned on again so that the next part starts with both
    // Back and Front active.
    scene.find("UI")->transform().child(0)->setActive(true);

    // The button itself is destroyed while held.
    journal().clear();
    // At x = 900 only Front is hit, since Back ends at 840. Once Front is destroyed, no other
    // button lies under the pointer when it is released.
    mouseDown({900, 960});
    scene.destroy(scene.find("Front"));
    frame();
    mouseUp({900, 960});
    EXPECT_EQ(pings(), std::vector<std::string>{});
}

// Two copies of one prefab lie exactly on top of each other in the middle of the screen, and each
// button's target names the prefab's own root. The labels tell the copies apart: a button still
// bound to the prefab would write "template", and one bound to the wrong copy the other label.
TEST_F(UiTest, ButtonsOfCopiedScreensCallTheirOwnCopyAndTheNewestScreenIsOnTop) {
    // A screen whose button calls a component on the screen itself, as the start button does.
    assets.write("Prefabs/UIs/Btn.json", R"({"name": "Btn", "components": {
        "RectTransform": {"size": [400, 200]},
        "Button": {"target": {"ref": "Btn", "component": "Probe"}, "method": "Ping"},
        "Probe": {"label": "template"}}})");
    assets.write("Scene.json", R"({"objects": [{"name": "UI", "components": {"Canvas": {}}}]})");
    ASSERT_EQ(loadError(), "");
    Scene& scene = engine_->scene();
    GameObject* root = scene.find("UI");
    GameObject* first = scene.instantiate(*Resources::load("Prefabs/UIs/Btn"), root);
    GameObject* second = scene.instantiate(*Resources::load("Prefabs/UIs/Btn"), root);
    first->getComponent<Probe>()->label = "first";
    second->getComponent<Probe>()->label = "second";
    frame();

    journal().clear();
    mouseDown({540, 960});
    mouseUp({540, 960});
    EXPECT_EQ(pings(), std::vector<std::string>{"second.Ping@" + std::to_string(Time::frameCount())});

    // Once the newer screen has gone, the one below takes the press.
    scene.destroy(second);
    frame();
    journal().clear();
    mouseDown({540, 960});
    mouseUp({540, 960});
    EXPECT_EQ(pings(), std::vector<std::string>{"first.Ping@" + std::to_string(Time::frameCount())});
}

// --- content errors ----------------------------------------------------------------------------

TEST_F(UiTest, MalformedUiContentIsAnErrorThatSaysWhere) {
    struct Case {
        const char* components;  // the components of UI/W
        const char* at;          // the text the error points at (its first occurrence on the line)
        const char* field;       // the field path after "UI/W/components/"
        const char* message;     // a part of the message
    } cases[] = {
        {R"("Button": {"target": {"ref": "Target", "component": "Probe"}, "method": "Pong"})", "\"Pong\"",
         "Button/method", "Probe has no method \"Pong\" a button can call (it declares Ping)"},
        {R"("Button": {"method": "Ping"})", "{\"method\"", "Button", "a button with a method needs a target"},
        {R"("Button": {"target": {"ref": "Target", "component": "Probe"}})", "{\"target\"", "Button",
         "a button with a target needs a method of Probe"},
        {R"("Button": {"target": {"ref": "Target", "component": "Probe"}, "method": ""})", "\"\"", "Button/method",
         "needs a method"},
        {R"("RectTransform": {"anchor": [0.5, 0.5], "anchorMin": [0, 0]})", "[0.5", "RectTransform/anchor",
         "not both"},
        {R"("RectTransform": {"anchorMax": [1.5, 1]})", "[1.5", "RectTransform/anchorMax", "[0, 1]"},
        {R"("RectTransform": {"anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})", "[0.4", "RectTransform/anchorMax",
         "must not exceed"},
        {R"("Slider": {"minValue": 0, "maxValue": 1, "value": 1.5})", "1.5", "Slider/value", "outside"},
        {R"("Slider": {"minValue": 2, "maxValue": 1, "value": 1.5})", "1, ", "Slider/maxValue", "must not exceed"},
        {R"("Text": {"text": "x", "fontSize": 0})", "0}", "Text/fontSize", "above zero"},
        {R"("RichText": {"fontSize": -3})", "-3", "RichText/fontSize", "above zero"},
        {R"("Text": {"alignment": "Middle"})", "\"Middle\"", "Text/alignment", "unknown value"},
        {R"("Image": {"cornerRadius": -1})", "-1", "Image/cornerRadius", "negative"},
        {R"("Canvas": {"referenceResolution": [1080, 0]})", "[1080", "Canvas/referenceResolution", "above zero"},
    };
    for (const auto& c : cases) {
        std::string line = std::string(R"(  {"name": "UI", "children": [{"name": "W", "components": {)") +
                           c.components + "}}]}";
        assets.write("Scene.json", "{\"objects\": [\n  {\"name\": \"Target\", \"components\": {\"Probe\": {}}},\n" +
                                       line + "\n]}");
        // Columns count from 1, hence the + 1. The W object's components start at column 60, so
        // for the Button with only a method the brace is at column 70 and the error must contain
        // "Scene.json:3:70: UI/W/components/Button: ". The searched text has to occur first at the
        // faulty value, which is why the maxValue case looks for "1, " with its comma.
        size_t column = line.find(c.at) + 1;
        std::string where = "Scene.json:3:" + std::to_string(column) + ": UI/W/components/" + c.field + ": ";
        std::string error = loadError();
        EXPECT_NE(error.find(where), std::string::npos) << c.components << "\n  gave: " << error << "\n  expected: " << where;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.components << "\n  gave: " << error;
        // Drops this case's engine, so that the next one loads its scene into an engine of its
        // own.
        engine_.reset();
    }
}

// Cover spans (490, 910)-(590, 1010) in the middle of Live, which spans (340, 760)-(740, 1160).
// The click at 540 must be swallowed by the empty button, and the click at 400 reaches Live. The
// single expected entry carries the second release's frame number, so a Ping from the first click
// would show.
TEST_F(UiTest, AButtonWithNeitherTargetNorMethodLoadsAndTakesPressesFromBelow) {
    assets.write("Scene.json", R"({"objects": [
        {"name": "T", "components": {"Probe": {"label": "t"}}},
        {"name": "UI", "components": {"Canvas": {}}, "children": [
          {"name": "Live", "components": {"RectTransform": {"size": [400, 400]},
              "Button": {"target": {"ref": "T", "component": "Probe"}, "method": "Ping"}}},
          {"name": "Cover", "components": {"RectTransform": {"size": [100, 100]}, "Button": {}}}]}]})");
    ASSERT_EQ(loadError(), "");
    frame();
    journal().clear();
    mouseDown({540, 960});
    mouseUp({540, 960});
    mouseDown({400, 960});
    mouseUp({400, 960});
    EXPECT_EQ(pings(), std::vector<std::string>{"t.Ping@" + std::to_string(Time::frameCount())});
}

// --- rich text ---------------------------------------------------------------------------------

TEST(RichTextTest, TagsBecomeRunsAndMalformedOnesStayAsText) {
    // The half-transparent base shows how alpha is combined: a colour tag replaces red, green and
    // blue but multiplies the alpha. Six digits keep the base's 0.5, while #ff000080 gives 128 /
    // 255 × 0.5, about 0.251.
    const glm::vec4 base{0.1f, 0.2f, 0.3f, 0.5f};
    const glm::vec4 red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f}, blue{0, 0, 1, 0.5f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"", {}},
        {"plain", {{"plain", false, base}}},
        {"a<b>b</b>c", {{"a", false, base}, {"b", true, base}, {"c", false, base}}},
        {"<color=#ff0000>red</color> x", {{"red", false, red}, {" x", false, base}}},
        {"<b><color=#00FF00>g</color>B</b>", {{"g", true, green}, {"B", true, base}}},
        {"<color=#ff0000>a<color=#0000ff>b</color>c</color>", {{"a", false, red}, {"b", false, blue}, {"c", false, red}}},
        {"<color=#ff000080>half</color>", {{"half", false, {1, 0, 0, (128.0f / 255) * 0.5f}}}},
        {"<b>x</b><b>y</b>", {{"xy", true, base}}},
        {"<b><b>x</b>y</b>z", {{"xy", true, base}, {"z", false, base}}},
        {"<b></b>", {}},
        // A complete tag that is never closed holds to the end, as while a line is typed out.
        {"<b>open", {{"open", true, base}}},
        {"<color=#0000ff>bl", {{"bl", false, blue}}},
        // Malformed or unknown: plain text.
        {"</b>stray", {{"</b>stray", false, base}}},
        {"<col", {{"<col", false, base}}},
        {"<color=#ff00>short</color>", {{"<color=#ff00>short</color>", false, base}}},
        {"<color=#gg0000>x", {{"<color=#gg0000>x", false, base}}},
        {"<color=red>x", {{"<color=red>x", false, base}}},
        {"<color=#ff0000", {{"<color=#ff0000", false, base}}},
        {"a < b <i>c</i> >", {{"a < b <i>c</i> >", false, base}}},
        {"<b>x</color>", {{"x</color>", true, base}}},
        {"<<b>>", {{"<", false, base}, {">", true, base}}},
        {"\xe5\xa5\xb3<b>\xe6\x9c\x8b\xe5\x8f\x8b</b>", {{"\xe5\xa5\xb3", false, base}, {"\xe6\x9c\x8b\xe5\x8f\x8b", true, base}}},
    };
    for (const auto& c : cases) {
        auto runs = RichText::parse(c.text, base);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text << " run " << i;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6) << c.text << " run " << i;
        }
    }
}

// Text and colour are plain assignments with no frame between them and the reads, so the runs and
// visible text must match the current values as soon as they are asked for.
TEST_F(UiTest, RichTextFollowsItsTextAndColourAsTheyChange) {
    Engine& engine = makeEngine();
    GameObject& object = engine.scene().createObject("Line");
    auto& label = object.addComponent<RichText>();
    label.color = {1, 1, 1, 1};
    label.text = "<color=#ff0000>Let's</color> go";
    EXPECT_EQ(label.visibleText(), "Let's go");
    ASSERT_EQ(label.runs().size(), 2u);

    label.text = "<b>Level</b>2";  // a typed line grows and changes
    EXPECT_EQ(label.visibleText(), "Level2");
    ASSERT_EQ(label.runs().size(), 2u);
    EXPECT_TRUE(label.runs()[0].bold);

    label.color = {0, 0, 0, 0.25f};  // a fade reaches every run
    EXPECT_EQ(label.runs()[1].color, glm::vec4(0, 0, 0, 0.25f));
    // Looking up the base type has to find the derived component, so code that knows only Text can
    // work with a rich label too.
    EXPECT_EQ(object.getComponent<Text>(), &label) << "a rich text label is also a text label";
}

// --- sliders -----------------------------------------------------------------------------------

TEST_F(UiTest, ASliderClampsItsValueAndItsFillAndHandleFollow) {
    Engine& engine = makeEngine();
    Scene& scene = engine.scene();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& bar = scene.createObject("Bar", &canvas);
    rectOn(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40});  // (340, 940)-(740, 980)
    GameObject& fill = scene.createObject("Fill", &bar);  // no rectangle: the slider gives it one
    GameObject& handle = scene.createObject("Handle", &bar);
    rectOn(handle, {0, 0.5f}, {0.5f, 0.5f}, {20, 60});
    auto& slider = bar.addComponent<Slider>();
    slider.fill = &fill;
    slider.handle = &handle;
    slider.setValue(0.0f);
    frame();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set, value;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {2.0f, 1.0f}, {0.75f, 0.75f}, {nan, 0.75f}};
    for (const auto& c : cases) {
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << "set " << c.set;
        expectRect(uiScreenRect(fill), {340, 940, 400 * c.value, 40}, "the fill at " + std::to_string(c.value));
        // With the range still 0 to 1, the value is also the fraction along the bar. At 0.25 the
        // fill runs from 340 to 440, and the 20-wide handle is centred on its end, from 430 to
        // 450. The handle is taller than the bar, so it starts at 960 - 30 = 930.
        expectRect(uiScreenRect(handle), {340 + 400 * c.value - 10, 930, 20, 60}, "the handle at " + std::to_string(c.value));
    }

    // A new range, given either way round, clamps the value and moves the fill.
    slider.setRange(10.0f, 0.5f);
    EXPECT_FLOAT_EQ(slider.minValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 10.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    slider.setRange(2.0f, 4.0f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
    // (3.5 - 2) / (4 - 2) = 0.75, so the fill covers 300 of the bar's 400 pixels.
    slider.setValue(3.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);
    expectRect(uiScreenRect(fill), {340, 940, 300, 40}, "the fill in the new range");

    // Other directions grow from the other ends.
    slider.direction = SliderDirection::RightToLeft;
    // Halfway through the range, the fill takes the right half of the bar, from 540 to 740. This
    // moves its left anchor to the middle, where it would stay once the slider turned vertical.
    slider.setValue(3.0f);
    expectRect(uiScreenRect(fill), {540, 940, 200, 40}, "a right-to-left fill");
    // The other axis stays as it was: put the fill back across the bar first.
    fill.getComponent<RectTransform>()->anchorMin.x = 0.0f;
    fill.getComponent<RectTransform>()->anchorMax.x = 1.0f;
    slider.direction = SliderDirection::BottomToTop;
    // A quarter of the range gives a quarter of the bar's height of 40, growing from the bottom
    // edge at 940.
    slider.setValue(2.5f);
    expectRect(uiScreenRect(fill), {340, 940, 400, 10}, "a bottom-to-top fill");
}

// Loads a slider whose fill is a reference inside its own prefab. No frame runs after the copy is
// made, so the value from the content must already show in the fill: 0.5 out of 2 is a quarter,
// 100 of 400 pixels.
TEST_F(UiTest, ASliderFromContentShowsItsValueInEachCopy) {
    assets.write("Prefabs/UIs/Bar.json", R"({"name": "Bar", "components": {
        "RectTransform": {"size": [400, 40]},
        "Slider": {"minValue": 0, "maxValue": 2, "value": 0.5, "fill": {"ref": "Bar/Fill"}}},
        "children": [{"name": "Fill", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                                     "Image": {"color": [0, 1, 0, 1]}}}]})");
    assets.write("Scene.json", R"({"objects": [{"name": "UI", "components": {"Canvas": {}}}]})");
    ASSERT_EQ(loadError(), "");
    GameObject* copy = engine_->scene().instantiate(*Resources::load("Prefabs/UIs/Bar"), engine_->scene().find("UI"));
    auto* slider = copy->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The reference must lead to the copy's own child; otherwise moving one copy's slider would
    // change another object's fill.
    ASSERT_EQ(slider->fill.get(), copy->transform().child(0));
    expectRect(uiScreenRect(*copy->transform().child(0)), {340, 940, 100, 40}, "the copy's fill");
    slider->setValue(1.0f);
    expectRect(uiScreenRect(*copy->transform().child(0)), {340, 940, 200, 40}, "the copy's fill, moved");
}

}  // namespace

// A press that lands on a button is the UI's alone: the game under it sees no finger, no button
// and no drag from its first frame to its last. A touch the system cancels clicks nothing.
TEST_F(UiTest, APressOnAButtonIsHiddenFromTheGameAndACancelledOneClicksNothing) {
    assets.write("Scene.json", kButtonScene);
    ASSERT_EQ(loadError(), "");
    frame();
    auto& queue = engine_->inputQueue();
    struct Seen {
        int touches;
        bool down, held, up;
        glm::vec2 drag;
    };
    auto seen = [] {
        return Seen{Input::touchCount(), Input::buttonDown(), Input::buttonHeld(), Input::buttonUp(), Gestures::screenDelta()};
    };
    // Everything the game could read must be quiet at once: the touch count, all three button
    // states and the drag.
    auto hidden = [](const Seen& s) { return s.touches == 0 && !s.down && !s.held && !s.up && s.drag == glm::vec2(0.0f); };

    journal().clear();
    queue.touchDown(0, {540, 960});
    frame();
    EXPECT_TRUE(hidden(seen()));
    // A move of 10 pixels each way that stays on Inner. It would give the game a drag if the press
    // leaked through, yet the release still counts as a click.
    queue.touchMove(0, {550, 970});
    frame();
    EXPECT_TRUE(hidden(seen()));
    queue.touchUp(0, {550, 970});
    frame();
    EXPECT_TRUE(hidden(seen()));
    // One Ping shows that the touch did reach the UI, so the quiet input above means it was taken
    // and not lost.
    EXPECT_EQ(pings().size(), 1u);

    // Beside every button the press is the game's again.
    queue.touchDown(0, {100, 100});
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::buttonDown());
    queue.touchUp(0, {100, 100});
    frame();
    EXPECT_TRUE(Input::buttonUp());

    journal().clear();
    queue.touchDown(0, {540, 960});
    frame();
    queue.touchCancel(0);
    // The second frame gives a click that came late the chance to show up in the journal.
    frame();
    frame();
    EXPECT_EQ(pings(), std::vector<std::string>{});
}
