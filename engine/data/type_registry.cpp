/*
 * Keeps two process-wide tables, one from component names to factories and one from joined type
 * and operation names to calls, and reads authored arguments by kind. Registering a factory also
 * gives the name to Component, so a live component can be traced back to it. invoke joins the
 * pieces: it finds the operation by key, picks the component by its registered name and hands over
 * the arguments, whose accessors throw on a wrong kind. A name must be registered before a create
 * or invoke that relies on it.
 */
#include "engine/data/type_registry.hpp"

#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/object.hpp"

namespace engine {
namespace {
struct Registry {
    // The transparent comparison lets find and count take a string_view without building a
    // std::string first.
    std::map<std::string, TypeRegistry::Factory, std::less<>> factories;
    std::map<std::string, TypeRegistry::Operation, std::less<>> operations; // "Type.Operation"
};
Registry& registry() {
    // Built on the first call, so registration does not depend on the order in which static
    // objects are initialised.
    static Registry r;
    return r;
}
std::string opKey(std::string_view type, std::string_view op) {
    std::string k(type);
    k += '.';
    k += op;
    return k;
}

const char* kindName(const Argument::Value& v) {
    // The cases follow the order of the alternatives in Argument::Value, so a change there must be
    // matched here: index 2 is std::int32_t, a "whole number".
    switch (v.index()) {
    case 0:
        return "nothing";
    case 1:
        return "true/false";
    case 2:
        return "whole number";
    case 3:
        return "number";
    case 4:
        return "text";
    default:
        return "object reference";
    }
}
} // namespace

bool Argument::asBool() const {
    if (auto* b = std::get_if<bool>(&value_))
        return *b;
    throw std::invalid_argument(std::string("expected true/false, got ") + kindName(value_));
}

std::int32_t Argument::asInt() const {
    if (auto* i = std::get_if<std::int32_t>(&value_))
        return *i;
    throw std::invalid_argument(std::string("expected a whole number, got ") + kindName(value_));
}

float Argument::asFloat() const {
    if (auto* f = std::get_if<float>(&value_))
        return *f;
    // An authored 3 is held as a whole number and comes back as 3.0f; asInt makes no such
    // conversion from a float.
    if (auto* i = std::get_if<std::int32_t>(&value_))
        return static_cast<float>(*i);
    throw std::invalid_argument(std::string("expected a number, got ") + kindName(value_));
}

const std::string& Argument::asString() const {
    if (auto* s = std::get_if<std::string>(&value_))
        return *s;
    throw std::invalid_argument(std::string("expected a text, got ") + kindName(value_));
}

Object& Argument::asObject() const {
    if (auto* r = std::get_if<Ref<Object>>(&value_))
        return r->get();
    throw std::invalid_argument(std::string("expected an object reference, got ") +
                                kindName(value_));
}

void Argument::throwNoComponent(const std::string& type) const {
    throw std::invalid_argument("'" + asObject().path() + "' has no " + type);
}

std::string Argument::describe() const {
    return kindName(value_);
}

void TypeRegistry::registerFactory(std::string name, const std::type_info& type, Factory factory) {
    auto& r = registry();
    // Must come before the next line, which moves name away. Registering a name again replaces its
    // factory.
    Component::setRegisteredName(type, name);
    r.factories[std::move(name)] = std::move(factory);
}

void TypeRegistry::registerErasedOperation(const std::string& type, const std::string& operation,
                                           Operation op) {
    registry().operations[opKey(type, operation)] = std::move(op);
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) {
    auto& r = registry();
    auto it = r.factories.find(name);
    if (it == r.factories.end())
        return nullptr;
    return it->second();
}

bool TypeRegistry::hasComponent(std::string_view name) {
    return registry().factories.count(name) != 0;
}

std::string TypeRegistry::nameOf(const Component& c) {
    const std::string* name = Component::registeredName(typeid(c));
    return name ? *name : std::string();
}

const TypeRegistry::Operation* TypeRegistry::findOperation(std::string_view type,
                                                           std::string_view operation) {
    auto& r = registry();
    auto it = r.operations.find(opKey(type, operation));
    // Map elements stay where they are when others are added, so the pointer outlives later
    // registrations.
    return it == r.operations.end() ? nullptr : &it->second;
}

void TypeRegistry::invoke(Object& object, std::string_view type, std::string_view operation,
                          const Arguments& arguments) {
    const Operation* op = findOperation(type, operation);
    if (!op)
        throw std::invalid_argument("no operation " + opKey(type, operation) + " is registered");
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        // Compares the name registered for the component's own type, so a derived type registered
        // under another name does not match.
        if (nameOf(c) == type) {
            (*op)(c, arguments);
            // Only the first match is called, and the loop is left before it could look at a
            // component list the operation may have changed.
            return;
        }
    }
    throw std::invalid_argument("'" + object.path() + "' has no " + std::string(type));
}

} // namespace engine
