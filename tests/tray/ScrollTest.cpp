// Scrolling the tray: the sideways drag past the threshold, one step a frame, the bounds tested
// before each step, the speed band chosen at the release, and the glide that slows down after it.
#include <ostream>

#include "TrayTestSupport.h"

using traytest::near;
using traytest::screenOf;
using traytest::TrayTest;

namespace {

// Frames of an eighth of a second: a step of moveSpeed 4 is half a world unit, and distances
// over them divide exactly.
constexpr float kDt = 0.125f;
// Low on the screen, in the bottom quarter, clear of the pieces.
constexpr float kLow = 100.0f;
// In the bottom quarter but above the bottom eighth (where a held piece is cancelled), clear of the pieces.
constexpr float kAboveCancel = 320.0f;

float ownX(const SlectCubes& tray, glm::vec3 homePosition) {
    return glm::dot(tray.transform().position() - homePosition, tray.transform().rotation() * glm::vec3(1, 0, 0));
}

struct ThresholdCase {
    float sensitivity;
    float drag;  // pixels toward smaller x, in one frame
    bool scrolls;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.drag << " px past " << c.sensitivity; }

class ScrollThresholdTest : public TrayTest, public ::testing::WithParamInterface<ThresholdCase> {};

INSTANTIATE_TEST_SUITE_P(Drags, ScrollThresholdTest,
                         ::testing::Values(ThresholdCase{100, 90, false}, ThresholdCase{100, 100, false},
                                           ThresholdCase{100, 101, true}, ThresholdCase{40, 41, true},
                                           ThresholdCase{40, 40, false}));

TEST_P(ScrollThresholdTest, OnlyADragBeyondTheThresholdScrollsAndCountsTime) {
    const ThresholdCase& c = GetParam();
    startPlay();
    tray().fingerTouchedSensitivity = c.sensitivity;
    const glm::vec3 home = tray().transform().position();
    pressAt({900, kLow});
    drag({-c.drag, 0}, kDt);
    // One step of moveSpeed x dt, however far the pointer went.
    const float step = c.scrolls ? tray().moveSpeed * kDt : 0.0f;
    EXPECT_FLOAT_EQ(tray().moveRecod, step);
    EXPECT_NEAR(ownX(tray(), home), step, 1e-5f);
    EXPECT_FLOAT_EQ(tray().downTime(), c.scrolls ? kDt : 0.0f);
    EXPECT_EQ(tray().lastMousePos().x, c.scrolls ? 900 - c.drag : 900.0f);
}

TEST_F(TrayTest, TheBoundsAreTestedBeforeEachStepAlongTheTraysOwnAxis) {
    startPlay();
    // A turned tray scrolls along its own x.
    tray().transform().setEulerAngles(glm::vec3(0, 90, 0));
    const glm::vec3 home = tray().transform().position();
    const float step = tray().moveSpeed * kDt;
    pressAt({700, kLow});

    // At home, toward larger x: no step, and the last position is not taken.
    drag({+150, 0}, kDt);
    EXPECT_EQ(tray().moveRecod, 0.0f);
    EXPECT_EQ(tray().lastMousePos().x, 700.0f);
    EXPECT_EQ(tray().downTime(), 0.0f);

    // Toward smaller x: one step a frame until the bound, which the last step passes.
    drag({-300, 0}, kDt);
    EXPECT_FLOAT_EQ(tray().moveRecod, step);
    drag({-20, 0}, kDt);
    EXPECT_FLOAT_EQ(tray().moveRecod, 2 * step);
    ASSERT_GT(tray().moveRecod, tray().maxMoveNum);
    const float lastX = tray().lastMousePos().x;
    drag({-20, 0}, kDt);
    EXPECT_FLOAT_EQ(tray().moveRecod, 2 * step);
    EXPECT_EQ(tray().lastMousePos().x, lastX);
    EXPECT_FLOAT_EQ(tray().downTime(), 2 * kDt);
    EXPECT_NEAR(ownX(tray(), home), 2 * step, 1e-5f);

    // And back toward home, down to 0 and no further.
    for (int i = 0; i < 4; ++i) drag({+20, 0}, kDt);
    EXPECT_NEAR(tray().moveRecod, 0.0f, 1e-6f);
    EXPECT_NEAR(ownX(tray(), home), 0.0f, 1e-5f);
}

struct BandCase {
    float drag;  // pixels from the press to the release, over one scrolling frame of kDt
    float share; // of moveSpeed
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.drag / kDt << " px/s"; }

class SpeedBandTest : public TrayTest, public ::testing::WithParamInterface<BandCase> {};

INSTANTIATE_TEST_SUITE_P(Releases, SpeedBandTest,
                         ::testing::Values(BandCase{187.0f, 0.25f}, BandCase{187.5f, 1.0f / 3.0f},
                                           BandCase{437.0f, 1.0f / 3.0f}, BandCase{437.5f, 0.5f},
                                           BandCase{624.0f, 0.5f}, BandCase{625.0f, 1.0f}, BandCase{900.0f, 1.0f}));

TEST_P(SpeedBandTest, TheDragsAverageSpeedChoosesTheGlidesSpeed) {
    const BandCase& c = GetParam();
    startPlay();
    const float speed = tray().moveSpeed;
    pressAt({1000, kLow});
    drag({-101, 0}, kDt);  // the one scrolling frame
    const float before = tray().moveRecod;
    moveTo({1000 - c.drag, kLow});
    release(kDt);

    EXPECT_TRUE(tray().glidingRight());
    // The glide's first frame comes in the release frame itself, at the band's speed.
    EXPECT_NEAR(tray().moveRecod - before, c.share * speed * kDt, 1e-5f);
    EXPECT_NEAR(tray().glideSpeed(), c.share * speed - 2 * kDt, 1e-5f);
    EXPECT_TRUE(tray().gliding());
    EXPECT_EQ(tray().touchPos(), glm::vec3(1000 - c.drag, kLow, 0));
    EXPECT_EQ(tray().downTime(), 0.0f);
}

struct StillReleaseCase {
    float moveRecod;
    bool stillGliding;
};

void PrintTo(const StillReleaseCase& c, std::ostream* os) { *os << "scrolled " << c.moveRecod; }

class StillReleaseTest : public TrayTest, public ::testing::WithParamInterface<StillReleaseCase> {};

INSTANTIATE_TEST_SUITE_P(Scrolls, StillReleaseTest,
                         ::testing::Values(StillReleaseCase{0.3f, false}, StillReleaseCase{0.0f, true}));

TEST_P(StillReleaseTest, AReleaseThatNeverScrolledGlidesAtNoSpeed) {
    const StillReleaseCase& c = GetParam();
    startPlay();
    tray().moveRecod = c.moveRecod;
    pressAt({600, kLow});
    release();
    EXPECT_FALSE(tray().glidingRight());
    EXPECT_EQ(tray().moveRecod, c.moveRecod);
    EXPECT_EQ(tray().gliding(), c.stillGliding);
    // Away from home the glide ran out at once and is ready at full speed again; at home it
    // waits at the bound with no speed.
    EXPECT_EQ(tray().glideSpeed(), c.stillGliding ? 0.0f : tray().moveSpeed);
    frames(3);
    EXPECT_EQ(tray().moveRecod, c.moveRecod);
    EXPECT_EQ(tray().gliding(), c.stillGliding);
}

TEST_F(TrayTest, TheGlideSlowsByTwoUnitsPerSecondUntilItStops) {
    startPlay();
    tray().moveSpeed = 1.0f;
    const glm::vec3 home = tray().transform().position();
    pressAt({1000, kLow});
    drag({-101, 0}, kDt);
    const float afterDrag = tray().moveRecod;
    moveTo({1000 - 700, kLow});  // 5600 px/s: the full moveSpeed
    release(kDt);

    float expectedSpeed = 1.0f - 2 * kDt;
    float expectedRecord = afterDrag + 1.0f * kDt;
    while (expectedSpeed > 0) {
        ASSERT_TRUE(tray().gliding());
        ASSERT_NEAR(tray().glideSpeed(), expectedSpeed, 1e-5f);
        ASSERT_NEAR(tray().moveRecod, expectedRecord, 1e-5f);
        frame(kDt);
        expectedRecord += expectedSpeed * kDt;
        expectedSpeed -= 2 * kDt;
    }
    EXPECT_NEAR(tray().moveRecod, expectedRecord, 1e-5f);
    EXPECT_FALSE(tray().gliding());
    EXPECT_EQ(tray().glideSpeed(), tray().moveSpeed);
    EXPECT_NEAR(ownX(tray(), home), tray().moveRecod, 1e-5f);
    frames(3, kDt);
    EXPECT_NEAR(tray().moveRecod, expectedRecord, 1e-5f);
}

TEST_F(TrayTest, AGlideAtABoundWaitsAtItsSpeedUntilTheNextPress) {
    startPlay();
    tray().moveRecod = 0.2f;
    pressAt({300, kLow});
    drag({+101, 0}, kDt);  // toward home, past it by less than a step
    ASSERT_LT(tray().moveRecod, 0.0f);
    const float stopped = tray().moveRecod;
    const glm::vec3 at = tray().transform().position();
    moveTo({300 + 625, kLow});
    release(kDt);

    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(tray().gliding());
        EXPECT_FALSE(tray().glidingRight());
        EXPECT_EQ(tray().glideSpeed(), tray().moveSpeed);
        EXPECT_EQ(tray().moveRecod, stopped);
        EXPECT_TRUE(near(tray().transform().position(), at));
        frame(kDt);
    }
    press();
    EXPECT_FALSE(tray().gliding());
}

struct ReleaseCase {
    const char* label;
    bool touch;
    float releaseY;
    bool glides;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.label; }

class ReleaseFrameTest : public TrayTest, public ::testing::WithParamInterface<ReleaseCase> {};

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseFrameTest,
    ::testing::Values(ReleaseCase{"PointerLow", false, kLow, true}, ReleaseCase{"PointerHigh", false, 700, true},
                      ReleaseCase{"FingerLow", true, kLow, true}, ReleaseCase{"FingerHigh", true, 700, false}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.label); });

TEST_P(ReleaseFrameTest, AFingerLiftedAboveTheBottomQuarterSkipsItsRelease) {
    const ReleaseCase& c = GetParam();
    startPlay();
    const glm::vec2 start{1000, kLow};
    const glm::vec2 end{1000 - 625, c.releaseY};
    if (c.touch) {
        touchDown(start);
        touchMove({-101, 0}, kDt);
        touchUp(end - pointer_, kDt);
    } else {
        pressAt(start);
        drag({-101, 0}, kDt);
        moveTo(end);
        release(kDt);
    }
    EXPECT_EQ(tray().gliding(), c.glides);
    if (c.glides) {
        EXPECT_EQ(tray().touchPos(), glm::vec3(end, 0));
        EXPECT_EQ(tray().downTime(), 0.0f);
    } else {
        // The lifted finger's frame ended early: the press and the drag time are kept.
        EXPECT_EQ(tray().touchPos(), glm::vec3(start, 0));
        EXPECT_FLOAT_EQ(tray().downTime(), kDt);
        // ... and the next touch adds to that time.
        touchDown({1000, kLow});
        touchMove({-101, 0}, kDt);
        EXPECT_FLOAT_EQ(tray().downTime(), 2 * kDt);
    }
}

struct BlockedCase {
    const char* label;
    float y;
    bool boxHolds;
};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.label; }

class BlockedScrollTest : public TrayTest, public ::testing::WithParamInterface<BlockedCase> {};

INSTANTIATE_TEST_SUITE_P(Drags, BlockedScrollTest,
                         ::testing::Values(BlockedCase{"AboveTheBottomQuarter", 700, false},
                                           BlockedCase{"WhileTheBoxHoldsAPiece", kAboveCancel, true}),
                         [](const ::testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.label); });

TEST_P(BlockedScrollTest, NothingScrolls) {
    const BlockedCase& c = GetParam();
    startPlay();
    moveTo({1000, c.y});
    if (c.boxHolds) box().SetCube(engine::Resources::load("Prefabs/BoxPieces/TextCube_1"), 0, "");
    frame();
    ASSERT_EQ(game().gameState, c.boxHolds ? GameState::Set : GameState::select);
    press();
    drag({-300, 0}, kDt);
    drag({-100, 0}, kDt);
    EXPECT_EQ(tray().moveRecod, 0.0f);
    EXPECT_EQ(tray().downTime(), 0.0f);
}

TEST_F(TrayTest, APieceOnItsWayToTheTrashStopsScrollingAndGlidingUntilTheNextPress) {
    // A piece flicked down toward the trash stops the drag step, press and release included.
    startPlay();
    pressAt(screenOf(piece(2)));
    drag({0, -15});
    ASSERT_EQ(tray().dropOne(), &piece(2));
    moveTo({1000, kLow});
    frame();
    drag({-300, 0}, kDt);
    EXPECT_EQ(tray().moveRecod, 0.0f);
    release(kDt);
    EXPECT_FALSE(tray().gliding());

    // The next press scrolls and glides again.
    pressAt({1000, kLow});
    drag({-101, 0}, kDt);
    EXPECT_GT(tray().moveRecod, 0.0f);
    moveTo({500, kLow});
    release(kDt);
    EXPECT_TRUE(tray().gliding());
}

}  // namespace
