// Throwing a piece away: the trash can's notices, the drag over the table, the release over the
// can, and her reaction to the class of what was thrown away.
#include <algorithm>
#include <ostream>

#include "TrayTestSupport.h"
#include "tray/Trash_Can.h"

using traytest::near;
using traytest::screenOf;
using traytest::TrayTest;

namespace {

// The tests compare these with the log as whole strings, so they must match the game's notices
// character for character.
const std::string kTouched = "丢弃物品";
const std::string kLeft = "放弃丢弃物品";
const std::string kFurious = "女朋友极度生气";
const std::string kDelighted = "女朋友非常高兴";

// Where on the screen the table lies just in front of the trash can, and well away from it.
glm::vec2 overTheCan() { return screenOf(glm::vec3(1.5f, 1.0f, 3.5f)); }
// Differs from overTheCan only in x, so a piece dragged between the two stays at z 3.5 on the
// table.
glm::vec2 awayFromTheCan() { return screenOf(glm::vec3(-1.0f, 1.0f, 3.5f)); }

struct NoticeCase {
    const char* label;
    bool hasParent;
    // Read only when hasParent is true. The shape itself is on layer 7 in every row, so the parent
    // alone decides the outcome.
    int parentLayer;
    bool counts;
};

// GoogleTest finds this by argument lookup and prints the label in failure messages instead of the
// struct's raw bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.label; }

class TrashNoticeTest : public TrayTest, public ::testing::WithParamInterface<NoticeCase> {};

// The label becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Shapes, TrashNoticeTest,
                         ::testing::Values(NoticeCase{"ShapeOfATrayPiece", true, 7, true},
                                           NoticeCase{"ShapeOfAPackedPiece", true, 6, false},
                                           NoticeCase{"ShapeWithoutAParent", false, 7, false}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.label); });

TEST_P(TrashNoticeTest, TheCanAnswersOnlyToShapesWhoseParentIsATrayPiece) {
    const NoticeCase& c = GetParam();
    frame();
    engine::GameObject* parent = nullptr;
    if (c.hasParent) {
        parent = &scene().createObject("Piece");
        parent->setLayer(c.parentLayer);
    }
    engine::GameObject& shape = scene().createObject("Shape", parent);
    shape.setLayer(7);
    shape.addComponent<engine::BoxCollider>().size = glm::vec3(0.3f);
    // Starts far from the can, so the empty log checked below proves that the later notices come
    // from the move and not from creating the shape.
    shape.transform().setPosition(glm::vec3(-3, 0, 0));
    frame();
    ASSERT_TRUE(log().empty());

    shape.transform().setPosition(glm::vec3(1.5f, 1.0f, 3.2f));
    frames(2);
    EXPECT_EQ(tray().isCoulsDrop, c.counts);
    shape.transform().setPosition(glm::vec3(-3, 0, 0));
    frame();
    EXPECT_FALSE(tray().isCoulsDrop);
    // A shape that counts logs exactly one notice on arrival and one on leaving; the others must
    // log nothing at all.
    const std::vector<std::string> expected = c.counts ? std::vector<std::string>{kTouched, kLeft} : std::vector<std::string>{};
    EXPECT_EQ(log(), expected);
}

struct MoodCase {
    const char* label;
    int trayTemplate;  // 3 shows no prop model
    Cubeclass pieceClass;
    Cubeclass favoured;
    // Notices expected after the release, without the touched and left ones, which the test
    // filters out.
    std::vector<std::string> lines;
    std::vector<std::string> triggers;
    // Added to the starting mood of 1, so -2 must end at -1 and +2 at 3.
    int moodChange;
    bool touch = false;
};

void PrintTo(const MoodCase& c, std::ostream* os) { *os << c.label; }

class MoodTableTest : public TrayTest, public ::testing::WithParamInterface<MoodCase> {};

// The displeased and pleased reactions are independent: a favoured bad item gives both, -2 + 2 =
// 0, with two lines and two triggers. The two reasons for displeasure do not add up: an unwanted
// prop that is also favoured costs 2, not 4.
INSTANTIATE_TEST_SUITE_P(
    Rows, MoodTableTest,
    ::testing::Values(
        MoodCase{"PropSheDidNotWantThrownAway", 1, Cubeclass::DropUnHappyProp, Cubeclass::Beach, {kFurious}, {"VaryUnHappy"}, -2},
        MoodCase{"HerFavouredClass", 1, Cubeclass::Beach, Cubeclass::Beach, {kFurious}, {"VaryUnHappy"}, -2},
        MoodCase{"ABadItem", 1, Cubeclass::BadItem, Cubeclass::Beach, {kDelighted}, {"Clap"}, +2},
        MoodCase{"ABadItemWhenBadItemsAreFavoured", 1, Cubeclass::BadItem, Cubeclass::BadItem, {kFurious, kDelighted},
                 {"VaryUnHappy", "Clap"}, 0},
        MoodCase{"TheUnwantedPropWhenItIsFavoured", 1, Cubeclass::DropUnHappyProp, Cubeclass::DropUnHappyProp,
                 {kFurious}, {"VaryUnHappy"}, -2},
        MoodCase{"AnOrdinaryClass", 1, Cubeclass::Work, Cubeclass::Party, {}, {}, 0},
        MoodCase{"TheGeneralClass", 1, Cubeclass::General, Cubeclass::Beach, {}, {}, 0},
        // Its class is the favoured one, but without a model it has no class to react to.
        MoodCase{"APieceWithoutAModel", 3, Cubeclass::Beach, Cubeclass::Beach, {}, {}, 0},
        MoodCase{"ABadItemByFinger", 1, Cubeclass::BadItem, Cubeclass::Work, {kDelighted}, {"Clap"}, +2, true}),
    [](const ::testing::TestParamInfo<MoodCase>& info) { return std::string(info.param.label); });

TEST_P(MoodTableTest, ThrowingAPieceAwayChangesHerMoodByItsModelsClass) {
    const MoodCase& c = GetParam();
    startPlay({{c.trayTemplate, c.pieceClass}, {2, Cubeclass::Work}}, c.favoured);
    // A start other than 0 shows that the reaction adds to the mood instead of setting it.
    game().moodOfGirgFriend = 1;
    engine::GameObject& thrown = piece(0);
    // Taken before the throw, because afterwards this piece becomes piece(0) and moves along to
    // close the gap.
    const glm::vec3 secondSlot = pivotOf(piece(1));
    // The press lands 15 above the piece's point and the next move brings the pointer down by 15.
    // That downward flick is what makes the piece dropOne.
    const glm::vec2 start = screenOf(thrown) + glm::vec2(0, 15);
    if (c.touch) {
        touchDown(start);
        touchMove({0, -15});
        ASSERT_EQ(tray().dropOne(), &thrown);
        // Moves are relative, so subtracting the current pointer lands it exactly on the wanted
        // screen point.
        touchMove(overTheCan() - pointer_);
        touchHold();
    } else {
        pressAt(start);
        drag({0, -15});
        ASSERT_EQ(tray().dropOne(), &thrown);
        drag(overTheCan() - pointer_);
        frame();
    }
    // It slides over the table under the pointer, onto the can.
    ASSERT_TRUE(tray().isCoulsDrop);
    // Exactly one notice so far: resting over the can must not repeat it, and no reaction may come
    // before the release.
    ASSERT_EQ(log(), std::vector<std::string>{kTouched});
    const float height = thrown.transform().position().y;

    const size_t before = log().size();
    if (c.touch)
        touchUp();
    else
        release();

    // Only what the release added is compared. The falling piece's shape may still enter or leave
    // the can, so those two notices are dropped before the comparison.
    std::vector<std::string> lines(log().begin() + std::ptrdiff_t(before), log().end());
    std::erase_if(lines, [](const std::string& line) { return line == kTouched || line == kLeft; });
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(girlTriggers(), c.triggers);
    EXPECT_EQ(game().moodOfGirgFriend, 1 + c.moodChange);

    // Thrown away in every case: out of the row at once, the gap closed, falling for three seconds.
    ASSERT_EQ(tray().cubes().size(), 1u);
    // The remaining piece now stands at x 0.48, and the next check makes sure this is not simply
    // where it stood before.
    EXPECT_TRUE(near(pivotOf(piece(0)), glm::vec3(0.58f - 0.1f, 1.6f, 0.58f)));
    EXPECT_FALSE(near(pivotOf(piece(0)), secondSlot));
    EXPECT_FALSE(tray().isCoulsDrop);
    EXPECT_EQ(tray().dropOne(), nullptr);
    // The piece has left cubes() but stays a child of the tray while it falls. The scroll limit
    // counts children, so with two of them it is still 0.22 * 2 = 0.44.
    EXPECT_EQ(thrown.transform().parent(), &tray().gameObject());
    EXPECT_FLOAT_EQ(tray().maxMoveNum, 0.22f * float(tray().transform().childCount()));
    // After 90 frames the piece is lower and smaller but still exists; after 185 in all it must be
    // gone, leaving one child.
    frames(90);
    EXPECT_LT(thrown.transform().position().y, height);
    EXPECT_LT(thrown.transform().localScale().x, 1.0f);
    EXPECT_EQ(tray().transform().childCount(), 2);
    frames(95);
    EXPECT_EQ(tray().transform().childCount(), 1);
}

TEST_F(TrayTest, APieceThatTouchedTheCanAndLeftItGoesBackToItsSlot) {
    startPlay();
    engine::GameObject& dragged = piece(1);
    // Kept from before the drag, to compare with where the piece is after the release.
    const glm::vec3 slot = pivotOf(dragged);
    pressAt(screenOf(dragged) + glm::vec2(0, 15));
    drag({0, -15});
    drag(overTheCan() - pointer_);
    frame();
    ASSERT_TRUE(tray().isCoulsDrop);
    // Leaving the can before the release clears isCoulsDrop, and the release then returns the
    // piece instead of throwing it away.
    drag(awayFromTheCan() - pointer_);
    frame();
    EXPECT_FALSE(tray().isCoulsDrop);
    // Off its slot, following the pointer over the table: on the table's face under the pointer,
    // lifted by 0.045.
    const glm::vec3 onTable = dragged.transform().position() - glm::vec3(0, 0.045f, 0);
    EXPECT_NEAR(onTable.z, 3.5f, 1e-4f);
    // With the lift taken off, the piece's position is projected back to the screen and must meet
    // the pointer within 0.01.
    EXPECT_NEAR(glm::length(screenOf(onTable) - pointer_), 0.0f, 0.01f);
    // Guards the return check below: a piece that had never left its slot would pass that one too.
    EXPECT_GT(glm::length(pivotOf(dragged) - slot), 1.0f);

    release();
    EXPECT_EQ(log(), (std::vector<std::string>{kTouched, kLeft}));
    EXPECT_EQ(tray().cubes().size(), 3u);
    EXPECT_TRUE(near(pivotOf(dragged), slot));
    EXPECT_EQ(game().moodOfGirgFriend, 0);
    EXPECT_TRUE(girlTriggers().empty());
}

TEST_F(TrayTest, WithoutATrashCanAFlickDownOnlyHoldsThePieceUntilTheRelease) {
    // The order matters: once the tray has found the can, switching it off would no longer test a
    // tray without one.
    scene().find("Trash_Can")->setActive(false);  // before the tray's first frame looks for it
    startPlay();
    ASSERT_EQ(tray().trashCan(), nullptr);
    engine::GameObject& flicked = piece(1);
    const glm::vec3 slot = pivotOf(flicked);
    pressAt(screenOf(flicked) + glm::vec2(0, 15));
    drag({0, -15});
    // The flick still selects the piece, so dropOne is set even though there is nowhere to throw
    // it.
    EXPECT_EQ(tray().dropOne(), &flicked);
    drag(overTheCan() - pointer_);
    frame();
    // Nothing drags it: it stays in its slot.
    EXPECT_TRUE(near(pivotOf(flicked), slot));
    release();
    // The release must clear the selection even with no can, and all three pieces stay in the row.
    EXPECT_EQ(tray().dropOne(), nullptr);
    EXPECT_EQ(tray().cubes().size(), 3u);
    EXPECT_TRUE(log().empty());
}

}  // namespace
