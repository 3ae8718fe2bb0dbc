// Tweens (move, height, rotation, scale, scale shake, material fade) and the mesh renderer's
// materials they fade.
#include <cmath>

#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/motion/Tween.h"
#include "platform/world/MeshRenderer.h"

using namespace engine;

namespace {

// Durations turn into frame counts at this rate: 0.25 s is 15 frames, 0.9 s is 54. The float steps
// only nearly add up to those durations, yet the tests expect a tween to end on the exact frame.
constexpr float kFrame = 1.0f / 60;

// Reads an object in step 7, after tweens have moved it and before destructions take effect.
struct Watcher : Service {
    static constexpr StepAt kStepAt{FrameStep::Collisions, 1};
    // Turns false once the object is gone, and then step() records nothing. The length of
    // positions is therefore the number of frames the object lived through while watched.
    Ref<GameObject> watched;
    std::vector<glm::vec3> positions;
    std::vector<float> alphas;
    void step() override {
        if (!watched) return;
        positions.push_back(watched->transform().position());
        // An object without a renderer, or with an empty material list, adds a position but no
        // alpha, so the two lists can differ in length.
        if (auto* r = watched->getComponent<MeshRenderer>(); r && !r->materials.empty())
            alphas.push_back(r->materials[0].color.a);
    }
};

// Starts a move when it first updates, i.e. in the middle of a frame.
struct StartsAMoveOnUpdate : Component {
    static constexpr const char* kTypeName = "StartsAMoveOnUpdate";
    bool done = false;
    void update() override {
        // Without the done flag each update would start a fresh 0.5 s move from wherever the
        // object stands, and the linear timing the test measures would be lost.
        if (!done) tween::move(gameObject(), {3, 0, 0}, 0.5f, Ease::Linear);
        done = true;
    }
};

// Base of the tween and renderer tests. SetUp leaves a running engine over an empty scratch
// folder; a test then builds objects through scene(), starts tweens and advances time through
// frames().
class TweenTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        componentType<StartsAMoveOnUpdate>();
        makeEngine();
    }
    // Looked up anew at each call, so it gives the scene of the engine that is current now, even
    // after a test has called makeEngine() again.
    Scene& scene() { return Engine::current().scene(); }
    Tweens& tweens() { return Engine::current().service<Tweens>(); }
    // Advances the engine by n * dt seconds in equal steps: frames(5, 0.1f) is half a second.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Engine::current().frame(dt);
    }
    GameObject& withRenderer(const std::string& name, glm::vec4 color) {
        GameObject& object = scene().createObject(name);
        // The list is replaced, not appended to: a new renderer already holds one white material,
        // and the given colour has to be at index 0, where the fades look for it.
        object.addComponent<MeshRenderer>().materials = {Material{color}};
        return object;
    }
};

// The tolerance bounds the length of the whole difference, not each axis on its own.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_LT(glm::length(actual - expected), tolerance) << what << ": (" << actual.x << ", " << actual.y << ", "
                                                         << actual.z << ")";
}

// The angle in degrees between two rotations.
float angleBetween(glm::quat a, glm::quat b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The cap at 1 is for rounding: a dot product slightly above 1 would make acos return
    // NaN.
    float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product is the cosine of half the angle, hence the doubling. For a quarter turn it
    // is 0.7071, acos gives 45 degrees, and the result is 90. The result never exceeds 180, so it
    // measures the short way round.
    return glm::degrees(2.0f * std::acos(d));
}

// The ends are compared exactly, because a tween must land on its target and not near it. The
// half-way values follow from the shapes: OutQuad is 1 - 0.5^2 = 0.75, OutQuint is 1 - 0.5^5 =
// 0.96875.
TEST(EaseTest, EveryCurveRunsFrom0ToExactly1AndHalfWayIsWhereItsShapeSays) {
    struct Case {
        Ease ease;
        float atHalf;
    } cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},  {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}, {Ease::InSine, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f}, {Ease::OutQuint, 0.96875f},
    };
    // Stops the build when a curve is added without a case here. It compares counts only, so a
    // curve listed twice would hide a missing one.
    static_assert(std::size(cases) == EnumNames<Ease>::names.size(), "a case for every curve");
    for (const auto& c : cases) {
        const char* name = enumName(c.ease);
        EXPECT_EQ(easeValue(c.ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(easeValue(c.ease, 1.0f), 1.0f) << name;
        EXPECT_NEAR(easeValue(c.ease, 0.5f), c.atHalf, 1e-5f) << name;
        // Times outside 0 to 1 are held at the nearer end, so a frame that overshoots the duration
        // can't push a value past its target.
        EXPECT_EQ(easeValue(c.ease, -3.0f), 0.0f) << name;
        EXPECT_EQ(easeValue(c.ease, 7.0f), 1.0f) << name;
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = easeValue(c.ease, float(i) / 100);
            // No curve may turn back on its way; the small slack absorbs float rounding between
            // neighbouring samples.
            EXPECT_GE(v, previous - 1e-6f) << name << " goes back at " << i;
            previous = v;
        }
    }
}

TEST_F(TweenTest, AMoveIsThreeQuartersThereAtHalfTimeAndExactlyThereAtItsDuration) {
    GameObject& camera = scene().createObject("Camera");
    camera.transform().setPosition({1, 1, 1});
    const glm::vec3 target{5, -3, 9};
    TweenId id = tween::move(camera, target, 1.0f);  // default easing: out quad
    ASSERT_TRUE(id);
    EXPECT_EQ(camera.transform().position(), glm::vec3(1, 1, 1));  // nothing moves before a frame

    // Half of the second has passed and out quad gives 0.75, so the camera should be at (1, 1, 1)
    // + 0.75 * (4, -4, 8) = (4, -2, 7).
    frames(5, 0.1f);
    expectNear(camera.transform().position(), glm::vec3(1, 1, 1) + 0.75f * (target - glm::vec3(1, 1, 1)), 1e-4f, "half");
    // At 0.9 s out quad has reached 0.99, so one percent of the way is still left and the tween
    // must still count as running.
    frames(4, 0.1f);
    EXPECT_NE(camera.transform().position(), target);
    EXPECT_TRUE(tweens().running(id));
    frames(1, 0.1f);
    EXPECT_EQ(camera.transform().position(), target);
    EXPECT_FALSE(tweens().running(id));
    // Frames after the end show that a finished tween neither overshoots nor drifts.
    frames(3, 0.1f);
    EXPECT_EQ(camera.transform().position(), target);
}

TEST_F(TweenTest, EachKindReachesItsExactTargetAtItsDuration) {
    // 0.9 s at 60 frames a second, summed in floats as a front end does.
    GameObject& parent = scene().createObject("Parent");
    parent.transform().setPosition({2, 0, 0});
    // The parent is both shifted and turned, so a target wrongly taken as local to it would end
    // somewhere else. Going through the parent costs some rounding, which is why the moved child
    // is checked with a tolerance and the parentless objects exactly.
    parent.transform().setEulerAngles({0, 30, 0});
    GameObject& moved = scene().createObject("Moved", &parent);
    GameObject& sunk = scene().createObject("Sunk");
    sunk.transform().setPosition({4, 2, -1});
    GameObject& turned = scene().createObject("Turned", &parent);
    GameObject& shrunk = scene().createObject("Shrunk");
    shrunk.transform().setLocalScale({1, 2, 3});
    GameObject& faded = withRenderer("Faded", {0.2f, 0.4f, 0.6f, 1.0f});

    tween::move(moved, {-1, 3, 2}, 0.9f);
    tween::moveHeight(sunk, -1.0f, 0.9f, Ease::InOutQuad);
    tween::rotate(turned, {0, -90, 104}, 0.9f, Ease::Linear);
    tween::scale(shrunk, glm::vec3(0.05f), 0.9f);
    tween::fade(faded, 0, 0.0f, 0.9f, Ease::InQuad);

    // One frame short of the end. Out quad then leaves (1/54)^2, about 0.00034, of a path 4.69
    // long, which is about 0.0016 and just above the 1e-3 bound on the next line.
    frames(53);
    EXPECT_GT(glm::length(moved.transform().position() - glm::vec3(-1, 3, 2)), 1e-3f);
    EXPECT_GT(faded.getComponent<MeshRenderer>()->materials[0].color.a, 0.0f);
    frames(1);
    expectNear(moved.transform().position(), {-1, 3, 2}, 1e-5f, "moved under a turned parent");
    EXPECT_EQ(sunk.transform().position(), glm::vec3(4, -1, -1));
    EXPECT_LT(angleBetween(turned.transform().rotation(), quatFromEuler({0, -90, 104})), 0.01f);
    EXPECT_EQ(shrunk.transform().localScale(), glm::vec3(0.05f));
    // A fade changes alpha alone; red, green and blue must come out untouched.
    EXPECT_EQ(faded.getComponent<MeshRenderer>()->materials[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(Engine::current().service<Tweens>().runningOn(moved), 0);
}

TEST_F(TweenTest, AHeightTweenLeavesTheOtherAxesToWhateverElseMovesThem) {
    GameObject& piece = scene().createObject("Piece");
    piece.transform().setPosition({0, 3, 0});
    tween::moveHeight(piece, -1.0f, 1.0f, Ease::Linear);
    tween::move(piece, {6, 100, 8}, 1.0f, Ease::Linear);
    // Half-way, the height tween alone would put y at 1 and the move alone at 3 + 48.5 = 51.5, so
    // y shows which of them wrote last.
    frames(30);
    glm::vec3 p = piece.transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);
    // Both write y; the move was started last, so its y wins this frame.
    EXPECT_NEAR(p.y, 3.0f + 0.5f * 97.0f, 1e-2f);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameFirstMovesOnTheNextFrame) {
    GameObject& starter = scene().createObject("Starter");
    starter.addComponent<StartsAMoveOnUpdate>();
    frames(1);  // the component starts on this frame and starts the tween in its update
    // Had the tween counted the frame it was started in, x would already be 3 * (1/60) / 0.5 =
    // 0.1.
    EXPECT_EQ(starter.transform().position(), glm::vec3(0.0f));
    frames(15);  // 0.25 s of a 0.5 s linear move
    EXPECT_NEAR(starter.transform().position().x, 1.5f, 1e-4f);
    frames(15);
    EXPECT_EQ(starter.transform().position(), glm::vec3(3, 0, 0));
}

TEST_F(TweenTest, ATweenDiesWithItsObjectAndNeverTouchesItAgain) {
    GameObject& piece = withRenderer("Piece", {1, 1, 1, 1});
    Ref<GameObject> ref(&piece);
    // Fetched before the first frame, so that it records from the start: 20 frames now and one
    // more after destroy() make the 21 positions expected below.
    auto& watcher = Engine::current().service<Watcher>();
    watcher.watched = ref;
    TweenId move = tween::move(piece, {10, 0, 0}, 1.0f);
    TweenId fade = tween::fade(piece, 0, 0.0f, 1.0f);
    TweenId shake = tween::shakeScale(piece, {.duration = 1.0f});
    frames(20);
    // Copied by value, since the piece may no longer be touched once the frame after destroy() has
    // ended.
    glm::vec3 where = piece.transform().position();
    float alpha = piece.getComponent<MeshRenderer>()->materials[0].color.a;

    scene().destroy(&piece);  // marked now, gone at the end of the next frame
    // The tween stops counting as running as soon as its object is marked, although the object
    // itself lives on until the end of the next frame.
    EXPECT_FALSE(tweens().running(move));
    frames(1);
    ASSERT_EQ(watcher.positions.size(), 21u);
    EXPECT_EQ(watcher.positions.back(), where);  // step 6 of that frame left it alone
    EXPECT_EQ(watcher.alphas.back(), alpha);
    EXPECT_FALSE(ref);
    // Only 40 frames of the tweens' second were left, so this runs well past their planned end.
    frames(60);  // the tweens' own time runs out with nothing to touch
    EXPECT_FALSE(tweens().running(move) || tweens().running(fade) || tweens().running(shake));
    // Killing a tween that is already gone is harmless and reports false.
    EXPECT_FALSE(tweens().kill(move));
}

TEST_F(TweenTest, AFadeEndsQuietlyWhenItsMaterialGoes) {
    GameObject& lid = withRenderer("Lid", {1, 0, 0, 1});
    TweenId id = tween::fade(lid, 0, 0.0f, 1.0f);
    frames(10);
    // The object and its renderer stay alive here; only the material at the fade's index
    // disappears. A fade holding on to a pointer into this list would write to a destroyed element
    // on the next frame.
    lid.getComponent<MeshRenderer>()->materials.clear();
    frames(1);
    EXPECT_FALSE(tweens().running(id));
}

TEST_F(TweenTest, RotateTurnsTheShortWayRound) {
    struct Case {
        glm::vec3 from, to;
    } cases[] = {
        {{0, 350, 0}, {0, 10, 0}},     // across 0: 20 degrees, not 340
        {{0, 10, 0}, {0, 350, 0}},
        {{0, -90, 0}, {0, -90, 104}},  // the lid opening
        {{170, 0, 0}, {-170, 0, 0}},
        {{0, 0, 0}, {0, 179, 0}},
        {{0, 0, 0}, {0, 200, 0}},      // 160 degrees back, not 200 on
        {{30, 0, 0}, {0, 250, 45}},
    };
    for (const auto& c : cases) {
        GameObject& lid = scene().createObject("Lid");
        lid.transform().setEulerAngles(c.from);
        glm::quat start = lid.transform().rotation(), end = quatFromEuler(c.to);
        // Taken the short way, so from 350 to 10 degrees it is 20. A tween going the long way
        // would leave the expected angles within a few frames.
        float total = angleBetween(start, end);
        tween::rotate(lid, c.to, 1.0f, Ease::Linear);
        for (int i = 1; i <= 60; ++i) {
            frames(1);
            glm::quat now = lid.transform().rotation();
            // Linear easing makes the angle turned proportional to the frame: a 20 degree turn is
            // at 5 degrees on frame 15.
            float expected = total * float(i) / 60;
            // On the great circle: as far from the start as the time says, and the rest to go.
            ASSERT_NEAR(angleBetween(start, now), expected, 0.05f) << "frame " << i << " of " << c.to.y;
            ASSERT_NEAR(angleBetween(now, end), total - expected, 0.05f) << "frame " << i;
        }
        scene().destroy(&lid);
    }
}

TEST_F(TweenTest, AScaleShakeSwingsWithinItsStrengthAndEndsExactlyOnTheOriginalScale) {
    struct Case {
        ShakeOptions options;
        glm::vec3 axesThatMove;
    } cases[] = {
        {{.duration = 0.15f, .strength = 0.2f, .vibrations = 2, .randomness = 20}, glm::vec3(1)},  // a packed piece
        {{.duration = 0.5f, .strength = glm::vec3(0, 0.5f, 0)}, glm::vec3(0, 1, 0)},
        {{.duration = 1.0f, .strength = 1.0f, .vibrations = 30, .randomness = 180, .fadeOut = false}, glm::vec3(1)},
        {{.duration = 0.3f, .strength = 0.3f, .vibrations = 0, .randomness = 0}, glm::vec3(1)},  // at least one swing
    };
    // Three different values, so that a swap of axes or a reset to a uniform scale would show at
    // the end.
    const glm::vec3 original{1.0f, 2.0f, 0.5f};
    for (const auto& c : cases) {
        GameObject& piece = scene().createObject("Piece");
        piece.transform().setLocalScale(original);
        tween::shakeScale(piece, c.options);
        // Strength can be given as one number or per axis; value holds it per axis.
        glm::vec3 strength = c.options.strength.value;
        float largest = 0.0f;
        // The 1e-3 keeps rounding from adding a frame: 0.15 s is 9 frames, but a quotient a hair
        // above 9 would be rounded up to 10. The loop runs all but the last of them, and the frame
        // after it must end the shake.
        int shakeFrames = int(std::ceil(c.options.duration / kFrame - 1e-3f));
        for (int i = 0; i < shakeFrames - 1; ++i) {
            frames(1);
            glm::vec3 offset = piece.transform().localScale() - original;
            for (int k = 0; k < 3; ++k) {
                ASSERT_LE(std::fabs(offset[k]), strength[k] + 1e-5f) << "axis " << k << " frame " << i;
                // An axis with zero strength has to stay exactly still, not just within the
                // tolerance.
                if (c.axesThatMove[k] == 0) {
                    ASSERT_EQ(offset[k], 0.0f) << "axis " << k;
                }
            }
            largest = std::max(largest, glm::length(offset));
        }
        // The upper bounds in the loop would also hold for a shake that did nothing, so some
        // visible movement is required too.
        EXPECT_GT(largest, 0.05f * glm::length(strength)) << "it shook";
        frames(1);
        EXPECT_EQ(piece.transform().localScale(), original);
        frames(5);
        EXPECT_EQ(piece.transform().localScale(), original);
        scene().destroy(&piece);
    }
}

TEST_F(TweenTest, AFadingShakeCalmsDownAndASeedRepeatsIt) {
    auto run = [&](uint32_t seed) {
        // Seeded before the shake starts, so that whatever it draws from Random comes from this
        // seed.
        Random::seed(seed);
        GameObject& piece = scene().createObject("Piece");
        tween::shakeScale(piece, {.duration = 1.0f, .strength = 1.0f, .vibrations = 12});
        std::vector<glm::vec3> scales;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            scales.push_back(piece.transform().localScale());
        }
        scene().destroy(&piece);
        return scales;
    };
    // Both runs with seed 11 share one engine, with only the seed set back between them, and must
    // match exactly on all 60 frames.
    auto first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
    float early = 0.0f, late = 0.0f;
    // Compares the widest swing of the first 20 frames with that of the last 20. The options leave
    // fadeOut unset, so this also pins fading as the default.
    for (int i = 0; i < 20; ++i) early = std::max(early, glm::length(first[size_t(i)] - glm::vec3(1)));
    for (int i = 40; i < 60; ++i) late = std::max(late, glm::length(first[size_t(i)] - glm::vec3(1)));
    EXPECT_LT(late, 0.6f * early);
}

TEST_F(TweenTest, TheTweenStartedLastWinsWhileBothRunThenTheOlderOneGoesOn) {
    GameObject& cube = scene().createObject("Cube");
    TweenId older = tween::move(cube, {10, 0, 0}, 2.0f, Ease::Linear);
    frames(30);
    tween::move(cube, {0, 0, 5}, 0.5f, Ease::Linear);
    frames(30);
    EXPECT_EQ(cube.transform().position(), glm::vec3(0, 0, 5));  // the newer one just ended on its target
    // The older move kept its own clock while it was overridden: after 61 of 120 frames x is
    // 5.083. Had it been paused for those 30 frames, x would be only about 2.58.
    frames(1);
    expectNear(cube.transform().position(), {10.0f * 61 / 120, 0, 0}, 1e-4f, "the older one takes over");
    // Killing hands over for good: the older one stops where it is.
    EXPECT_TRUE(tweens().kill(older));
    glm::vec3 stopped = cube.transform().position();
    // More than the 59 frames the older move had left, so it would have reached x = 10 if the kill
    // had not held.
    frames(80);
    EXPECT_EQ(cube.transform().position(), stopped);
    EXPECT_FALSE(tweens().kill(older));
}

TEST_F(TweenTest, KillTweensStopsEveryTweenOfThatObjectOnly) {
    GameObject& lid = withRenderer("Lid", {1, 1, 1, 1});
    GameObject& other = scene().createObject("Other");
    tween::rotate(lid, {0, 0, 90}, 1.0f);
    tween::fade(lid, 0, 0.0f, 1.0f);
    tween::scale(lid, glm::vec3(2), 1.0f);
    TweenId otherMove = tween::move(other, {1, 0, 0}, 1.0f);
    frames(10);
    glm::quat rotation = lid.transform().rotation();
    glm::vec3 scale = lid.transform().localScale();
    EXPECT_EQ(tween::killTweens(lid), 3);
    EXPECT_EQ(tween::killTweens(lid), 0);
    // Long enough for the killed tweens to have finished. That the alpha is still strictly between
    // 0 and 1 shows the fade stopped part-way, neither completed nor undone.
    frames(60);
    EXPECT_EQ(lid.transform().rotation(), rotation);
    EXPECT_EQ(lid.transform().localScale(), scale);
    EXPECT_LT(lid.getComponent<MeshRenderer>()->materials[0].color.a, 1.0f);
    EXPECT_GT(lid.getComponent<MeshRenderer>()->materials[0].color.a, 0.0f);
    EXPECT_FALSE(tweens().running(otherMove));
    EXPECT_EQ(other.transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, ImpossibleTweensDoNothingOrJumpToTheirTarget) {
    assets.write("Prefabs/Prop.json", R"({"name": "Prop", "components": {"MeshRenderer": {}}})");
    GameObject* prop = Resources::load("Prefabs/Prop");
    ASSERT_TRUE(prop);
    // A template is shared content: it is never tweened.
    EXPECT_FALSE(tween::move(*prop, {1, 1, 1}, 1.0f));
    EXPECT_FALSE(tween::fade(*prop, 0, 0.0f, 1.0f));
    GameObject& lid = withRenderer("Lid", {1, 1, 1, 1});
    EXPECT_FALSE(tween::fade(lid, 1, 0.0f, 1.0f));   // no material 1
    EXPECT_FALSE(tween::fade(lid, -1, 0.0f, 1.0f));
    GameObject& bare = scene().createObject("Bare");
    EXPECT_FALSE(tween::fade(bare, 0, 0.0f, 1.0f));  // no renderer
    scene().destroy(&bare);
    // The reference is still valid because no frame has run since destroy(); being marked is
    // enough for a tween to be refused.
    EXPECT_FALSE(tween::move(bare, {1, 1, 1}, 1.0f));  // already going

    GameObject& a = scene().createObject("A");
    GameObject& b = scene().createObject("B");
    tween::move(a, {1, 2, 3}, 0.0f);
    // NaN fails every ordered comparison, so a plain test for a duration of zero or less would
    // miss it. It has to behave like the zero and negative durations: on target after one frame.
    tween::scale(b, glm::vec3(4), std::nanf(""));
    tween::move(b, {7, 7, 7}, -1.0f);
    frames(1);
    EXPECT_EQ(a.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(b.transform().localScale(), glm::vec3(4));
    EXPECT_EQ(b.transform().position(), glm::vec3(7, 7, 7));
    // The refused tweens must have left the template where it was, even after a frame has run.
    EXPECT_EQ(prop->transform().position(), glm::vec3(0.0f));
}

// --- mesh renderer ---------------------------------------------------------------------------

class MeshRendererTest : public TweenTest {};

TEST_F(MeshRendererTest, MaterialsLoadByFieldAndEachCopyOwnsItsOwn) {
    assets.write("Prefabs/Lid.json", R"({"name": "Lid", "components": {"MeshRenderer": {
        "mesh": "Cylinder", "materials": [{"color": [1, 0, 0, 1]}, {"color": [0, 1, 0, 0.5]}]}}})");
    GameObject* lid = Resources::load("Prefabs/Lid");
    ASSERT_TRUE(lid);
    auto* templateRenderer = lid->getComponent<MeshRenderer>();
    ASSERT_TRUE(templateRenderer);
    EXPECT_EQ(templateRenderer->mesh, Mesh::Cylinder);
    ASSERT_EQ(templateRenderer->materials.size(), 2u);
    EXPECT_TRUE(templateRenderer->enabled);
    // One material with alpha below 1 is enough: the first is opaque, the second has 0.5.
    EXPECT_TRUE(templateRenderer->transparent());

    GameObject* a = scene().instantiate(*lid);
    GameObject* b = scene().instantiate(*lid);
    ASSERT_TRUE(tween::fade(*a, 1, 0.0f, 1.0f));
    // Changed directly, beside the fade on material 1, so the checks below cover both ways of
    // altering a copy. The template's green must still be 0 afterwards.
    a->getComponent<MeshRenderer>()->materials[0].color.g = 1.0f;
    frames(60);
    EXPECT_EQ(a->getComponent<MeshRenderer>()->materials[1].color, glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(b->getComponent<MeshRenderer>()->materials[1].color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(templateRenderer->materials[1].color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(templateRenderer->materials[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->getComponent<MeshRenderer>()->mesh, Mesh::Cylinder);
}

TEST_F(MeshRendererTest, DefaultsAndVisibility) {
    GameObject& plane = scene().createObject("Plane");
    auto& renderer = plane.addComponent<MeshRenderer>();
    ASSERT_EQ(renderer.materials.size(), 1u);
    EXPECT_EQ(renderer.materials[0].color, glm::vec4(1.0f));
    EXPECT_FALSE(renderer.transparent());
    // Visibility needs an enabled renderer, an active object and at least one material. The steps
    // below take away one at a time and restore it before the next, so a failure points at a
    // single condition.
    EXPECT_TRUE(renderer.visible());
    renderer.enabled = false;
    EXPECT_FALSE(renderer.visible());
    renderer.enabled = true;
    plane.setActive(false);
    EXPECT_FALSE(renderer.visible());
    plane.setActive(true);
    renderer.materials.clear();
    EXPECT_FALSE(renderer.visible());
    // Asking for an index past the end gives null, not an error.
    EXPECT_EQ(renderer.material(0), nullptr);
}

TEST_F(MeshRendererTest, MalformedRenderersAreContentErrorsThatSayWhere) {
    // The fields are spliced into a scene as the body of MeshRenderer. The message is the path to
    // the bad value and the complaint; list positions in it count from 0, so materials/1 is the
    // second material.
    struct Case {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"mesh": "Teapot"})", "Lid/components/MeshRenderer/mesh: unknown value \"Teapot\""},
        {R"({"materials": [{"color": [1, 0, 0]}]})", "Lid/components/MeshRenderer/materials/0/color: expected an array of 4 numbers"},
        {R"({"materials": [{}, {"color": [1, 0, 2, 1]}]})", "Lid/components/MeshRenderer/materials/1/color: expected colour values from 0 to 1"},
        {R"({"materials": [{"colour": [1, 0, 0, 1]}]})", "Lid/components/MeshRenderer/materials/0/colour: unknown field"},
        {R"({"enabled": 1})", "Lid/components/MeshRenderer/enabled: expected a boolean"},
    };
    for (const auto& c : cases) {
        // Assigning a new engine builds it before the old one is released. Resetting first keeps
        // two engines from existing at once, including the one SetUp made.
        engine_.reset();
        assets.write("Scene.json", std::string(R"({"objects": [{"name": "Lid", "components": {"MeshRenderer": )") +
                                       c.fields + "}}]}");
        auto error = makeEngine().loadContent();
        ASSERT_TRUE(error) << c.fields;
        // Searches for the message within the text, so anything placed around it doesn't matter.
        EXPECT_NE(error->text.find(c.message), std::string::npos) << error->text;
    }
}

}  // namespace
