// Particle effects: bursts thrown in a cone, falling under gravity, expiring, play/stop, and their
// content checks.
#include <cmath>

#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/motion/ParticleSystem.h"

using namespace engine;

namespace {

// Sixty frames make a second of game time, so 30 frames age a particle by 0.5 s.
constexpr float kFrame = 1.0f / 60;

// Plays the particle system of its object when it first updates, i.e. in the middle of a frame.
struct PlaysOnFirstUpdate : Component {
    static constexpr const char* kTypeName = "PlaysOnFirstUpdate";
    // Keeps later updates from starting the bursts over.
    bool played = false;
    void update() override {
        if (!played) gameObject().getComponent<ParticleSystem>()->play();
        played = true;
    }
};

// Runs a real engine, so particles are stepped by Engine::frame and not by calling the component
// directly. Tests that need a fresh clock or other content reset engine_ and make another.
class ParticleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        componentType<PlaysOnFirstUpdate>();
        makeEngine();
    }
    // Looked up on each call, since a reference kept across a reset of engine_ would dangle.
    Scene& scene() { return Engine::current().scene(); }
    // Each call adds another object, so a test can hold several emitters at once.
    ParticleSystem& emitter(glm::vec3 at = {0, 5, 0}) {
        GameObject& object = scene().createObject("Confetti");
        object.transform().setPosition(at);
        return object.addComponent<ParticleSystem>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::current().frame(kFrame);
    }
};

float degreesBetween(glm::vec3 a, glm::vec3 b) {
    float c = glm::dot(glm::normalize(a), glm::normalize(b));
    // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Neither vector may be zero, as normalising divides by the length.
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

TEST_F(ParticleTest, PlayThrowsABurstThatFallsAndExpires) {
    ParticleSystem& confetti = emitter();
    EXPECT_FALSE(confetti.isPlaying());
    confetti.play();
    EXPECT_TRUE(confetti.isPlaying());
    // Between frames play() only starts the effect; the burst itself is thrown in the next frame.
    frames(1);
    ASSERT_EQ(confetti.particles().size(), size_t(confetti.count));
    for (const auto& p : confetti.particles()) {
        EXPECT_EQ(p.position, glm::vec3(0, 5, 0));  // born this step, where the emitter is
        EXPECT_EQ(p.age, 0.0f);
        EXPECT_LE(degreesBetween(p.velocity, {0, 1, 0}), confetti.spread + 0.01f);
    }
    // A copy, as the system's own particles change with the frames that follow.
    std::vector<Particle> before = confetti.particles();
    frames(30);
    // None has expired after half a second, so index i is still the same particle in both lists.
    ASSERT_EQ(confetti.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const Particle& p = confetti.particles()[i];
        EXPECT_LT(p.velocity.y, before[i].velocity.y) << "gravity pulls down";
        EXPECT_NE(p.position, before[i].position);
        EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    }
    // Each particle has its own lifetime, at most the one set. Thirty frames have passed since
    // birth, so with a longest life of 1.99 s, 119.4 frames round up to 120 and 90 more are run.
    float longest = 0.0f;
    for (const auto& p : before) longest = std::max(longest, p.lifetime);
    EXPECT_LE(longest, confetti.lifetime);
    // Every particle goes when its own lifetime is up, and then the effect is over.
    frames(int(std::ceil(longest / kFrame)) - 30);
    EXPECT_TRUE(confetti.particles().empty());
    EXPECT_FALSE(confetti.isPlaying());
}

TEST_F(ParticleTest, ParticlesLeaveInsideTheConeOfTheTurnedEmitterAtTheirSpeed) {
    // The direction is local and turned by the emitter: forward (0, 0, 1) tilted 90 degrees about
    // x points to world -y. Its length does not matter, as (0, 0, 2) gives the same speeds, and a
    // zero direction must still throw particles at a proper speed.
    struct Case {
        glm::vec3 rotation, direction;
        float spread;
        glm::vec3 worldAxis;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 35.0f, {0, 1, 0}},
        {{90, 0, 0}, {0, 0, 1}, 10.0f, {0, -1, 0}},  // local forward tilted down
        {{0, 90, 0}, {0, 0, 2}, 0.0f, {1, 0, 0}},    // a straight jet along world +x
        {{0, 0, 0}, {0, 0, 0}, 180.0f, {0, 1, 0}},   // everywhere
    };
    for (const auto& c : cases) {
        ParticleSystem& jet = emitter();
        jet.transform().setEulerAngles(c.rotation);
        jet.direction = c.direction;
        jet.spread = c.spread;
        // Without gravity and drag the velocity read after the frame is the one the particle was
        // thrown with.
        jet.gravity = 0.0f;
        jet.drag = 0.0f;
        jet.count = 200;
        jet.play();
        frames(1);
        ASSERT_EQ(jet.particles().size(), 200u);
        float widest = 0.0f;
        for (const auto& p : jet.particles()) {
            float angle = degreesBetween(p.velocity, c.worldAxis);
            EXPECT_LE(angle, c.spread + 0.05f);
            widest = std::max(widest, angle);
            float speed = glm::length(p.velocity);
            // Speeds vary from particle to particle, between 0.6 of the set speed and the whole of
            // it.
            EXPECT_GE(speed, 0.6f * jet.speed - 1e-4f);
            EXPECT_LE(speed, jet.speed + 1e-4f);
        }
        // For a spread of 35 degrees at least one of the 200 must leave more than 17.5 degrees off
        // the axis.
        EXPECT_GE(widest, 0.5f * c.spread) << "the cone is used, not just its axis";
        scene().destroy(&jet.gameObject());
        frames(1);
    }
}

TEST_F(ParticleTest, StopClearsAtOnceAndStopEmittingLetsThemFinish) {
    ParticleSystem& a = emitter();
    ParticleSystem& b = emitter();
    // With several bursts to come, the two ways of stopping can be told apart: stop() also drops
    // the particles in flight, while stopEmitting() only cancels the bursts still due.
    a.bursts = b.bursts = 4;
    a.play();
    b.play();
    frames(10);
    a.stop();
    b.stopEmitting();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(a.particles().empty());
    // An emitter that throws no more still counts as playing while its particles fly.
    EXPECT_TRUE(b.isPlaying());
    size_t flying = b.particles().size();
    EXPECT_EQ(flying, size_t(b.count));
    frames(60);  // later bursts were due: none come
    EXPECT_FALSE(a.isPlaying());
    EXPECT_LE(b.particles().size(), flying);
    // That makes 190 frames in all, over three seconds, by when the last particle's life is up.
    frames(120);
    EXPECT_FALSE(b.isPlaying());
}

TEST_F(ParticleTest, BurstsComeAnIntervalApartFromThePlayAndPlayingAgainStartsThemOver) {
    // Bursts are due 0.5 s apart, counted from the moment of play(). Played at time 0 they are due
    // at 0, 0.5 and 1 s, the last two reached in frames 30 and 60; played at 1/60 s, everything
    // comes one frame later, in 31 and 61.
    struct Case {
        bool duringAFrame;
        std::vector<int> burstFrames;
    } cases[] = {
        {false, {1, 30, 60}},  // played at time 0, between frames: the first burst waits for frame 1
        {true, {1, 31, 61}},   // played in frame 1's update, at 1/60 s: the first burst in that frame
    };
    for (const auto& c : cases) {
        // A new engine for each case, so that frame 1 is the first on its clock.
        engine_.reset();
        makeEngine();
        ParticleSystem& fountain = emitter();
        fountain.count = 10;
        fountain.bursts = 3;
        fountain.burstInterval = 0.5f;
        // Long enough that none expires within the 90 frames. The number of particles then only
        // grows, and each growth marks a burst.
        fountain.lifetime = 10.0f;
        if (c.duringAFrame) {
            fountain.gameObject().addComponent<PlaysOnFirstUpdate>();
        } else {
            fountain.play();
        }
        std::vector<int> seen;
        size_t before = 0;
        for (int frame = 1; frame <= 90; ++frame) {
            frames(1);
            if (fountain.particles().size() > before) seen.push_back(frame);
            before = fountain.particles().size();
        }
        EXPECT_EQ(seen, c.burstFrames) << (c.duringAFrame ? "during a frame" : "between frames");
        EXPECT_EQ(fountain.particles().size(), 30u);
        // All three bursts are out, though their 30 particles still fly.
        EXPECT_FALSE(fountain.emitting());
        fountain.play();
        frames(1);
        // Playing again throws a first burst of 10 at once and leaves the earlier 30 alone.
        EXPECT_EQ(fountain.particles().size(), 40u);  // those flying fly on
    }
}

TEST_F(ParticleTest, ParticlesBelongToTheWorldAndWaitWhileTheEmitterIsInactive) {
    ParticleSystem& confetti = emitter();
    confetti.play();
    frames(5);
    std::vector<Particle> before = confetti.particles();
    confetti.transform().setPosition({100, 0, 0});
    // While its object is inactive the system takes no steps, so its particles neither move nor
    // age. Moving the emitter does not carry them along either.
    confetti.gameObject().setActive(false);
    frames(20);
    ASSERT_EQ(confetti.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(confetti.particles()[i].position, before[i].position);
        EXPECT_EQ(confetti.particles()[i].age, before[i].age);
    }
    confetti.gameObject().setActive(true);
    frames(1);
    // One frame after waking they are still near where they were thrown. Had they followed the
    // emitter, they would be about 100 units away.
    for (const auto& p : confetti.particles()) EXPECT_LT(glm::length(p.position - glm::vec3(0, 5, 0)), 5.0f);
}

TEST_F(ParticleTest, ASeedRepeatsEveryParticleAndColoursComeFromTheList) {
    // Seeds the shared random source, then throws one burst from an emitter of its own, removed
    // afterwards so that the runs do not mix.
    auto run = [&](uint32_t seed) {
        Random::seed(seed);
        ParticleSystem& confetti = emitter();
        confetti.colors = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
        confetti.size = 0.2f;
        confetti.play();
        frames(10);
        std::vector<glm::vec4> values;
        for (const auto& p : confetti.particles()) {
            // Position in xyz and rotation in w, so one comparison covers both.
            values.emplace_back(p.position, p.rotation);
            // A colour is picked whole from the list, alpha included, never blended from two.
            EXPECT_TRUE(p.color == glm::vec4(1, 0, 0, 1) || p.color == glm::vec4(0, 0, 1, 0.5f));
            EXPECT_EQ(p.size, 0.2f);
        }
        scene().destroy(&confetti.gameObject());
        return values;
    };
    auto first = run(3);
    EXPECT_EQ(first, run(3));
    EXPECT_NE(first, run(4));
}

TEST_F(ParticleTest, AParticleFadesOverTheLastQuarterOfItsLife) {
    Particle p;
    p.color = {1, 0.5f, 0, 0.8f};
    p.lifetime = 2.0f;
    // With a life of 2 s the fade starts at 1.5 s. At 1.75 s half of the last quarter is left, so
    // alpha is 0.8 * 0.5 = 0.4; red, green and blue stay as they are.
    struct Case {
        float age, alpha;
    } cases[] = {{0.0f, 0.8f}, {1.5f, 0.8f}, {1.75f, 0.4f}, {2.0f, 0.0f}};
    for (const auto& c : cases) {
        p.age = c.age;
        EXPECT_NEAR(p.currentColor().a, c.alpha, 1e-5f) << c.age;
        EXPECT_EQ(glm::vec3(p.currentColor()), glm::vec3(1, 0.5f, 0));
    }
}

TEST_F(ParticleTest, ContentSetsTheBurstAndACopyPlaysOnItsOwn) {
    // The engine made in SetUp goes first, and the one made after the files are written loads
    // them.
    engine_.reset();
    assets.write("Prefabs/Party.json", R"({"name": "Party", "components": {"ParticleSystem": {
        "count": 5, "lifetime": 1, "speed": 2, "spread": 0, "direction": [1, 0, 0], "gravity": 0, "drag": 0,
        "size": 0.1, "colors": [[0, 1, 0, 1]], "bursts": 2, "burstInterval": 0.1}}})");
    assets.write("Scene.json", R"({"objects": [{"name": "Popper", "components": {"ParticleSystem": {"playOnAwake": true}}}]})");
    auto error = makeEngine().loadContent();
    ASSERT_FALSE(error) << error->text;
    // playOnAwake has started it by the end of loading, before a frame has run.
    EXPECT_TRUE(scene().find("Popper")->getComponent<ParticleSystem>()->isPlaying());

    GameObject* party = Resources::load("Prefabs/Party");
    ParticleSystem& original = *party->getComponent<ParticleSystem>();
    original.play();  // a template never plays
    EXPECT_FALSE(original.isPlaying());
    ParticleSystem& copy = *scene().instantiate(*party)->getComponent<ParticleSystem>();
    ParticleSystem& idle = *scene().instantiate(*party)->getComponent<ParticleSystem>();
    copy.play();
    // Bursts are due at 0 and 0.1 s. The second falls in frame 6, so seven frames give 2 * 5 = 10
    // particles, all younger than their lifetimes.
    frames(7);
    ASSERT_EQ(copy.particles().size(), 10u);
    for (const auto& p : copy.particles()) {
        EXPECT_EQ(p.color, glm::vec4(0, 1, 0, 1));
        // With no spread and no gravity the jet keeps to its direction, +x.
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f);
        EXPECT_GT(p.velocity.x, 0.0f);
    }
    // Copies of one template share its settings but not its state: playing one starts neither the
    // other nor the template.
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_FALSE(original.isPlaying());
    // Content and buttons reach it by method name.
    invoke(idle, "Play", 0.0f);
    frames(2);
    EXPECT_TRUE(idle.isPlaying());
}

TEST_F(ParticleTest, OutOfRangeSettingsAreContentErrorsThatSayWhere) {
    // The message gives the path to the value, down to the index in a list: colors/1 is the second
    // colour, whose 1.5 is out of range.
    struct Case {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"count": -1})", "Popper/components/ParticleSystem/count: expected 0 to 10000"},
        {R"({"count": 2.5})", "Popper/components/ParticleSystem/count: expected a whole number"},
        {R"({"bursts": 0})", "Popper/components/ParticleSystem/bursts: expected 1 to 100"},
        {R"({"lifetime": 0})", "Popper/components/ParticleSystem/lifetime: expected seconds above 0"},
        {R"({"spread": 200})", "Popper/components/ParticleSystem/spread: expected degrees from 0 to 180"},
        {R"({"drag": -1})", "Popper/components/ParticleSystem/drag: expected at least 0"},
        {R"({"speed": -2})", "Popper/components/ParticleSystem/speed: expected a speed of at least 0"},
        {R"({"size": -0.1})", "Popper/components/ParticleSystem/size: expected a size of at least 0"},
        {R"({"burstInterval": -0.1})", "Popper/components/ParticleSystem/burstInterval: expected seconds of at least 0"},
        {R"({"colors": [[1, 1, 1, 1], [1, 1, 1.5, 1]]})", "Popper/components/ParticleSystem/colors/1: expected colour values from 0 to 1"},
        {R"({"colors": [[1, 1, 1]]})", "Popper/components/ParticleSystem/colors/0: expected an array of 4 numbers"},
    };
    for (const auto& c : cases) {
        engine_.reset();
        assets.write("Scene.json", std::string(R"({"objects": [{"name": "Popper", "components": {"ParticleSystem": )") +
                                       c.fields + "}}]}");
        auto error = makeEngine().loadContent();
        ASSERT_TRUE(error) << c.fields;
        // Searched for within the text, which may say more around it.
        EXPECT_NE(error->text.find(c.message), std::string::npos) << error->text;
    }
}

// Fields set from code do not pass the checks made on loading content, so the system has to bound
// them itself when it plays. NaN and infinity are tried too, as ordinary comparisons with NaN are
// false.
TEST_F(ParticleTest, SettingsSetInCodeAreClampedNotTrusted) {
    ParticleSystem& wild = emitter();
    wild.count = 1000000;
    wild.bursts = -5;
    wild.lifetime = std::nanf("");
    wild.speed = INFINITY;
    wild.spread = -30.0f;
    wild.drag = std::nanf("");
    wild.colors.clear();
    wild.play();
    frames(1);
    // A count of 1000000 is held to the same 10000 that content may ask for.
    EXPECT_LE(wild.particles().size(), 10000u);
    // With no colours to pick from, particles are opaque white.
    for (const auto& p : wild.particles()) EXPECT_EQ(p.color, glm::vec4(1.0f));
    // A NaN lifetime counts as none: the particles may be there in the frame they are born and are
    // gone in the next.
    frames(1);
    EXPECT_FALSE(wild.isPlaying());  // no lifetime: gone at once
}

}  // namespace
