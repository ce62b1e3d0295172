/*
 * Moves a kinematic capsule or box by a displacement split into three passes: an up pass that
 * carries the step offset, a side pass, and a down pass that gives the climbed step back. Each
 * pass first pushes the position out of static and kinematic overlaps using a probe grown by
 * contactOffset. It then sweeps the full-size shape through the dynamics world and the manager's
 * proxy world, stops contactOffset short of the nearest hit, reports the hit, and turns the rest
 * of the motion along the touched plane. move fills overlappedProxies_ before the passes and
 * clears it after them; only then is the end position written to the hidden body and the proxy.
 */
#include "physics/controller.h"

#include "physics/bullet_glm.h"
#include "physics/collision_groups.h"
#include "physics/controller_hit_report.h"
#include "physics/controller_manager.h"
#include "physics/physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sweep-and-slide rounds per pass. Vertical passes get only one round when the move has a lateral
// part, so they stop at the first hit instead of sliding.
constexpr int kMaxIterations = 10;
// Depenetration rounds before each pass. If the probe still overlaps after these, the pass sweeps
// from wherever recovery got to.
constexpr int kRecoveryIterations = 4;
// A normal this close to horizontal is taken as exactly horizontal, so that sliding along a
// wall never picks up vertical drift.
constexpr float kHorizontalSnap = 1e-3f;
// Bullet's default box margin, reduced for boxes too thin to hold it.
constexpr float kBoxMargin = 0.04f;

// `scale` multiplies the described sizes and `grow` is added on top. For a capsule only the radius
// grows, which enlarges it by `grow` on every side, since `height` is the distance between the
// sphere centres. The capsule's axis is local y, like the box's halfHeight; the box's forward
// extent lies on x and its side extent on z.
std::unique_ptr<btConvexShape> makeShape(const ControllerDesc& desc, float scale, float grow) {
    if (desc.type == ControllerShapeType::Capsule) {
        return std::make_unique<btCapsuleShape>(desc.radius * scale + grow, desc.height * scale);
    }
    const btVector3 halfExtents(desc.halfForwardExtent * scale + grow,
                                desc.halfHeight * scale + grow, desc.halfSideExtent * scale + grow);
    auto box = std::make_unique<btBoxShape>(halfExtents);
    // btBoxShape keeps its outer extents and shrinks the inner box by the margin, so the margin is
    // capped at half the thinnest half extent. Half extents (0.05, 1, 1) give a margin of 0.025
    // instead of 0.04.
    box->setMargin(std::min(kBoxMargin, 0.5f * halfExtents[halfExtents.minAxis()]));
    return box;
}

// Closest hit of a controller's sweep, leaving out its own objects and the controllers it
// already overlapped when the move began.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // `ignored` is held by reference, so the vector must outlive the sweep; the callers pass
    // overlappedProxies_.
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                  const std::vector<const btCollisionObject*>& ignored)
        : ClosestConvexResultCallback(from, to), self_(self), ignored_(ignored) {}

    // After the base group and mask test, the moving controller's own object and every listed
    // overlapped proxy are passed through.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self_ &&
               std::find(ignored_.begin(), ignored_.end(), object) == ignored_.end();
    }

private:
    const btCollisionObject* self_;
    const std::vector<const btCollisionObject*>& ignored_;
};

// Every object a probe penetrates, each with the deepest push that takes the probe out of it.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit PenetrationCallback(const btCollisionObject* probe) : probe_(probe) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int, const btCollisionObjectWrapper* wrap1, int, int) override {
        const btScalar distance = point.getDistance();
        if (distance >= 0) {
            return 0;
        }
        // The normal points from the second object to the first.
        const bool probeFirst = wrap0->getCollisionObject() == probe_;
        const btCollisionObject* other =
            probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        // The push moves the probe out against the penetration. With the probe first, normal (0,
        // 1, 0) and distance -0.05 give (0, 0.05, 0); with the probe second, the normal is flipped
        // first.
        const btVector3 push =
            (probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * -distance;
        // One entry per object: several contact points with the same object keep only the longest
        // push, so recoverFromOverlap does not add them up.
        auto found = std::find_if(pushes.begin(), pushes.end(),
                                  [other](const auto& entry) { return entry.first == other; });
        if (found == pushes.end()) {
            pushes.emplace_back(other, push);
        } else if (push.length2() > found->second.length2()) {
            found->second = push;
        }
        return 0;
    }

    // Objects in the order first met, each with its deepest push.
    std::vector<std::pair<const btCollisionObject*, btVector3>> pushes;

private:
    const btCollisionObject* probe_;
};

}  // namespace

// The nearest hit of one sweep; `object` stays null and `fraction` stays 1 when nothing was hit.
struct Controller::Sweep {
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
    Controller* other = nullptr;  // set when the hit is another controller's proxy
};

Controller::Controller(ControllerManager& manager, const ControllerDesc& desc)
    : manager_(manager), desc_(desc), position_(desc.position) {
    // The orientation turns the shape's local y onto upDirection and stays fixed; transformAt
    // changes only the translation.
    btVector3 modelUp(0, 1, 0);
    btVector3 up = toBullet(desc.upDirection);
    orientation_ = shortestArcQuatNormalize2(modelUp, up);

    // The full-size shape is swept by moves and used by the proxy, the shape grown by
    // contactOffset is used by the overlap probe, and the shape scaled by scaleCoeff is used by
    // the hidden body.
    shape_ = makeShape(desc, 1.0f, 0.0f);
    inflatedShape_ = makeShape(desc, 1.0f, desc.contactOffset);
    bodyShape_ = makeShape(desc, desc.scaleCoeff, 0.0f);

    const btTransform start = transformAt(toBullet(position_));
    // Mass 0 and no motion state: the body moves only when placeAt writes its transform.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, bodyShape_.get());
    info.m_startWorldTransform = start;
    info.m_friction = desc.material ? desc.material->dynamicFriction : 0.0f;
    info.m_restitution = desc.material ? desc.material->restitution : 0.0f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setActivationState(DISABLE_DEACTIVATION);
    body_->setUserPointer(desc.userData);
    // The body is in the controller group with mask DefaultFilter, so only dynamic bodies pair
    // with it.
    manager_.world().addRigidBody(body_.get(), kControllerBodyGroup,
                                  btBroadphaseProxy::DefaultFilter);

    proxy_.setCollisionShape(shape_.get());
    proxy_.setWorldTransform(start);
    // sweep reads this pointer back to fill Sweep::other.
    proxy_.setUserPointer(this);
    manager_.proxyWorld().addCollisionObject(&proxy_, kControllerBodyGroup,
                                             btBroadphaseProxy::AllFilter);

    // The probe is put into no world; contactTest takes it directly, once recoverFromOverlap has
    // set its transform.
    probe_.setCollisionShape(inflatedShape_.get());
}

// Both objects leave their worlds here, before the members owning the body and shapes are
// destroyed.
Controller::~Controller() {
    manager_.proxyWorld().removeCollisionObject(&proxy_);
    manager_.world().removeRigidBody(body_.get());
}

// The manager erases its owning pointer, which runs the destructor; nothing of this object may be
// touched after the call.
void Controller::release() {
    manager_.releaseController(this);
}

CollisionFlags Controller::move(const glm::vec3& displacement, float minDist, float,
                                const ControllerFilters& filters) {
    const btVector3 d = toBullet(displacement);
    // A zero displacement returns no flags at once, with no overlap search, recovery or
    // repositioning.
    if (d.isZero()) {
        return 0;
    }
    const btVector3 up = toBullet(desc_.upDirection);
    // With up (0, 1, 0), d = (1, -0.2, 0) gives along -0.2, side (1, 0, 0), an empty up pass and a
    // down pass of (0, -0.2, 0).
    const btScalar along = up.dot(d);
    // With up (0, 1, 0) this leaves the side part's y exactly 0.
    const btVector3 side = d - up * along;
    btVector3 upPass(0, 0, 0);
    btVector3 downPass(0, 0, 0);
    (along > 0 ? upPass : downPass) = up * along;

    const bool lateral =
        std::fabs(side.x()) > 1e-6f || std::fabs(side.y()) > 1e-6f || std::fabs(side.z()) > 1e-6f;
    // Only a move with a lateral part lifts first. With stepOffset 0.5 the example's up pass
    // becomes (0, 0.5, 0) and its down pass later becomes (0, -0.7, 0).
    float stepOffset = lateral ? desc_.stepOffset : 0.0f;
    upPass += up * stepOffset;
    const int verticalIterations = lateral ? 1 : kMaxIterations;

    if (filters.controllers) {
        // Controllers already overlapping at the start are ignored by every sweep of this move, so
        // the move can leave them.
        findOverlappedControllers();
    }
    btVector3 position = toBullet(position_);
    CollisionFlags flags = 0;

    const btVector3 beforeUp = position;
    if (pass(position, upPass, minDist, verticalIterations, false, filters)) {
        flags |= kCollisionUp;
    }
    if (lateral) {
        // Give back only the lift that really happened.
        const float climbed = (position - beforeUp).dot(up);
        // If a ceiling stops the example's lift at 0.3, the down pass gives back 0.3, not 0.5.
        stepOffset = std::max(0.0f, std::min(stepOffset, climbed));
    }
    if (pass(position, side, minDist, kMaxIterations, true, filters)) {
        flags |= kCollisionSides;
    }
    downPass -= up * stepOffset;
    if (pass(position, downPass, minDist, verticalIterations, false, filters)) {
        flags |= kCollisionDown;
    }
    // The ignore list belongs to this move only. Intermediate positions are never written; only
    // the end of all three passes is.
    overlappedProxies_.clear();
    placeAt(position);
    return flags;
}

// The sweep reaches contactOffset beyond the remaining length, so something just past the target
// still stops the controller short of it.
bool Controller::pass(btVector3& position, const btVector3& displacement, float minDist,
                      int maxIterations, bool side, const ControllerFilters& filters) {
    const btScalar total = displacement.length();
    // An empty pass neither recovers from overlaps nor sweeps.
    if (total == 0) {
        return false;
    }
    recoverFromOverlap(position);
    const btVector3 original = displacement / total;
    btVector3 target = position + displacement;
    bool collided = false;
    for (int i = 0; i < maxIterations; ++i) {
        const btVector3 delta = target - position;
        const btScalar length = delta.length();
        // A slide straight into a wall leaves no motion, which ends the pass here.
        if (length <= minDist) {
            break;
        }
        const btVector3 dir = delta / length;
        // Turned against the wanted motion: stop dead rather than shake in a corner.
        if (dir.dot(original) <= 0) {
            break;
        }
        const btScalar reach = length + desc_.contactOffset;
        Sweep hit;
        if (!sweep(position, position + dir * reach, filters, hit)) {
            position = target;
            break;
        }
        collided = true;
        report(hit, dir, length);
        const btScalar distance = hit.fraction * reach;
        // Advance to contactOffset short of the hit. If the position is already closer than that,
        // it stays put and only the direction changes.
        if (distance > desc_.contactOffset) {
            position += dir * (distance - desc_.contactOffset);
        }
        // Slide: what is left of the motion, along the touched plane.
        const btVector3 normal = slideNormal(hit.normal, side);
        const btScalar amplitude = (target - position).length();
        // Reflecting and then dropping the normal part leaves dir's tangential part. Dir (1, 0, 0)
        // on normal (-0.6, 0, 0.8) reflects to (0.28, 0, 0.96) and gives tangent (0.64, 0, 0.48),
        // so 2 units left become 1.6 along the wall.
        btVector3 reflected = dir - normal * (2 * dir.dot(normal));
        reflected.normalize();
        const btVector3 tangent = reflected - normal * reflected.dot(normal);
        target = position + tangent * amplitude;
    }
    return collided;
}

// A rising slope whose up part is below slopeLimit on the side pass, or a normal within
// kHorizontalSnap of horizontal in any pass, becomes its renormalised horizontal part. Normal
// (0.8, 0.6, 0) with limit 0.707 becomes (1, 0, 0), so the side pass slides along it without
// rising. With slopeLimit 0, no slope is too steep.
btVector3 Controller::slideNormal(const btVector3& normal, bool side) const {
    const btVector3 up = toBullet(desc_.upDirection);
    const btScalar vertical = normal.dot(up);
    // A slope steeper than the limit is a wall to a sideways move: it must not climb it.
    const bool tooSteep =
        side && desc_.slopeLimit > 0 && vertical > 0 && vertical < desc_.slopeLimit;
    if (!tooSteep && std::fabs(vertical) >= kHorizontalSnap) {
        return normal;
    }
    btVector3 flat = normal - up * vertical;
    const btScalar length = flat.length();
    return length > SIMD_EPSILON ? flat / length : normal;
}

// Because the probe is grown by contactOffset, pushing it out restores the gap: a shape 0.02 above
// a floor is pushed up 0.08, to 0.1 clear. Each round adds up the pushes from all objects, and the
// next round tests again.
void Controller::recoverFromOverlap(btVector3& position) {
    for (int i = 0; i < kRecoveryIterations; ++i) {
        probe_.setWorldTransform(transformAt(position));
        PenetrationCallback overlaps(&probe_);
        // Other controllers do not push: their overlaps are ignored.
        overlaps.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
        // Dynamic bodies and every controller's hidden body, this one included, fall outside this
        // mask.
        overlaps.m_collisionFilterMask =
            btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;
        manager_.world().contactTest(&probe_, overlaps);
        if (overlaps.pushes.empty()) {
            return;
        }
        for (const auto& entry : overlaps.pushes) {
            position += entry.second;
        }
    }
}

// Only proxies that penetrate this one (negative distance) are listed; proxies that merely touch
// are still swept against.
void Controller::findOverlappedControllers() {
    overlappedProxies_.clear();
    PenetrationCallback overlaps(&proxy_);
    manager_.proxyWorld().contactTest(&proxy_, overlaps);
    for (const auto& entry : overlaps.pushes) {
        overlappedProxies_.push_back(entry.first);
    }
}

bool Controller::sweep(const btVector3& from, const btVector3& to, const ControllerFilters& filters,
                       Sweep& hit) const {
    const btTransform start = transformAt(from);
    const btTransform end = transformAt(to);

    // The hidden bodies' group and the raccoon mark are masked out, so controllers are met only
    // through their full-size proxies below.
    SweepCallback bodies(from, to, body_.get(), overlappedProxies_);
    int mask = btBroadphaseProxy::AllFilter & ~(kControllerBodyGroup | kRaccoonMark);
    if (!filters.staticBodies) {
        mask &= ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
    }
    if (!filters.dynamicBodies) {
        mask &= ~btBroadphaseProxy::DefaultFilter;
    }
    bodies.m_collisionFilterMask = mask;
    manager_.world().convexSweepTest(shape_.get(), start, end, bodies, 0);
    if (bodies.hasHit()) {
        hit.fraction = bodies.m_closestHitFraction;
        hit.normal = bodies.m_hitNormalWorld;
        hit.point = bodies.m_hitPointWorld;
        hit.object = bodies.m_hitCollisionObject;
    }

    if (filters.controllers) {
        SweepCallback controllers(from, to, &proxy_, overlappedProxies_);
        // Starting from the body hit's fraction makes the proxy sweep keep only nearer hits; with
        // no body hit, the fraction is 1.
        controllers.m_closestHitFraction = hit.fraction;
        manager_.proxyWorld().convexSweepTest(shape_.get(), start, end, controllers, 0);
        if (controllers.hasHit() && controllers.m_closestHitFraction < hit.fraction) {
            hit.fraction = controllers.m_closestHitFraction;
            hit.normal = controllers.m_hitNormalWorld;
            hit.point = controllers.m_hitPointWorld;
            hit.object = controllers.m_hitCollisionObject;
            hit.other = static_cast<Controller*>(hit.object->getUserPointer());
        }
    }
    return hit.object != nullptr;
}

// `length` is what remained of the pass before the advance to the hit. A proxy hit goes out as
// ControllersHit and any other hit as ControllerShapeHit, whose actor is null for objects that are
// not rigid bodies.
void Controller::report(const Sweep& hit, const btVector3& dir, float length) {
    ControllerHitReport* receiver = desc_.reportCallback;
    if (!receiver) {
        return;
    }
    auto fill = [&](ControllerHit& out) {
        out.controller = this;
        out.worldPos = glm::dvec3(toGlm(hit.point));
        out.worldNormal = toGlm(hit.normal);
        out.dir = toGlm(dir);
        out.length = length;
    };
    if (hit.other) {
        ControllersHit touched;
        fill(touched);
        touched.other = hit.other;
        receiver->onControllerHit(touched);
    } else {
        ControllerShapeHit touched;
        fill(touched);
        touched.actor = btRigidBody::upcast(const_cast<btCollisionObject*>(hit.object));
        receiver->onShapeHit(touched);
    }
}

void Controller::placeAt(const btVector3& position) {
    // position_ is double, but this value has passed through float.
    position_ = glm::dvec3(toGlm(position));
    const btTransform transform = transformAt(position);
    // Setting the interpolation transform too keeps the solver from reading the jump as speed.
    body_->setWorldTransform(transform);
    body_->setInterpolationWorldTransform(transform);
    // Refreshing the broadphase bounds now lets the next test in either world find the object at
    // its new place.
    manager_.world().updateSingleAabb(body_.get());
    proxy_.setWorldTransform(transform);
    manager_.proxyWorld().updateSingleAabb(&proxy_);
}

btTransform Controller::transformAt(const btVector3& position) const {
    return btTransform(orientation_, position);
}
