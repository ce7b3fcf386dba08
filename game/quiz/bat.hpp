#pragma once
// Marks the bat object of a question scene; it has no fields and no operations of its own.
#include "engine/core/component.hpp"

namespace Games::Pennantia {

class Bat : public engine::Component {};

} // namespace Games::Pennantia
