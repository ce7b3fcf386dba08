#pragma once
// Engine-internal: while the runtime walks its list of components (start and update hooks),
// every component freed is recorded, so the walk can skip it without touching its memory.
#include <vector>

namespace engine {
class Component;
namespace detail {
/// Set by the runtime for the length of its walk; nullptr otherwise.
extern std::vector<const Component*>* g_freedDuringWalk;
} // namespace detail
} // namespace engine
