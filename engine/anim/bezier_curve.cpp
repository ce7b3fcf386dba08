/*
 * Evaluates paths of straight, quadratic and cubic Bezier segments by fraction of length, and
 * builds such a path from a scene object's children. Changing the anchors or the shape marks the
 * cached lengths dirty. Evaluation goes through refresh(), which resolves the anchors to world
 * space and measures the segments again if the cache is dirty; pointAt then picks a segment from
 * the cached fractions and hands it to point(). BezierCurve calls sync() before evaluating, so
 * that its own path matches the children, and relies on the path's change checks to keep the cache
 * between calls.
 */
#include "engine/anim/bezier_curve.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace engine {

namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void checkAnchor(const BezierPath::Anchor& a, std::size_t index) {
    const auto fail = [&](const char* what) {
        throw std::invalid_argument("Bezier anchor " + std::to_string(index) + " has " + what +
                                    " that is not a finite number");
    };
    if (!finite(a.position))
        fail("a position");
    if (!std::isfinite(a.rotationZ))
        fail("a rotation");
    if (!finite(a.scale))
        fail("a scale");
    if (!finite(a.handle1))
        fail("an in handle");
    if (!finite(a.handle2))
        fail("an out handle");
}

// With 0 steps the loop in measure() would not run, the total would be 0, and pointAt would give
// the first anchor for every t below 1.
void checkResolution(std::int32_t resolution) {
    if (resolution < 1)
        throw std::invalid_argument("a Bezier curve's resolution must be at least 1, not " +
                                    std::to_string(resolution));
}

void checkIndex(std::size_t index, std::size_t count, const char* what) {
    if (index >= count)
        throw std::out_of_range(std::string("Bezier path has ") + std::to_string(count) + " " +
                                what + "; no " + what + " at index " + std::to_string(index));
}

} // namespace

// -- Anchor

Vec3 BezierPath::Anchor::toWorld(Vec3 offset) const {
    // Order matters: scale, then rotate about z, then translate; z is neither scaled nor rotated.
    // With rotationZ 90 and scale (2, 1), the offset (1, 0, 0) becomes (2, 0) and then (0, 2) from
    // the position.
    const float rad = rotationZ * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float x = offset.x * scale.x, y = offset.y * scale.y;
    return {position.x + cs * x - sn * y, position.y + sn * x + cs * y, position.z + offset.z};
}

bool BezierPath::handlePresent(Vec3 offset) {
    // Written as a negation so that a NaN offset counts as present instead of silently turning the
    // segment into a simpler shape.
    return !(offset.sqrLength() < 1e-10f);
}

// -- BezierPath: anchors and shape

BezierPath::BezierPath(std::vector<Anchor> anchors, bool closed, std::int32_t resolution)
    : closed_(closed) {
    setResolution(resolution);
    setAnchors(std::move(anchors));
}

const BezierPath::Anchor& BezierPath::anchor(std::size_t index) const {
    checkIndex(index, anchors_.size(), "anchors");
    return anchors_[index];
}

void BezierPath::addAnchor(const Anchor& anchor) {
    insertAnchor(anchors_.size(), anchor);
}

void BezierPath::insertAnchor(std::size_t index, const Anchor& anchor) {
    // One more place than there are anchors: with 3 anchors, indices 0 to 3 are accepted, and 3
    // appends.
    checkIndex(index, anchors_.size() + 1, "places for an anchor");
    checkAnchor(anchor, index);
    anchors_.insert(anchors_.begin() + static_cast<std::ptrdiff_t>(index), anchor);
    changed();
}

void BezierPath::setAnchor(std::size_t index, const Anchor& anchor) {
    checkIndex(index, anchors_.size(), "anchors");
    checkAnchor(anchor, index);
    anchors_[index] = anchor;
    changed();
}

void BezierPath::removeAnchor(std::size_t index) {
    checkIndex(index, anchors_.size(), "anchors");
    anchors_.erase(anchors_.begin() + static_cast<std::ptrdiff_t>(index));
    changed();
}

void BezierPath::setAnchors(std::vector<Anchor> anchors) {
    // Everything is checked before the move, so a bad anchor leaves the path and its cache as they
    // were.
    for (std::size_t i = 0; i < anchors.size(); ++i)
        checkAnchor(anchors[i], i);
    anchors_ = std::move(anchors);
    changed();
}

void BezierPath::setClosed(bool closed) {
    // BezierCurve::sync calls this on each evaluation; without the early return the lengths would
    // be measured every time.
    if (closed_ == closed)
        return;
    closed_ = closed;
    changed();
}

void BezierPath::setResolution(std::int32_t resolution) {
    checkResolution(resolution);
    if (resolution_ == resolution)
        return;
    resolution_ = resolution;
    changed();
}

// -- BezierPath: segments

BezierPath::Resolved BezierPath::resolve(const Anchor& a) {
    Resolved r;
    r.position = a.position;
    r.in = a.worldHandle1();
    r.out = a.worldHandle2();
    r.hasIn = handlePresent(a.handle1);
    r.hasOut = handlePresent(a.handle2);
    return r;
}

Vec3 BezierPath::point(const Resolved& a, const Resolved& b, float u) {
    // The handles that matter are the two between the anchors: a's out and b's in. For the cubic
    // at u = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
    if (a.hasOut && b.hasIn) {
        u = clamp01(u);
        const float v = 1 - u;
        return a.position * (v * v * v) + a.out * (3 * v * v * u) + b.in * (3 * v * u * u) +
               b.position * (u * u * u);
    }
    if (a.hasOut || b.hasIn) {
        u = clamp01(u);
        const float v = 1 - u;
        const Vec3 control = a.hasOut ? a.out : b.in;
        return a.position * (v * v) + control * (2 * u * v) + b.position * (u * u);
    }
    return a.position + (b.position - a.position) * u;
}

// Sums chords, so a curved segment comes out no longer than it really is, and a single step gives
// the straight distance between the ends.
float BezierPath::measure(const Resolved& a, const Resolved& b, std::int32_t steps) {
    float length = 0;
    Vec3 previous = a.position;
    for (std::int32_t i = 1; i <= steps; ++i) {
        const Vec3 p = point(a, b, static_cast<float>(i) / static_cast<float>(steps));
        length += distance(previous, p);
        previous = p;
    }
    return length;
}

std::size_t BezierPath::segmentCount() const {
    // Without this the unsigned subtraction below would wrap around. Three anchors give 2 segments
    // open and 3 closed.
    if (anchors_.empty())
        return 0;
    return anchors_.size() - 1 + (closed_ ? 1 : 0);
}

const BezierPath::Resolved& BezierPath::segmentStart(std::size_t index) const {
    return resolved_[index];
}

const BezierPath::Resolved& BezierPath::segmentEnd(std::size_t index) const {
    // The modulo sends the closing segment back to anchor 0. Callers must have run refresh() on a
    // path with anchors, or resolved_ may be stale or empty.
    return resolved_[(index + 1) % resolved_.size()];
}

void BezierPath::requireAnchors(const char* what) const {
    if (anchors_.empty())
        throw std::logic_error(std::string("Bezier curve has no anchors: cannot ") + what);
}

// Const evaluation writes the mutable cache here, so concurrent const calls on one path need
// outside synchronisation.
void BezierPath::refresh() const {
    if (!dirty_)
        return;
    resolved_.clear();
    resolved_.reserve(anchors_.size());
    for (const Anchor& a : anchors_)
        resolved_.push_back(resolve(a));

    const std::size_t n = resolved_.size();
    const std::size_t open = n == 0 ? 0 : n - 1;
    float total = 0;
    for (std::size_t i = 0; i < open; ++i)
        total += measure(resolved_[i], resolved_[i + 1], resolution_);
    if (closed_ && n > 0)
        total += measure(resolved_[n - 1], resolved_[0], resolution_);

    fractions_.resize(open);
    // When the total is 0 these divisions give no usable numbers; pointAt returns before it reads
    // them.
    for (std::size_t i = 0; i < open; ++i)
        fractions_[i] = measure(resolved_[i], resolved_[i + 1], kSegmentChoiceSteps) / total;
    closingFraction_ =
        closed_ && n > 0 ? measure(resolved_[n - 1], resolved_[0], kSegmentChoiceSteps) / total : 0;
    totalLength_ = total;
    ++measurements_;
    // Cleared last, so that an exception while rebuilding leaves the cache marked for another
    // attempt.
    dirty_ = false;
}

// -- BezierPath: evaluation

Vec3 BezierPath::pointAt(float t) const {
    requireAnchors("evaluate a point");
    if (std::isnan(t))
        throw std::invalid_argument("Bezier curve point asked for at a fraction that is NaN");
    if (t <= 0)
        return anchors_.front().position;
    if (t >= 1)
        return anchors_.back().position;
    refresh();
    if (!(totalLength_ > 0))
        return anchors_.front().position;

    float sum = 0;
    float fraction = 0;
    for (std::size_t i = 0; i < fractions_.size(); ++i) {
        fraction = fractions_[i];
        // sum never exceeds t here, so a segment of fraction 0 cannot be taken and the division is
        // by a positive number. With fractions 0.25 and 0.75, t = 0.4 passes the first and lands
        // in the second at u = 0.15 / 0.75 = 0.2.
        if (sum + fraction > t)
            return point(segmentStart(i), segmentEnd(i), (t - sum) / fraction);
        sum += fraction;
    }
    if (!closed_)
        return anchors_.back().position;
    // The closing segment, measured with the last open segment's fraction (see the header).
    const std::size_t closing = resolved_.size() - 1;
    if (!(fraction > 0))
        fraction = closingFraction_;
    if (!(fraction > 0))
        return anchors_.back().position;
    // With a sum of 0.75 and a last open fraction of 0.125, t = 0.875 already gives u = 1, and t =
    // 0.9375 gives 1.5, which point() clamps unless the segment is straight.
    return point(segmentStart(closing), segmentEnd(closing), (t - sum) / fraction);
}

float BezierPath::totalLength() const {
    requireAnchors("measure its length");
    refresh();
    return totalLength_;
}

Vec3 BezierPath::segmentPoint(std::size_t index, float u) const {
    requireAnchors("evaluate a segment");
    checkIndex(index, segmentCount(), "segments");
    // The index was checked against anchors_, but the lookup reads resolved_, which may still
    // describe the path before its last change.
    refresh();
    return point(segmentStart(index), segmentEnd(index), u);
}

float BezierPath::segmentLength(std::size_t index, std::int32_t steps) const {
    requireAnchors("measure a segment");
    checkIndex(index, segmentCount(), "segments");
    if (steps < 1)
        throw std::invalid_argument("a segment is measured with at least 1 step, not " +
                                    std::to_string(steps));
    refresh();
    return measure(segmentStart(index), segmentEnd(index), steps);
}

// -- BezierAnchor

void BezierAnchor::visitFields(FieldVisitor& v) {
    field(v, "handle1", handle1);
    field(v, "handle2", handle2);
}

// -- BezierCurve

void BezierCurve::setResolution(std::int32_t resolution) {
    // Checked here so the caller gets the error at once; path_ receives the value at the next
    // sync().
    checkResolution(resolution);
    resolution_ = resolution;
}

void BezierCurve::sync() const {
    const Object& self = object();
    scratch_.clear();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        const Object& child = self.child(i);
        const BezierAnchor* marker = child.getComponent<BezierAnchor>();
        if (!marker)
            continue;
        const Transform& t = child.transform();
        scratch_.push_back(
            {t.position(), t.worldRotationZ(), t.lossyScale(), marker->handle1, marker->handle2});
    }
    // The comparison is exact, so the smallest change in world data causes a new measurement. A
    // NaN never equals itself, so a bad child throws on each call while path_ keeps its last valid
    // anchors.
    if (scratch_ != path_.anchors()) {
        try {
            path_.setAnchors(scratch_);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("Bezier curve '" + self.path() + "': " + e.what());
        }
    }
    path_.setClosed(closed_);
    path_.setResolution(resolution_);
}

void BezierCurve::requireAnchors() const {
    // Tested ahead of the path's own check so that the error can name the scene object.
    if (path_.anchorCount() == 0)
        throw std::logic_error("Bezier curve '" + object().path() +
                               "' has no anchors (no child object with a BezierAnchor): "
                               "cannot evaluate it");
}

Vec3 BezierCurve::pointAt(float t) const {
    sync();
    requireAnchors();
    return path_.pointAt(t);
}

float BezierCurve::totalLength() const {
    sync();
    requireAnchors();
    return path_.totalLength();
}

const BezierPath& BezierCurve::path() const {
    // Having no anchors is allowed here. The returned reference is to the live path, which later
    // calls on this curve may change.
    sync();
    return path_;
}

void BezierCurve::visitFields(FieldVisitor& v) {
    field(v, "closed", closed_);
    // Goes through a local so that a value being read is validated by setResolution before it is
    // stored.
    std::int32_t resolution = resolution_;
    field(v, "resolution", resolution);
    if (v.reading())
        setResolution(resolution);
}

} // namespace engine
