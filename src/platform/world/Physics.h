// Box colliders, ray casts against them, and the collision notices of frame step 7 (which object
// began or stopped overlapping which). Does not move anything: there are no bodies, forces or
// responses, only shapes that are where their transforms put them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"

namespace engine {

// A half line in world space. `direction` need not be of unit length; a zero one hits nothing.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A box in its object's local space, so the object's and its parents' position, rotation and scale
// all apply (a box under a non-uniformly scaled, rotated parent becomes the slanted shape it looks
// like, and both ray casts and overlaps treat it exactly). It sits on its object's layer.
class BoxCollider : public Component {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void describe(TypeBuilder<BoxCollider>& t);

    glm::vec3 center{0.0f};  // local units
    glm::vec3 size{1.0f};    // local units, each >= 0 (content refuses negative sizes)

    // Where the box's centre is in the world now.
    glm::vec3 worldCenter() const { return transform().transformPoint(center); }

    void awake() override;
};

struct RaycastHit {
    glm::vec3 point{0.0f};         // where the ray enters the box, in world space
    float distance = 0.0f;         // from the ray's origin to `point`, world units
    GameObject* object = nullptr;  // the collider's own object
    BoxCollider* collider = nullptr;
};

class Physics {
public:
    // Layer masks: bit (1 << layer) selects a layer.
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // The nearest place, no farther than maxDistance along the ray, where the ray enters a box
    // collider whose object is active in the hierarchy and whose layer is in `layerMask`. A ray
    // that starts inside a box does not hit that box. Objects marked for destruction are still
    // hit until the destruction takes effect. Ties go to the collider made first. None for a zero
    // direction, a negative or NaN maxDistance, or an object scaled to nothing.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                             uint32_t layerMask = kAllLayers);
};

// The engine's record of colliders and of which objects overlap. Frame step 7 recomputes the
// overlaps from every collider's current world placement, however it got there (code, a tween,
// a parent), and tells the components of both objects of each pair that began overlapping
// (onCollisionEnter) or stopped (onCollisionExit).
//
// The rules:
// - A pair is two objects, not two colliders: however many of their colliders touch, an object
//   hears of another once when they begin to overlap and once when the last contact ends.
//   Colliders of one object never pair with each other.
// - Boxes overlap when their insides meet; boxes that only touch (stacked cells, flush faces) do not.
// - Notices go to every component of an object that is active in the hierarchy and not marked for
//   destruction, in component order; ends are sent before begins, each in a fixed order.
// - An object that becomes inactive or is marked for destruction leaves all its overlaps at the
//   next step 7: the other side is told onCollisionExit (naming the leaving object, which still
//   exists then), the leaving side is told nothing. So a side that stays hears one end for each
//   begin, and a flag such as "a piece touches the trash can" never outlives the piece. The same
//   holds for objects deactivated or destroyed by a notice handler during step 7: those leave
//   before step 7 ends.
// - When an object comes back (reactivated) while still overlapping, the pair begins again.
class PhysicsWorld : public Service {
public:
    static constexpr StepAt kStepAt = frame_order::kCollisions;
    void step() override;

    // Called by BoxCollider::awake: colliders in a live scene, in creation order.
    void add(BoxCollider& collider) {
        colliders_.push_back(Ref<BoxCollider>(&collider));
        keptBoxes_.emplace_back();
    }
    // The registered colliders in creation order (those destroyed since the last step read as none).
    const std::vector<Ref<BoxCollider>>& colliders() const { return colliders_; }

    // Whether the two objects are overlapping as of the last step 7.
    bool overlapping(const GameObject& a, const GameObject& b) const;

    // A collider's shape in world space: a centre and three half-edge vectors (a box, or a slanted
    // box under non-uniform scale), with unit edge directions and face normals that stay defined
    // when an edge has no length (a flat box).
    struct WorldBox {
        glm::vec3 center{0.0f};
        glm::vec3 half[3]{};
        glm::vec3 axis[3]{};  // the object's world axes, scaled: half[i] = axis[i] * size[i] / 2
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
        glm::vec3 edge[3]{};  // unit; with face, filled in only where the exact test needs them
        glm::vec3 face[3]{};
        bool axesReady = false;
        bool valid = false;  // false for non-finite placements: such a box touches nothing
    };
    static WorldBox worldBox(const BoxCollider& collider);
    // Whether the insides of two world boxes meet (separating axis test), for boxes from worldBox().
    static bool boxesOverlap(const WorldBox& a, const WorldBox& b);

private:
    friend class Physics;
    // World placements met during one pass over the colliders (nothing moves meanwhile).
    class Placements;
    static WorldBox worldBox(const BoxCollider& collider, Placements& placements);
    struct Placed {
        WorldBox* box = nullptr;  // the collider's kept box: its edges and faces, once worked out, are kept too
        GameObject* object = nullptr;
        uint32_t order = 0;  // index in colliders_
    };
    // A collider's box as last placed, kept while neither its object's transform (nor one above
    // it) nor its own centre and size change: most colliders stand still from step to step.
    struct KeptBox {
        WorldBox box;
        uint64_t placedAt = 0;  // Transform::changesSoFar() when it was placed
        glm::vec3 center{0.0f}, size{0.0f};
        bool placed = false;
    };
    // The two objects' handles, lower first, whichever side is named first.
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Contact {
        Ref<GameObject> first;  // the side whose collider was made first
        Ref<GameObject> second;
        PairKey key{};
        // Whether each side heard the begin: only a side that did hears the end.
        bool firstTold = false;
        bool secondTold = false;
    };

    void placeColliders();
    void findContacts();
    void settleLeavers();
    static bool present(const GameObject* object);
    // Tells every component of `to` that `other` began or stopped overlapping it; false when
    // `to` is not there to be told.
    bool notify(const Ref<GameObject>& to, const Ref<GameObject>& other, bool began);
    // Fills in a world box but for its edges and faces: enough for the bounds.
    static void place(WorldBox& box, const BoxCollider& collider, Placements& placements);
    static void completeAxes(WorldBox& box);
    static PairKey keyOf(ObjectId a, ObjectId b);
    static bool contains(const std::vector<PairKey>& sortedKeys, const PairKey& key);
    static void insertKey(std::vector<PairKey>& sortedKeys, const PairKey& key);

    std::vector<Ref<BoxCollider>> colliders_;
    std::vector<KeptBox> keptBoxes_;  // one per collider, at its index
    // Reused every step, so a step allocates nothing once they have grown.
    std::vector<Placed> placed_;
    std::vector<uint32_t> sweep_;
    // Pairs of indices into placed_, held as wide as the contacts' keys: one sort serves both.
    std::vector<PairKey> candidates_;
    std::vector<Contact> contacts_;      // overlapping now, in the order they began
    std::vector<Contact> nextContacts_;  // being found this step
    std::vector<PairKey> keys_, nextKeys_;  // sorted, of contacts_ and nextContacts_
    std::vector<Contact> kept_, ended_, began_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
