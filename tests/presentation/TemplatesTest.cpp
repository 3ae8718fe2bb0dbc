// The game's six screen templates: they load (the fixture checks every file whole), they are UI
// through and through, the talk screen and the fill bar hold what the code reaches for, and every
// button lies on the screen, big enough for a thumb, on phones of several shapes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PresentationTestSupport.h"

namespace presentationtest {
namespace {

// Checks the screen templates as data and as laid-out screens. Two tests read the loaded templates
// without opening them: names and layers throughout, then the children, components and references
// that code finds by position or by name. The last test opens all the templates together and
// measures their buttons at several screen sizes. The names listed here are bare, so the tests
// that loop over them put the folder in front, and eachObject carries a check down through a whole
// hierarchy.
const std::vector<std::string>& templates() {
    static const std::vector<std::string> names{"Pel_FakeLoad", "TalkUI",          "Btn_GameStart",
                                                "Pel_HowMuchFull", "Pel_GameReStart", "Pel_NextLevel"};
    return names;
}

// Visits the object itself first and then its children, depth first, so a check given the root
// covers it and everything below it.
void eachObject(const engine::GameObject& object, const std::function<void(const engine::GameObject&)>& visit) {
    visit(object);
    for (int i = 0; i < object.transform().childCount(); ++i) eachObject(*object.transform().child(i), visit);
}

using TemplatesTest = PresentationTest;

TEST_F(TemplatesTest, EveryScreenTemplateIsNamedForItsPathAndLivesOnTheUiLayer) {
    for (const std::string& name : templates()) {
        SCOPED_TRACE(name);
        const engine::GameObject* root = engine::Resources::load("Prefabs/UIs/" + name);
        ASSERT_NE(root, nullptr);
        // An open screen is looked up by this name with "(Clone)" added, so a root that is named
        // differently would not be found.
        EXPECT_EQ(root->name(), name);
        EXPECT_NE(root->getComponent<engine::RectTransform>(), nullptr) << "a screen places itself";
        eachObject(*root, [](const engine::GameObject& object) { EXPECT_EQ(object.layer(), 5) << object.name(); });
    }
}

TEST_F(TemplatesTest, TheTalkScreenAndTheFillBarHoldWhatTheCodeReachesFor) {
    const engine::GameObject* talk = engine::Resources::load("Prefabs/UIs/TalkUI");
    ASSERT_NE(talk, nullptr);
    // Children are reached by index, so their order in the template matters; this guards the
    // child(1) and child(3) lookups below.
    ASSERT_GE(talk->transform().childCount(), 4);
    EXPECT_NE(talk->transform().child(1)->getComponent<engine::RichText>(), nullptr) << "child 1: the line";
    const engine::GameObject* caption = talk->transform().child(3)->transform().child(0);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->getComponent<engine::Text>(), nullptr) << "child 0 of child 3: the caption";
    EXPECT_EQ(caption->getComponent<engine::Text>()->text, "Level1");
    const auto* skip = talk->getComponent<engine::Button>();
    ASSERT_NE(skip, nullptr) << "a tap anywhere on the talk screen";
    EXPECT_EQ(skip->target.get(), talk->getComponent<TalkSkip>());
    // The button names its method as a string, so the compiler would not notice if the two drifted
    // apart.
    EXPECT_EQ(skip->method, "Skip");

    const engine::GameObject* fill = engine::Resources::load("Prefabs/UIs/Pel_HowMuchFull");
    ASSERT_NE(fill, nullptr);
    const auto* panel = fill->getComponent<Panel_HowMuchFull>();
    ASSERT_NE(panel, nullptr);
    // Fill ratios and level conditions go into these sliders unscaled, so both need the range 0 to
    // 1: a condition of 0.25 must stand a quarter of the way along.
    for (const engine::Slider* slider : {panel->m_Slider.get(), panel->Cue_bar.get()}) {
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->minValue(), 0.0f) << "a fill ratio runs from 0";
        EXPECT_FLOAT_EQ(slider->maxValue(), 1.0f) << "to 1";
    }
    // If both pointed at one slider, the mark would move along with the bar.
    EXPECT_NE(panel->m_Slider.get(), panel->Cue_bar.get());
    EXPECT_TRUE(panel->m_Slider->fill) << "the bar shows a fill";
    EXPECT_TRUE(panel->Cue_bar->handle || panel->Cue_bar->fill) << "the mark shows where it stands";
}

TEST_F(TemplatesTest, EveryButtonLiesOnTheScreenOnPhonesOfSeveralShapes) {
    GameManager::Istance().Init({}, {}, scene().find("UIs"), {Level{}});
    for (const std::string& name : templates()) ASSERT_TRUE(GameManager::Istance().addUI("Prefabs/UIs/" + name));
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{1080, 1920}, Shape{720, 1600}, Shape{1200, 1600}, Shape{1440, 3200}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        engine().inputQueue().setScreenSize(shape.width, shape.height);
        // The screens stay open from one shape to the next; a frame runs after each size change,
        // before the buttons are measured.
        frame(0.01f);
        // The smaller of the two ratios to 1080 x 1920, so minimum sizes shrink with the tighter
        // side. For 720 x 1600 it is min(0.667, 0.833) = 0.667, which asks for buttons of about
        // 133 by 67 pixels.
        const float scale = std::min(shape.width / 1080.0f, shape.height / 1920.0f);
        int buttons = 0;
        for (const auto& screen : GameManager::Istance().openScreens()) {
            eachObject(*screen, [&](const engine::GameObject& object) {
                if (!object.getComponent<engine::Button>()) return;
                ++buttons;
                auto rect = engine::uiScreenRect(object);
                // A fatal failure here leaves only the lambda, so the walk goes on to the
                // remaining objects.
                ASSERT_TRUE(rect.has_value()) << object.name();
                EXPECT_GE(rect->x, 0.0f) << object.name();
                EXPECT_GE(rect->y, 0.0f) << object.name();
                // Half a pixel of slack for rounding at the right and bottom edges.
                EXPECT_LE(rect->x + rect->width, float(shape.width) + 0.5f) << object.name();
                EXPECT_LE(rect->y + rect->height, float(shape.height) + 0.5f) << object.name();
                EXPECT_GE(rect->width, 200.0f * scale) << object.name();
                EXPECT_GE(rect->height, 100.0f * scale) << object.name();
            });
        }
        // Without this count, a template that lost its button would pass, since the checks above
        // run only for buttons that are found.
        EXPECT_EQ(buttons, 5) << "talk screen, start, restart, sound, next level";
    }
}

}  // namespace
}  // namespace presentationtest
