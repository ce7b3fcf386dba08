#pragma once
// Event lists: the callbacks a widget or a timeline fires, in two kinds that run together.
//
//   - Authored calls (EventCall), saved with the scene: a target object, the registered name of
//     a component type on it and the name of one of that type's registered operations (see
//     type_registry.hpp), with optional authored arguments. JSON, as a list:
//
//       "onClick": [
//         {"target": "Canvas/MainMenu", "component": "MainMenuScreen",
//          "operation": "OnLeaderboardClicked"},
//         {"target": "Canvas/Panel", "component": "CanvasGroup", "operation": "SetAlpha",
//          "arguments": [{"type": "Float", "value": 0.5}]}
//       ]
//
//     An argument is {"type": KIND, "value": V} with KIND one of None, Bool, Int, Float,
//     String, Object (V a path of names from the file's top, like any reference). In a list
//     that carries a value (a toggle's bool, a slider's float), "passValue": true hands that
//     value to the operation as its single argument instead of the authored ones.
//
//   - Code listeners (std::function), added and removed at run time, never saved.
//
// invoke() runs the authored calls in list order, then the listeners in the order added. Each
// call runs inside the failure boundary: a call whose target is missing, or that throws, is
// logged as an error line and the rest still run. The line names an object: the listener's
// owner when it has one, else the source object the invoking widget passes (its own). Listeners
// added while the list is being invoked wait for the next invoke; listeners removed during it are
// not called after removal.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/type_registry.hpp"

namespace engine {

// -- Authored arguments

enum class ArgumentKind : std::int32_t { None, Bool, Int, Float, String, Object };
PENNANTIA_ENUM(ArgumentKind, None, Bool, Int, Float, String, Object)

ArgumentKind kindOf(const Argument& argument);
/// Reflection of one argument as {"type": KIND, "value": V}; a reader that finds another
/// type resets the value to that kind's default before reading it.
void field(FieldVisitor& v, std::string_view name, Argument& argument);

/// One authored call: target.<component>.<operation>(arguments).
struct EventCall {
    Ref<Object> target;
    /// Registered name of the component type on the target ("Button").
    std::string component;
    /// Registered operation of that type ("SetInteractable").
    std::string operation;
    Arguments arguments;
    /// Lists with a value only: pass the invoked value as the single argument.
    bool passValue = false;

    void visitFields(FieldVisitor& v);
    /// "Target/Path.Component.Operation", for messages.
    std::string describe() const;
};

/// Runs one authored call inside the failure boundary; a missing target is logged (naming
/// source, the object whose event it is, when given), not thrown. Returns whether the
/// operation ran to the end.
bool invokeCall(const EventCall& call, const Arguments& arguments, const Object* source = nullptr);

// -- Code listeners

namespace detail {
class ListenerTableBase {
public:
    virtual ~ListenerTableBase() = default;
    virtual bool remove(std::uint64_t id) = 0;
    virtual bool contains(std::uint64_t id) const = 0;
};
} // namespace detail

/// Names one added listener; removes it on request. Copyable; outliving the list is safe.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ListenerTableBase> table, std::uint64_t id)
        : table_(std::move(table)), id_(id) {}

    /// Removes the listener; false when it was already gone (or never set).
    bool disconnect();
    /// Whether the listener is still in its list.
    bool connected() const;
    std::uint64_t id() const { return id_; }

private:
    std::weak_ptr<detail::ListenerTableBase> table_;
    std::uint64_t id_ = 0;
};

/// A connection that disconnects when it goes out of scope (a listener that must not outlive
/// the object that added it). Move-only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}
    ~ScopedConnection() { connection_.disconnect(); }
    ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::move(o.connection_)) {
        o.connection_ = {};
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.disconnect();
            connection_ = std::move(o.connection_);
            o.connection_ = {};
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    bool connected() const { return connection_.connected(); }
    void disconnect() { connection_.disconnect(); }
    /// Forgets the connection without disconnecting.
    Connection release() { return std::exchange(connection_, {}); }

private:
    Connection connection_;
};

namespace detail {
template <class... A> class ListenerTable : public ListenerTableBase {
public:
    struct Slot {
        std::uint64_t id;
        std::function<void(A...)> call;
        /// Listeners tied to a component stop (and are dropped) once it is destroyed.
        std::weak_ptr<Lifetime> owner;
        bool owned = false;
        /// The owning component, for messages; used only while owner is alive.
        const Component* ownerComponent = nullptr;
    };

    std::uint64_t add(std::function<void(A...)> f, std::weak_ptr<Lifetime> owner, bool owned,
                      const Component* ownerComponent = nullptr) {
        const std::uint64_t id = nextId_++;
        slots_.push_back({id, std::move(f), std::move(owner), owned, ownerComponent});
        return id;
    }
    bool remove(std::uint64_t id) override {
        for (auto& s : slots_)
            if (s.id == id && s.call) {
                s.call = nullptr;
                compact();
                return true;
            }
        return false;
    }
    bool contains(std::uint64_t id) const override {
        for (const auto& s : slots_)
            if (s.id == id && s.call && !expired(s))
                return true;
        return false;
    }
    void clear() {
        for (auto& s : slots_)
            s.call = nullptr;
        compact();
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& s : slots_)
            n += (s.call && !expired(s)) ? 1 : 0;
        return n;
    }
    /// Calls the listeners; a failure is logged naming the listener's owner, else source.
    void invoke(std::string_view what, const Object* source, A... args) {
        ++depth_;
        const std::size_t n = slots_.size(); // listeners added now wait for the next invoke
        for (std::size_t i = 0; i < n; ++i) {
            if (!slots_[i].call)
                continue;
            if (expired(slots_[i])) {
                slots_[i].call = nullptr;
                continue;
            }
            // A copy: the listener may remove itself (or clear the list) while it runs.
            auto call = slots_[i].call;
            const Slot& slot = slots_[i];
            const Component* owner = slot.owned ? slot.ownerComponent : nullptr;
            std::weak_ptr<Lifetime> ownerLife = slot.owner;
            const engine::detail::GameCallScope scope;
            try {
                call(args...);
            } catch (...) {
                // Name the owner while it lives (and sits on an object), else the source.
                const Object* named = source;
                const auto life = ownerLife.lock();
                if (owner && life && life->alive) {
                    try {
                        named = &owner->object();
                    } catch (...) {
                    }
                }
                logFailure(named, what, std::current_exception());
            }
        }
        --depth_;
        compact();
    }
    /// A fresh table holding the same listeners (copying a list).
    std::shared_ptr<ListenerTable> clone() const {
        auto t = std::make_shared<ListenerTable>();
        for (const auto& s : slots_)
            if (s.call && !expired(s))
                t->add(s.call, s.owner, s.owned, s.ownerComponent);
        return t;
    }

private:
    static bool expired(const Slot& s) {
        if (!s.owned)
            return false;
        auto life = s.owner.lock();
        return !life || !life->alive;
    }
    void compact() {
        if (depth_ > 0)
            return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].call || expired(slots_[i]))
                continue;
            // Never onto itself: a weak_ptr or a std::function (libc++) moved onto itself
            // comes out empty, and the listener would be lost.
            if (out != i)
                slots_[out] = std::move(slots_[i]);
            ++out;
        }
        slots_.resize(out);
    }

    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};
} // namespace detail

/// Code listeners taking A... . Copying copies the listeners (the copy's connections are its
/// own); a listener may add or remove listeners, or clear the list, while it runs.
template <class... A> class Signal {
public:
    Signal() = default;
    Signal(const Signal& o) : table_(o.table_ ? o.table_->clone() : nullptr) {}
    Signal& operator=(const Signal& o) {
        if (this != &o)
            table_ = o.table_ ? o.table_->clone() : nullptr;
        return *this;
    }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    Connection addListener(std::function<void(A...)> f) {
        return {table(), table()->add(std::move(f), {}, false)};
    }
    /// A listener that is dropped once owner is destroyed (it never runs after that).
    Connection addListener(const Component& owner, std::function<void(A...)> f) {
        return {table(), table()->add(std::move(f), owner.lifetime(), true, &owner)};
    }
    /// False when the connection names no listener of this list.
    bool removeListener(const Connection& c) {
        return table_ && c.id() != 0 && table_->remove(c.id());
    }
    void removeAllListeners() {
        if (table_)
            table_->clear();
    }
    std::size_t listenerCount() const { return table_ ? table_->count() : 0; }

    /// Calls every listener; one that throws is logged and the others still run.
    void invoke(A... args) const { invokeFrom(nullptr, args...); }
    /// As invoke; a failing listener without an owner is logged naming source (the object
    /// whose event this is).
    void invokeFrom(const Object* source, A... args) const {
        if (!table_)
            return;
        auto keep = table_; // the list may be destroyed by a listener
        keep->invoke("event listener", source, args...);
    }

private:
    using Table = detail::ListenerTable<A...>;
    const std::shared_ptr<Table>& table() {
        if (!table_)
            table_ = std::make_shared<Table>();
        return table_;
    }
    std::shared_ptr<Table> table_; // made with the first listener
};

// -- Event lists

/// A list of no-argument callbacks: authored calls, then code listeners (see the top).
class EventList {
public:
    /// The authored calls, in order.
    std::vector<EventCall> calls;

    Connection addListener(std::function<void()> f) { return listeners_.addListener(std::move(f)); }
    Connection addListener(const Component& owner, std::function<void()> f) {
        return listeners_.addListener(owner, std::move(f));
    }
    bool removeListener(const Connection& c) { return listeners_.removeListener(c); }
    /// Removes the code listeners; the authored calls stay.
    void removeAllListeners() { listeners_.removeAllListeners(); }
    std::size_t listenerCount() const { return listeners_.listenerCount(); }

    /// Runs the authored calls, then the listeners. source, the object whose event this is,
    /// is named when a call without an object of its own fails.
    void invoke(const Object* source = nullptr) const;

private:
    Signal<> listeners_;
};

/// Converts a list's value to an argument (bool, whole number, number or text).
template <class T> Argument toArgument(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return Argument(Argument::Value(value));
    else if constexpr (std::is_integral_v<T>)
        return Argument(Argument::Value(static_cast<std::int32_t>(value)));
    else if constexpr (std::is_floating_point_v<T>)
        return Argument(Argument::Value(static_cast<float>(value)));
    else
        return Argument(Argument::Value(std::string(value)));
}

/// A list of callbacks that receive one value (a toggle's state, a slider's value).
template <class T> class ValueEventList {
public:
    std::vector<EventCall> calls;

    Connection addListener(std::function<void(T)> f) {
        return listeners_.addListener(std::move(f));
    }
    Connection addListener(const Component& owner, std::function<void(T)> f) {
        return listeners_.addListener(owner, std::move(f));
    }
    bool removeListener(const Connection& c) { return listeners_.removeListener(c); }
    void removeAllListeners() { listeners_.removeAllListeners(); }
    std::size_t listenerCount() const { return listeners_.listenerCount(); }

    /// As EventList::invoke, handing value to the listeners and to passValue calls.
    void invoke(T value, const Object* source = nullptr) const {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const EventCall call = calls[i]; // a call may change the list
            if (call.passValue)
                invokeCall(call, Arguments{toArgument(value)}, source);
            else
                invokeCall(call, call.arguments, source);
        }
        listeners_.invokeFrom(source, value);
    }

private:
    Signal<T> listeners_;
};

/// An event list is saved as the JSON list of its authored calls.
void field(FieldVisitor& v, std::string_view name, EventList& list);
template <class T> void field(FieldVisitor& v, std::string_view name, ValueEventList<T>& list) {
    field(v, name, list.calls);
}

} // namespace engine
