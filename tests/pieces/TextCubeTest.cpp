// The box piece: the quarter-turn tables and what every turn keeps true, copies owning their own
// offsets, the prop model it loads and the class it reads from that model.
#include <ostream>
#include <vector>

#include "PiecesTestSupport.h"
#include "pieces/Model.h"
#include "pieces/TextCube.h"

using engine::GameObject;
using piecestest::near;
using piecestest::PiecesTest;
using piecestest::sameTurn;

namespace {

class TextCubeTest : public PiecesTest {
protected:
    TextCube& makePiece(std::vector<glm::vec3> offsets, const glm::vec3& euler = glm::vec3(0.0f)) {
        GameObject& object = scene().createObject("Piece");
        object.transform().setLocalEulerAngles(euler);
        auto& piece = object.addComponent<TextCube>();
        piece.EachCubePos = std::move(offsets);
        return piece;
    }
    // The box-piece template of the fixture scene, with a shape that has cells off every axis.
    TextCube& boxTemplate() {
        GameObject* object = scene().find("TextCube_2");
        EXPECT_NE(object, nullptr);
        return *object->getComponent<TextCube>();
    }
};

glm::quat quarterTurns(int count) {
    return glm::angleAxis(glm::radians(90.0f * float(count)), glm::vec3(0.0f, 1.0f, 0.0f));
}

// --- the turn tables -------------------------------------------------------------------------

struct TurnCase {
    const char* label;
    glm::vec3 offset;
    bool clockwise;
    glm::vec3 expected;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.label; }

class TurnTableTest : public TextCubeTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTableTest, OneQuarterTurnMovesTheOffsetAsTheTableSays) {
    const TurnCase& c = GetParam();
    // The offset under test sits among others: each entry turns on its own.
    TextCube& piece = makePiece({glm::vec3(0, 0, 0), c.offset, glm::vec3(0, 5, 0)});
    piece.RadiusEachPos(c.clockwise);
    EXPECT_TRUE(near(piece.EachCubePos[1], c.expected));
    EXPECT_TRUE(near(piece.EachCubePos[0], glm::vec3(0, 0, 0)));
    EXPECT_TRUE(near(piece.EachCubePos[2], glm::vec3(0, 5, 0)));

    // Radius turns the offsets exactly as RadiusEachPos does.
    TextCube& turned = makePiece({glm::vec3(0, 0, 0), c.offset, glm::vec3(0, 5, 0)});
    turned.Radius(c.clockwise);
    EXPECT_TRUE(near(turned.EachCubePos[1], c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, TurnTableTest,
    ::testing::Values(
        // (1, 0, 0) walks (0, 0, -1), (-1, 0, 0), (0, 0, 1) and back under clockwise turns.
        TurnCase{"PlusXClockwise", {1, 0, 0}, true, {0, 0, -1}},
        TurnCase{"MinusZClockwise", {0, 0, -1}, true, {-1, 0, 0}},
        TurnCase{"MinusXClockwise", {-1, 0, 0}, true, {0, 0, 1}},
        TurnCase{"PlusZClockwise", {0, 0, 1}, true, {1, 0, 0}},
        TurnCase{"OffAxisClockwise", {2, 1, -1}, true, {-1, 1, -2}},
        TurnCase{"PlusXCounterClockwise", {1, 0, 0}, false, {0, 0, 1}},
        TurnCase{"PlusZCounterClockwise", {0, 0, 1}, false, {-1, 0, 0}},
        TurnCase{"OffAxisCounterClockwise", {2, 1, -1}, false, {1, 1, 2}},
        TurnCase{"StraightUpClockwise", {0, 3, 0}, true, {0, 3, 0}},
        TurnCase{"StraightDownCounterClockwise", {0, -2, 0}, false, {0, -2, 0}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.label); });

// --- what every turn keeps true ---------------------------------------------------------------

TEST_F(TextCubeTest, EveryClockwiseTurnCarriesOffsetsAndModelAlongWithThePiece) {
    const std::vector<glm::vec3> original = boxTemplate().EachCubePos;
    // Tilted and yawed to begin with: a turn still goes about the vertical axis only.
    TextCube& piece = makePiece(original, glm::vec3(10.0f, 30.0f, -5.0f));
    piece.whichKindModel = "Full/Beach/Model_2";
    piece.LoadModel();
    ASSERT_NE(piece.loadedModel(), nullptr);
    const glm::quat pieceStart = piece.transform().rotation();
    const glm::quat modelStart = piece.loadedModel()->transform().rotation();

    for (int turns = 1; turns <= 4; ++turns) {
        SCOPED_TRACE(turns);
        piece.Radius(true);
        // The piece has turned by that many quarter turns, clockwise seen from above...
        const glm::quat turned = piece.transform().rotation() * glm::inverse(pieceStart);
        EXPECT_TRUE(sameTurn(turned, quarterTurns(turns)));
        // ... the model with it ...
        EXPECT_TRUE(sameTurn(piece.loadedModel()->transform().rotation(), quarterTurns(turns) * modelStart));
        // ... and every offset points where that turn carries the cell.
        ASSERT_EQ(piece.EachCubePos.size(), original.size());
        for (size_t i = 0; i < original.size(); ++i)
            EXPECT_TRUE(near(piece.EachCubePos[i], turned * original[i])) << "cell " << i;
    }
    // Four turns: back where it started, exactly.
    EXPECT_EQ(piece.EachCubePos, original);
    EXPECT_TRUE(sameTurn(piece.transform().rotation(), pieceStart));
}

TEST_F(TextCubeTest, ATurnOneWayAndThenTheOtherRestoresOffsetsAndOrientation) {
    const std::vector<glm::vec3> original = boxTemplate().EachCubePos;
    for (bool firstClockwise : {true, false}) {
        SCOPED_TRACE(firstClockwise ? "clockwise first" : "counter-clockwise first");
        TextCube& piece = makePiece(original, glm::vec3(0.0f, 45.0f, 0.0f));
        const glm::quat start = piece.transform().rotation();
        piece.Radius(firstClockwise);
        EXPECT_NE(piece.EachCubePos, original);
        EXPECT_FALSE(sameTurn(piece.transform().rotation(), start));
        piece.Radius(!firstClockwise);
        EXPECT_EQ(piece.EachCubePos, original);
        EXPECT_TRUE(sameTurn(piece.transform().rotation(), start));
    }
}

TEST_F(TextCubeTest, AHeldPieceBuiltWithThreeTurnsLeavesTheTemplateAndOtherCopiesAlone) {
    TextCube& original = boxTemplate();
    const std::vector<glm::vec3> templateOffsets = original.EachCubePos;
    GameObject* held = scene().instantiate(original.gameObject());
    GameObject* other = scene().instantiate(original.gameObject());
    ASSERT_NE(held, nullptr);
    ASSERT_NE(other, nullptr);

    // The box's SetCube with HowMonyRadius 3.
    for (int turn = 0; turn < 3; ++turn) held->getComponent<TextCube>()->Radius(true);

    EXPECT_EQ(original.EachCubePos, templateOffsets);
    EXPECT_EQ(other->getComponent<TextCube>()->EachCubePos, templateOffsets);
    EXPECT_TRUE(sameTurn(original.transform().rotation(), glm::quat(1, 0, 0, 0)));
    // Three clockwise quarter turns are one counter-clockwise quarter turn.
    other->getComponent<TextCube>()->Radius(false);
    EXPECT_EQ(held->getComponent<TextCube>()->EachCubePos, other->getComponent<TextCube>()->EachCubePos);
    EXPECT_TRUE(sameTurn(held->transform().rotation(), other->transform().rotation()));
}

// --- the prop model --------------------------------------------------------------------------

TEST_F(TextCubeTest, TheModelNamedOnTheTemplateIsCopiedUnderThePieceAtItsPlaceAndTenfoldScale) {
    TextCube& original = boxTemplate();
    // The box writes the model path on the template itself, so the copy inherits it.
    original.whichKindModel = "Full/Work/Model_1";
    GameObject* held = scene().instantiate(original.gameObject());
    held->transform().setPosition(glm::vec3(3.0f, 1.0f, -2.0f));
    held->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    held->transform().setLocalScale(glm::vec3(2.0f));
    TextCube& piece = *held->getComponent<TextCube>();
    EXPECT_EQ(piece.loadedModel(), nullptr);

    piece.LoadModel();

    GameObject* model = piece.loadedModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "Full.Work.1(Clone)");
    EXPECT_EQ(model->transform().parent(), held);
    EXPECT_TRUE(near(model->transform().position(), held->transform().position()));
    EXPECT_TRUE(near(model->transform().localScale(), glm::vec3(10.0f)));
    // Only the copy shows a model: the template and the prop template stay as they were.
    EXPECT_EQ(original.loadedModel(), nullptr);
    EXPECT_EQ(original.gameObject().transform().childCount(), 0);
    EXPECT_EQ(propTemplate("Full/Work/Model_1")->transform().parent(), nullptr);

    // Loaded once: asking again adds nothing.
    const int children = held->transform().childCount();
    piece.LoadModel();
    EXPECT_EQ(held->transform().childCount(), children);
    EXPECT_EQ(piece.loadedModel(), model);
}

struct ClassCase {
    const char* label;
    const char* path;
    bool showsModel;
    Cubeclass expected;
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.label; }

class ObjectClassTest : public TextCubeTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ObjectClassTest, ReadsTheLoadedModelsOwnClassAndGeneralWithoutOne) {
    const ClassCase& c = GetParam();
    TextCube& piece = makePiece({glm::vec3(0.0f)});
    piece.whichKindModel = c.path;
    // Nothing loaded yet: no class of its own.
    EXPECT_EQ(piece.getObjectClass(), Cubeclass::General);

    piece.LoadModel();

    EXPECT_EQ(piece.loadedModel() != nullptr, c.showsModel);
    EXPECT_EQ(piece.gameObject().transform().childCount(), c.showsModel ? 1 : 0);
    EXPECT_EQ(piece.getObjectClass(), c.expected);
    if (c.showsModel) {
        const Model* tag = propTemplate(c.path)->getComponent<Model>();
        if (tag) {
            EXPECT_EQ(piece.getObjectClass(), tag->GetClass());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ObjectClassTest,
    ::testing::Values(ClassCase{"Work", "Full/Work/Model_1", true, Cubeclass::Work},
                      ClassCase{"BadItem", "Full/BadItem/Model_2", true, Cubeclass::BadItem},
                      ClassCase{"GeneralFallback", "Full/General/Model_1", true, Cubeclass::General},
                      ClassCase{"ClassUnlikeItsFolder", "Sparse/Beach/Model_3", true, Cubeclass::DropUnHappyProp},
                      ClassCase{"NoKind", "", false, Cubeclass::General},
                      ClassCase{"NoSuchTemplate", "Full/Party/Model_1", false, Cubeclass::General},
                      ClassCase{"AFolderNotATemplate", "Full/Work", false, Cubeclass::General},
                      ClassCase{"LeavesTheAssets", "../PropModel/Full/Work/Model_1", false, Cubeclass::General},
                      ClassCase{"ModelWithoutClass", "Untagged/Beach/Model_1", true, Cubeclass::General}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.label); });

}  // namespace
