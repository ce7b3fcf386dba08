#pragma once
// A canvas group: fades and switches input for a whole subtree of user-interface elements.
// Groups combine down the tree: an element's alpha is the product of the alphas of every
// group on it and above it; it is interactable only when every such group is, and takes
// rays only when every such group blocks raycasts. A group with blocksRaycasts off lets the
// ray through to what lies beneath; one with interactable off leaves its elements hit (they
// still stop the ray) but makes its controls ignore input. A switched-off group component
// counts as absent. Each group's alpha counts clamped to 0..1 (not a number counts as 0), so
// a fade whose curve overshoots neither brightens what a group above dims nor makes two
// negative alphas visible.
#include "engine/core/component.hpp"

namespace engine {

/// What the groups on an object and above it give it.
/// A group's alpha as it counts in the product: clamped to 0..1, 0 for not a number.
constexpr float effectiveGroupAlpha(float alpha) {
    return alpha > 0 ? (alpha < 1 ? alpha : 1) : 0;
}

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    constexpr bool operator==(const GroupState&) const = default;
};

class CanvasGroup : public Component {
public:
    // -- Authored fields
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The state an element inside this group gets from it and from the groups above.
    GroupState combined() const;
    /// The groups on o and above it, combined (an object outside every group gets the
    /// defaults: alpha 1, interactable, blocking).
    static GroupState stateOf(const Object& o);
    /// Combines the enabled groups on o alone into s.
    static void combineOn(const Object& o, GroupState& s);

    void visitFields(FieldVisitor& v) override;
};

} // namespace engine
