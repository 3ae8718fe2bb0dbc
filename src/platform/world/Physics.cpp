#include "platform/world/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/objects/Scene.h"

namespace engine {

namespace {

// Boxes closer than this to merely touching (relative to their size on the axis) do not overlap,
// so pieces stacked cell on cell do not flicker in and out of contact through rounding.
constexpr float kTouchTolerance = 1e-5f;
constexpr float kTinyLength = 1e-6f;
// Below this |determinant| an object is scaled to nothing and no ray can enter its box.
constexpr float kTinyVolume = 1e-12f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 anyPerpendicular(const glm::vec3& unit) {
    glm::vec3 other = std::fabs(unit.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(unit, other));
}

// Radius of a box's projection on a unit axis.
float projectedRadius(const PhysicsWorld::WorldBox& box, const glm::vec3& axis) {
    return std::fabs(glm::dot(box.half[0], axis)) + std::fabs(glm::dot(box.half[1], axis)) +
           std::fabs(glm::dot(box.half[2], axis));
}

// Whether `axis` (unit) separates the boxes, touching counting as separate.
bool separates(const PhysicsWorld::WorldBox& a, const PhysicsWorld::WorldBox& b, const glm::vec3& axis) {
    float distance = std::fabs(glm::dot(b.center - a.center, axis));
    float reach = projectedRadius(a, axis) + projectedRadius(b, axis);
    return distance >= reach - kTouchTolerance * (reach + 1.0f);
}

// An object's placement in the world as a linear part (rotation and scale) and an offset: half
// the work of a 4x4 matrix, and what a box needs.
struct Placement {
    glm::mat3 linear{1.0f};
    glm::vec3 offset{0.0f};
};

Placement localPlacement(const Transform& t) {
    glm::mat3 linear = glm::mat3_cast(t.localRotation());
    glm::vec3 scale = t.localScale();
    for (int i = 0; i < 3; ++i) linear[i] *= scale[i];
    return {linear, t.localPosition()};
}

}  // namespace

// World placements of objects for one pass over the colliders, during which nothing moves. It
// keeps the chain of ancestors of the last object it placed, root first, so that the colliders
// of one piece, and the pieces of one tray, share the work of their common ancestors; each
// placement is still composed from the root down, the same arithmetic as one made afresh.
class PhysicsWorld::Placements {
public:
    Placement of(const GameObject& object) {
        Placement local = localPlacement(object.transform());
        const GameObject* parent = object.transform().parent();
        if (!parent) return local;
        return composed(placementOf(*parent), local);
    }

private:
    struct Link {
        const GameObject* object;
        Placement placement;
    };

    static Placement composed(const Placement& above, const Placement& local) {
        return {above.linear * local.linear, above.linear * local.offset + above.offset};
    }

    // The chain's entry for `object`, found or made: the chain is cut back to the nearest of its
    // ancestors already in it, and continued from there down to `object`.
    const Placement& placementOf(const GameObject& object) {
        above_.clear();
        size_t shared = 0;
        for (const GameObject* o = &object; o; o = o->transform().parent()) {
            const auto found = std::find_if(chain_.begin(), chain_.end(), [o](const Link& link) { return link.object == o; });
            if (found != chain_.end()) {
                shared = size_t(found - chain_.begin()) + 1;
                break;
            }
            above_.push_back(o);
        }
        chain_.resize(shared);
        for (auto o = above_.rbegin(); o != above_.rend(); ++o) {
            const Placement local = localPlacement((*o)->transform());
            chain_.push_back({*o, chain_.empty() ? local : composed(chain_.back().placement, local)});
        }
        return chain_.back().placement;
    }

    std::vector<Link> chain_;              // root first, each the parent of the next
    std::vector<const GameObject*> above_;  // scratch: the ancestors not yet in the chain
};

// --- collider ----------------------------------------------------------------------------------

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .check([](BoxCollider& c, const Json& fields, LoadContext& ctx) {
            if (c.size.x >= 0.0f && c.size.y >= 0.0f && c.size.z >= 0.0f) return true;
            return ctx.failAtField(fields, "size", "expected sizes of at least 0");
        });
}

void BoxCollider::awake() {
    // Only colliders of a live scene take part; templates never awake.
    if (gameObject().scene()) engine().service<PhysicsWorld>().add(*this);
}

// --- ray casts ---------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !finite(ray.origin) || !(maxDistance >= 0.0f)) return std::nullopt;
    if (!Engine::exists()) return std::nullopt;
    glm::vec3 direction = ray.direction / length;

    std::optional<RaycastHit> best;
    PhysicsWorld::Placements placements;
    for (const auto& ref : Engine::current().service<PhysicsWorld>().colliders()) {
        BoxCollider* collider = ref.get();
        if (!collider) continue;
        GameObject& object = collider->gameObject();
        if (!(layerMask & layerBit(object.layer())) || !object.activeInHierarchy()) continue;

        // In the box's local space it is axis aligned; an affine map keeps the ray's parameter,
        // so the local entry parameter is the world distance along the unit direction.
        Placement toWorld = placements.of(object);
        if (!(std::fabs(glm::determinant(toWorld.linear)) > kTinyVolume)) continue;
        glm::mat3 toLocal = glm::inverse(toWorld.linear);
        glm::vec3 origin = toLocal * (ray.origin - toWorld.offset);
        glm::vec3 step = toLocal * direction;
        glm::vec3 halfSize = glm::abs(collider->size) * 0.5f;
        glm::vec3 low = collider->center - halfSize, high = collider->center + halfSize;

        float enter = -std::numeric_limits<float>::infinity();
        float leave = std::numeric_limits<float>::infinity();
        bool missed = false;
        for (int axis = 0; axis < 3 && !missed; ++axis) {
            if (std::fabs(step[axis]) < 1e-12f) {
                missed = origin[axis] < low[axis] || origin[axis] > high[axis];
                continue;
            }
            float t0 = (low[axis] - origin[axis]) / step[axis];
            float t1 = (high[axis] - origin[axis]) / step[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            missed = enter > leave;
        }
        // enter < 0: the ray starts inside the box (or the box is behind it).
        if (missed || !(enter >= 0.0f) || enter > maxDistance) continue;
        if (best && enter >= best->distance) continue;
        best = RaycastHit{ray.origin + direction * enter, enter, &object, collider};
    }
    return best;
}

// --- world boxes -------------------------------------------------------------------------------

PhysicsWorld::WorldBox PhysicsWorld::worldBox(const BoxCollider& collider) {
    Placements placements;
    return worldBox(collider, placements);
}

PhysicsWorld::WorldBox PhysicsWorld::worldBox(const BoxCollider& collider, Placements& placements) {
    WorldBox box;
    place(box, collider, placements);
    completeAxes(box);
    return box;
}

void PhysicsWorld::place(WorldBox& box, const BoxCollider& collider, Placements& placements) {
    box.axesReady = false;
    Placement toWorld = placements.of(collider.gameObject());
    box.center = toWorld.linear * collider.center + toWorld.offset;
    glm::vec3 size = glm::abs(collider.size);
    for (int i = 0; i < 3; ++i) {
        box.axis[i] = toWorld.linear[i];
        box.half[i] = box.axis[i] * (size[i] * 0.5f);
    }
    box.valid = finite(box.center) && finite(box.axis[0]) && finite(box.axis[1]) && finite(box.axis[2]) &&
                finite(box.half[0]) && finite(box.half[1]) && finite(box.half[2]);
    glm::vec3 reach = glm::abs(box.half[0]) + glm::abs(box.half[1]) + glm::abs(box.half[2]);
    box.boundsMin = box.center - reach;
    box.boundsMax = box.center + reach;
}

void PhysicsWorld::completeAxes(WorldBox& box) {
    if (box.axesReady || !box.valid) return;
    box.axesReady = true;
    // Directions from the object's own axes, which a box of no size along one still has.
    const glm::vec3* column = box.axis;
    float length[3];
    for (int i = 0; i < 3; ++i) length[i] = glm::length(column[i]);
    auto square = [&](int i, int j) { return std::fabs(glm::dot(column[i], column[j])) <= kTinyLength * length[i] * length[j]; };
    if (length[0] > kTinyLength && length[1] > kTinyLength && length[2] > kTinyLength && square(0, 1) && square(0, 2) &&
        square(1, 2)) {
        // Edges at right angles (rotation and scale, no slant): each face is square to its edge.
        for (int i = 0; i < 3; ++i) box.edge[i] = box.face[i] = column[i] / length[i];
        return;
    }
    // Edge directions that span space even when an axis is scaled to nothing; such an edge has
    // no length, so any direction for it gives the same shape.
    box.edge[0] = length[0] > kTinyLength ? column[0] / length[0] : glm::vec3(1, 0, 0);
    if (length[1] > kTinyLength && glm::length(glm::cross(box.edge[0], column[1] / length[1])) > kTinyLength)
        box.edge[1] = column[1] / length[1];
    else
        box.edge[1] = anyPerpendicular(box.edge[0]);
    glm::vec3 normal = glm::normalize(glm::cross(box.edge[0], box.edge[1]));
    if (length[2] > kTinyLength && std::fabs(glm::dot(column[2] / length[2], normal)) > kTinyLength)
        box.edge[2] = column[2] / length[2];
    else
        box.edge[2] = normal;
    for (int i = 0; i < 3; ++i) box.face[i] = glm::normalize(glm::cross(box.edge[(i + 1) % 3], box.edge[(i + 2) % 3]));
}

bool PhysicsWorld::boxesOverlap(const WorldBox& a, const WorldBox& b) {
    if (!a.valid || !b.valid) return false;
    assert(a.axesReady && b.axesReady && "boxesOverlap needs boxes from worldBox()");
    for (const auto& axis : a.face)
        if (separates(a, b, axis)) return false;
    for (const auto& axis : b.face)
        if (separates(a, b, axis)) return false;
    for (const auto& edgeA : a.edge)
        for (const auto& edgeB : b.edge) {
            glm::vec3 axis = glm::cross(edgeA, edgeB);
            float length = glm::length(axis);
            // Parallel edges: the face normals above already cover that direction.
            if (length > kTinyLength && separates(a, b, axis / length)) return false;
        }
    return true;
}

// --- the collision step ------------------------------------------------------------------------

bool PhysicsWorld::present(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    // Nothing is leaving while its scene has nothing to sweep, which is most frames: no walk up
    // the parents for each collider then.
    if (object->scene() && !object->scene()->destroysPending()) return true;
    // A child given to a doomed parent after the request is swept with it: it is leaving too.
    for (const GameObject* o = object; o; o = o->transform().parent())
        if (o->destroying()) return false;
    return true;
}

PhysicsWorld::PairKey PhysicsWorld::keyOf(ObjectId a, ObjectId b) {
    uint64_t x = (uint64_t(a.slot) << 32) | a.generation, y = (uint64_t(b.slot) << 32) | b.generation;
    return {std::min(x, y), std::max(x, y)};
}

bool PhysicsWorld::contains(const std::vector<PairKey>& sortedKeys, const PairKey& key) {
    return std::binary_search(sortedKeys.begin(), sortedKeys.end(), key);
}

void PhysicsWorld::insertKey(std::vector<PairKey>& sortedKeys, const PairKey& key) {
    sortedKeys.insert(std::lower_bound(sortedKeys.begin(), sortedKeys.end(), key), key);
}

bool PhysicsWorld::overlapping(const GameObject& a, const GameObject& b) const {
    PairKey key = keyOf(a.objectId(), b.objectId());
    return std::any_of(contacts_.begin(), contacts_.end(), [&key](const Contact& c) { return c.key == key; });
}

void PhysicsWorld::placeColliders() {
    // The destroyed colliders go, and their kept boxes with them, the others keeping their order.
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i].get()) continue;
        if (kept != i) {
            colliders_[kept] = colliders_[i];
            keptBoxes_[kept] = keptBoxes_[i];
        }
        ++kept;
    }
    colliders_.resize(kept);
    keptBoxes_.resize(kept);
    placed_.clear();
    Placements placements;
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        BoxCollider* collider = colliders_[i].get();
        GameObject& object = collider->gameObject();
        if (!present(&object)) continue;
        KeptBox& keptBox = keptBoxes_[i];
        if (!keptBox.placed || object.transform().movedSince(keptBox.placedAt) || keptBox.center != collider->center ||
            keptBox.size != collider->size) {
            place(keptBox.box, *collider, placements);
            // Its world known from now on, the next change above it reaches it (movedSince).
            object.transform().localToWorld();
            keptBox = {keptBox.box, Transform::changesSoFar(), collider->center, collider->size, true};
        }
        if (!keptBox.box.valid) continue;
        placed_.push_back({&keptBox.box, &object, i});
    }
}

void PhysicsWorld::findContacts() {
    // Sweep along x over the boxes' bounds; only boxes whose bounds meet get the exact test.
    // Ties go by place in the list, so that there is one order whichever way it is reached.
    const auto before = [this](uint32_t a, uint32_t b) {
        const float ax = placed_[a].box->boundsMin.x, bx = placed_[b].box->boundsMin.x;
        return ax < bx || (ax == bx && a < b);
    };
    if (sweep_.size() == placed_.size()) {
        // Most boxes stay where they were, so last frame's order is all but sorted already:
        // an insertion sort puts the few that moved back in place.
        for (size_t i = 1; i < sweep_.size(); ++i)
            for (size_t j = i; j > 0 && before(sweep_[j], sweep_[j - 1]); --j) std::swap(sweep_[j], sweep_[j - 1]);
    } else {
        sweep_.clear();
        for (uint32_t i = 0; i < placed_.size(); ++i) sweep_.push_back(i);
        std::sort(sweep_.begin(), sweep_.end(), before);
    }
    candidates_.clear();
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const Placed& a = placed_[sweep_[i]];
        for (size_t j = i + 1; j < sweep_.size(); ++j) {
            const Placed& b = placed_[sweep_[j]];
            if (b.box->boundsMin.x >= a.box->boundsMax.x) break;
            if (a.object == b.object) continue;
            if (b.box->boundsMin.y >= a.box->boundsMax.y || a.box->boundsMin.y >= b.box->boundsMax.y ||
                b.box->boundsMin.z >= a.box->boundsMax.z || a.box->boundsMin.z >= b.box->boundsMax.z)
                continue;
            candidates_.emplace_back(std::min(sweep_[i], sweep_[j]), std::max(sweep_[i], sweep_[j]));
        }
    }
    // In creation order of the colliders, so notices come in the same order on every run.
    std::sort(candidates_.begin(), candidates_.end());

    nextContacts_.clear();
    nextKeys_.clear();
    for (const auto& [i, j] : candidates_) {
        Contact contact{Ref<GameObject>(placed_[i].object), Ref<GameObject>(placed_[j].object)};
        contact.key = keyOf(contact.first.id(), contact.second.id());
        if (contains(nextKeys_, contact.key)) continue;  // these objects already touch elsewhere
        completeAxes(*placed_[i].box);
        completeAxes(*placed_[j].box);
        if (!boxesOverlap(*placed_[i].box, *placed_[j].box)) continue;
        nextContacts_.push_back(contact);
        insertKey(nextKeys_, contact.key);
    }
}

bool PhysicsWorld::notify(const Ref<GameObject>& to, const Ref<GameObject>& other, bool began) {
    GameObject* target = to.get();
    if (!present(target)) return false;
    receivers_.clear();
    for (const auto& component : target->components()) receivers_.push_back(Ref<Component>(component.get()));
    // By handle: a handler may add components, or deactivate or destroy either object.
    for (const auto& ref : receivers_) {
        Component* component = ref.get();
        GameObject* partner = other.get();
        if (!component || !partner || !present(to.get())) break;
        if (began)
            component->onCollisionEnter(*partner);
        else
            component->onCollisionExit(*partner);
    }
    return true;
}

void PhysicsWorld::settleLeavers() {
    // Objects that a handler deactivated or destroyed leave their contacts now, while they still
    // exist to be named; each exit may make more leave, so go on until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < contacts_.size();) {
            if (present(contacts_[i].first.get()) && present(contacts_[i].second.get())) {
                ++i;
                continue;
            }
            Contact gone = contacts_[i];
            contacts_.erase(contacts_.begin() + std::ptrdiff_t(i));
            changed = true;
            if (gone.firstTold) notify(gone.first, gone.second, false);
            if (gone.secondTold) notify(gone.second, gone.first, false);
        }
    }
}

void PhysicsWorld::step() {
    placeColliders();
    findContacts();

    keys_.clear();
    for (const auto& contact : contacts_) keys_.push_back(contact.key);
    std::sort(keys_.begin(), keys_.end());
    kept_.clear();
    ended_.clear();
    began_.clear();
    for (const auto& contact : contacts_) (contains(nextKeys_, contact.key) ? kept_ : ended_).push_back(contact);
    for (const auto& contact : nextContacts_)
        if (!contains(keys_, contact.key)) began_.push_back(contact);
    // The record is current before any handler runs, so handlers may ask overlapping().
    contacts_.swap(kept_);
    contacts_.insert(contacts_.end(), began_.begin(), began_.end());

    for (const auto& contact : ended_) {
        if (contact.firstTold) notify(contact.first, contact.second, false);
        if (contact.secondTold) notify(contact.second, contact.first, false);
    }
    size_t firstBegun = contacts_.size() - began_.size();
    for (size_t i = firstBegun; i < contacts_.size(); ++i) {
        Ref<GameObject> first = contacts_[i].first, second = contacts_[i].second;
        // A side that an earlier handler took away hears nothing; settleLeavers ends the pair.
        if (present(first.get()) && present(second.get())) contacts_[i].firstTold = notify(first, second, true);
        if (present(first.get()) && present(second.get())) contacts_[i].secondTold = notify(second, first, true);
    }
    settleLeavers();
}

}  // namespace engine
