// The gesture test on a tray piece: the frame's movement decides between a pick, a still mark and
// the start of a drag toward the trash; a release turns a still-pressed piece and lays the row out;
// the bottom eighth of the screen gives a held piece up.
#include <ostream>

#include "TrayTestSupport.h"

using traytest::near;
using traytest::screenOf;
using traytest::TrayTest;

namespace {

enum class Outcome { Pick, Mark, Drop, Nothing };

const char* nameOf(Outcome o) {
    switch (o) {
        case Outcome::Pick: return "Pick";
        case Outcome::Mark: return "Mark";
        case Outcome::Drop: return "Drop";
        case Outcome::Nothing: return "Nothing";
    }
    return "?";
}

struct DeltaCase {
    bool touch;
    glm::vec2 d;  // the movement of the frame in which the pointer or finger is over the piece
    Outcome outcome;
};

void PrintTo(const DeltaCase& c, std::ostream* os) {
    *os << (c.touch ? "finger " : "pointer ") << "(" << c.d.x << ", " << c.d.y << ") " << nameOf(c.outcome);
}

std::vector<DeltaCase> deltaCases() {
    const std::vector<std::pair<glm::vec2, Outcome>> table = {
        {{3, 12}, Outcome::Pick},     {{12, 30}, Outcome::Nothing},  {{-20, 30}, Outcome::Pick},
        {{0, 10}, Outcome::Nothing},  {{10, 30}, Outcome::Nothing},  {{9, 30}, Outcome::Pick},
        {{-25, 20}, Outcome::Nothing}, {{0, 0}, Outcome::Mark},      {{0, 1}, Outcome::Nothing},
        {{0, -15}, Outcome::Drop},    {{6, -15}, Outcome::Nothing},  {{-4, -11}, Outcome::Drop},
        {{0, -10}, Outcome::Nothing}, {{-5, -20}, Outcome::Nothing},
    };
    std::vector<DeltaCase> cases;
    for (bool touch : {false, true})
        for (const auto& [d, outcome] : table) cases.push_back({touch, d, outcome});
    return cases;
}

class DeltaTest : public TrayTest, public ::testing::WithParamInterface<DeltaCase> {};

INSTANTIATE_TEST_SUITE_P(Flicks, DeltaTest, ::testing::ValuesIn(deltaCases()));

TEST_P(DeltaTest, TheFramesMovementOverAPieceDecidesWhatHappensToIt) {
    const DeltaCase& c = GetParam();
    startPlay();
    engine::GameObject& target = piece(1);
    SlectCube& shape = shapeOf(target);
    shape.HowMonyRadius = 3;  // so that the pick's turn count is not a default
    const glm::vec2 centre = screenOf(target);
    // The press begins off the piece, above the bottom quarter, and comes down onto it by a
    // movement that is none of the three gestures; then the frame under test.
    const glm::vec2 offPiece = centre + glm::vec2(-60, 250);
    if (c.touch) {
        touchDown(offPiece);
        touchMove(centre - c.d - pointer_);
        touchMove(c.d);
    } else {
        pressAt(offPiece);
        drag(centre - c.d - pointer_);
        drag(c.d);
    }

    EXPECT_EQ(tray().choiceCube(), c.outcome == Outcome::Pick ? &target : nullptr);
    EXPECT_EQ(tray().radiusOne(), c.outcome == Outcome::Mark ? &target : nullptr);
    EXPECT_EQ(tray().dropOne(), c.outcome == Outcome::Drop ? &target : nullptr);
    EXPECT_EQ(tray().glideAllowed(), c.outcome != Outcome::Drop);
    EXPECT_EQ(game().gameState, c.outcome == Outcome::Pick ? GameState::Set : GameState::select);

    frame();  // the dispatch
    if (c.outcome == Outcome::Pick) {
        ASSERT_EQ(handledNames(), std::vector<std::string>{"SetCube"});
        const Frame::EventData& data = flow().handled[0].data;
        EXPECT_EQ(data.Num, shape.whichCube);
        EXPECT_EQ(data.Num2, 3);
        EXPECT_EQ(data.str, shape.whichKindModel);
        EXPECT_FALSE(data.str.empty());
        EXPECT_FALSE(data.m_Bool);
        EXPECT_EQ(data.CubeClass, Cubeclass::Beach);
        // The box holds the matching box piece.
        EXPECT_EQ(box().m_cube.get(), engine::Resources::load("Prefabs/BoxPieces/TextCube_2"));
    } else {
        EXPECT_TRUE(handledNames().empty());
    }
}

TEST_F(TrayTest, OnlyTheFirstDownwardFlickOfAPressChoosesThePieceForTheTrash) {
    startPlay();
    engine::GameObject& first = piece(1);
    engine::GameObject& second = piece(2);
    const glm::vec2 secondCentre = screenOf(second);
    const glm::vec3 slot = pivotOf(first);
    pressAt(screenOf(first) + glm::vec2(0, 15));
    drag({0, -15});
    ASSERT_EQ(tray().dropOne(), &first);
    // Over the other piece (a move that is none of the gestures), then a second downward flick.
    moveTo(secondCentre + glm::vec2(0, 15));
    frame();
    drag({0, -15});
    EXPECT_EQ(tray().dropOne(), &first);
    // The release clears it; the piece that was dragged goes back to its slot.
    release();
    EXPECT_EQ(tray().dropOne(), nullptr);
    EXPECT_TRUE(near(pivotOf(first), slot));
}

struct TapCase {
    const char* label;
    bool touch;
    glm::vec2 pressOffset;             // where the press begins, from the piece's centre
    bool pressFrameMoves;              // the pointer moves in the press frame itself
    std::vector<glm::vec2> holdMoves;  // movements while held, one frame each
    glm::vec2 releaseOffset;           // where it is let go, from the press point
    bool turns;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.label; }

class TapTest : public TrayTest, public ::testing::WithParamInterface<TapCase> {};

// A finger's first frame never moves, so the finger cases that must never be still begin off the
// piece and slide onto it.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapTest,
    ::testing::Values(
        TapCase{"StillTap", false, {0, 0}, false, {}, {0, 0}, true},
        TapCase{"ReleasedOnePixelAside", false, {0, 0}, false, {}, {1, 0}, false},
        TapCase{"ReleasedHigherAtTheSameX", false, {0, 0}, false, {}, {0, 6}, true},
        TapCase{"StillThenSlidAwayAndBack", false, {0, 0}, false, {{30, 0}, {-30, 0}}, {0, 0}, true},
        TapCase{"MovedInEveryFrame", false, {0, 0}, true, {{0, 3}, {0, -3}}, {0, 0}, false},
        TapCase{"StillFingerTap", true, {0, 0}, false, {}, {0, 0}, true},
        TapCase{"FingerLiftedOnePixelAside", true, {0, 0}, false, {}, {-1, 0}, false},
        TapCase{"FingerMovedInEveryFrameOverThePiece", true, {-60, 80}, false, {{60, -80}, {0, 3}, {-60, 77}}, {0, 0}, false},
        // It leaves the piece by moves too slow to be a flick, since a flick that starts on it picks.
        TapCase{"FingerStillOnceOverThePiece", true, {-60, 80}, false,
                {{60, -80}, {0, 0}, {-7.5, 10}, {-7.5, 10}, {-7.5, 10}, {-7.5, 10}, {-7.5, 10}, {-7.5, 10}, {-7.5, 10},
                 {-7.5, 10}},
                {0, 0}, true}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.label); });

TEST_P(TapTest, APieceTurnsWhenPressedStillAndLetGoAtThePressedX) {
    const TapCase& c = GetParam();
    startPlay();
    engine::GameObject& target = piece(0);
    const float length1 = shapeOf(target).Length_1, length2 = shapeOf(target).Length_2;
    const glm::vec2 pressPoint = screenOf(target) + c.pressOffset;
    if (c.touch) {
        touchDown(pressPoint);
        for (const glm::vec2& by : c.holdMoves) touchMove(by);
        touchUp(pressPoint + c.releaseOffset - pointer_);
    } else {
        if (c.pressFrameMoves) {
            // The press comes with a movement, so not even the press frame is still.
            moveTo(pressPoint - glm::vec2(0, 2));
            frame();
            moveTo(pressPoint);
            press();
        } else {
            pressAt(pressPoint);
        }
        for (const glm::vec2& by : c.holdMoves) drag(by);
        moveTo(pressPoint + c.releaseOffset);
        release();
    }

    EXPECT_EQ(shapeOf(target).HowMonyRadius, c.turns ? 1 : 0);
    EXPECT_EQ(shapeOf(target).Length_1, c.turns ? length2 : length1);
    EXPECT_EQ(tray().radiusOne(), nullptr);  // every release clears the mark
}

struct ReleaseLayoutCase {
    const char* label;
    bool boxHolds;
};

void PrintTo(const ReleaseLayoutCase& c, std::ostream* os) { *os << c.label; }

class ReleaseLayoutTest : public TrayTest, public ::testing::WithParamInterface<ReleaseLayoutCase> {};

INSTANTIATE_TEST_SUITE_P(States, ReleaseLayoutTest,
                         ::testing::Values(ReleaseLayoutCase{"InSelect", false}, ReleaseLayoutCase{"InSet", true}),
                         [](const ::testing::TestParamInfo<ReleaseLayoutCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_P(ReleaseLayoutTest, EveryReleaseLaysTheRowOutAndOnlyInSelectDoPressesAct) {
    const ReleaseLayoutCase& c = GetParam();
    startPlay();
    moveTo({540, 1500});
    if (c.boxHolds) box().SetCube(engine::Resources::load("Prefabs/BoxPieces/TextCube_3"), 0, "");
    frame();
    ASSERT_EQ(game().gameState, c.boxHolds ? GameState::Set : GameState::select);

    // A still press on a piece and a flick up: in Set neither marks nor picks.
    engine::GameObject& target = piece(2);
    const glm::vec3 slot = pivotOf(target);
    const size_t before = flow().handled.size();
    pressAt(screenOf(target));
    EXPECT_EQ(tray().radiusOne(), c.boxHolds ? nullptr : &target);
    drag({0, 12});
    EXPECT_EQ(tray().choiceCube(), c.boxHolds ? nullptr : &target);
    frame();
    EXPECT_EQ(handledNames(before), c.boxHolds ? std::vector<std::string>{} : std::vector<std::string>{"SetCube"});

    // Knocked out of its slot, the piece goes back at the next release, wherever it happens.
    target.transform().setPosition(target.transform().position() + glm::vec3(0.3f, 0.2f, -0.1f));
    moveTo({540, 1500});
    release();
    EXPECT_TRUE(near(pivotOf(target), slot));
    EXPECT_EQ(shapeOf(target).HowMonyRadius, 0);
}

// --- the cancel zone -----------------------------------------------------------------------

struct ZoneCase {
    float y;
    bool cancels;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << "y " << c.y; }

class CancelZoneTest : public TrayTest, public ::testing::WithParamInterface<ZoneCase> {};

// The bottom eighth of a 1920-pixel screen ends below 240.
INSTANTIATE_TEST_SUITE_P(Heights, CancelZoneTest,
                         ::testing::Values(ZoneCase{239, true}, ZoneCase{240, false}, ZoneCase{100, true},
                                           ZoneCase{300, false}));

TEST_P(CancelZoneTest, BringingTheHeldPieceBackToTheTrayCancelsItOnce) {
    const ZoneCase& c = GetParam();
    startPlay();
    engine::GameObject& target = piece(0);
    pressAt(screenOf(target));
    drag({0, 12});
    frames(2);  // the box holds the piece; the state follows
    ASSERT_EQ(game().gameState, GameState::Set);
    ASSERT_FALSE(target.findInHierarchy("Shape")->getComponent<engine::MeshRenderer>()->enabled);
    const size_t before = flow().handled.size();

    moveTo({pointer_.x, c.y});
    frames(4);
    const std::vector<std::string> expected = c.cancels ? std::vector<std::string>{"CanclePut"} : std::vector<std::string>{};
    EXPECT_EQ(handledNames(before), expected);
    EXPECT_EQ(game().gameState, c.cancels ? GameState::select : GameState::Set);
    EXPECT_EQ(tray().choiceCube(), c.cancels ? nullptr : &target);
    EXPECT_EQ(box().m_cube.get() == nullptr, c.cancels);
    EXPECT_EQ(target.findInHierarchy("Shape")->getComponent<engine::MeshRenderer>()->enabled, c.cancels);
    EXPECT_EQ(tray().cubes().at(0).get(), &target);
}

TEST_F(TrayTest, APickInsideTheCancelZoneIsMadeAndUndoneInOneDispatch) {
    startPlay();
    engine::GameObject& target = piece(1);
    const glm::vec3 shapeCentre = target.findInHierarchy("Shape")->getComponent<engine::BoxCollider>()->worldCenter();
    // Just inside the bottom of the piece's shape, then a flick that stays in the bottom eighth.
    const glm::vec2 low = screenOf(shapeCentre - glm::vec3(0, 0.18f, 0));
    pressAt(low);
    drag({0, 12});
    ASSERT_LT(pointer_.y, float(engine::Input::screenHeight() / 8));
    ASSERT_EQ(tray().choiceCube(), &target);

    frame();
    EXPECT_EQ(handledNames(), (std::vector<std::string>{"SetCube", "CanclePut"}));
    EXPECT_EQ(box().m_cube.get(), nullptr);
    EXPECT_EQ(game().gameState, GameState::select);
    EXPECT_EQ(tray().choiceCube(), nullptr);
    frame();
    EXPECT_EQ(box().m_CurCube.get(), nullptr);
    EXPECT_EQ(tray().cubes().size(), 3u);
    EXPECT_EQ(tray().cubes().at(1).get(), &target);
    EXPECT_TRUE(target.findInHierarchy("Shape")->getComponent<engine::MeshRenderer>()->enabled);
    EXPECT_EQ(handledNames(), (std::vector<std::string>{"SetCube", "CanclePut"}));
}

TEST_F(TrayTest, WhileInputIsOffTheTrayDoesNothing) {
    startPlay();
    game().gameState = GameState::Dontoperate;
    tray().maxMoveNum = 0.05f;
    const glm::vec3 slot = pivotOf(piece(0));
    pressAt(screenOf(piece(0)));
    drag({0, 12});
    drag({-300, 0});
    release();
    EXPECT_EQ(tray().maxMoveNum, 0.05f);
    EXPECT_EQ(tray().choiceCube(), nullptr);
    EXPECT_EQ(tray().moveRecod, 0.0f);
    EXPECT_TRUE(near(pivotOf(piece(0)), slot));
    EXPECT_EQ(shapeOf(piece(0)).HowMonyRadius, 0);
}

}  // namespace
