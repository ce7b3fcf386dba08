#pragma once
// A component whose element clips its children (a scroll view's viewport): while it is
// enabled, everything below its object is drawn only inside the element's rect (as an
// axis-aligned box on screen) and takes taps only there. The element's own graphics are not
// clipped. Clips nest: a clipper inside another clips to the overlap. The canvas finds
// clippers by type (widget_roles.hpp) and adds the clip to the draw list.

namespace engine {

class ChildClipper {
public:
    virtual ~ChildClipper() = default;
};

} // namespace engine
