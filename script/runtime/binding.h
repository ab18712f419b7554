#pragma once

// Turns native classes into script classes: conversions by type, and a registrar that derives each
// member's trampoline from its signature.

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/runtime/context.h"

namespace tervyn::qjs {

// The most memory that an object of a registered class can hold. One that keeps a script's text has more than its size.
template <class T>
inline constexpr size_t kMaxBytesOf = sizeof(T);

// A registered class passed by value: the other side gets an independent copy.
template <class T>
struct Converter {
    static T unwrap(const Value& value) { return *std::static_pointer_cast<T>(value.toNative(typeid(T))); }
    static Value wrap(Context& context, const T& object) {
        return context.newNative(typeid(T), std::make_shared<T>(object), kMaxBytesOf<T>);
    }
};

template <class T>
T unwrap(const Value& value) {
    return Converter<T>::unwrap(value);
}

template <class T>
Value wrap(Context& context, const T& native) {
    return Converter<T>::wrap(context, native);
}

// A registered class passed by shared owner: both sides work on one object. An empty owner is null.
template <class T>
struct Converter<std::shared_ptr<T>> {
    static std::shared_ptr<T> unwrap(const Value& value) {
        return std::static_pointer_cast<T>(value.toNative(typeid(T)));
    }
    static Value wrap(Context& context, const std::shared_ptr<T>& object) {
        return object ? context.newNative(typeid(T), object, kMaxBytesOf<T>) : context.null();
    }
};

template <>
struct Converter<bool> {
    static bool unwrap(const Value& value) { return value.toBool(); }
    static Value wrap(Context& context, bool flag) { return context.newBool(flag); }
};

template <>
struct Converter<int32_t> {
    static int32_t unwrap(const Value& value) { return value.toInt32(); }
    static Value wrap(Context& context, int32_t number) { return context.newNumber(number); }
};

template <>
struct Converter<float> {
    static float unwrap(const Value& value) { return value.toFloat(); }
    static Value wrap(Context& context, float number) { return context.newNumber(number); }
};

template <>
struct Converter<double> {
    static double unwrap(const Value& value) { return value.toDouble(); }
    static Value wrap(Context& context, double number) { return context.newNumber(number); }
};

template <>
struct Converter<std::string> {
    static std::string unwrap(const Value& value) { return value.toString(); }
    static Value wrap(Context& context, const std::string& text) { return context.newString(text); }
};

template <>
struct Converter<Value> {
    static Value unwrap(const Value& value) { return value; }
    static Value wrap(Context&, const Value& value) { return value; }
};

template <class T>
struct Converter<std::vector<T>> {
    static Value wrap(Context& context, const std::vector<T>& list) {
        std::vector<Value> elements;
        elements.reserve(list.size());
        for (const T& element : list) {
            elements.push_back(qjs::wrap(context, element));
        }
        return context.newArray(elements);
    }
};

namespace detail {

// The script arguments of a member function, or of a lambda that takes the receiver first.
template <class Member>
struct Arguments {
    template <class R, class Self, class... Args>
    static std::tuple<std::decay_t<Args>...> of(std::function<R(Self, Args...)>);
    using Tuple = decltype(of(std::function(std::declval<Member>())));
};

template <class R, class Self, class... Args>
struct Arguments<R (Self::*)(Args...)> {
    using Tuple = std::tuple<std::decay_t<Args>...>;
};

template <class R, class Self, class... Args>
struct Arguments<R (Self::*)(Args...) const> : Arguments<R (Self::*)(Args...)> {};

// Braces make the conversions, which can run script code, happen from left to right.
template <class Tuple>
Tuple unwrapArguments(const Call& call) {
    return [&]<size_t... Index>(std::index_sequence<Index...>) {
        return Tuple{unwrap<std::tuple_element_t<Index, Tuple>>(call.argument(Index))...};
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>());
}

template <class T, class Member>
decltype(auto) invokeMember(const Member& member, T& self, const Call& call) {
    return std::apply([&](auto&&... arguments) { return std::invoke(member, self, std::move(arguments)...); },
                      unwrapArguments<typename Arguments<Member>::Tuple>(call));
}

}  // namespace detail

// Registers T as a script class and collects its prototype. A member is a member function of T or a
// lambda that takes a T& first.
template <class T>
class ClassRegistrar {
public:
    ClassRegistrar(Context& context, const char* name)
        : context_(context), name_(name), prototype_(context.newObject()) {
        context.registerClass(typeid(T), name, prototype_);
    }

    // Exports a constructor that makes a T from these arguments.
    template <class... Args>
    ClassRegistrar& constructor(Context::Module& module) {
        const auto construct = [](const Call& call) {
            return std::apply(
                [&](const Args&... arguments) { return wrap(call.context(), std::make_shared<T>(arguments...)); },
                detail::unwrapArguments<std::tuple<Args...>>(call));
        };
        module.add(name_, context_.newConstructor(name_, sizeof...(Args), construct, prototype_));
        return *this;
    }

    // A member without a result returns null to the script.
    template <class Member>
    ClassRegistrar& method(const char* name, Member member) {
        return addMethod<Member>(name, [member](const Call& call) {
            const auto self = receiver(call);
            if constexpr (std::is_void_v<decltype(detail::invokeMember(member, *self, call))>) {
                detail::invokeMember(member, *self, call);
                return call.context().null();
            } else {
                return wrap(call.context(), detail::invokeMember(member, *self, call));
            }
        });
    }

    // A method that returns a new script object sharing the receiver, so that calls can be chained.
    template <class Member>
    ClassRegistrar& chainedMethod(const char* name, Member member) {
        return addMethod<Member>(name, [member](const Call& call) {
            const auto self = receiver(call);
            detail::invokeMember(member, *self, call);
            return wrap(call.context(), self);
        });
    }

    template <class Field>
    ClassRegistrar& property(const char* name, Field T::*field) {
        const Value setter = context_.newFunction(name, kSetterArgumentCount, [field](const Call& call) {
            const auto self = receiver(call);
            (*self).*field = unwrap<Field>(call.argument(0));
            return call.context().undefined();
        });
        prototype_.defineAccessor(name, getter(name, field), &setter);
        return *this;
    }

    template <class Field>
    ClassRegistrar& readOnlyProperty(const char* name, Field T::*field) {
        prototype_.defineAccessor(name, getter(name, field), nullptr);
        return *this;
    }

private:
    static constexpr unsigned kGetterArgumentCount = 1;
    static constexpr unsigned kSetterArgumentCount = 2;

    static std::shared_ptr<T> receiver(const Call& call) { return unwrap<std::shared_ptr<T>>(call.self()); }

    template <class Member>
    ClassRegistrar& addMethod(const char* name, NativeFunction function) {
        constexpr unsigned kCount = std::tuple_size_v<typename detail::Arguments<Member>::Tuple>;
        prototype_.set(name, context_.newFunction(name, kCount, std::move(function)));
        return *this;
    }

    template <class Field>
    Value getter(const char* name, Field T::*field) {
        return context_.newFunction(name, kGetterArgumentCount, [field](const Call& call) {
            return wrap(call.context(), (*receiver(call)).*field);
        });
    }

    Context& context_;
    const char* name_;
    Value prototype_;
};

}  // namespace tervyn::qjs
