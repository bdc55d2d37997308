/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world, steps it, and turns the
 * contacts into script callbacks. Added or changed components are marked dirty, and Flush rebuilds
 * their Bullet side before the next step or query. Step then copies moved transforms in,
 * simulates, writes the body poses back, and compares the touching pairs with those of the step
 * before to send enter, stay and exit events. Ray casts walk Bullet's broadphase trees but do the
 * exact shape tests here. All of it shares the records and the sorted pair list in Impl.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hull_shape.h"
#include "engine/physics/particle_collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

// Solid shapes closer than this count as touching; Bullet keeps contact points a little before
// and after the shapes meet, and resting contacts hover around zero.
constexpr float kContactOffset = 0.01f;
// Triggers report only real overlap.
constexpr float kTriggerOffset = 0.f;

// Stored as the user index of a Bullet object to tell which record type its user pointer leads to.
// Bullet's own default is -1, so an unmarked object matches neither value.
enum OwnerKind : int { kOwnerCollider = 1, kOwnerBody = 2 };

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    // The argument order differs on purpose: this constructor takes w first, while Bullet's takes
    // it last.
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Leaves the scale out, as a Bullet transform holds rotation and position only; the scale goes
// into the shapes when they are created.
btTransform BodyPose(const Transform* t) {
    return btTransform(ToBt(glm::normalize(t->rotation())), ToBt(t->position()));
}
// The pose of the shape's centre, not of the object. TransformPoint applies the scale to the
// offset too: a centre at x 1 under a scale of 2 lands 2 units from the object's origin.
btTransform ColliderPose(const Collider* c) {
    const Transform* t = c->transform();
    return btTransform(ToBt(glm::normalize(t->rotation())),
                       ToBt(t->TransformPoint(c->localCenter())));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    // A squared distance, so the tolerance is a millionth of a unit.
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    // A quaternion and its negative are the same rotation, hence the inner absolute value: dot
    // products of 1 and -1 both count as equal.
    return std::fabs(std::fabs(qa.dot(qb)) - 1.f) < 1e-7f;
}

bool SameScale(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f)));
}

// Game callbacks never unwind into the physics step.
template <typename F>
void Guard(const char* what, const Component* who, F&& f) {
    // An exception costs a single callback: it is logged and Deliver goes on with the next script.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {} of '{}': {}", what, who ? who->name() : std::string("?"),
                   e.what());
    } catch (...) {
        Log::Error("Unknown exception in {} of '{}'", what, who ? who->name() : std::string("?"));
    }
}

// Replaces Bullet's product of the two values: 0.6 against 0.2 gives 0.4 instead of 0.12.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

struct BodyRec;

// The physics side of one collider. A solid one attached to a registered body is a child of that
// body's compound and has no object; any other gets an object of its own. The shape is owned here
// in both cases, while compounds and objects hold plain pointers to it.
struct ColliderRec {
    Collider* collider = nullptr;
    // Given out in rising order and not reused; it names the pair in KeyOf and breaks ties between
    // equally distant ray hits.
    uint32_t serial = 0;
    BodyRec* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Only for colliders with an object of their own: static ones and triggers.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;  // in the body's compound
    Vector3 scale{1, 1, 1};
    // The transform's version when it was last read; a different number means the collider has
    // moved since.
    uint64_t version = 0;
    int layer = 0;
    bool trigger = false;
    // Starts true so that the first Flush builds the shape.
    bool dirty = true;
};

// The physics side of one rigidbody, which owns the Bullet body and the shapes it can point at.
// Collider records are listed but not owned, and each of them points back through its body field,
// so both ends must be changed together.
struct BodyRec {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    // The body's shape while it has no solid colliders, as a Bullet body needs one to be in the
    // world.
    std::unique_ptr<btSphereShape> placeholder;
    // Once the compound is rebuilt, a position in this list equals the record's childIndex, and
    // Resolve depends on that.
    std::vector<ColliderRec*> solids;    // compound children, in order
    std::vector<ColliderRec*> triggers;  // own objects that ride along
    uint64_t version = 0;
    int layer = 0;
    bool kinematic = false;
    bool inWorld = false;
    bool compoundDirty = true;
    bool settingsDirty = true;
    bool writeBack = false;  // a kinematic body moved by MovePosition
    // The velocity just before the step. Collisions report this one because the solver has already
    // changed the body's own by the time contacts are read.
    Vector3 preVelocity{0, 0, 0};
    bool dynamic() const { return !kinematic; }
};

// What the pair rules need to know about a Bullet object.
struct ObjectInfo {
    BodyRec* body = nullptr;
    ColliderRec* collider = nullptr;  // own-object colliders
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
    bool valid = false;
};

static ObjectInfo InfoOf(const btCollisionObject* o) {
    ObjectInfo info;
    if (!o) return info;
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyRec*>(o->getUserPointer());
        info.body = b;
        info.layer = b->layer;
        info.dynamic = b->dynamic();
        // A body without solids has just its placeholder shape, which must not meet anything.
        info.valid = !b->solids.empty();
    } else if (o->getUserIndex() == kOwnerCollider) {
        auto* c = static_cast<ColliderRec*>(o->getUserPointer());
        info.collider = c;
        info.body = c->body;
        info.layer = c->layer;
        info.trigger = c->trigger;
        // An object of its own belongs either to no body or to a trigger, so this holds even for a
        // trigger that rides on a dynamic body.
        info.dynamic = false;
        info.valid = true;
    }
    return info;
}

// The one place that decides who may meet. The broadphase asks it when two boxes start to overlap,
// and CollectContacts asks again because layers or flags may have changed since a pair was cached.
static bool ShouldPair(const PhysicsSettings& settings, const btCollisionObject* a,
                       const btCollisionObject* b) {
    ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
    if (!ia.valid || !ib.valid) return false;
    // Two static colliders, whether solid or trigger.
    if (!ia.body && !ib.body) return false;
    if (ia.body && ia.body == ib.body) return false;
    if (settings.Ignores(ia.layer, ib.layer)) return false;
    // Two solids need a dynamic body among them. A kinematic platform and a static floor are
    // refused here, while the same platform and a static trigger pass.
    if (!ia.trigger && !ib.trigger && !ia.dynamic && !ib.dynamic) return false;
    return true;
}

// While this callback is installed Bullet uses it in place of its group and mask test, so the
// groups given when objects are added decide nothing.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsSettings& s) : settings(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldPair(settings, static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsSettings& settings;
};

// The settings of the world a simulation is made in; one that is made outside any world keeps
// the defaults.
PhysicsSettings& SettingsForNewSimulation() {
    if (PhysicsSettings* s = PhysicsSettings::Current()) return *s;
    static PhysicsSettings defaults;
    return defaults;
}

// Contacts of one pair of colliders in one step; `a` has the lower serial.
struct PairContact {
    // Built by KeyOf; sorting by it puts the contacts in the same order as the remembered pairs.
    uint64_t key = 0;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> points;  // seen from a
};

// A pair that touched in the last step. The pointers are plain, which works because RemoveCollider
// drops the pairs of a collider along with its record.
struct PairState {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
};

enum class EventKind { Enter, Stay, Exit };

// One change to report to both sides. It holds references, not plain pointers, because a callback
// may destroy a collider that a later event mentions. forA is what the scripts on a's side
// receive.
struct PhysicsEvent {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    Collision forA, forB;
};

// Everything the simulation owns. The order of the members matters: the Bullet world is built from
// the four objects above it and the filter from the settings, and destruction runs the other way
// round.
struct PhysicsWorld::Impl {
    PhysicsSettings& settings = SettingsForNewSimulation();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{settings};
    ParticleCollisions particles;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
    // Shapes a compound may still point at until it is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;

    // Contacts as of the last step. Diff merges this list with the new one and the wake functions
    // use it to find neighbours.
    std::vector<PairState> pairs;  // sorted by key
    // Kept between ray casts so that a walk need not allocate.
    std::vector<std::pair<const btDbvtNode*, float>> walkStack;
    uint32_t nextSerial = 1;
    uint64_t steps = 0;
    uint64_t matrixVersion = 0;
    // Zero until the first step, during which time DampingFor gives no damping; Step then applies
    // the settings again.
    float lastDt = 0.f;
    // Flush returns early while this is false, so whoever sets a dirty flag on a record must set
    // this as well.
    bool anyDirty = false;
    bool delivering = false;

    Impl() {
        // Installed before any object is added, since pairs are filtered when they form.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet now refreshes the boxes of active objects alone, so code that moves an object by
        // hand also calls updateSingleAabb.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(settings.gravity));
        matrixVersion = settings.matrixVersion;
        // These two callbacks are global to Bullet, not to this world, so every simulation in the
        // process shares them.
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
    }

    ~Impl() {
        // The objects are taken out first because the records that own them are destroyed before
        // the Bullet world is.
        for (auto& c : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            // The component may outlive the simulation and must not keep a pointer to the freed
            // body.
            b->rb->body_ = nullptr;
        }
    }

    // ----------------------------------------------------------------------------- structure

    BodyRec* FindAttachedBody(const Collider* c) {
        Rigidbody* rb = c->attachedRigidbody();
        if (!rb) return nullptr;
        // A rigidbody that is not registered yet counts as none, and the collider is built as
        // static. AddBody marks the subtree dirty later, so it then joins the body.
        auto it = bodyIndex.find(rb);
        return it == bodyIndex.end() ? nullptr : it->second;
    }

    void MarkDirty(ColliderRec* r) {
        r->dirty = true;
        anyDirty = true;
    }

    void MarkSubtreeDirty(GameObject* go) {
        for (Collider* c : go->GetComponentsInChildren<Collider>(false)) {
            auto it = colliderIndex.find(c);
            if (it != colliderIndex.end()) MarkDirty(it->second);
        }
    }

    void RemoveObject(ColliderRec* r) {
        if (r->object) {
            world.removeCollisionObject(r->object.get());
            r->object.reset();
        }
    }

    // Takes the collider out of whatever it was part of; its shape is kept until compounds that
    // may hold it are rebuilt.
    void Detach(ColliderRec* r) {
        RemoveObject(r);
        if (BodyRec* b = r->body) {
            auto drop = [&](std::vector<ColliderRec*>& v) {
                v.erase(std::remove(v.begin(), v.end(), r), v.end());
            };
            // Bullet's compound still holds the child at this index. A solid that was never placed
            // in a compound has -1 and needs no rebuild.
            if (r->childIndex >= 0) b->compoundDirty = true;
            drop(b->solids);
            drop(b->triggers);
            r->body = nullptr;
        }
        r->childIndex = -1;
        // Not freed yet: the old compound keeps a plain pointer to the shape until Flush has
        // replaced it.
        if (r->shape) retiredShapes.push_back(std::move(r->shape));
    }

    void Build(ColliderRec* r) {
        // Clears every earlier link first, so a collider that changed body or became a trigger
        // does not stay listed in two places.
        Detach(r);
        r->dirty = false;
        Collider* c = r->collider;
        Transform* t = c->transform();
        // These copies are what SyncPoses later compares with to see what changed. The scale
        // matters most, as it is baked into the shape.
        r->scale = t->lossyScale();
        r->version = t->version();
        r->layer = c->gameObject()->layer();
        r->trigger = c->isTrigger();
        r->shape.reset(c->CreateShape(r->scale));
        r->body = FindAttachedBody(c);
        // A solid on a body gets no object here; RebuildCompound adds it as a child later in the
        // same Flush.
        if (r->body && !r->trigger) {
            r->body->solids.push_back(r);
            r->body->compoundDirty = true;
            return;
        }
        if (r->body) r->body->triggers.push_back(r);
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(r->shape.get());
        obj->setWorldTransform(ColliderPose(c));
        int flags =
            r->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found and can be reported, but the solver does not push anything
        // apart.
        if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setFriction(c->material().dynamicFriction);
        obj->setRestitution(c->material().bounciness);
        obj->setUserPointer(r);
        obj->setUserIndex(kOwnerCollider);
        // Bullet skips a pair when both objects are inactive. A trigger riding on a body is kept
        // active so that it still meets static colliders, which are left asleep.
        obj->forceActivationState(r->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        r->object = std::move(obj);
        world.addCollisionObject(r->object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    // Removing the object drops its cached pairs, and adding it makes the broadphase ask the
    // filter again; nothing else makes Bullet forget an old answer.
    void Readd(ColliderRec* r) {
        if (!r->object) return;
        world.removeCollisionObject(r->object.get());
        world.addCollisionObject(r->object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    void RemoveBodyFromWorld(BodyRec* b) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    void AddBodyToWorld(BodyRec* b) {
        if (b->inWorld) return;
        world.addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        b->inWorld = true;
    }

    void RebuildCompound(BodyRec* b) {
        b->compoundDirty = false;
        // The Bullet body points at this compound until setCollisionShape below, so it is kept
        // until the end of the flush.
        if (b->compound) retiredCompounds.push_back(std::move(b->compound));
        // Both poses come from the transforms, so the child's offset is right even when the Bullet
        // body has not been moved to its transform yet.
        btTransform inv = BodyPose(b->rb->transform()).inverse();
        if (!b->solids.empty()) {
            b->compound =
                std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids.size()));
            for (size_t i = 0; i < b->solids.size(); ++i) {
                ColliderRec* s = b->solids[i];
                // Must match the order in which children are added, as contacts name a child by
                // this index.
                s->childIndex = static_cast<int>(i);
                b->compound->addChildShape(inv * ColliderPose(s->collider), s->shape.get());
            }
        }
        // The shape is exchanged while the body is outside the world, so no cached pair or box of
        // the old shape survives.
        RemoveBodyFromWorld(b);
        b->body->setCollisionShape(b->compound ? static_cast<btCollisionShape*>(b->compound.get())
                                               : b->placeholder.get());
        // A body without solid colliders still moves but touches nothing.
        int flags = b->body->getCollisionFlags();
        if (b->compound)
            flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b->body->setCollisionFlags(flags);
        // ApplySettings, which Flush calls next, works out the inertia for the new shape and puts
        // the body back into the world.
        b->settingsDirty = true;
    }

    float DampingFor(float drag, float dt) const {
        // The body loses drag x dt of its speed per step; Bullet damps by (1 - d)^dt.
        if (drag <= 0.f || dt <= 0.f) return 0.f;
        // The speed should be divided by 1 + drag x dt, so Bullet's damping is solved from (1 -
        // d)^dt = perStep. With drag 1 and dt 0.02, perStep is 1 / 1.02 = 0.980 and its 50th power
        // is 0.372, which gives d = 0.628.
        float perStep = 1.f / (1.f + drag * dt);
        return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
    }

    // Copies the rigidbody's properties to Bullet. The body leaves the world at the start and
    // returns at the end, so that it is filed and filtered again under its new kind and layer.
    void ApplySettings(BodyRec* b) {
        b->settingsDirty = false;
        Rigidbody* rb = b->rb;
        btRigidBody* body = b->body.get();
        RemoveBodyFromWorld(b);
        b->kinematic = rb->isKinematic();
        b->layer = rb->gameObject()->layer();
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b->kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setCollisionFlags(flags);
            // Zero mass is Bullet's way to say immovable; velocities left from a dynamic phase are
            // cleared too.
            body->setMassProps(0.f, btVector3(0, 0, 0));
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            // A sleeping kinematic body would not be swept, so it is kept awake for good.
            body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setCollisionFlags(flags);
            // Kept above zero, since a mass of zero would turn a dynamic body into an immovable
            // one.
            float mass = std::max(rb->mass(), 1e-7f);
            btVector3 inertia(0, 0, 0);
            if (b->compound && b->compound->getNumChildShapes() > 0)
                b->compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(mass, mass, mass) * (1.f / 6.f);
            body->setMassProps(mass, inertia);
            // A former kinematic body still carries the state that forbids sleep, and an ordinary
            // activate call does not replace it, so it has to be forced.
            if (body->getActivationState() == DISABLE_DEACTIVATION)
                body->forceActivationState(ACTIVE_TAG);
            body->activate(true);
        }
        body->updateInertiaTensor();
        // Without this flag the world would overwrite the gravity chosen below when the body is
        // added or the world's gravity is set.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Comes after the mass because Bullet stores gravity as a force, mass times acceleration.
        body->setGravity(rb->useGravity() && !b->kinematic ? world.getGravity()
                                                           : btVector3(0, 0, 0));
        // Depends on the step length, which is why Step marks all bodies when dt changes.
        body->setDamping(DampingFor(rb->drag(), lastDt), DampingFor(rb->angularDrag(), lastDt));
        auto free = [&](RigidbodyConstraints f) {
            // A factor of 0 freezes the axis and 1 leaves it free.
            return HasFlag(rb->constraints(), f) ? 0.f : 1.f;
        };
        body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                        free(RigidbodyConstraints::FreezePositionY),
                                        free(RigidbodyConstraints::FreezePositionZ)));
        body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                         free(RigidbodyConstraints::FreezeRotationY),
                                         free(RigidbodyConstraints::FreezeRotationZ)));
        // A Bullet body has one friction and one restitution for all its children, so the first
        // solid collider speaks for the whole body.
        const PhysicMaterial m =
            b->solids.empty() ? PhysicMaterial{} : b->solids[0]->collider->material();
        body->setFriction(m.dynamicFriction);
        body->setRestitution(m.bounciness);
        AddBodyToWorld(b);
    }

    // Brings Bullet up to date with the records. The order counts: colliders are built first
    // because that fills the solids of the bodies, then compounds, then settings, which need the
    // finished compound for the inertia. The retired shapes go last, once nothing points at them.
    void Flush() {
        uint64_t mv = settings.matrixVersion;
        if (mv != matrixVersion) {
            // Pairs were filtered with the old matrix: let the broadphase look again.
            matrixVersion = mv;
            // Colliders inside a compound have no object and are skipped here; the loop over the
            // bodies covers them.
            for (auto& c : colliders) Readd(c.get());
            for (auto& b : bodies)
                if (b->inWorld) {
                    RemoveBodyFromWorld(b.get());
                    AddBodyToWorld(b.get());
                }
        }
        if (!anyDirty) return;
        anyDirty = false;
        for (auto& c : colliders)
            if (c->dirty) Build(c.get());
        for (auto& b : bodies) {
            if (b->compoundDirty) RebuildCompound(b.get());
            if (b->settingsDirty) ApplySettings(b.get());
        }
        retiredShapes.clear();
        retiredCompounds.clear();
    }

    // ------------------------------------------------------------------------------- poses

    void SyncPoses() {
        // Bodies come before the separate colliders. For each one, the stored version is compared
        // with the transform's, so whatever did not move costs little.
        for (auto& bp : bodies) {
            BodyRec* b = bp.get();
            Rigidbody* rb = b->rb;
            Transform* t = rb->transform();
            btRigidBody* body = b->body.get();
            // A layer change does not alter the transform's version, so it is looked up each time.
            // The Flush at the end applies it.
            if (b->layer != rb->gameObject()->layer()) b->settingsDirty = anyDirty = true;
            uint64_t v = t->version();
            bool moved = v != b->version;
            btTransform pose = moved ? BodyPose(t) : body->getWorldTransform();
            // A requested move overrides the transform. If just one of position and rotation was
            // requested, the other comes from the pose picked above.
            if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
                if (rb->hasMovePosition_) pose.setOrigin(ToBt(rb->movePosition_));
                if (rb->hasMoveRotation_) pose.setRotation(ToBt(glm::normalize(rb->moveRotation_)));
                rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
                moved = true;
                // The transform does not know the target yet; WriteBack copies it there after the
                // step.
                b->writeBack = true;
            }
            if (moved) {
                b->version = v;
                body->setWorldTransform(pose);
                // Kinematic bodies keep their previous pose as the sweep's start, so Bullet
                // gives them the velocity of the move; dynamic ones are simply placed.
                if (b->dynamic()) {
                    body->setInterpolationWorldTransform(pose);
                    body->activate(true);
                }
                if (b->inWorld) world.updateSingleAabb(body);
                // All children are compared with the new pose. If they moved along with the body
                // their local pose is unchanged and CheckChild leaves the compound alone.
                for (ColliderRec* s : b->solids) CheckChild(b, s, pose);
            } else {
                for (ColliderRec* s : b->solids)
                    if (s->version != s->collider->transform()->version())
                        CheckChild(b, s, body->getWorldTransform());
            }
            if (b->dynamic()) {
                // Bullet only filters what its solver adds; frozen axes must not drift either.
                body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
                body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
            }
            // Taken after the frozen axes were cleared, so the reported impact speed has no part
            // along them.
            b->preVelocity = FromBt(body->getLinearVelocity());
        }
        for (auto& cp : colliders) {
            ColliderRec* r = cp.get();
            if (!r->object || r->dirty) continue;
            Collider* c = r->collider;
            // The object is added again so that its pairs are filtered with the new layer.
            if (r->layer != c->gameObject()->layer()) {
                r->layer = c->gameObject()->layer();
                Readd(r);
            }
            uint64_t v = c->transform()->version();
            if (v == r->version) continue;
            r->version = v;
            // The scale is part of the shape, so moving the object is not enough; the collider is
            // rebuilt by the Flush at the end.
            if (!SameScale(r->scale, c->transform()->lossyScale())) {
                MarkDirty(r);
                continue;
            }
            r->object->setWorldTransform(ColliderPose(c));
            world.updateSingleAabb(r->object.get());
            // Bullet never wakes a body for a static collider that moves away from under it.
            if (!r->body) WakeOthersOf(c);
        }
        // Builds what this pass marked, so the step or query that follows sees no stale shape or
        // layer.
        Flush();
    }

    // A solid child whose transform changed: moved within the body, or rescaled.
    void CheckChild(BodyRec* b, ColliderRec* s, const btTransform& bodyPose) {
        Transform* t = s->collider->transform();
        s->version = t->version();
        if (!SameScale(s->scale, t->lossyScale())) {
            MarkDirty(s);
            return;
        }
        // The compound is still to be rebuilt, and the rebuild reads the current pose anyway.
        if (!b->compound || s->childIndex < 0) return;
        btTransform local = bodyPose.inverse() * ColliderPose(s->collider);
        if (!SamePose(local, b->compound->getChildTransform(s->childIndex))) {
            // The last argument makes the compound recompute its own bounds, from which the
            // broadphase box below is then taken.
            b->compound->updateChildTransform(s->childIndex, local, true);
            if (b->inWorld) world.updateSingleAabb(b->body.get());
        }
    }

    void WakeBodyOf(Collider* c) {
        auto it = colliderIndex.find(c);
        if (it != colliderIndex.end() && it->second->body) it->second->body->body->activate(true);
    }
    // Neighbours are taken from the last step's contacts, so this must run before the pairs are
    // dropped.
    void WakeOthersOf(Collider* c) {
        for (auto& p : pairs) {
            if (p.a == c) WakeBodyOf(p.b);
            if (p.b == c) WakeBodyOf(p.a);
        }
    }
    void WakeTouching(BodyRec* b) {
        for (ColliderRec* s : b->solids) WakeOthersOf(s->collider);
        for (ColliderRec* s : b->triggers) WakeOthersOf(s->collider);
    }

    // Copies Bullet's poses to the transforms after a step: those of the awake dynamic bodies, and
    // of the kinematic ones that were given a target.
    void WriteBack() {
        for (auto& bp : bodies) {
            BodyRec* b = bp.get();
            btRigidBody* body = b->body.get();
            if (b->dynamic()) {
                // A sleeping body has not moved; leaving its transform alone also keeps its
                // version unchanged.
                if (!body->isActive()) continue;
                float maxW = b->rb->maxAngularVelocity();
                btVector3 w = body->getAngularVelocity();
                // A negative limit switches the cap off. Otherwise the axis is kept and the speed
                // scaled: with a limit of 7, a spin of 14 is halved.
                if (maxW >= 0.f && w.length2() > maxW * maxW)
                    body->setAngularVelocity(w * (maxW / w.length()));
            } else if (!b->writeBack) {
                continue;
            }
            b->writeBack = false;
            Transform* t = b->rb->transform();
            const btTransform& pose = body->getWorldTransform();
            t->SetPositionAndRotation(FromBt(pose.getOrigin()),
                                      glm::normalize(FromBt(pose.getRotation())));
            // Remembers the version this write produced. Otherwise the next SyncPoses would take
            // it for a move by the game and teleport the body.
            b->version = t->version();
            // Child transforms moved along with the body, so their versions are taken over for the
            // same reason.
            for (ColliderRec* s : b->solids) s->version = s->collider->transform()->version();
            // Triggers riding on the body follow it now, so queries after the step see them there.
            for (ColliderRec* r : b->triggers) {
                if (!r->object || r->dirty) continue;
                r->version = r->collider->transform()->version();
                r->object->setWorldTransform(ColliderPose(r->collider));
                world.updateSingleAabb(r->object.get());
            }
        }
    }

    // ---------------------------------------------------------------------------- contacts

    ColliderRec* Resolve(const btCollisionObject* o, int childIndex) {
        if (o->getUserIndex() == kOwnerCollider)
            return static_cast<ColliderRec*>(o->getUserPointer());
        if (o->getUserIndex() == kOwnerBody) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()))
                return b->solids[static_cast<size_t>(childIndex)];
            if (b->solids.size() == 1) return b->solids[0];
        }
        return nullptr;
    }

    // The first serial fills the high half, so the order of arguments matters and callers pass the
    // lower serial first. Serials 3 and 7 give 3 x 2^32 + 7 = 12884901895.
    static uint64_t KeyOf(const ColliderRec* a, const ColliderRec* b) {
        return (uint64_t(a->serial) << 32) | b->serial;
    }

    // Gathers Bullet's contact points into one entry per pair of colliders. Two bodies with
    // several colliders share Bullet objects, so each point is resolved to its own pair and may
    // start a new entry.
    std::vector<PairContact> CollectContacts() {
        std::vector<PairContact> found;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!ShouldPair(settings, o0, o1)) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRec* a = Resolve(o0, pt.m_index0);
                ColliderRec* b = Resolve(o1, pt.m_index1);
                if (!a || !b || a == b) continue;
                bool trigger = a->trigger || b->trigger;
                // The distance is negative when shapes overlap. At 0.005 apart two solids count as
                // touching, while a trigger reports nothing.
                if (pt.getDistance() > (trigger ? kTriggerOffset : kContactOffset)) continue;
                bool swap = a->serial > b->serial;
                // One fixed order gives the pair the same key in every step, whichever way round
                // Bullet lists the two objects.
                if (swap) std::swap(a, b);
                uint64_t key = KeyOf(a, b);
                PairContact* pc = nullptr;
                // Searched from the end because points of the same pair tend to follow one
                // another.
                for (auto it = found.rbegin(); it != found.rend(); ++it)
                    if (it->key == key) {
                        pc = &*it;
                        break;
                    }
                if (!pc) {
                    found.push_back({key, a, b, trigger, {}});
                    pc = &found.back();
                }
                // For a trigger it is enough that the pair exists; its points are not passed on.
                if (trigger) continue;
                // Bullet's normal points from the second object towards the first.
                Vector3 normalTowardsA = FromBt(pt.m_normalWorldOnB) * (swap ? -1.f : 1.f);
                ContactPoint cp;
                cp.point =
                    (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                cp.normal = normalTowardsA;
                cp.separation = pt.getDistance();
                cp.thisCollider = a->collider;
                cp.otherCollider = b->collider;
                pc->points.push_back(cp);
            }
        }
        // Diff merges this list with the previous one and needs both in key order.
        std::sort(found.begin(), found.end(),
                  [](const PairContact& x, const PairContact& y) { return x.key < y.key; });
        return found;
    }

    Vector3 VelocityOf(const ColliderRec* r) const {
        if (!r->body) return Vector3(0);
        // For a kinematic body the current velocity is used instead, since Bullet derives it from
        // the sweep during the step.
        if (r->body->dynamic()) return r->body->preVelocity;
        return FromBt(r->body->body->getLinearVelocity());
    }

    Collision MakeCollision(const PairContact& pc, bool forA) const {
        Collision c;
        const ColliderRec* self = forA ? pc.a : pc.b;
        const ColliderRec* other = forA ? pc.b : pc.a;
        c.collider = other->collider;
        c.rigidbody = other->body ? other->body->rb : nullptr;
        // Seen from the receiving side. When a ball falls at -5 onto a static floor, the ball is
        // told +5 and the floor -5.
        c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        c.contacts.reserve(pc.points.size());
        for (const ContactPoint& p : pc.points) {
            if (forA) {
                c.contacts.push_back(p);
            } else {
                ContactPoint q = p;
                // The points were stored as a sees them, so for b the normal turns round and the
                // two colliders change places.
                q.normal = -p.normal;
                std::swap(q.thisCollider, q.otherCollider);
                c.contacts.push_back(q);
            }
        }
        return c;
    }

    // Merges two key-sorted lists, the pairs of the last step and those of this one. With old keys
    // 5 and 9 and new keys 9 and 12, it yields an exit for 5, a stay for 9 and an enter for 12.
    std::vector<PhysicsEvent> Diff(const std::vector<PairContact>& now) {
        std::vector<PhysicsEvent> events;
        std::vector<PairState> next;
        next.reserve(now.size());
        size_t i = 0, j = 0;
        auto exitOf = [&](const PairState& p) {
            // Nothing touches any more, so an exit names the other side but carries no contact
            // points.
            PhysicsEvent e{EventKind::Exit, p.trigger, p.a, p.b, {}, {}};
            e.forA.collider = p.b;
            e.forA.rigidbody = p.b->attachedRigidbody();
            e.forB.collider = p.a;
            e.forB.rigidbody = p.a->attachedRigidbody();
            events.push_back(std::move(e));
        };
        while (i < pairs.size() || j < now.size()) {
            if (j >= now.size() || (i < pairs.size() && pairs[i].key < now[j].key)) {
                exitOf(pairs[i++]);
                continue;
            }
            const PairContact& pc = now[j];
            bool known = i < pairs.size() && pairs[i].key == pc.key;
            if (known && pairs[i].trigger != pc.trigger) {
                // A collider turned into a trigger or back: the old kind of contact ends.
                exitOf(pairs[i]);
                // The same pair then also gets an enter of the new kind, directly after the exit.
                known = false;
            }
            if (i < pairs.size() && pairs[i].key == pc.key) ++i;
            PhysicsEvent e{known ? EventKind::Stay : EventKind::Enter,
                           pc.trigger,
                           pc.a->collider,
                           pc.b->collider,
                           {},
                           {}};
            if (!pc.trigger) {
                e.forA = MakeCollision(pc, true);
                e.forB = MakeCollision(pc, false);
            }
            events.push_back(std::move(e));
            next.push_back({pc.key, pc.a->collider, pc.b->collider, pc.trigger});
            ++j;
        }
        // Replaced before the callbacks run, so a collider destroyed in one of them is dropped
        // from the list the next step will compare with.
        pairs = std::move(next);
        return events;
    }

    // Collects the scripts before any of them is called, as references, because a callback may add
    // or destroy components.
    static void Targets(Collider* c, std::vector<Ref<Script>>& out) {
        out.clear();
        GameObject* go = c->gameObject();
        for (Script* s : go->GetComponents<Script>()) out.emplace_back(s);
        Rigidbody* rb = c->attachedRigidbody();
        // A body on the collider's own object adds nothing; without this test its scripts would be
        // called twice.
        if (rb && rb->gameObject() != go)
            for (Script* s : rb->gameObject()->GetComponents<Script>()) out.emplace_back(s);
    }

    // Sends each event to a's scripts and then to b's. The references are read again before each
    // call, so objects destroyed by an earlier callback are passed over.
    void Deliver(std::vector<PhysicsEvent>& events) {
        delivering = true;
        std::vector<Ref<Script>> targets;
        for (PhysicsEvent& e : events) {
            for (int side = 0; side < 2; ++side) {
                Collider* self = (side == 0 ? e.a : e.b).get();
                Collider* other = (side == 0 ? e.b : e.a).get();
                if (!self || !other) continue;
                const Collision& col = side == 0 ? e.forA : e.forB;
                Targets(self, targets);
                for (auto& ref : targets) {
                    Script* s = ref.get();
                    // The other side may die in an earlier callback of the same event.
                    other = (side == 0 ? e.b : e.a).get();
                    if (!s || !other) continue;
                    if (e.trigger) {
                        switch (e.kind) {
                            case EventKind::Enter:
                                Guard("OnTriggerEnter", s, [&] { s->OnTriggerEnter(other); });
                                break;
                            case EventKind::Stay:
                                Guard("OnTriggerStay", s, [&] { s->OnTriggerStay(other); });
                                break;
                            case EventKind::Exit:
                                Guard("OnTriggerExit", s, [&] { s->OnTriggerExit(other); });
                                break;
                        }
                    } else {
                        switch (e.kind) {
                            case EventKind::Enter:
                                Guard("OnCollisionEnter", s, [&] { s->OnCollisionEnter(col); });
                                break;
                            case EventKind::Stay:
                                Guard("OnCollisionStay", s, [&] { s->OnCollisionStay(col); });
                                break;
                            case EventKind::Exit:
                                Guard("OnCollisionExit", s, [&] { s->OnCollisionExit(col); });
                                break;
                        }
                    }
                }
            }
        }
        delivering = false;
    }

    void DropPairsOf(Collider* c) {
        // Whatever rested on it must notice it is gone.
        WakeOthersOf(c);
        // The next Diff no longer knows these pairs and so makes no exit events for them.
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const PairState& p) { return p.a == c || p.b == c; }),
                    pairs.end());
    }

    // ------------------------------------------------------------------------------ queries

    struct Hit {
        ColliderRec* rec;
        float distance;
        Vector3 normal;
    };
    // Reused by every query, so the results must be copied out before the next cast.
    std::vector<Hit> scratchHits;

    // The collider's shape where the physics has it.
    bool PoseOf(const ColliderRec* r, btTransform& pose) const {
        // False when the collider has neither an object nor a place in a compound, in which case
        // it cannot be hit.
        if (r->object) {
            pose = r->object->getWorldTransform();
            return true;
        }
        if (r->body && r->body->compound && r->childIndex >= 0) {
            pose = r->body->body->getWorldTransform() *
                   r->body->compound->getChildTransform(r->childIndex);
            return true;
        }
        return false;
    }

    // Queries read the object's layer as it is now, not as the last step saw it.
    static bool Accept(const ColliderRec* r, const PhysicsWorld::Query& q) {
        // The mask has one bit per layer: with ~(1 << 2) a collider on layer 2 gives 0 and is
        // skipped, while one on layer 3 gives 1.
        return ((q.layerMask >> r->collider->gameObject()->layer()) & 1) &&
               (!r->trigger || q.hitTriggers);
    }

    // Exact test of one collider; distances along the unit direction.
    bool CastOne(const ColliderRec* r, const Vector3& origin, const Vector3& dir, float maxT,
                 Hit& hit) const {
        btTransform pose;
        if (!r->shape || !PoseOf(r, pose)) return false;
        Quaternion rot = glm::normalize(FromBt(pose.getRotation()));
        Quaternion inv = glm::conjugate(rot);
        // The ray is moved into the shape's own space. Rotation and translation keep lengths, so
        // the distance found there is valid in the world as well.
        Vector3 o = inv * (origin - FromBt(pose.getOrigin()));
        Vector3 d = inv * dir;
        float t = 0;
        Vector3 n;
        bool found = false;
        switch (r->shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                // Bullet keeps a box's half extents reduced by its collision margin; this getter
                // adds the margin back to give the full size.
                found = RayShapes::Box(
                    o, d,
                    FromBt(
                        static_cast<const btBoxShape*>(r->shape.get())->getHalfExtentsWithMargin()),
                    maxT, t, n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                found = RayShapes::Sphere(
                    o, d, static_cast<const btSphereShape*>(r->shape.get())->getRadius(), maxT, t,
                    n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* cap = static_cast<const btCapsuleShape*>(r->shape.get());
                found = RayShapes::Capsule(o, d, cap->getRadius(), cap->getHalfHeight(),
                                           cap->getUpAxis(), maxT, t, n);
                break;
            }
            case CONVEX_HULL_SHAPE_PROXYTYPE:
                // The cast relies on every convex hull shape here being a HullShape, which carries
                // the face planes the test needs.
                found = RayShapes::Hull(o, d, static_cast<const HullShape*>(r->shape.get())->planes,
                                        maxT, t, n);
                break;
            // Shapes of other kinds are not hit by rays.
            default:
                break;
        }
        if (!found) return false;
        // Just the normal has to be turned back into world space.
        hit = {const_cast<ColliderRec*>(r), t, glm::normalize(rot * n)};
        return true;
    }

    // Entry distance of the ray into a box, or a negative number when it misses within maxT.
    // Branch-free: the trees' boxes come in no useful order for a branch predictor.
    static float EnterBox(const btDbvtVolume& v, const Vector3& o, const Vector3& inv, float maxT) {
        const btVector3& lo = v.Mins();
        const btVector3& hi = v.Maxs();
        float ax = (lo.x() - o.x) * inv.x, bx = (hi.x() - o.x) * inv.x;
        float ay = (lo.y() - o.y) * inv.y, by = (hi.y() - o.y) * inv.y;
        float az = (lo.z() - o.z) * inv.z, bz = (hi.z() - o.z) * inv.z;
        // The ray is inside the box from the last axis it enters to the first one it leaves. Along
        // +x from 0, a box from 4 to 6 gives t0 = 4 and t1 = 6 if the other axes overlap. An
        // origin inside gives 0, so -1 cannot be mistaken for a distance.
        float t0 =
            std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.f));
        float t1 = std::min(std::min(std::max(ax, bx), std::max(ay, by)),
                            std::min(std::max(az, bz), maxT));
        return t0 <= t1 ? t0 : -1.f;
    }

    // Walks both broadphase trees front to back; a nearest-hit query stops descending once the
    // boxes lie beyond its best hit. Every collider whose box the ray crosses gets an exact test.
    void Walk(const Vector3& origin, const Vector3& dir, float length, const PhysicsWorld::Query& q,
              bool all, std::vector<Hit>& hits) {
        Vector3 inv;
        // A large number stands in for infinity on an axis the ray does not move along: an origin
        // exactly on a box side gives 0 x 1e30 = 0, where infinity would give a NaN.
        for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.f ? 1e30f : 1.f / dir[i];
        float best = length;
        auto test = [&](const ColliderRec* r) {
            if (!Accept(r, q)) return;
            Hit h;
            if (!CastOne(r, origin, dir, best, h)) return;
            // Shortens the ray for the tests still to come. When all hits are wanted it keeps its
            // full length.
            if (!all) best = h.distance;
            hits.push_back(h);
        };
        // Bullet keeps proxies that moved lately and settled ones in separate trees; best carries
        // over from the first to the second.
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            walkStack.clear();
            float t = EnterBox(tree.m_root->volume, origin, inv, best);
            if (t >= 0.f) walkStack.push_back({tree.m_root, t});
            while (!walkStack.empty()) {
                auto [node, enter] = walkStack.back();
                walkStack.pop_back();
                // A nearer hit may have been found after this node was pushed.
                if (enter > best) continue;
                if (node->isleaf()) {
                    auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                    if (o->getUserIndex() == kOwnerCollider)
                        test(static_cast<const ColliderRec*>(o->getUserPointer()));
                    else if (o->getUserIndex() == kOwnerBody)
                        for (const ColliderRec* s :
                             static_cast<const BodyRec*>(o->getUserPointer())->solids)
                            test(s);
                    continue;
                }
                float t0 = EnterBox(node->childs[0]->volume, origin, inv, best);
                float t1 = EnterBox(node->childs[1]->volume, origin, inv, best);
                // The nearer child goes on top so it is opened first.
                if (t0 >= 0.f && t1 >= 0.f) {
                    bool firstNearer = t0 <= t1;
                    walkStack.push_back(firstNearer ? std::pair{node->childs[1], t1}
                                                    : std::pair{node->childs[0], t0});
                    walkStack.push_back(firstNearer ? std::pair{node->childs[0], t0}
                                                    : std::pair{node->childs[1], t1});
                } else if (t0 >= 0.f) {
                    walkStack.push_back({node->childs[0], t0});
                } else if (t1 >= 0.f) {
                    walkStack.push_back({node->childs[1], t1});
                }
            }
        }
    }

    // Far enough to leave every collider behind.
    float ReachFrom(const Vector3& origin) {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        // Takes the farther side of the bounds on each axis, so the length reaches beyond the
        // farthest corner. From the origin with bounds of -3 to 4 on all axes that is the length
        // of (4, 4, 4), 6.93, plus 1.
        Vector3 far = glm::max(glm::abs(FromBt(lo) - origin), glm::abs(FromBt(hi) - origin));
        return glm::length(far) + 1.f;
    }

    // Collects hits sorted by distance (only the nearest unless `all`); false for a ray that can
    // hit nothing.
    bool Cast(const Vector3& origin, const Vector3& direction, const PhysicsWorld::Query& q,
              bool all, const ColliderRec* only, Vector3& dir, std::vector<Hit>& hits) {
        hits.clear();
        float len2 = glm::dot(direction, direction);
        // The negated comparisons also turn away NaN. A direction shorter than a millionth of a
        // unit counts as zero.
        if (!(len2 > 1e-12f) || !(q.maxDistance > 0.f) || colliders.empty()) return false;
        dir = direction / std::sqrt(len2);
        // An unlimited ray gets a finite length here, which the box tests can work with.
        float length = std::min(q.maxDistance, ReachFrom(origin));
        if (!std::isfinite(length)) return false;
        // With a single collider given, the tree walk is skipped and so is Accept; its layer and
        // trigger flag play no part.
        if (only) {
            Hit h;
            if (CastOne(only, origin, dir, length, h)) hits.push_back(h);
        } else {
            Walk(origin, dir, length, q, all, hits);
        }
        // A nearest-hit walk can leave several candidates behind, so it needs the sort too. Equal
        // distances fall back to the serial, which makes the order repeatable.
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.rec->serial < b.rec->serial;
        });
        return !hits.empty();
    }

    static RaycastHit ToHit(const Hit& h, const Vector3& origin, const Vector3& dir) {
        RaycastHit hit;
        hit.collider = h.rec->collider;
        hit.distance = h.distance;
        hit.point = origin + dir * h.distance;
        hit.normal = h.normal;
        return hit;
    }

    // Leaves the output untouched on a miss; a null output is fine when the caller just wants to
    // know whether something was hit.
    bool Nearest(const Vector3& origin, const Vector3& direction, const PhysicsWorld::Query& q,
                 const ColliderRec* only, RaycastHit* out) {
        Vector3 dir;
        if (!Cast(origin, direction, q, false, only, dir, scratchHits)) return false;
        if (out) *out = ToHit(scratchHits.front(), origin, dir);
        return true;
    }

    std::vector<RaycastHit> All(const Vector3& origin, const Vector3& direction,
                                const PhysicsWorld::Query& q) {
        std::vector<RaycastHit> out;
        Vector3 dir;
        if (!Cast(origin, direction, q, true, nullptr, dir, scratchHits)) return out;
        out.reserve(scratchHits.size());
        for (const Hit& h : scratchHits) out.push_back(ToHit(h, origin, dir));
        return out;
    }
};

// ------------------------------------------------------------------------------ PhysicsWorld

namespace {
// The last lookup, as queries come by the thousand; a system clears it when it goes.
struct FoundSystem {
    World* world = nullptr;
    PhysicsWorld* system = nullptr;
};
FoundSystem g_found;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
    // Otherwise the next lookup could return this destroyed system, even for a new world created
    // at the same address.
    if (g_found.system == this) g_found = {};
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (g_found.world == w) return g_found.system;
    PhysicsWorld* s = w->FindSystem<PhysicsWorld>();
    // A miss is not remembered, so a simulation created later is found.
    if (s) g_found = {w, s};
    return s;
}

// Unlike Find, this creates the simulation if the world has none; the result is null without a
// world.
PhysicsWorld* PhysicsWorld::Get() {
    if (PhysicsWorld* s = Find()) return s;
    World* w = World::Current();
    return w ? &w->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhase(Phase phase) {
    World* w = World::Current();
    if (phase == Phase::Physics) {
        // Without a current world a step of 0.02 s is used.
        Step(w ? static_cast<float>(w->time().fixedDeltaTime) : 0.02f);
    } else if (phase == Phase::LateUpdate && w) {
        // After the particle systems moved this frame.
        if (auto* sim = w->FindSystem<ParticleSimulation>())
            impl_->particles.Update(*this, sim->systems());
    }
}

void PhysicsWorld::OnComponentDestroyed(Component* c) {
    if (auto* col = dynamic_cast<Collider*>(c))
        RemoveCollider(col);
    else if (auto* rb = dynamic_cast<Rigidbody*>(c))
        RemoveBody(rb);
}

// Makes just the record. The shape and its place in Bullet follow at the next Flush, so several
// changes before then cost one build.
void PhysicsWorld::AddCollider(Collider* c) {
    Impl& m = *impl_;
    if (m.colliderIndex.count(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = c;
    rec->serial = m.nextSerial++;
    m.colliderIndex[c] = rec.get();
    m.MarkDirty(rec.get());
    m.colliders.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& m = *impl_;
    auto it = m.colliderIndex.find(c);
    if (it == m.colliderIndex.end()) return;
    ColliderRec* r = it->second;
    // The steps depend on their order: the pairs are needed to wake the neighbours, and the link
    // to the body to wake it, before Detach clears that link.
    m.DropPairsOf(c);
    if (r->body) r->body->body->activate(true);
    m.Detach(r);
    // Detach does not set this itself, and without it Flush would neither rebuild the body's
    // compound nor free the retired shape.
    m.anyDirty = true;
    m.colliderIndex.erase(it);
    auto pos = std::find_if(m.colliders.begin(), m.colliders.end(),
                            [&](const auto& p) { return p.get() == r; });
    if (pos != m.colliders.end()) {
        // The order of this list carries no meaning, so the last record fills the gap.
        std::swap(*pos, m.colliders.back());
        m.colliders.pop_back();
    }
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    Impl& m = *impl_;
    auto it = m.colliderIndex.find(c);
    if (it == m.colliderIndex.end()) return;
    m.MarkDirty(it->second);
    // The body takes its friction and bounciness from its first solid, so a changed material has
    // to reach it too.
    if (BodyRec* b = it->second->body) b->settingsDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    Impl& m = *impl_;
    if (m.bodyIndex.count(rb)) return;
    auto rec = std::make_unique<BodyRec>();
    BodyRec* b = rec.get();
    b->rb = rb;
    b->placeholder = std::make_unique<btSphereShape>(0.05f);
    // There is no motion state: poses are written to the body directly in SyncPoses and read from
    // it in WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass(), 1e-7f), nullptr,
                                                  b->placeholder.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kOwnerBody);
    // No contacts until the first compound is built from its colliders.
    b->body->setCollisionFlags(b->body->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Transform* t = rb->transform();
    btTransform pose = BodyPose(t);
    b->body->setWorldTransform(pose);
    // Start and end of the motion are the same pose, so the first step sees no movement from the
    // origin.
    b->body->setInterpolationWorldTransform(pose);
    b->version = t->version();
    // Velocities set before the body existed were kept in the component and take effect now.
    b->body->setLinearVelocity(ToBt(rb->velocity_));
    b->body->setAngularVelocity(ToBt(rb->angularVelocity_));
    rb->body_ = b->body.get();
    m.bodyIndex[rb] = b;
    m.bodies.push_back(std::move(rec));
    m.ApplySettings(b);
    m.anyDirty = true;
    // Colliders below this object may already exist as static ones or as part of a body further
    // up; rebuilding them attaches them here.
    m.MarkSubtreeDirty(rb->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    Impl& m = *impl_;
    auto it = m.bodyIndex.find(rb);
    if (it == m.bodyIndex.end()) return;
    BodyRec* b = it->second;
    // Needs the lists of solids and triggers, so it runs before they are let go.
    m.WakeTouching(b);
    for (ColliderRec* s : b->solids) {
        // The record is about to be freed, so its colliders drop the pointer now. At the next
        // Flush they become static or join another body above them.
        s->body = nullptr;
        s->childIndex = -1;
        m.MarkDirty(s);
    }
    for (ColliderRec* r : b->triggers) {
        r->body = nullptr;
        m.MarkDirty(r);
    }
    m.RemoveBodyFromWorld(b);
    rb->body_ = nullptr;
    rb->velocity_ = rb->angularVelocity_ = Vector3(0);
    m.bodyIndex.erase(it);
    auto pos =
        std::find_if(m.bodies.begin(), m.bodies.end(), [&](const auto& p) { return p.get() == b; });
    if (pos != m.bodies.end()) {
        // The shapes the body pointed at stay alive until the next flush.
        if ((*pos)->compound) m.retiredCompounds.push_back(std::move((*pos)->compound));
        m.bodies.erase(pos);
    }
    m.anyDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    Impl& m = *impl_;
    auto it = m.bodyIndex.find(rb);
    if (it == m.bodyIndex.end()) return;
    it->second->settingsDirty = true;
    m.anyDirty = true;
}

void PhysicsWorld::Wake(Rigidbody* rb) {
    // Kinematic bodies do not sleep and need no waking.
    if (rb->body_ && !rb->isKinematic()) rb->body_->activate(true);
}

void PhysicsWorld::Flush() {
    impl_->Flush();
}

void PhysicsWorld::SyncTransforms() {
    // Flush comes first so that newly added colliders have an object or a compound for SyncPoses
    // to move.
    impl_->Flush();
    impl_->SyncPoses();
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    // Rejects zero, negative and NaN steps before anything is changed.
    if (!(dt > 0.f)) return;
    if (dt != m.lastDt) {
        m.lastDt = dt;
        // The damping values were worked out for the old step length.
        for (auto& b : m.bodies) b->settingsDirty = true;
        m.anyDirty = true;
    }
    btVector3 g = ToBt(m.settings.gravity);
    if (g != m.world.getGravity()) {
        m.world.setGravity(g);
        for (auto& b : m.bodies) {
            b->settingsDirty = true;
            // A body at rest would otherwise stay asleep and ignore the new gravity.
            b->body->activate(true);
        }
        m.anyDirty = true;
    }
    m.Flush();
    m.SyncPoses();
    // With 0 as the maximum number of substeps Bullet runs exactly one step of length dt, without
    // splitting it or interpolating.
    m.world.stepSimulation(dt, 0, dt);
    ++m.steps;
    // Done before contacts are delivered, so scripts see the new positions in their callbacks.
    m.WriteBack();
    std::vector<PairContact> now = m.CollectContacts();
    std::vector<PhysicsEvent> events = m.Diff(now);
    m.Deliver(events);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, const Query& q,
                           RaycastHit* hit) {
    // Places new and changed colliders. Those whose transform merely moved stay where the physics
    // last had them unless the automatic sync is on.
    impl_->Flush();
    if (impl_->settings.autoSyncTransforms) impl_->SyncPoses();
    return impl_->Nearest(origin, direction, q, nullptr, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 const Query& q) {
    impl_->Flush();
    if (impl_->settings.autoSyncTransforms) impl_->SyncPoses();
    return impl_->All(origin, direction, q);
}

bool PhysicsWorld::RaycastOne(const Collider* c, const Vector3& origin, const Vector3& direction,
                              float maxDistance, RaycastHit& hit) {
    impl_->Flush();
    auto it = impl_->colliderIndex.find(c);
    // A collider that is not registered cannot be hit.
    if (it == impl_->colliderIndex.end()) return false;
    // Just the distance has an effect here, since a cast at one given collider checks neither mask
    // nor trigger.
    Query q{-1, true, maxDistance};
    return impl_->Nearest(origin, direction, q, it->second, &hit);
}

uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}
// Counts registered colliders, including those the next Flush has yet to build.
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

}  // namespace engine
