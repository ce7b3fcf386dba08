#pragma once
// Bezier curves: the paths a thrown or batted ball flies along in the question scenes.
//
// BezierPath is the geometry on its own: an ordered list of anchors, each with two handles,
// joined by segments (anchor i to anchor i + 1, and on a closed path a last segment back to
// the first anchor). BezierCurve is the scene component: its anchors are its child objects
// that carry a BezierAnchor, and it keeps a BezierPath in step with them.
//
// Segment shape. A handle is an offset in its anchor's frame; it counts as absent when the
// offset's squared length is below 1e-10. From anchor A to anchor B, with A's out handle
// (handle2) and B's in handle (handle1) in world space:
//   both present    cubic   (1-u)^3 A + 3(1-u)^2 u A.out + 3(1-u) u^2 B.in + u^3 B, u in [0, 1]
//   only A.out      quadratic (1-u)^2 A + 2u(1-u) A.out + u^2 B, u clamped to [0, 1]
//   only B.in       quadratic (1-u)^2 A + 2u(1-u) B.in + u^2 B, u clamped to [0, 1]
//   neither         A + (B - A) u, not clamped
//
// Lengths. A segment's approximate length with k steps is the length of the polyline through
// its points at u = i/k, i = 0..k. The total length adds the segments' lengths at the path's
// resolution. Both the total and each segment's 10-step length are cached and measured again
// only after the path changed.
//
// Point at fraction t (pointAt). t <= 0 gives the first anchor, t >= 1 the last. Otherwise
// the open segments are walked in order with a running sum of their fractions (10-step length
// over the total length); the first whose fraction takes the sum past t is used at
// u = (t - sum) / fraction. Since the fractions use 10 steps and the total the resolution,
// they need not add up to 1:
//   - open path, t past the sum of all fractions (just below 1): the last anchor's position;
//   - closed path, no open segment taken: the closing segment, at u computed with the sum and
//     the fraction of the last open segment (so a closing segment longer than the last open
//     one reaches the first anchor before t = 1: a curved one then stays there, a straight
//     one runs on past it). A closed
//     path with a single anchor, or whose last open segment has no length, uses the closing
//     segment's own fraction instead; a closing segment without length gives its start.
// A path of zero total length (one anchor, or every anchor at one place, no loop) gives the
// first anchor's position everywhere.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class FieldVisitor;

/// The geometry of a Bezier curve, independent of any scene. Evaluating a path with no
/// anchors throws std::logic_error.
class BezierPath {
public:
    /// One anchor: its world position, the frame its handles are expressed in (the frame's
    /// origin is the position), and its two handles.
    struct Anchor {
        Vec3 position{};
        float rotationZ = 0; ///< the frame's rotation about z, in degrees
        Vec2 scale{1, 1};    ///< the frame's scale (applied before the rotation)
        Vec3 handle1{};      ///< in handle: offset in the frame, towards the previous anchor
        Vec3 handle2{};      ///< out handle: offset in the frame, towards the next anchor

        bool operator==(const Anchor&) const = default;
        /// A point of the anchor's frame in world space.
        Vec3 toWorld(Vec3 offset) const;
        Vec3 worldHandle1() const { return toWorld(handle1); }
        Vec3 worldHandle2() const { return toWorld(handle2); }
    };

    static constexpr std::int32_t kDefaultResolution = 30;
    /// The number of steps a segment's length is measured with when choosing the segment.
    static constexpr std::int32_t kSegmentChoiceSteps = 10;

    /// True when a handle offset counts as present (squared length at least 1e-10).
    static bool handlePresent(Vec3 offset);

    BezierPath() = default;
    /// Throws std::invalid_argument as setAnchors and setResolution do.
    explicit BezierPath(std::vector<Anchor> anchors, bool closed = false,
                        std::int32_t resolution = kDefaultResolution);

    // -- Anchors (every change makes the lengths be measured again)
    const std::vector<Anchor>& anchors() const { return anchors_; }
    std::size_t anchorCount() const { return anchors_.size(); }
    /// Throws std::out_of_range past the end.
    const Anchor& anchor(std::size_t index) const;
    /// Each throws std::invalid_argument, changing nothing, when an anchor holds a value that
    /// is not a finite number, and std::out_of_range for an index past the end.
    void addAnchor(const Anchor& anchor);
    void insertAnchor(std::size_t index, const Anchor& anchor); ///< index may be the count
    void setAnchor(std::size_t index, const Anchor& anchor);
    void removeAnchor(std::size_t index);
    void setAnchors(std::vector<Anchor> anchors);

    // -- Shape (a change of value makes the lengths be measured again)
    bool closed() const { return closed_; }
    void setClosed(bool closed);
    std::int32_t resolution() const { return resolution_; }
    /// Throws std::invalid_argument, changing nothing, for a resolution below 1.
    void setResolution(std::int32_t resolution);

    // -- Evaluation (each throws std::logic_error when the path has no anchors)
    /// The point at fraction t of the way along the path (see the top of this file). Throws
    /// std::invalid_argument for a NaN t.
    Vec3 pointAt(float t) const;
    /// The sum of the segments' lengths measured at the resolution; cached.
    float totalLength() const;
    /// Anchor count - 1, plus the closing segment when closed (a closed single anchor: 1).
    std::size_t segmentCount() const;
    /// Segment index's point at u (see the top of this file); the closing segment is the
    /// last index. Throws std::out_of_range for an index past segmentCount().
    Vec3 segmentPoint(std::size_t index, float u) const;
    /// Segment index's approximate length with the given number of steps (at least 1).
    float segmentLength(std::size_t index, std::int32_t steps) const;

    /// How many times the lengths have been measured; for tests and benchmarks of the cache.
    std::size_t lengthMeasurements() const { return measurements_; }

private:
    // An anchor in the form the segment formulas use.
    struct Resolved {
        Vec3 position, in, out;
        bool hasIn, hasOut;
    };

    void requireAnchors(const char* what) const;
    void changed() { dirty_ = true; }
    void refresh() const;
    static Resolved resolve(const Anchor& a);
    static Vec3 point(const Resolved& a, const Resolved& b, float u);
    static float measure(const Resolved& a, const Resolved& b, std::int32_t steps);
    const Resolved& segmentStart(std::size_t index) const;
    const Resolved& segmentEnd(std::size_t index) const;

    std::vector<Anchor> anchors_;
    bool closed_ = false;
    std::int32_t resolution_ = kDefaultResolution;

    // The cache, rebuilt by refresh() when dirty_.
    mutable bool dirty_ = true;
    mutable std::vector<Resolved> resolved_;
    mutable std::vector<float> fractions_; // open segments' 10-step length / total length
    mutable float closingFraction_ = 0;    // the closing segment's, when closed
    mutable float totalLength_ = 0;
    mutable std::size_t measurements_ = 0;
};

/// Marks a child object of a BezierCurve as an anchor. The anchor's position and frame are
/// its object's transform (world position, world z rotation, lossy scale); the handles are
/// offsets in that frame.
class BezierAnchor : public Component {
public:
    Vec3 handle1{}; ///< in handle
    Vec3 handle2{}; ///< out handle

    void visitFields(FieldVisitor& v) override;
};

/// A Bezier curve in a scene. Its anchors are its direct child objects that carry a
/// BezierAnchor, in sibling order, whether active or not. Evaluation reads them afresh and
/// measures the lengths again only when an anchor's world data differ from the last time.
class BezierCurve : public Component {
public:
    bool closed() const { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    std::int32_t resolution() const { return resolution_; }
    /// Throws std::invalid_argument, changing nothing, for a resolution below 1.
    void setResolution(std::int32_t resolution);

    /// The point at fraction t along the curve as it stands now (BezierPath::pointAt). Throws
    /// std::logic_error naming the object when it has no anchors.
    Vec3 pointAt(float t) const;
    float totalLength() const;
    /// The path as it stands now, read from the children (empty when there are none).
    const BezierPath& path() const;

    void visitFields(FieldVisitor& v) override;

private:
    void sync() const;
    void requireAnchors() const;

    bool closed_ = false;
    std::int32_t resolution_ = BezierPath::kDefaultResolution;

    mutable BezierPath path_;
    mutable std::vector<BezierPath::Anchor> scratch_;
};

} // namespace engine
