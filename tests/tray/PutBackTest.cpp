// Putting a packed piece back: a press over it frees its cells, takes it out of the three parallel
// lists and brings a fresh copy of its tray template to the end of the row; and the bindings by
// which the scene reaches the put-back and the tray's turn.
#include <filesystem>
#include <fstream>
#include <ostream>

#include <unistd.h>

#include "TrayTestSupport.h"
#include "pieces/Model.h"
#include "tray/TrayBindings.h"

using traytest::near;
using traytest::screenOf;
using traytest::TrayTest;

namespace {

const std::string kPutBack = "放回来";

class PutBackTest : public TrayTest {
protected:
    // Picks the piece with an upward flick and lets go once the box holds it over a free spot.
    void packByPointer(engine::GameObject& p) {
        const size_t packed = box().setCube().size();
        pressAt(screenOf(p));
        drag({0, 12});
        frames(2);  // the box holds it, the state follows
        release();
        frames(2);  // the tray drops the chosen piece and closes the gap
        ASSERT_EQ(box().setCube().size(), packed + 1);
    }
    void packByFinger(engine::GameObject& p) {
        const size_t packed = box().setCube().size();
        touchDown(screenOf(p));
        touchMove({0, 12});
        touchHold();         // the box holds it
        touchMove({0, 1});   // a moving finger finds the spot
        touchUp();
        frames(2);
        ASSERT_EQ(box().setCube().size(), packed + 1);
    }
    // A recorded cell, zero-based (floor, column, row).
    int cell(glm::vec3 v) { return box().m_Box().at(size_t(v.x)).at(size_t(v.y)).at(size_t(v.z)); }
};

TEST_F(PutBackTest, PuttingBackTheMiddleOfThreeKeepsTheOtherEntriesInOrder) {
    startPlay();
    for (int i = 0; i < 3; ++i) packByPointer(piece(0));
    ASSERT_EQ(tray().SetCubes(), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_TRUE(tray().cubes().empty());
    const engine::Ref<engine::GameObject> first = box().setCube()[0], middle = box().setCube()[1], last = box().setCube()[2];
    const std::vector<glm::vec3> firstCells = box().whichCubePos()[0], middleCells = box().whichCubePos()[1],
                                 lastCells = box().whichCubePos()[2];
    for (const auto& cells : {firstCells, middleCells, lastCells})
        for (const glm::vec3& v : cells) ASSERT_EQ(cell(v), 1);

    pressAt(screenOf(*middle));
    EXPECT_EQ(log(), std::vector<std::string>{kPutBack});
    for (const glm::vec3& v : middleCells) EXPECT_EQ(cell(v), 0);
    for (const auto& cells : {firstCells, lastCells})
        for (const glm::vec3& v : cells) EXPECT_EQ(cell(v), 1);
    EXPECT_EQ(tray().SetCubes(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(box().setCube(), (std::vector<engine::Ref<engine::GameObject>>{first, last}));
    ASSERT_EQ(box().whichCubePos().size(), 2u);
    EXPECT_EQ(box().whichCubePos()[0], firstCells);
    EXPECT_EQ(box().whichCubePos()[1], lastCells);

    // A fresh copy of tray template 2 at the end of the row, laid out, with its template's turns
    // but the prop it was packed with: the level made it a Beach piece, the template says Party.
    ASSERT_EQ(tray().cubes().size(), 1u);
    engine::GameObject& back = piece(0);
    EXPECT_EQ(back.name(), "TextCube_2(Clone)");
    EXPECT_EQ(shapeOf(back).m_CubeClass, Cubeclass::Beach);
    EXPECT_EQ(shapeOf(back).whichKindModel, "Kind/Beach/Model_1");
    EXPECT_EQ(shapeOf(back).HowMonyRadius, 0);
    EXPECT_TRUE(near(pivotOf(back), glm::vec3(tray().transform().position().x - 0.1f, 1.6f, 0.58f)));
    EXPECT_FLOAT_EQ(tray().maxMoveNum, 0.22f * float(tray().transform().childCount()));

    frame();
    EXPECT_FALSE(middle);  // gone at the end of the press frame
    EXPECT_TRUE(first);
    // Its first frame draws no other model.
    EXPECT_EQ(shapeOf(back).whichKindModel, "Kind/Beach/Model_1");
    ASSERT_NE(shapeOf(back).shownModel(), nullptr);
    EXPECT_EQ(shapeOf(back).shownModel()->getComponent<Model>()->m_Class, Cubeclass::Beach);
    int models = 0;
    for (int i = 0; i < back.transform().childCount(); ++i)
        if (back.transform().child(i)->getComponent<Model>()) ++models;
    EXPECT_EQ(models, 1);
    EXPECT_FLOAT_EQ(game().nowHowMuchFull, float(firstCells.size() + lastCells.size()) / (3.0f * 4.0f * 6.0f));
}

TEST_F(PutBackTest, APiecePackedByFingerComesBackOnAFingersTouch) {
    startPlay();
    packByFinger(piece(1));
    ASSERT_EQ(tray().SetCubes(), std::vector<int32_t>{2});
    const engine::Ref<engine::GameObject> packed = box().setCube()[0];
    const std::vector<glm::vec3> cells = box().whichCubePos()[0];

    // A touch's begin is a press of the primary button, and the put-back is bound to every press.
    touchDown(screenOf(*packed));
    EXPECT_EQ(log(), std::vector<std::string>{kPutBack});
    for (const glm::vec3& v : cells) EXPECT_EQ(cell(v), 0);
    EXPECT_TRUE(tray().SetCubes().empty());
    EXPECT_TRUE(box().setCube().empty());
    EXPECT_TRUE(box().whichCubePos().empty());
    ASSERT_EQ(tray().cubes().size(), 3u);
    EXPECT_EQ(tray().cubes().back()->name(), "TextCube_2(Clone)");
}

enum class Refusal { None, GridEmptied, BoxHoldsAPiece, NotOverAPiece, NotInTheRecord, NoPressThisFrame, NoTrayTemplate };

struct RefusalCase {
    const char* label;
    Refusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class PutBackRefusalTest : public PutBackTest, public ::testing::WithParamInterface<RefusalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Presses, PutBackRefusalTest,
    ::testing::Values(RefusalCase{"Allowed", Refusal::None},
                      RefusalCase{"AfterTheNextLevelButtonEmptiedTheGrid", Refusal::GridEmptied},
                      RefusalCase{"WhileTheBoxHoldsAPiece", Refusal::BoxHoldsAPiece},
                      RefusalCase{"NotOverAPackedPiece", Refusal::NotOverAPiece},
                      RefusalCase{"OverAPieceTheRecordDoesNotHold", Refusal::NotInTheRecord},
                      RefusalCase{"WithoutAPressThisFrame", Refusal::NoPressThisFrame},
                      RefusalCase{"WhenItsTrayTemplateIsMissing", Refusal::NoTrayTemplate}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

TEST_P(PutBackRefusalTest, APutBackThatDoesNotApplyChangesNothing) {
    const RefusalCase& c = GetParam();
    startPlay();
    packByPointer(piece(0));
    const engine::Ref<engine::GameObject> packed = box().setCube()[0];
    glm::vec2 at = screenOf(*packed);

    switch (c.refusal) {
        case Refusal::None: break;
        case Refusal::GridEmptied: box().EmptyGrid(); break;
        case Refusal::BoxHoldsAPiece:
            box().SetCube(engine::Resources::load("Prefabs/BoxPieces/TextCube_3"), 0, "");
            frame();
            ASSERT_EQ(game().gameState, GameState::Set);
            break;
        case Refusal::NotOverAPiece: at += glm::vec2(200, 0); break;
        case Refusal::NotInTheRecord: {
            // A packed-looking piece in front of the recorded one, on the same layer.
            engine::GameObject& stray = scene().createObject("Stray");
            stray.setLayer(6);
            engine::GameObject& shape = scene().createObject("Cell", &stray);
            shape.setLayer(6);
            shape.addComponent<engine::BoxCollider>().size = glm::vec3(0.3f);
            shape.transform().setPosition(packed->transform().position() - glm::vec3(0, 0, 0.35f));
            break;
        }
        case Refusal::NoPressThisFrame: break;
        case Refusal::NoTrayTemplate: BoxRecordAccess::SetCubes(tray())[0] = 9; break;
    }
    const auto setCube = box().setCube();
    const auto whichCubePos = box().whichCubePos();
    const auto SetCubes = tray().SetCubes();
    const auto grid = box().m_Box();
    const size_t rowLength = tray().cubes().size();

    if (c.refusal == Refusal::NoPressThisFrame) {
        moveTo(at);
        frame();
        tray().GetBackCube();
    } else {
        pressAt(at);
    }
    frame();

    if (c.refusal == Refusal::None) {
        EXPECT_EQ(log(), std::vector<std::string>{kPutBack});
        EXPECT_FALSE(packed);
        EXPECT_TRUE(box().setCube().empty());
        EXPECT_EQ(tray().cubes().size(), rowLength + 1);
        return;
    }
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(packed);
    EXPECT_EQ(box().setCube(), setCube);
    EXPECT_EQ(box().whichCubePos(), whichCubePos);
    EXPECT_EQ(tray().SetCubes(), SetCubes);
    EXPECT_EQ(box().m_Box(), grid);
    EXPECT_EQ(tray().cubes().size(), rowLength);
}

TEST_F(TrayTest, TheTraysTurnCanBeCalledByNameWithAPieceAuthoredInTheBinding) {
    startPlay();
    engine::GameObject& target = piece(0);
    const glm::vec3 laterPivot = pivotOf(piece(1));
    RadiusCall& call = scene().createObject("Turner").addComponent<RadiusCall>();
    call.tray = &tray();
    call.hitInfo = &target;
    const auto* method = call.type().findMethod("Radius");
    ASSERT_NE(method, nullptr);
    (*method)(call);
    EXPECT_EQ(shapeOf(target).HowMonyRadius, 1);
    frame();  // the turn's "SetCubePos" lays the row out for the new footprint
    EXPECT_FALSE(near(pivotOf(piece(1)), laterPivot));

    // Anything that is no tray piece is not turned, and nothing breaks.
    call.hitInfo = scene().find("Box");
    (*method)(call);
    call.hitInfo = nullptr;
    (*method)(call);
    tray().Radius(nullptr);
    EXPECT_EQ(shapeOf(target).HowMonyRadius, 1);
}

TEST(TrayBindingContent, APressTriggerNamingNoMethodOfItsTargetIsAContentError) {
    registerTrayComponents();
    const auto root = std::filesystem::temp_directory_path() / ("packitup-tray-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "Scene.json") << R"({"objects": [
        {"name": "Cubes", "components": {"SlectCubes": {}}},
        {"name": "Binder", "components": {"PressTrigger": {"target": {"ref": "Cubes", "component": "SlectCubes"},
                                                           "method": "GetBack"}}}]})";
    std::string message;
    {
        engine::Engine engine(engine::onDiskConfig(root.string(), 1));
        const auto error = engine.loadContent();
        ASSERT_TRUE(error.has_value());
        message = error->text;
    }
    std::filesystem::remove_all(root);
    EXPECT_NE(message.find("Binder/components/PressTrigger/method"), std::string::npos) << message;
    EXPECT_NE(message.find("\"GetBack\""), std::string::npos) << message;
    EXPECT_NE(message.find("GetBackCube"), std::string::npos) << message;
}

}  // namespace
