#pragma once
// The "current" instance of an engine service (the runtime, the render system, the event
// system, the audio engine): the one made last that still lives. A service holds a
// CurrentInstance member; constructing it makes the service current, destroying it hands the
// role back to the one made before. Services are normally destroyed in the reverse order of
// construction; one destroyed out of order is taken out of the chain wherever it sits, so
// no stale pointer is ever handed out.
#include <stdexcept>

namespace engine {

template <class T> class CurrentInstance {
public:
    explicit CurrentInstance(T& self) noexcept : self_(&self), below_(top_) { top_ = this; }
    ~CurrentInstance() {
        CurrentInstance** link = &top_;
        while (*link && *link != this)
            link = &(*link)->below_;
        if (*link)
            *link = below_;
    }
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

    /// The current instance, or nullptr when there is none.
    static T* find() noexcept { return top_ ? top_->self_ : nullptr; }
    /// The current instance; throws std::logic_error with howToFix when there is none.
    static T& get(const char* howToFix) {
        if (!top_)
            throw std::logic_error(howToFix);
        return *top_->self_;
    }

private:
    inline static CurrentInstance* top_ = nullptr;
    T* self_;
    CurrentInstance* below_;
};

} // namespace engine
