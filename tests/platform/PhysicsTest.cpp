// Box colliders, ray casts and collision notices: what a ray hits, where, and which begins and
// ends the objects hear however their colliders are moved, hidden or destroyed.
#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/engine/Viewport.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"

using namespace engine;
using enginetest::journal;

namespace {

// Writes each notice its object hears into the journal: "A+B" (A hears B begin), "A-B" (end).
struct ContactLog : Component {
    static constexpr const char* kTypeName = "ContactLog";
    void onCollisionEnter(GameObject& other) override { journal().push_back(gameObject().name() + "+" + other.name()); }
    void onCollisionExit(GameObject& other) override { journal().push_back(gameObject().name() + "-" + other.name()); }
};

// Runs what a test asks when its object hears a begin.
struct OnEnter : Component {
    static constexpr const char* kTypeName = "OnEnter";
    std::function<void(OnEnter&, GameObject&)> action;
    void onCollisionEnter(GameObject& other) override {
        if (action) action(*this, other);
    }
};

// Moves its object to `target` in its own update.
struct Mover : Component {
    static constexpr const char* kTypeName = "Mover";
    glm::vec3 target{0.0f};
    bool armed = false;
    void update() override {
        if (armed) transform().setPosition(target);
    }
};

using Journal = std::vector<std::string>;

class PhysicsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        componentType<ContactLog>();
        componentType<OnEnter>();
        componentType<Mover>();
        makeEngine();
    }
    Scene& scene() { return Engine::current().scene(); }
    // A unit box (unless sized otherwise) on an object of its own, which logs its notices.
    GameObject& box(const std::string& name, glm::vec3 position, GameObject* parent = nullptr,
                    glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& object = scene().createObject(name, parent);
        object.transform().setLocalPosition(position);
        object.addComponent<BoxCollider>().size = size;
        object.addComponent<ContactLog>();
        return object;
    }
    // Runs a frame and hands back what was heard in it.
    Journal frame() {
        journal().clear();
        Engine::current().frame(1.0f / 60);
        return journal();
    }
};

// --- ray casts ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, ARayThroughAPixelHitsTheNearestActiveColliderOnAMaskedLayer) {
    // A camera looking down onto a row of unit boxes along its line of sight: near to far,
    // one on layer 3, one on layer 6 under an inactive parent, two on layer 6.
    GameObject& eye = scene().createObject("Eye");
    eye.transform().setPosition({0, 8, -8});
    eye.transform().setEulerAngles({45, 0, 0});
    Camera& camera = eye.addComponent<Camera>();
    glm::vec3 forward = camera.forward();
    auto along = [&](float distance) { return eye.transform().position() + forward * distance; };

    GameObject& otherLayer = box("OtherLayer", along(5));
    otherLayer.setLayer(3);
    GameObject& hidden = scene().createObject("Hidden");
    hidden.setActive(false);
    GameObject& inactive = box("Inactive", along(7), &hidden);
    inactive.setLayer(6);
    GameObject& packed = box("Packed", along(9));
    packed.setLayer(6);
    box("Behind", along(11)).setLayer(6);

    glm::vec3 screen = camera.worldToScreen(packed.transform().position());
    Ray ray = camera.screenPointToRay({screen.x, screen.y});

    auto hit = Physics::raycast(ray, 10000, Physics::layerBit(6));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &packed);
    EXPECT_EQ(hit->collider, packed.getComponent<BoxCollider>());
    // It enters the box where the line of sight crosses the box's surface.
    glm::vec3 local = packed.transform().inverseTransformPoint(hit->point);
    EXPECT_NEAR(std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)}), 0.5f, 1e-4f);
    EXPECT_NEAR(hit->distance, glm::length(hit->point - ray.origin), 1e-4f);

    EXPECT_EQ(Physics::raycast(ray, 10000, Physics::layerBit(6) | Physics::layerBit(3))->object, &otherLayer);
    EXPECT_EQ(Physics::raycast(ray, 10000, Physics::layerBit(2)), std::nullopt);
    EXPECT_FALSE(Physics::raycast(ray, hit->distance - 0.01f, Physics::layerBit(6)));  // too short
    hidden.setActive(true);
    EXPECT_EQ(Physics::raycast(ray, 10000, Physics::layerBit(6))->object, &inactive);
}

TEST_F(PhysicsTest, RaysMeetBoxesWhereTheirScaleRotationAndParentsPutThem) {
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* what;
        glm::vec3 parentPosition, parentEuler, parentScale;
        glm::vec3 euler, scale, center, size;
        Ray ray;
        std::optional<glm::vec3> point;  // none: a miss
    } cases[] = {
        // A 2x1x1 box turned 45 degrees about y, met along x through its centre: its long side
        // bounds |x| by 1/cos45 but its short side by 0.5/sin45, so the ray enters at x = -r.
        {"turned and stretched", {}, {}, {1, 1, 1}, {0, 45, 0}, {2, 1, 1}, {}, {1, 1, 1},
         {{-10, 0, 0}, {1, 0, 0}}, glm::vec3(-r, 0, 0)},
        // The parent's scale stretches both the centre offset and the size: y spans [1.5, 4.5].
        {"scaled parent, offset centre", {0, 0, 5}, {}, {1, 3, 1}, {}, {1, 1, 1}, {0, 1, 0}, {1, 1, 1},
         {{0, 4.4f, 0}, {0, 0, 2}}, glm::vec3(0, 4.4f, 4.5f)},
        {"scaled parent, below the box", {0, 0, 5}, {}, {1, 3, 1}, {}, {1, 1, 1}, {0, 1, 0}, {1, 1, 1},
         {{0, 1.4f, 0}, {0, 0, 1}}, std::nullopt},
        // A flat box (no height) is still a surface a ray can meet.
        {"flat box from above", {}, {}, {1, 1, 1}, {}, {1, 1, 1}, {}, {4, 0, 4}, {{1, 5, 1}, {0, -1, 0}},
         glm::vec3(1, 0, 1)},
        {"pointing away", {}, {}, {1, 1, 1}, {}, {1, 1, 1}, {}, {1, 1, 1}, {{0, 0, -3}, {0, 0, -1}}, std::nullopt},
        {"starting inside", {}, {}, {1, 1, 1}, {}, {1, 1, 1}, {}, {1, 1, 1}, {{0, 0, 0}, {0, 0, 1}}, std::nullopt},
        {"zero direction", {}, {}, {1, 1, 1}, {}, {1, 1, 1}, {}, {1, 1, 1}, {{0, 0, -3}, {0, 0, 0}}, std::nullopt},
        {"scaled to nothing", {}, {}, {1, 0, 1}, {}, {1, 1, 1}, {}, {1, 1, 1}, {{0, 0, -3}, {0, 0, 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = scene().createObject(c.what);
        parent.transform().setPosition(c.parentPosition);
        parent.transform().setEulerAngles(c.parentEuler);
        parent.transform().setLocalScale(c.parentScale);
        GameObject& shape = box("Shape", {}, &parent, c.size);
        shape.transform().setLocalEulerAngles(c.euler);
        shape.transform().setLocalScale(c.scale);
        shape.getComponent<BoxCollider>()->center = c.center;

        auto hit = Physics::raycast(c.ray, 100, Physics::kAllLayers);
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        if (hit) {
            EXPECT_EQ(hit->object, &shape);
            EXPECT_NEAR(glm::length(hit->point - *c.point), 0.0f, 1e-4f);
            EXPECT_NEAR(hit->distance, glm::length(*c.point - c.ray.origin), 1e-4f);
        }
        scene().destroy(&parent);
        frame();
    }
}

// One pass over the colliders shares the work of their common ancestors; colliders made in an
// order that jumps between the branches of one tree, and to a depth and back, must each still
// be placed through their own parents.
TEST_F(PhysicsTest, CollidersAcrossTheBranchesOfOneTreeAreEachPlacedThroughTheirOwnParents) {
    GameObject& tray = scene().createObject("Tray");
    tray.transform().setPosition({1, 2, 3});
    tray.transform().setEulerAngles({0, 90, 0});
    tray.transform().setLocalScale({2, 2, 2});
    GameObject& left = scene().createObject("Left", &tray);
    left.transform().setLocalPosition({-3, 0, 0});
    GameObject& right = scene().createObject("Right", &tray);
    right.transform().setLocalPosition({3, 0, 0});
    right.transform().setLocalEulerAngles({0, 0, 30});
    GameObject& deep = scene().createObject("Deep", &right);
    deep.transform().setLocalPosition({0, 4, 0});
    GameObject* boxes[] = {&box("InLeft", {0, 0, 1}, &left),  &box("InRight", {0, 0, 1}, &right),
                           &box("InDeep", {1, 0, 0}, &deep),  &box("InLeftAgain", {0, 2, 0}, &left),
                           &box("OnTray", {0, -5, 0}, &tray), &box("Alone", {20, 0, 0}),
                           &box("InDeepAgain", {-1, 0, 0}, &deep)};
    // A small top-level box at the centre each one's own transform gives it, made after them all:
    // each must touch its own marker and no other.
    for (GameObject* target : boxes)
        box("At" + target->name(), target->transform().position(), nullptr, glm::vec3(0.05f));
    const Journal heard = frame();
    for (GameObject* target : boxes)
        for (GameObject* other : boxes) {
            const std::string notice = target->name() + "+At" + other->name();
            EXPECT_EQ(std::count(heard.begin(), heard.end(), notice), target == other ? 1 : 0) << notice;
        }
}

TEST_F(PhysicsTest, UnderARotatedStretchedParentTheSlantedBoxIsHitOnItsSurface) {
    // A child turned inside a non-uniformly scaled parent is a slanted box in the world; a ray must
    // enter it exactly on its surface: just before the hit is outside, just after is inside.
    GameObject& parent = scene().createObject("Parent");
    parent.transform().setLocalScale({3, 1, 1});
    GameObject& shape = box("Slanted", {}, &parent);
    shape.transform().setLocalEulerAngles({0, 40, 25});
    auto inside = [&](glm::vec3 world) {
        glm::vec3 local = glm::abs(shape.transform().inverseTransformPoint(world));
        return std::max({local.x, local.y, local.z}) < 0.5f;
    };
    for (glm::vec3 direction : {glm::vec3(1, 0.1f, 0.2f), glm::vec3(0.3f, -1, 0.1f), glm::vec3(-0.4f, 0.2f, 1)}) {
        Ray ray{-glm::normalize(direction) * 6.0f + glm::vec3(0.05f, 0.02f, 0), direction};
        auto hit = Physics::raycast(ray);
        ASSERT_TRUE(hit);
        glm::vec3 unit = glm::normalize(direction);
        EXPECT_FALSE(inside(hit->point - unit * 1e-3f));
        EXPECT_TRUE(inside(hit->point + unit * 1e-3f));
    }
}

TEST_F(PhysicsTest, OnlyLiveSceneCollidersAreHitTemplatesAreNot) {
    assets.write("Prefabs/Crate.json", R"({"name": "Crate", "layer": 7,
        "components": {"BoxCollider": {"center": [0, 0.5, 0], "size": [2, 1, 2]}}})");
    assets.write("Scene.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
         "components": {"Camera": {"fieldOfView": 40}}}]})");
    ASSERT_FALSE(Engine::current().loadContent());
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    Ray down = camera->screenPointToRay({540, 960});

    EXPECT_FALSE(Physics::raycast(down)) << "a template is not in the world";
    GameObject* crate = scene().instantiate(*Resources::load("Prefabs/Crate"));
    auto hit = Physics::raycast(down, 10000, Physics::layerBit(7));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, crate);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);  // the top of a box one unit high standing on y = 0
}

TEST_F(PhysicsTest, BadColliderAndCameraValuesAreContentErrors) {
    struct Case {
        const char* components;
        const char* expected;  // the end of the error text
    } cases[] = {
        {R"({"BoxCollider": {"size": [1, -1, 1]}})", "Thing/components/BoxCollider/size: expected sizes of at least 0"},
        {R"({"BoxCollider": {"size": [1, 1]}})", "Thing/components/BoxCollider/size: expected an array of 3 numbers"},
        {R"({"Camera": {"fieldOfView": 0}})", "Thing/components/Camera/fieldOfView: expected degrees between 0 and 180"},
        {R"({"Camera": {"fieldOfView": 180}})", "Thing/components/Camera/fieldOfView: expected degrees between 0 and 180"},
        {R"({"Camera": {"nearClip": -0.1}})", "Thing/components/Camera/nearClip: expected a distance above 0"},
        {R"({"Camera": {"nearClip": 5, "farClip": 2}})", "Thing/components/Camera/farClip: expected farClip beyond nearClip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        engine_.reset();
        makeEngine();
        assets.write("Scene.json", std::string(R"({"objects": [{"name": "Thing", "components": )") + c.components + "}]}");
        auto error = Engine::current().loadContent();
        ASSERT_TRUE(error);
        std::string text = error->text, expected = c.expected;
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), expected.size())), expected) << text;
    }
}

// --- collision notices -------------------------------------------------------------------------

TEST_F(PhysicsTest, AColliderMovedInAndOutGivesOneBeginAndOneEndWhateverMovesIt) {
    struct Case {
        const char* how;
        std::function<void(GameObject& piece, glm::vec3 to)> move;
    } cases[] = {
        {"by its own position", [](GameObject& piece, glm::vec3 to) { piece.transform().setPosition(to); }},
        {"by its parent",
         [](GameObject& piece, glm::vec3 to) {
             GameObject& holder = *piece.transform().parent();
             holder.transform().setPosition(to - piece.transform().localPosition());
         }},
        {"by its grandparent",
         [](GameObject& piece, glm::vec3 to) {
             GameObject& holder = *piece.transform().parent();
             GameObject& grand = *holder.transform().parent();
             grand.transform().setPosition(to - piece.transform().localPosition() - holder.transform().localPosition());
             // The renderer reads the piece's world before the next collision step does.
             piece.transform().localToWorld();
         }},
        {"by its own update",
         [](GameObject& piece, glm::vec3 to) {
             Mover& mover = *piece.transform().parent()->getComponent<Mover>();
             mover.target = to - piece.transform().localPosition();
             mover.armed = true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        engine_.reset();
        makeEngine();
        box("Can", {0, 0, 0});
        GameObject& grand = scene().createObject("Grand");
        GameObject& holder = scene().createObject("Holder");
        holder.transform().setParent(&grand, false);
        holder.addComponent<Mover>();
        holder.transform().setPosition({10, 0, 0});
        GameObject& piece = box("Piece", {0, 1, 0}, &holder);
        EXPECT_EQ(frame(), Journal{});

        c.move(piece, {0.5f, 0.2f, 0});
        EXPECT_EQ(frame(), (Journal{"Can+Piece", "Piece+Can"}));
        c.move(piece, {-0.3f, 0.1f, 0.2f});  // moving about inside: nothing new
        EXPECT_EQ(frame(), Journal{});
        EXPECT_TRUE(Engine::current().service<PhysicsWorld>().overlapping(piece, *scene().find("Can")));
        c.move(piece, {3, 0, 0});
        EXPECT_EQ(frame(), (Journal{"Can-Piece", "Piece-Can"}));
        EXPECT_EQ(frame(), Journal{});
    }
}

TEST_F(PhysicsTest, OverlapFollowsTheTrueShapesOfTurnedBoxes) {
    const float r = std::sqrt(0.5f);
    // Turns a cube so that its corner (0.5, 0.5, 0.5) points straight down.
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 1, 1)), down(0, -1, 0);
    const glm::quat cornerDown =
        glm::angleAxis(std::acos(glm::dot(diagonal, down)), glm::normalize(glm::cross(diagonal, down)));
    const float cornerHeight = 0.5f + std::sqrt(3.0f) / 2;  // B's centre when its corner rests on A's top
    const glm::quat still(1, 0, 0, 0);
    struct Case {
        const char* what;
        glm::quat rotationA, rotationB;
        glm::vec3 positionB;
        glm::vec3 sizeA, sizeB;
        bool overlap;
        bool boundsMeet;  // the boxes' bounds overlap, so only the exact test can tell
    } cases[] = {
        {"flush faces only touch", still, still, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}, false, true},
        {"a hundredth deep", still, still, {0.99f, 0, 0}, {1, 1, 1}, {1, 1, 1}, true, true},
        // Two parallel sticks on the diagonal: their bounds overlap, the sticks do not.
        {"parallel diagonal sticks", quatFromEuler({0, 0, 45}), quatFromEuler({0, 0, 45}), {-0.6f, 0.6f, 0},
         {4, 0.2f, 0.2f}, {4, 0.2f, 0.2f}, false, true},
        {"crossed diagonal sticks", quatFromEuler({0, 0, 45}), quatFromEuler({0, 0, -45}), {-0.6f, 0.6f, 0},
         {4, 0.2f, 0.2f}, {4, 0.2f, 0.2f}, true, true},
        // A's top edge runs along z at height r, B's bottom edge along x at its height - r. No
        // face of either separates them; only the axis across both edges (y) does.
        {"edges just apart", quatFromEuler({0, 0, 45}), quatFromEuler({45, 0, 0}), {0, 2 * r + 0.05f, 0}, {1, 1, 1},
         {1, 1, 1}, false, true},
        {"edges crossing", quatFromEuler({0, 0, 45}), quatFromEuler({45, 0, 0}), {0, 2 * r - 0.05f, 0}, {1, 1, 1},
         {1, 1, 1}, true, true},
        // A cube standing on its corner over a flat one: reaching in, or just short.
        {"corner into face", still, cornerDown, {0.1f, cornerHeight - 0.02f, 0}, {1, 1, 1}, {1, 1, 1}, true, true},
        {"corner short of face", still, cornerDown, {0.1f, cornerHeight + 0.02f, 0}, {1, 1, 1}, {1, 1, 1}, false, true},
    };
    // Each pair is also seen turned as a whole, so no separating direction lies along a world axis.
    for (glm::quat tilt : {still, quatFromEuler({30, 20, 10})}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (tilt == still ? "" : ", tilted"));
            engine_.reset();
            makeEngine();
            GameObject& a = box("A", {}, nullptr, c.sizeA);
            a.transform().setRotation(tilt * c.rotationA);
            GameObject& b = box("B", tilt * c.positionB, nullptr, c.sizeB);
            b.transform().setRotation(tilt * c.rotationB);
            if (c.boundsMeet && tilt != still) {
                auto boundsA = PhysicsWorld::worldBox(*a.getComponent<BoxCollider>());
                auto boundsB = PhysicsWorld::worldBox(*b.getComponent<BoxCollider>());
                ASSERT_TRUE(glm::all(glm::lessThan(boundsA.boundsMin, boundsB.boundsMax)) &&
                            glm::all(glm::lessThan(boundsB.boundsMin, boundsA.boundsMax)));
            }
            EXPECT_EQ(frame(), c.overlap ? (Journal{"A+B", "B+A"}) : Journal{});
        }
    }
}

TEST_F(PhysicsTest, ObjectsPairOnceHoweverManyOfTheirCollidersTouch) {
    GameObject& can = box("Can", {0, 0, 0}, nullptr, {4, 1, 1});
    can.addComponent<BoxCollider>().center = {0, 0.8f, 0};  // a second box on the same object, overlapping the first
    GameObject& piece = box("Piece", {10, 0, 0});
    piece.addComponent<BoxCollider>().center = {1, 0, 0};  // a two-cell piece
    EXPECT_EQ(frame(), Journal{}) << "an object's own colliders do not pair with each other";

    piece.transform().setPosition({-1, 0.5f, 0});  // both cells in both of the can's boxes
    EXPECT_EQ(frame(), (Journal{"Can+Piece", "Piece+Can"}));
    piece.transform().setPosition({1.5f, 0.5f, 0});  // one cell still in
    EXPECT_EQ(frame(), Journal{});
    piece.transform().setPosition({3.0f, 0.5f, 0});
    EXPECT_EQ(frame(), (Journal{"Can-Piece", "Piece-Can"}));
}

TEST_F(PhysicsTest, AColliderThatLeavesEndsItsOverlapsTheOtherSideHearsTheEnd) {
    struct Case {
        const char* how;
        std::function<void(Scene&, GameObject& piece, GameObject& holder)> leave;
        bool comesBack;  // reactivating brings it back while still overlapping
    } cases[] = {
        {"deactivated", [](Scene&, GameObject& piece, GameObject&) { piece.setActive(false); }, true},
        {"parent deactivated", [](Scene&, GameObject&, GameObject& holder) { holder.setActive(false); }, true},
        {"destroyed", [](Scene& s, GameObject& piece, GameObject&) { s.destroy(&piece); }, false},
        {"parent destroyed", [](Scene& s, GameObject&, GameObject& holder) { s.destroy(&holder); }, false},
        {"given to a parent already being destroyed",
         [](Scene& s, GameObject& piece, GameObject&) {
             GameObject& doomed = s.createObject("Doomed");
             s.destroy(&doomed);
             piece.transform().setParent(&doomed);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        engine_.reset();
        makeEngine();
        box("Can", {});
        GameObject& holder = scene().createObject("Holder");
        GameObject& piece = box("Piece", {0.5f, 0, 0}, &holder);
        EXPECT_EQ(frame(), (Journal{"Can+Piece", "Piece+Can"}));

        c.leave(scene(), piece, holder);
        EXPECT_EQ(frame(), Journal{"Can-Piece"}) << "the leaving side hears nothing";
        EXPECT_EQ(frame(), Journal{});
        if (c.comesBack) {
            piece.setActive(true);
            holder.setActive(true);
            EXPECT_EQ(frame(), (Journal{"Can+Piece", "Piece+Can"}));
        }
    }
}

TEST_F(PhysicsTest, HandlersMayDestroyOrHideEitherSideDuringTheNotices) {
    struct Case {
        const char* what;
        std::function<void(OnEnter&, GameObject& other)> action;
        Journal expected;  // what the loggers on both sides hear in the frame of the contact
    } cases[] = {
        // The can swallows what touches it: the piece never hears the begin, the can hears the end.
        {"destroys the other", [](OnEnter&, GameObject& other) { Engine::current().scene().destroy(&other); },
         {"Can+Piece", "Can-Piece"}},
        {"hides the other", [](OnEnter&, GameObject& other) { other.setActive(false); }, {"Can+Piece", "Can-Piece"}},
        // The can removes itself: the piece heard nothing of it before, so it hears nothing now.
        {"destroys itself", [](OnEnter& self, GameObject&) { Engine::current().scene().destroy(&self.gameObject()); },
         {}},
        // Components added during a notice do not break the walk over the object's components.
        {"adds components to itself",
         [](OnEnter& self, GameObject&) {
             for (int i = 0; i < 8; ++i) self.gameObject().addComponent<Mover>();
         },
         {"Can+Piece", "Piece+Can"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine_.reset();
        makeEngine();
        GameObject& can = scene().createObject("Can");
        can.addComponent<BoxCollider>();
        can.addComponent<OnEnter>().action = c.action;  // before the logger: it acts first
        can.addComponent<ContactLog>();
        box("Piece", {0, 0.5f, 0});
        EXPECT_EQ(frame(), c.expected);
        EXPECT_EQ(frame(), Journal{});
    }
}

TEST_F(PhysicsTest, NoticesComeInCreationOrderEndsBeforeBegins) {
    box("A", {0, 0, 0});
    GameObject& b = box("B", {5, 0, 0});
    box("C", {10, 0, 0});
    GameObject& d = box("D", {0.5f, 20, 0});
    EXPECT_EQ(frame(), Journal{});
    d.transform().setPosition({5.5f, 0, 0});
    EXPECT_EQ(frame(), (Journal{"B+D", "D+B"}));
    // D goes from B to C, and A and B meet, in one frame.
    d.transform().setPosition({10.5f, 0, 0});
    b.transform().setPosition({0.5f, 0, 0});
    EXPECT_EQ(frame(), (Journal{"B-D", "D-B", "A+B", "B+A", "C+D", "D+C"}));
}

// --- camera ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, CameraAnglesLookWhereADesignerExpects) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;  // from the convention: +z forward, +x pitches down, +y turns right
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{40, 0, 0}, {0, -std::sin(glm::radians(40.0f)), std::cos(glm::radians(40.0f))}},
        {{-30, 0, 0}, {0, std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))}},
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 70}, {0, 0, 1}},  // roll leaves the view direction alone
    };
    GameObject& eye = scene().createObject("Eye");
    Camera& camera = eye.addComponent<Camera>();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        eye.transform().setEulerAngles(c.euler);
        EXPECT_NEAR(glm::length(camera.forward() - c.forward), 0.0f, 1e-5f);
        Ray middle = camera.screenPointToRay({540, 960});
        EXPECT_NEAR(glm::length(middle.direction - c.forward), 0.0f, 1e-5f);
    }

    // Unturned: world +x shows right of centre, world +y above it; the top edge of the screen is
    // half the vertical field of view above the view direction.
    eye.transform().setEulerAngles({0, 0, 0});
    glm::vec3 right = camera.worldToScreen({1, 0, 5}), up = camera.worldToScreen({0, 1, 5});
    EXPECT_GT(right.x, 540.0f);
    EXPECT_NEAR(right.y, 960.0f, 1e-3f);
    EXPECT_GT(up.y, 960.0f);
    EXPECT_NEAR(up.x, 540.0f, 1e-3f);
    EXPECT_NEAR(right.z, 5.0f, 1e-5f);
    camera.fieldOfView = 50;
    glm::vec3 top = camera.screenPointToRay({540, 1920}).direction;
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top, glm::vec3(0, 0, 1)))), 25.0f, 1e-3f);
}

TEST_F(PhysicsTest, ProjectingAPointAndCastingBackFindsItOnTheRay) {
    struct View {
        glm::vec3 position, euler;
        float fieldOfView;
        int width, height;
        float fitWidthBelowAspect = 0.0f;
    } views[] = {
        {{0, 6, -9}, {35, 0, 0}, 60, 1080, 1920},
        {{3, -2, 4}, {-20, 130, 15}, 45, 1920, 1080},  // drawn in the centred portrait frame
        {{0, 0, 0}, {0, 0, 0}, 90, 390 * 3, 844 * 3},
        {{0, 6, -9}, {35, 0, 0}, 60, 900, 2100, 9.0f / 16.0f},  // narrower than it is framed for
    };
    glm::vec3 points[] = {{0, 0, 0}, {1.5f, 0.2f, 2}, {-4, 3, 7}, {2, -1, -3}};
    GameObject& eye = scene().createObject("Eye");
    Camera& camera = eye.addComponent<Camera>();
    for (const auto& v : views) {
        Engine::current().inputQueue().setScreenSize(v.width, v.height);
        frame();
        eye.transform().setPosition(v.position);
        eye.transform().setEulerAngles(v.euler);
        camera.fieldOfView = v.fieldOfView;
        camera.fitWidthBelowAspect = v.fitWidthBelowAspect;
        const Rect frameOnScreen = gameViewport();
        glm::mat4 clipFromWorld = camera.projection() * camera.view();
        for (glm::vec3 p : points) {
            SCOPED_TRACE(testing::Message() << "view at " << v.position.x << " point " << p.x << "," << p.y << "," << p.z);
            glm::vec3 screen = camera.worldToScreen(p);
            EXPECT_NEAR(screen.z, glm::dot(p - v.position, camera.forward()), 1e-4f);
            if (screen.z <= camera.nearClip) continue;  // behind: no ray through the screen reaches it

            Ray ray = camera.screenPointToRay({screen.x, screen.y});
            glm::vec3 toPoint = p - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f * glm::length(toPoint));
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(ray.origin - v.position, camera.forward()), camera.nearClip, 1e-4f);

            // The renderer's matrices, drawn into the game's frame, put the point at the same
            // pixel, inside the depth range.
            glm::vec4 clip = clipFromWorld * glm::vec4(p, 1.0f);
            glm::vec3 ndc = glm::vec3(clip) / clip.w;
            EXPECT_NEAR(frameOnScreen.x + (ndc.x + 1) * 0.5f * frameOnScreen.width, screen.x, 1e-2f);
            EXPECT_NEAR(frameOnScreen.y + (ndc.y + 1) * 0.5f * frameOnScreen.height, screen.y, 1e-2f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST_F(PhysicsTest, TheMainCameraIsTheFirstActiveOneInCreationOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& first = scene().createObject("First");
    first.setActive(false);
    Camera& firstCamera = first.addComponent<Camera>();
    GameObject& second = scene().createObject("Second");
    Camera& secondCamera = second.addComponent<Camera>();
    scene().createObject("Third").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &secondCamera);
    first.setActive(true);
    EXPECT_EQ(Camera::main(), &firstCamera);
    scene().destroy(&first);
    frame();
    EXPECT_EQ(Camera::main(), &secondCamera);
    second.setActive(false);
    scene().find("Third")->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(PhysicsTest, CameraValuesSetOutOfRangeInCodeStayUsable) {
    GameObject& eye = scene().createObject("Eye");
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 0;
    camera.nearClip = -1;
    camera.farClip = std::nanf("");
    Ray ray = camera.screenPointToRay({100, 100});
    glm::vec3 screen = camera.worldToScreen({0, 0, 0});  // the camera's own place
    glm::mat4 matrices[] = {camera.view(), camera.projection()};
    for (float v : {ray.origin.x, ray.direction.x, ray.direction.z, screen.x, screen.y}) EXPECT_TRUE(std::isfinite(v));
    for (const auto& m : matrices)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m[i][j]));
}

}  // namespace
