/*
 * Keeps a tree of owned objects and turns local placement into world placement by walking up the
 * parents. Each node owns its children and components through unique_ptrs, while parent_ and
 * scene_ are plain back pointers that must be updated on every move. Creating, moving, attaching
 * and toggling all follow one order: change the tree, refresh the back pointers, tell the scene
 * its structure changed, then activate or deactivate if the scene is live. A container node tops
 * the tree but is hidden from parent(), so paths and transforms stop just below it.
 */
#include "engine/core/object.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// -- Transform

namespace {
struct Affine {
    // x' = a*x + b*y + tx ; y' = c*x + d*y + ty ; z' = z + tz
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    Vec3 apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z + tz}; }
    // Composes so that inner is applied first and this one second; swapping the operands gives a
    // different placement.
    Affine then(const Affine& inner) const {
        // this * inner
        Affine r;
        r.a = a * inner.a + b * inner.c;
        r.b = a * inner.b + b * inner.d;
        r.c = c * inner.a + d * inner.c;
        r.d = c * inner.b + d * inner.d;
        r.tx = a * inner.tx + b * inner.ty + tx;
        r.ty = c * inner.tx + d * inner.ty + ty;
        r.tz = inner.tz + tz;
        return r;
    }
};

// Scales first, then rotates about z, then translates. The x and y Euler angles play no part.
Affine localAffine(const Transform& t) {
    const float rad = t.localEulerAngles.z * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    m.a = cs * t.localScale.x;
    m.b = -sn * t.localScale.y;
    m.c = sn * t.localScale.x;
    m.d = cs * t.localScale.y;
    m.tx = t.localPosition.x;
    m.ty = t.localPosition.y;
    m.tz = t.localPosition.z;
    return m;
}

// Starts with the object's own matrix and puts each ancestor's in front of it. With a parent at
// (10, 0) turned 90 degrees and a child at local (2, 0), the child's origin lands at (10, 2).
// Nothing is cached, so each call costs one step per level.
Affine worldAffine(const Object& o) {
    Affine m = localAffine(o.transform());
    for (const Object* p = o.parent(); p; p = p->parent())
        m = localAffine(p->transform()).then(m);
    return m;
}
} // namespace

Vec3 Transform::position() const {
    return transformPoint({0, 0, 0});
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return worldAffine(*owner_).apply(local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Affine m = worldAffine(*owner_);
    const float det = m.a * m.d - m.b * m.c;
    // A zero scale on either axis flattens the plane and leaves no inverse; the result is then the
    // local origin, with only z carried over, rather than a division by zero.
    if (std::fabs(det) < 1e-12f)
        return {0, 0, world.z - m.tz};
    const float x = world.x - m.tx, y = world.y - m.ty;
    // Inverse of the 2x2 part. With scale 2 and translation (10, 0), world (14, 6) gives x = 4, y
    // = 6, det = 4 and so local (2, 3).
    return {(m.d * x - m.b * y) / det, (-m.c * x + m.a * y) / det, world.z - m.tz};
}

void Transform::setPosition(Vec3 world) {
    if (Object* p = owner_->parent())
        localPosition = p->transform().inverseTransformPoint(world);
    else
        localPosition = world;
}

float Transform::worldRotationZ() const {
    float z = 0;
    for (const Object* o = owner_; o; o = o->parent())
        z += o->transform().localEulerAngles.z;
    return z;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with unequal
// scales it is only an approximation.
Vec2 Transform::lossyScale() const {
    Vec2 s{1, 1};
    for (const Object* o = owner_; o; o = o->parent()) {
        s.x *= o->transform().localScale.x;
        s.y *= o->transform().localScale.y;
    }
    return s;
}

// -- Object

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
    // Handles share these flags, so clearing them before anything is freed makes handles to this
    // object and its components test as missing while the members are being torn down.
    life_->alive = false;
    for (auto& c : components_)
        c->life_->alive = false;
    // Children and components go with their unique_ptrs; children first, like construction
    // in reverse.
    children_.clear();
    components_.clear();
}

std::string Object::path() const {
    if (!parent())
        return name_;
    return parent()->path() + "/" + name_;
}

Object* Object::parent() const {
    return (parent_ && !parent_->isContainer_) ? parent_ : nullptr;
}

Object& Object::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("'" + path() + "' has " + std::to_string(children_.size()) +
                                " children; no child at index " + std::to_string(index));
    return *children_[index];
}

Object* Object::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

// Follows one name per level and never backtracks: among siblings with equal names only the first
// is searched. An empty path gives this object, and a trailing slash is ignored, so "a/" finds the
// same object as "a".
Object* Object::find(std::string_view path) const {
    const Object* o = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        o = o->findChild(part);
        if (!o)
            return nullptr;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(o);
}

Object& Object::createChild(std::string name) {
    auto o = std::make_unique<Object>(std::move(name));
    Object& ref = *o;
    attachChild(std::move(o), children_.size());
    return ref;
}

void Object::structureChanged() {
    if (scene_)
        scene_->markStructureChanged();
}

void Object::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

// Takes ownership; an index past the end appends. The parent and scene pointers must be set before
// the activation check, because activeInHierarchy() reads both.
void Object::attachChild(std::unique_ptr<Object> child, std::size_t index) {
    Object& c = *child;
    c.parent_ = this;
    if (index > children_.size())
        index = children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    c.setSceneRecursive(scene_);
    structureChanged();
    if (scene_ && scene_->live() && c.activeInHierarchy())
        scene_->activateSubtree(c);
}

std::unique_ptr<Object> Object::detachFromParent() {
    if (!parent_)
        return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership leaves the vector before the erase, which would otherwise delete this
            // object. The caller must keep the returned pointer; scene_ still names the old scene
            // until someone resets it.
            std::unique_ptr<Object> self = std::move(*it);
            siblings.erase(it);
            structureChanged();
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent())
        return;
    // Walks the raw parent_ links from the new parent upwards; meeting this object there would
    // mean a cycle that owns itself.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("cannot make '" + path() + "' a child of its own subtree");
    Object* target = newParent;
    if (!target) {
        // The top of the scene or template this object belongs to.
        target = parent_;
        while (target && !target->isContainer_)
            target = target->parent_;
        if (!target)
            throw std::logic_error("'" + path() + "' has no scene to move to the top of");
    }
    // Both values depend on the old ancestors, so they are read before the detach.
    const Vec3 world = transform_.position();
    const bool wasLive = scene_ && scene_->live() && activeInHierarchy();
    Scene* const oldScene = scene_;
    std::unique_ptr<Object> self = detachFromParent();
    if (!self)
        throw std::logic_error("'" + name_ + "' has no parent to move from");
    // Leaving a live scene for a dormant tree counts as deactivation.
    if (wasLive && target->scene_ != oldScene)
        oldScene->leave(*this);
    // An object already active in the same scene is not activated a second time by the move.
    const bool becomesLive = !wasLive || target->scene_ != oldScene;
    Object& me = *self;
    target->children_.push_back(std::move(self));
    me.parent_ = target;
    me.setSceneRecursive(target->scene_);
    // Runs after the new parent is linked, since setPosition() converts through it. Only the
    // position is kept; rotation and scale stay local and may look different in the world.
    if (keepWorld)
        me.transform_.setPosition(world);
    me.structureChanged();
    Scene* s = me.scene_;
    if (s && s->live()) {
        const bool nowActive = me.activeInHierarchy();
        if (nowActive && becomesLive)
            s->activateSubtree(me);
        else if (wasLive && !nowActive)
            s->deactivateSubtree(me);
    }
}

std::size_t Object::siblingIndex() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

// The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B, C,
// A, D. Too large an index means last.
void Object::setSiblingIndex(std::size_t index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    const std::size_t from = siblingIndex();
    if (index >= siblings.size())
        index = siblings.size() - 1;
    if (from == index)
        return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    structureChanged();
}

// False without a scene, whatever the flags say. The container's own flag is not consulted.
bool Object::activeInHierarchy() const {
    if (!scene_)
        return false;
    for (const Object* o = this; o && !o->isContainer_; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Compares the effective state, not just the flag: under an inactive parent both values are
    // false, so the flag changes but nothing is activated or deactivated.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    const bool after = activeInHierarchy();
    structureChanged();
    if (scene_ && scene_->live() && before != after) {
        if (after)
            scene_->activateSubtree(*this);
        else
            scene_->deactivateSubtree(*this);
    }
}

Component& Object::attachComponent(std::unique_ptr<Component> component) {
    if (!component)
        throw std::invalid_argument("attachComponent: no component");
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    structureChanged();
    if (scene_ && scene_->live() && activeInHierarchy())
        scene_->activateSubtree(*this);
    return c;
}

Component& Object::componentAt(std::size_t index) const {
    if (index >= components_.size())
        throw std::out_of_range("'" + path() + "' has no component at index " +
                                std::to_string(index));
    return *components_[index];
}

void Object::destroy() {
    if (destroyPending_)
        return;
    if (scene_) {
        scene_->scheduleDestroy(*this);
        return;
    }
    // Dormant: nothing runs, so it can go at once.
    if (parent_) {
        // The local pointer now owns this object, so the reset runs its destructor and no member
        // may be touched afterwards. A dormant object without a parent is left to whoever owns it.
        auto self = detachFromParent();
        self.reset();
    }
}

} // namespace engine
