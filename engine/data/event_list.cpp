/*
 * Visits authored event calls for reading and writing, runs them, and lets a Connection reach the
 * table that holds its listener. EventList::invoke hands each call to invokeCall, which finds the
 * target and runs the named operation through TypeRegistry inside guarded. The code listeners
 * follow once the authored calls are done.
 */
#include "engine/data/event_list.hpp"

#include <variant>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace engine {

// The case numbers are positions in the variant Argument::Value, so a change to the order of its
// alternatives must be matched here.
ArgumentKind kindOf(const Argument& argument) {
    switch (argument.value().index()) {
    case 1:
        return ArgumentKind::Bool;
    case 2:
        return ArgumentKind::Int;
    case 3:
        return ArgumentKind::Float;
    case 4:
        return ArgumentKind::String;
    case 5:
        return ArgumentKind::Object;
    default:
        return ArgumentKind::None;
    }
}

namespace {
Argument::Value defaultOf(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::Bool:
        return false;
    case ArgumentKind::Int:
        return std::int32_t{0};
    case ArgumentKind::Float:
        return 0.0f;
    case ArgumentKind::String:
        return std::string();
    case ArgumentKind::Object:
        return Ref<Object>();
    default:
        return std::monostate{};
    }
}
} // namespace

void field(FieldVisitor& v, std::string_view name, Argument& argument) {
    if (!v.beginRecord(name))
        return;
    ArgumentKind kind = kindOf(argument);
    field(v, "type", kind);
    // Without this reset, std::get below would throw on a changed kind. An argument holding Int 3
    // that reads type Float first becomes 0.0f, then takes the value read. When the kind is
    // unchanged, the present value stays until the reader replaces it.
    if (v.reading() && kind != kindOf(argument))
        argument.value() = defaultOf(kind);
    // The variant now holds the alternative of `kind`; the value is visited in place so that
    // a reader resolving references writes into the handle that stays in the argument.
    Argument::Value& value = argument.value();
    switch (kind) {
    case ArgumentKind::Bool:
        field(v, "value", std::get<bool>(value));
        break;
    case ArgumentKind::Int:
        field(v, "value", std::get<std::int32_t>(value));
        break;
    case ArgumentKind::Float:
        field(v, "value", std::get<float>(value));
        break;
    case ArgumentKind::String:
        field(v, "value", std::get<std::string>(value));
        break;
    case ArgumentKind::Object:
        field(v, "value", static_cast<RefBase&>(std::get<Ref<Object>>(value)));
        break;
    case ArgumentKind::None:
        break;
    }
    v.endRecord();
}

void EventCall::visitFields(FieldVisitor& v) {
    field(v, "target", target);
    field(v, "component", component);
    field(v, "operation", operation);
    field(v, "arguments", arguments);
    field(v, "passValue", passValue);
}

std::string EventCall::describe() const {
    std::string where;
    if (const Object* o = target.tryGet())
        where = o->path();
    else
        where = "(missing)";
    return where + "." + component + "." + operation;
}

// The arguments come separately from the call because ValueEventList passes the invoked value in
// place of call.arguments when passValue is set.
bool invokeCall(const EventCall& call, const Arguments& arguments, const Object* source) {
    Object* target = call.target.tryGet();
    if (!target) {
        Log::error("event " + call.component + "." + call.operation +
                   (source ? " on '" + source->path() + "'" : std::string()) +
                   ": the target object is missing; the call is skipped");
        return false;
    }
    return guarded(target, "event " + call.component + "." + call.operation, [&] {
        TypeRegistry::invoke(*target, call.component, call.operation, arguments);
    });
}

void EventList::invoke(const Object* source) const {
    // By index and from a copy: a call may change the list.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The size is checked again on each pass, so a call appended by a running call still runs
        // in this invoke.
        const EventCall call = calls[i];
        invokeCall(call, call.arguments, source);
    }
    // The listener table takes its count only now, so a listener added by one of the authored
    // calls above already runs this time.
    listeners_.invokeFrom(source);
}

void field(FieldVisitor& v, std::string_view name, EventList& list) {
    field(v, name, list.calls);
}

// The locked pointer keeps the table alive during the removal, while the reset makes a second
// disconnect return false. Tables number listeners from 1, so id 0 means the connection was never
// set.
bool Connection::disconnect() {
    auto t = table_.lock();
    table_.reset();
    return t && id_ != 0 && t->remove(id_);
}

// A listener whose owning component is destroyed counts as not connected, even while its slot is
// still in the table.
bool Connection::connected() const {
    auto t = table_.lock();
    return t && id_ != 0 && t->contains(id_);
}

} // namespace engine
