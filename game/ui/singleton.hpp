#pragma once
// Base of the game's single-instance managers. The creation hook registers the component as
// its type's Instance; a later instance of the same type replaces the earlier one. Instance is
// a handle, so once the scene that held the manager is gone it is missing (using it throws)
// and nothing carries over from one scene to the next.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Games::UI {

template <class T> class Singleton : public engine::Component {
public:
    inline static engine::Ref<T> Instance;

    /// Derived managers that have creation work of their own call this first.
    void awake() override { Instance = engine::Ref<T>(static_cast<T*>(this)); }
};

} // namespace Games::UI
