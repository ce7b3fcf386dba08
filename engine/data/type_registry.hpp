#pragma once
// Component types and component operations, registered by name so that scene files can name
// them. Registration is explicit (a register function per library, called at start) because
// static initialisers in static libraries are dropped by the linker when nothing refers to them.
//
//   engine::TypeRegistry::registerComponent<Ball>("Ball");
//   engine::TypeRegistry::registerOperation<Ball>("Ball", "SetMoveTime",
//       [](Ball& b, const engine::Arguments& a) { b.SetMoveTime(a.at(0).asFloat()); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

/// One authored argument of an operation: nothing, a bool, a whole number, a number, a text,
/// or a reference to an object in the same file (JSON: {"ref": "Path/To/Object"}).
class Argument {
public:
    using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Ref<Object>>;
    Argument() = default;
    Argument(Value v) : value_(std::move(v)) {}

    /// Each throws std::invalid_argument naming the kinds when the argument is of another kind
    /// (a whole number serves where a number is asked for).
    bool asBool() const;
    std::int32_t asInt() const;
    float asFloat() const;
    const std::string& asString() const;
    /// The object; throws MissingReferenceError when it is gone.
    Object& asObject() const;
    /// The first component of type T on the referenced object; throws when it has none.
    template <class T> T& asComponent() const {
        Ref<T> component;
        if (!component.bindTo(asObject()))
            throwNoComponent(demangledTypeName(typeid(T)));
        return component.get();
    }
    const Value& value() const { return value_; }
    Value& value() { return value_; }
    std::string describe() const;

private:
    [[noreturn]] void throwNoComponent(const std::string& type) const;

    Value value_;
};

using Arguments = std::vector<Argument>;

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Operation = std::function<void(Component&, const Arguments&)>;

    template <class T> static void registerComponent(std::string name) {
        registerFactory(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    }
    template <class T>
    static void registerOperation(const std::string& type, const std::string& operation,
                                  std::function<void(T&, const Arguments&)> f) {
        registerErasedOperation(type, operation, [f](Component& c, const Arguments& a) {
            T* t = dynamic_cast<T*>(&c);
            if (!t)
                throw std::invalid_argument("component is not a " + demangledTypeName(typeid(T)));
            f(*t, a);
        });
    }

    /// A new component of the named type, or nullptr when no type has that name.
    static std::unique_ptr<Component> create(std::string_view name);
    static bool hasComponent(std::string_view name);
    /// The registered name of a component's type, or empty.
    static std::string nameOf(const Component& c);
    /// The operation, or nullptr.
    static const Operation* findOperation(std::string_view type, std::string_view operation);
    /// Finds the component of the named type on object and calls the named operation; throws
    /// std::invalid_argument naming what is missing.
    static void invoke(Object& object, std::string_view type, std::string_view operation,
                       const Arguments& arguments);

    static void registerFactory(std::string name, const std::type_info& type, Factory factory);
    static void registerErasedOperation(const std::string& type, const std::string& operation,
                                        Operation op);
};

} // namespace engine
