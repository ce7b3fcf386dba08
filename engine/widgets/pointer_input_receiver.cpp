/*
 * Walks from an object up through its parents and refuses input at the first receiver that is
 * disabled.
 */
#include "engine/widgets/pointer_input_receiver.hpp"

#include "engine/core/object.hpp"

namespace engine {

bool PointerInputReceiver::inputAllowed(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto* r : p->getComponents<PointerInputReceiver>())
            if (!r->enabled())
                return false;
    return true;
}

} // namespace engine
