#pragma once
// The weak handle to a started frame routine, and the routine type named for declarations,
// apart from the routine machinery (engine/core/routine.hpp): a header that only declares
// routines or holds handles (every component's) includes this; the file that writes, starts
// or awaits a routine includes routine.hpp.
#include <cstdint>

namespace engine {

class Routine;

/// A weak handle to a started routine. It goes stale when the routine ends or is stopped;
/// the generation tells a reused slot from the routine it once held.
struct RoutineHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != UINT32_MAX; }
};

} // namespace engine
