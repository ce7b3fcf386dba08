#pragma once
// SetCanvasInIPad: a marker component for canvases laid out for tablets. It carries nothing
// and does nothing.
#include <string>

#include "engine/core/component.hpp"

class SetCanvasInIPad : public engine::Component {
public:
};
