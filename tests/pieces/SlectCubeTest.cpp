// The tray piece: the model it picks for its kind and class (over many seeds), its quarter turn
// about the pivot, the pivot its footprint gives, and its fall into the trash.
#include <array>
#include <climits>
#include <ostream>
#include <set>
#include <vector>

#include "PiecesTestSupport.h"
#include "pieces/Model.h"
#include "pieces/SlectCube.h"
#include "pieces/TextCube.h"
#include "platform/motion/Tween.h"

using engine::GameObject;
using engine::Ref;
using piecestest::near;
using piecestest::PiecesTest;
using piecestest::sameTurn;

namespace {

constexpr float kFrame = 0.1f;
constexpr int kSeeds = 40;

class SlectCubeTest : public PiecesTest {
protected:
    // A copy of the fixture's tray template, as the tray makes one, not yet through its first frame.
    SlectCube& spawn(const std::string& kind, Cubeclass cls, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject* templ = engine::Resources::load("Prefabs/SelectCube/TextCube_1");
        EXPECT_NE(templ, nullptr);
        GameObject* copy = scene().instantiate(*templ);
        copy->transform().setPosition(position);
        SlectCube& piece = *copy->getComponent<SlectCube>();
        piece.whichKindModel = kind;
        piece.m_CubeClass = cls;
        return piece;
    }
    // The first frame, in which the piece picks its model.
    SlectCube& firstFrame(SlectCube& piece) {
        engine().frame(kFrame);
        return piece;
    }
    // The first draw the piece will make under this seed.
    static int firstDraw(uint32_t seed) {
        engine::Random::seed(seed);
        int n = engine::Random::range(1, 4);
        engine::Random::seed(seed);
        return n;
    }
    // The children of the piece that are prop models (the fixture's models are named Kind.Class.N).
    static std::vector<GameObject*> modelsUnder(const SlectCube& piece) {
        std::vector<GameObject*> models;
        for (int i = 0; i < piece.transform().childCount(); ++i)
            if (piece.transform().child(i)->getComponent<Model>() ||
                piece.transform().child(i)->name().find('.') != std::string::npos)
                models.push_back(piece.transform().child(i));
        return models;
    }
    // What the piece shows agrees with the path it now names.
    static void expectShows(const SlectCube& piece) {
        std::vector<GameObject*> models = modelsUnder(piece);
        if (piece.whichKindModel.empty()) {
            EXPECT_TRUE(models.empty());
            EXPECT_EQ(piece.shownModel(), nullptr);
            return;
        }
        GameObject* shownTemplate = propTemplate(piece.whichKindModel);
        ASSERT_NE(shownTemplate, nullptr) << piece.whichKindModel << " names no model";
        ASSERT_EQ(models.size(), 1u);
        EXPECT_EQ(models[0], piece.shownModel());
        EXPECT_EQ(models[0]->name(), shownTemplate->name() + "(Clone)");
    }
};

// --- the model choice ------------------------------------------------------------------------

struct ChoiceCase {
    const char* label;
    const char* kind;
    Cubeclass cls;
    // The model path the piece must end on after a first draw of 1, 2 and 3; "" for none.
    // An entry of "?" means the later draws decide between the two listed in `either`.
    std::array<const char*, 3> byFirstDraw;
    std::array<const char*, 2> either{"", ""};
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.label; }

class ModelChoiceTest : public SlectCubeTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ModelChoiceTest, EndsOnTheModelTheFallingDrawsAndTheFallbackGive) {
    const ChoiceCase& c = GetParam();
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const int n = firstDraw(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", first draw " + std::to_string(n));
        SlectCube& piece = firstFrame(spawn(c.kind, c.cls));
        const std::string expected = c.byFirstDraw[size_t(n - 1)];
        if (expected == "?")
            EXPECT_TRUE(piece.whichKindModel == c.either[0] || piece.whichKindModel == c.either[1])
                << piece.whichKindModel;
        else
            EXPECT_EQ(piece.whichKindModel, expected);
        expectShows(piece);
        seen.insert(piece.whichKindModel);
        scene().destroy(&piece.gameObject());
    }
    // Over many seeds every outcome the table allows turns up: the draws are really drawn.
    std::set<std::string> allowed;
    for (const char* path : c.byFirstDraw)
        if (std::string(path) != "?") allowed.insert(path);
    for (const char* path : c.either)
        if (std::string(path) != "") allowed.insert(path);
    EXPECT_EQ(seen, allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ModelChoiceTest,
    ::testing::Values(
        // All three models: the first draw always loads.
        ChoiceCase{"AllThree", "Full", Cubeclass::Beach,
                   {"Full/Beach/Model_1", "Full/Beach/Model_2", "Full/Beach/Model_3"}},
        // Only Model_1: every draw ends there, at the latest on the second retry.
        ChoiceCase{"OnlyModelOne", "Full", Cubeclass::Work,
                   {"Full/Work/Model_1", "Full/Work/Model_1", "Full/Work/Model_1"}},
        // No class folder at all: the fourth retry takes the kind's general model.
        ChoiceCase{"NoClassFolder", "Full", Cubeclass::Party,
                   {"Full/General/Model_1", "Full/General/Model_1", "Full/General/Model_1"}},
        // Only Model_2: a 3 may fall to it on the first retry, a 1 never reaches it.
        ChoiceCase{"OnlyModelTwo", "Full", Cubeclass::BadItem,
                   {"Full/General/Model_1", "Full/BadItem/Model_2", "?"},
                   {"Full/BadItem/Model_2", "Full/General/Model_1"}},
        // Only Model_3 and no general model: anything but a first 3 shows nothing.
        ChoiceCase{"OnlyModelThreeNoFallback", "Sparse", Cubeclass::Beach, {"", "", "Sparse/Beach/Model_3"}},
        // Nothing at all under the kind: no model, and the path says so.
        ChoiceCase{"NothingUnderTheKind", "Missing", Cubeclass::Beach, {"", "", ""}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.label); });

TEST_F(SlectCubeTest, AnEmptyKindShowsNoModelAndDrawsNothing) {
    SlectCube& piece = spawn("", Cubeclass::Beach);
    engine::Random::seed(99);
    const int untouched = [] {
        int next = engine::Random::range(0, 1 << 30);
        engine::Random::seed(99);
        return next;
    }();
    firstFrame(piece);
    EXPECT_EQ(piece.whichKindModel, "");
    EXPECT_EQ(piece.shownModel(), nullptr);
    EXPECT_TRUE(modelsUnder(piece).empty());
    // No draw was made: the random stream is where the seed left it.
    EXPECT_EQ(engine::Random::range(0, 1 << 30), untouched);
}

TEST_F(SlectCubeTest, TheModelKeepsItsAuthoredLookAtThePiecesOriginAndIsChosenOnce) {
    SlectCube& piece = spawn("Full", Cubeclass::Work, glm::vec3(2.0f, 0.5f, -1.0f));
    piece.transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    piece.transform().setLocalScale(glm::vec3(2.0f));
    firstFrame(piece);

    GameObject* model = piece.shownModel();
    ASSERT_NE(model, nullptr);
    GameObject* authored = propTemplate(piece.whichKindModel);
    EXPECT_EQ(model->transform().parent(), &piece.gameObject());
    EXPECT_TRUE(near(model->transform().localPosition(), glm::vec3(0.0f)));
    EXPECT_TRUE(sameTurn(model->transform().rotation(), authored->transform().localRotation()));
    EXPECT_TRUE(near(model->transform().lossyScale(), authored->transform().localScale()));

    // Later frames and later calls keep the choice and the one model.
    const std::string chosen = piece.whichKindModel;
    for (int i = 0; i < 3; ++i) engine().frame(kFrame);
    piece.LoadModel();
    EXPECT_EQ(piece.whichKindModel, chosen);
    EXPECT_EQ(modelsUnder(piece).size(), 1u);
}

TEST_F(SlectCubeTest, WhenNothingCouldBeShownTheBoxPieceMadeFromItShowsNothingEither) {
    SlectCube& tray = firstFrame(spawn("Missing", Cubeclass::Party));
    ASSERT_EQ(tray.whichKindModel, "");

    // The box's SetCube with the tray piece's path.
    GameObject& templ = scene().createObject("TextCube_9");
    TextCube& boxTemplate = templ.addComponent<TextCube>();
    boxTemplate.EachCubePos = {glm::vec3(0.0f)};
    boxTemplate.whichKindModel = tray.whichKindModel;
    TextCube& held = *scene().instantiate(templ)->getComponent<TextCube>();
    held.LoadModel();

    EXPECT_EQ(held.loadedModel(), nullptr);
    EXPECT_EQ(held.gameObject().transform().childCount(), 0);
    EXPECT_EQ(held.getObjectClass(), Cubeclass::General);
}

// --- the quarter turn about the pivot ---------------------------------------------------------

// Counts "SetCubePos" posts, one dispatch at a time.
struct PostCounter {
    int posts = 0;
    bool dataEmpty = true;
    void listen() {
        Frame::EventSystem::Instance().AddListener(Frame::Listener(
            Frame::EventType::SetSelectCubePos,
            [this](Frame::EventData data) {
                ++posts;
                dataEmpty = dataEmpty && data.Num == 0 && data.Num2 == 0 && !data.m_Bool && data.str.empty() &&
                            data.CubeClass == Cubeclass::Beach;
            },
            "SetCubePos"));
    }
};

TEST_F(SlectCubeTest, EachTurnGoesAQuarterClockwiseAboutThePivotSwapsTheExtentsAndPostsOnce) {
    SlectCube& piece = firstFrame(spawn("Full", Cubeclass::Beach, glm::vec3(1.0f, 0.25f, 2.0f)));
    piece.transform().setEulerAngles(glm::vec3(0.0f, 20.0f, 0.0f));
    PostCounter counter;
    counter.listen();
    const glm::vec3 pivot = piece.RadiusPoint->transform().position();
    const glm::vec3 startPosition = piece.transform().position();
    const glm::quat startRotation = piece.transform().rotation();
    const float length1 = piece.Length_1;
    const float length2 = piece.Length_2;
    ASSERT_NE(length1, length2);
    ASSERT_FALSE(near(startPosition, pivot));

    for (int turns = 1; turns <= 4; ++turns) {
        SCOPED_TRACE(turns);
        const glm::vec3 before = piece.transform().position() - pivot;
        piece.Radius();
        Frame::EventSystem::Instance().Update();

        EXPECT_EQ(piece.HowMonyRadius, turns % 4);
        EXPECT_EQ(piece.Length_1, turns % 2 ? length2 : length1);
        EXPECT_EQ(piece.Length_2, turns % 2 ? length1 : length2);
        // The pivot stays put; the piece swings about it the way a box piece's offsets turn:
        // (x, z) becomes (z, -x).
        EXPECT_TRUE(near(piece.RadiusPoint->transform().position(), pivot));
        EXPECT_TRUE(near(piece.transform().position() - pivot, glm::vec3(before.z, before.y, -before.x)));
        const glm::quat turned = piece.transform().rotation() * glm::inverse(startRotation);
        EXPECT_TRUE(sameTurn(turned, glm::angleAxis(glm::radians(90.0f * float(turns)), glm::vec3(0, 1, 0))));
        EXPECT_EQ(counter.posts, turns);
    }
    EXPECT_TRUE(near(piece.transform().position(), startPosition));
    EXPECT_TRUE(sameTurn(piece.transform().rotation(), startRotation));
    EXPECT_TRUE(counter.dataEmpty);
}

TEST_F(SlectCubeTest, TheTrayPieceAndItsBoxPieceTurnAlike) {
    // A box piece whose single cell sits where the tray piece's pivot-to-piece arm points.
    SlectCube& tray = firstFrame(spawn("Full", Cubeclass::Beach, glm::vec3(0.0f)));
    const glm::vec3 pivot = tray.RadiusPoint->transform().position();
    GameObject& boxObject = scene().createObject("Box piece");
    TextCube& box = boxObject.addComponent<TextCube>();
    box.EachCubePos = {tray.transform().position() - pivot};
    for (int turn = 0; turn < 3; ++turn) {
        tray.Radius();
        box.Radius(true);
        EXPECT_TRUE(near(box.EachCubePos[0], tray.transform().position() - pivot));
        EXPECT_TRUE(sameTurn(box.transform().rotation(), tray.transform().rotation()));
    }
}

struct CountCase {
    int before;
    int after;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.before << " -> " << c.after; }

class TurnCountTest : public SlectCubeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TurnCountTest, TheTurnCountCyclesZeroToThree) {
    SlectCube& piece = spawn("", Cubeclass::Beach);
    piece.HowMonyRadius = GetParam().before;
    piece.Radius();
    EXPECT_EQ(piece.HowMonyRadius, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Counts, TurnCountTest,
                         // The last three are authored out of range: they come back into 0 to 3.
                         ::testing::Values(CountCase{0, 1}, CountCase{1, 2}, CountCase{2, 3}, CountCase{3, 0},
                                           CountCase{7, 0}, CountCase{-1, 0}, CountCase{INT_MAX, 0}));

TEST_F(SlectCubeTest, APieceWithoutAPivotTurnsInPlace) {
    SlectCube& piece = firstFrame(spawn("", Cubeclass::Beach, glm::vec3(1.0f, 0.0f, 1.0f)));
    piece.RadiusPoint = nullptr;
    piece.Radius();
    EXPECT_TRUE(near(piece.transform().position(), glm::vec3(1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(piece.HowMonyRadius, 1);
}

// --- the pivot the footprint gives ------------------------------------------------------------

struct PivotCase {
    glm::vec3 position;
    float length1;
    float length2;
};

void PrintTo(const PivotCase& c, std::ostream* os) { *os << c.length1 << " x " << c.length2; }

class RadiusPointTest : public SlectCubeTest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(RadiusPointTest, LiesBackAlongMinusXAndMinusZByNearlyHalfACellPerCellOfExtent) {
    const PivotCase& c = GetParam();
    SlectCube& piece = spawn("", Cubeclass::Beach, c.position);
    piece.Length_1 = c.length1;
    piece.Length_2 = c.length2;
    EXPECT_TRUE(near(piece.GetRadiusPoint(), c.position - 0.45f * glm::vec3(c.length1, 0.0f, c.length2)));
}

INSTANTIATE_TEST_SUITE_P(Footprints, RadiusPointTest,
                         ::testing::Values(PivotCase{{0, 0, 0}, 1, 1}, PivotCase{{1, 2, 3}, 2, 3},
                                           PivotCase{{-4, 0.5f, 7}, 4, 1}, PivotCase{{2, -1, -2}, 0, 2}));

// --- the fall into the trash ------------------------------------------------------------------

class DropTest : public SlectCubeTest, public ::testing::WithParamInterface<float> {};

TEST_P(DropTest, SinksToMinusOneShrinksAndIsGoneThreeSecondsLater) {
    const float startHeight = GetParam();
    SlectCube& piece = firstFrame(spawn("Full", Cubeclass::Beach, glm::vec3(0.5f, startHeight, -0.25f)));
    Ref<GameObject> object(&piece.gameObject());
    Ref<GameObject> model(piece.shownModel());
    Ref<GameObject> pivot(piece.RadiusPoint);
    ASSERT_TRUE(model);
    const glm::vec3 startScale = piece.transform().localScale();

    piece.DropFunc();
    const double dropped = engine::Time::time();

    // Halfway, both tweens are half their eased way to height -1 and scale 0.05.
    while (engine::Time::time() - dropped < 1.5 - 1e-4) engine().frame(kFrame);
    ASSERT_TRUE(object);
    const float e = engine::easeValue(engine::Ease::OutQuad, 0.5f);
    EXPECT_NEAR(object->transform().position().y, startHeight + (-1.0f - startHeight) * e, 1e-3f);
    EXPECT_NEAR(object->transform().position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(object->transform().position().z, -0.25f, 1e-5f);
    EXPECT_TRUE(near(object->transform().localScale(), startScale + (glm::vec3(0.05f) - startScale) * e, 1e-3f));

    // Still there until its three seconds are up, gone with its model and pivot right after.
    while (engine::Time::time() + kFrame < dropped + 3.0 - 1e-4) {
        engine().frame(kFrame);
        ASSERT_TRUE(object) << "gone early, at " << engine::Time::time() - dropped << " s";
    }
    engine().frame(kFrame);
    engine().frame(kFrame);
    EXPECT_FALSE(object);
    EXPECT_FALSE(model);
    EXPECT_FALSE(pivot);
}

INSTANTIATE_TEST_SUITE_P(StartHeights, DropTest, ::testing::Values(2.0f, -1.0f, -5.0f));

TEST_F(SlectCubeTest, ATemplateNeitherFallsNorGoes) {
    GameObject* templ = engine::Resources::load("Prefabs/SelectCube/TextCube_1");
    ASSERT_NE(templ, nullptr);
    templ->getComponent<SlectCube>()->DropFunc();
    for (int i = 0; i < 40; ++i) engine().frame(kFrame);
    EXPECT_EQ(engine::Resources::load("Prefabs/SelectCube/TextCube_1"), templ);
    EXPECT_TRUE(near(templ->transform().localScale(), glm::vec3(1.0f)));
}

}  // namespace
