// Objects, handles, deferred destruction, the frame order and instantiate's remapping.
#include "TestSupport.h"
#include "platform/world/MeshRenderer.h"

using namespace engine;
using enginetest::journal;
using enginetest::Probe;

namespace {

// Checks the scene through what its components write into a shared journal. Each test gets a new
// engine, builds objects, runs whole frames and compares the journal, so the order of awake,
// start, update and service steps is pinned down exactly. Other tests hold handles across frames
// to see when destroyed objects go, or copy an object tree and follow the references in the copy.
// The rest check how transforms and rotations combine. Tests clear the journal between phases, as
// it keeps growing otherwise.
class SceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        makeEngine();
    }
    Scene& scene() { return Engine::current().scene(); }
    // The label is set only after addComponent has returned, and awake runs inside that call. An
    // awake entry therefore carries the object's name, and later entries the label, which is why
    // the spawner test sees "Late.awake" and then "late.start".
    Probe& probe(GameObject& object, const std::string& label) {
        auto& p = object.addComponent<Probe>();
        p.label = label;
        return p;
    }
};

TEST_F(SceneTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    GameObject& parent = scene().createObject("Parent");
    GameObject& child = scene().createObject("Child", &parent);
    Ref<GameObject> parentRef(&parent), childRef(&child);

    // The mark reaches the children at once, though nothing is removed yet: the child already says
    // it is being destroyed.
    scene().destroy(&parent);
    scene().destroy(&parent);  // a second request changes nothing
    // Until the frame ends the object is still there, counts as a child and can be found.
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(scene().find("Child"), &child);
    EXPECT_TRUE(child.destroying());

    // Removal happens at the end of this frame, and both handles turn false without being told.
    Engine::current().frame(1.0f / 60);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_EQ(scene().find("Parent"), nullptr);
}

TEST_F(SceneTest, DestroyingAChildLeavesTheParentsOtherChildrenInOrder) {
    GameObject& root = scene().createObject("Root");
    GameObject& a = scene().createObject("A", &root);
    GameObject& b = scene().createObject("B", &root);
    GameObject& c = scene().createObject("C", &root);
    scene().destroy(&b);
    // The child list goes from A, B, C to A, C in this frame. Swapping the last child into the gap
    // would also pass with three children, so the test fixes the result and not the method.
    Engine::current().frame(0.1f);
    ASSERT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(root.transform().child(0), &a);
    EXPECT_EQ(root.transform().child(1), &c);
}

TEST_F(SceneTest, AFreedSlotDoesNotReviveOldHandles) {
    // A handle that remembered only a slot would come alive again once Second moved into it, and
    // would point at the wrong object.
    GameObject& first = scene().createObject("First");
    Ref<GameObject> old(&first);
    scene().destroy(&first);
    Engine::current().frame(0.1f);
    GameObject& second = scene().createObject("Second");  // may take the freed slot
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(&second));
}

TEST_F(SceneTest, FindReturnsTheFirstActiveObjectInCreationOrder) {
    GameObject& hidden = scene().createObject("Twin");
    GameObject& shown = scene().createObject("Twin");
    // An inactive object is passed over but keeps its place: as soon as it is active again it is
    // found first, being the older one.
    hidden.setActive(false);
    EXPECT_EQ(scene().find("Twin"), &shown);
    hidden.setActive(true);
    EXPECT_EQ(scene().find("Twin"), &hidden);
    EXPECT_EQ(scene().find("Nobody"), nullptr);
}

TEST_F(SceneTest, ComponentsStartOnTheirFirstFrameAndUpdateInCreationOrder) {
    probe(scene().createObject("a"), "a");
    probe(scene().createObject("b"), "b");
    // awake has already run for both, before any frame, since addComponent calls it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "b.awake"}));
    journal().clear();

    Engine::current().frame(0.1f);
    // All starts come before the first update, so an update can count on every component that
    // starts in this frame having started.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
    journal().clear();
    Engine::current().frame(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.update", "b.update"}));
}

// Makes a new probe the first time it updates: the newcomer must wait for the next frame.
struct Spawner : Component {
    static constexpr const char* kTypeName = "Spawner";
    bool spawned = false;
    void update() override {
        journal().push_back("spawner.update");
        // update runs every frame, and without this check each one would make another probe.
        if (spawned) return;
        spawned = true;
        // Made while the frame is going through its updates. awake runs on the spot, but start and
        // update must not join the frame under way.
        auto& p = Engine::current().scene().createObject("Late").addComponent<Probe>();
        p.label = "late";
    }
};

TEST_F(SceneTest, AComponentCreatedDuringAFrameFirstRunsOnTheNext) {
    scene().createObject("Spawner").addComponent<Spawner>();
    Engine::current().frame(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"spawner.update", "Late.awake"}));
    journal().clear();
    Engine::current().frame(0.1f);
    // The late probe starts before the spawner updates, because a frame runs its starts first; its
    // update comes after the spawner's, as it was made later.
    EXPECT_EQ(journal(), (std::vector<std::string>{"late.start", "spawner.update", "late.update"}));
}

TEST_F(SceneTest, InactiveObjectsNeitherStartNorUpdate) {
    GameObject& parent = scene().createObject("Parent");
    probe(scene().createObject("Child", &parent), "child");
    parent.setActive(false);
    // Drops the awake entry, which was written while the parent was still active.
    journal().clear();
    Engine::current().frame(0.1f);
    EXPECT_TRUE(journal().empty());
    // The start was put off, not lost: it comes in the first frame in which the object and its
    // parent are active.
    parent.setActive(true);
    Engine::current().frame(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"child.start", "child.update"}));
}

TEST_F(SceneTest, AnObjectMarkedForDestructionStillUpdatesUntilTheFrameEnds) {
    GameObject& object = scene().createObject("Doomed");
    probe(object, "doomed");
    Engine::current().frame(0.1f);
    journal().clear();
    scene().destroy(&object);
    Engine::current().frame(0.1f);
    // Exactly one more update: the mark was set before the frame, and the object goes when the
    // frame ends.
    EXPECT_EQ(journal(), (std::vector<std::string>{"doomed.update"}));
    journal().clear();
    Engine::current().frame(0.1f);
    EXPECT_TRUE(journal().empty());
}

// A probe under another name: its update is the one it inherits from Probe.
struct InheritedProbe : Probe {
    static constexpr const char* kTypeName = "InheritedProbe";
    using ComponentKinds = Kinds<InheritedProbe, Probe>;
};
// Starts, and has no update of its own: the frame has nothing to call on it.
struct StartOnly : Component {
    static constexpr const char* kTypeName = "StartOnly";
    void start() override { journal().push_back("startOnly.start"); }
};

TEST_F(SceneTest, AnUpdateInheritedFromABaseRunsAndAComponentWithoutOneStillStarts) {
    probe(scene().createObject("a"), "a");
    scene().createObject("b").addComponent<StartOnly>();
    scene().createObject("c").addComponent<InheritedProbe>().label = "c";
    journal().clear();
    Engine::current().frame(0.1f);
    Engine::current().frame(0.1f);
    // Two frames ran. startOnly.start stands between the other starts in creation order, and the
    // second frame repeats only the updates.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "startOnly.start", "c.start", "a.update", "c.update",
                                                   "a.update", "c.update"}));
    // The flag belongs to the type and also counts an inherited update. Were it false here, the
    // c.update entries above could not appear.
    EXPECT_TRUE(componentType<InheritedProbe>().updates);
    EXPECT_FALSE(componentType<StartOnly>().updates);
    EXPECT_FALSE(componentType<MeshRenderer>().updates);
}

// The update order ranks the probe types, whatever the order their components were made in.
class UpdateOrderTest : public SceneTest {
protected:
    void TearDown() override {
        // The order is set on the registry itself and not on an engine, so it would outlive this
        // test and change the update order in later ones.
        ComponentRegistry::setUpdateOrder({});
        SceneTest::TearDown();
    }
};

// A probe of a type of its own, to rank apart from Probe.
struct RankedProbe : Probe {
    static constexpr const char* kTypeName = "RankedProbe";
    using ComponentKinds = Kinds<RankedProbe, Probe>;
};

TEST_F(UpdateOrderTest, ComponentsStartAndUpdateByTheirTypesRankThenInTheOrderMade) {
    componentType<RankedProbe>();  // the order names registered types
    ComponentRegistry::setUpdateOrder({RankedProbe::kTypeName, Probe::kTypeName});
    // Made in the order a, b, r1, c. RankedProbe ranks before Probe, so r1 goes first, then a and
    // c in the order made, and the unranked StartOnly last.
    probe(scene().createObject("a"), "a");
    scene().createObject("b").addComponent<StartOnly>();  // a type the order leaves out goes last
    scene().createObject("r1").addComponent<RankedProbe>().label = "r1";
    probe(scene().createObject("c"), "c");
    journal().clear();
    Engine::current().frame(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r1.start", "a.start", "c.start", "startOnly.start", "r1.update",
                                                   "a.update", "c.update"}));

    // One made during play takes its rank's place, after the others of its rank.
    scene().createObject("r2").addComponent<RankedProbe>().label = "r2";
    journal().clear();
    Engine::current().frame(0.1f);
    // r2 is the newest component, yet it updates ahead of a and c, because rank counts before age.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r2.start", "r1.update", "r2.update", "a.update", "c.update"}));
}

// Services that journal their steps; each made one makes the next, as a first use in a step would.
template <int Rank>
struct RankedService : Service {
    // Every service here shares one frame step, so the second value alone decides their order.
    static constexpr StepAt kStepAt{FrameStep::Effects, Rank};
    void step() override {
        journal().push_back("service" + std::to_string(Rank));
        // Decided for each Rank at compile time, so only the services of rank 1 and 2 ever make
        // another one.
        if constexpr (Rank == 2) Engine::current().service<RankedService<0>>();  // passed already this frame
        if constexpr (Rank == 1) Engine::current().service<RankedService<3>>();  // still ahead
    }
};

TEST_F(SceneTest, ServicesStepByTheirRankWhateverTheOrderTheyWereMadeIn) {
    // Made in reverse, 2 before 1. In the first frame 1 steps and makes 3, then 2 steps and makes
    // 0, whose turn has passed, then 3 steps. From the second frame on the same requests find
    // services that exist, and all four step once in rank order.
    Engine::current().service<RankedService<2>>();
    Engine::current().service<RankedService<1>>();
    Engine::current().frame(0.1f);
    // The one made ahead of the service stepping steps from the next frame, and none twice.
    EXPECT_EQ(journal(), (std::vector<std::string>{"service1", "service2", "service3"}));
    journal().clear();
    Engine::current().frame(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"service0", "service1", "service2", "service3"}));
}

TEST_F(SceneTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsThoseOutside) {
    GameObject& outside = scene().createObject("Outside");
    GameObject& original = scene().createObject("Piece");
    original.setLayer(7);
    original.transform().setLocalPosition({1, 2, 3});
    GameObject& model = scene().createObject("Model", &original);
    Probe& rootProbe = probe(original, "root");
    Probe& modelProbe = probe(model, "model");
    // The references cover each case: to a child object, to a component in the child, and a list
    // that mixes an object outside the copied tree with the tree's own root.
    rootProbe.target = Ref<GameObject>(&model);
    rootProbe.peer = Ref<Probe>(&modelProbe);
    rootProbe.targets = {Ref<GameObject>(&outside), Ref<GameObject>(&original)};
    rootProbe.speed = 2.5f;
    modelProbe.target = Ref<GameObject>(&outside);

    GameObject& parent = scene().createObject("Tray");
    // With a child already in the tray, index 1 below proves that the copy is added at the end.
    scene().createObject("Existing", &parent);
    GameObject* copy = scene().instantiate(original, &parent);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Piece(Clone)");
    EXPECT_EQ(copy->transform().child(0)->name(), "Model");  // only the root is renamed
    EXPECT_EQ(parent.transform().child(1), copy);            // the last child of its parent
    EXPECT_EQ(copy->layer(), 7);
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));

    auto* copiedRoot = copy->getComponent<Probe>();
    auto* copiedModel = copy->transform().child(0)->getComponent<Probe>();
    ASSERT_TRUE(copiedRoot && copiedModel);
    EXPECT_EQ(copiedRoot->speed, 2.5f);
    // The original pointed at its own Model, so the copy must point at the copied Model. A
    // reference left as it was would still move or hide parts of the original.
    EXPECT_EQ(copiedRoot->target.get(), copy->transform().child(0));
    EXPECT_EQ(copiedRoot->peer.get(), copiedModel);
    EXPECT_EQ(copiedRoot->targets[0].get(), &outside);
    // The root referred to itself, so its copy must refer to the copy, while entry 0 still names
    // the outside object.
    EXPECT_EQ(copiedRoot->targets[1].get(), copy);
    EXPECT_EQ(copiedModel->target.get(), &outside);
    // The original is untouched.
    EXPECT_EQ(rootProbe.target.get(), &model);
}

TEST_F(SceneTest, TransformsCombineThroughTheirParents) {
    GameObject& parent = scene().createObject("Parent");
    GameObject& child = scene().createObject("Child", &parent);
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns to
    // (0, 0, -2) and moves to (10, 0, -2).
    glm::vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, -2, 1e-4);  // a quarter turn about y takes +x to -z

    // Without a parent local and world are the same, so the local position becomes the old world
    // position and the scale takes over the parent's 2.
    child.transform().setParent(nullptr, true);  // keeping the world placement
    EXPECT_NEAR(glm::distance(child.transform().localPosition(), world), 0, 1e-4);
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-4);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(EulerAngles, RoundTripInTheUsualRanges) {
    const glm::vec3 cases[] = {{0, 0, 0}, {0, -90, 104}, {30, 45, 60}, {0, 270, 0}, {10, 180, 90}, {350, 20, 5}};
    for (glm::vec3 angles : cases) {
        glm::quat q = quatFromEuler(angles);
        glm::quat back = quatFromEuler(eulerFromQuat(q));
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared. The angles themselves may come back written differently.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << angles.x << "," << angles.y << "," << angles.z;
    }
    glm::vec3 lid = eulerFromQuat(quatFromEuler({0, -90, 104}));
    // Angles come back as positive turns here: -90 is read as -90 + 360 = 270.
    EXPECT_NEAR(lid.y, 270, 1e-3);
    EXPECT_NEAR(lid.z, 104, 1e-3);
}

TEST_F(SceneTest, RotateAroundMovesAndTurnsTheObject) {
    GameObject& object = scene().createObject("Piece");
    object.transform().setPosition({1, 0, 0});
    // Both parts change: the position swings from +x to -z about the origin, and the object itself
    // turns by the same 90 degrees.
    object.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_NEAR(glm::distance(object.transform().position(), glm::vec3(0, 0, -1)), 0, 1e-5);
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 1e-3);
}

}  // namespace
