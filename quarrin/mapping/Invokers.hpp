#pragma once
// The invokers of the script classes: what the host calls when a script calls a member. An invoker
// converts the script values into native arguments by the declared type names, calls the bound
// native member and converts its result back; afterwards it rebinds script objects whose
// copy-on-write handles were detached during the call. Invokers catch nothing: whatever a
// conversion, the member or the result conversion throws reaches the host unchanged.
//
// Native parameter types choose the conversion:
// - bool, unsigned int, unsigned long, double: host scalars ("boolean", "uint32", "uint64",
//   "double scalar");
// - std::u16string, Krel::String: host texts ("DalvFactoryString scalar", "character row");
// - framework and metamodel handles: the first element's framework record under the declared type
//   name, a null handle for an empty array;
// - reader and writer factories, element matcher: the native object itself, bound by its script
//   object (an empty array is refused before the member runs);
// - Modification, ModificationSequence: a handle on the shared data record bound to the script
//   object, the default handle for an empty array.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "dalv/factory.hpp"
#include "quarrin/arxml/matcher/ElementMatcher.hpp"
#include "quarrin/arxml/matcher/ModificationSequence.hpp"
#include "zep/zep.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

namespace matcher = mmArplatform::matcher;
using dalv::factory::basic::BindingRegistry;

// The handle classes whose script objects are bound to their shared data records.
template <class T>
struct HandleClass : std::false_type {};
template <>
struct HandleClass<matcher::Modification> : std::true_type {
    static constexpr const char* kScriptName = "Velmora.metamodel.arplatform.Modification";
};
template <>
struct HandleClass<matcher::ModificationSequence> : std::true_type {
    static constexpr const char* kScriptName = "Velmora.metamodel.arplatform.ModificationSequence";
};

// Classes bound to the library object itself, passed by reference.
template <class T>
struct NativeObject : std::false_type {};
template <>
struct NativeObject<Krel::Serializer::XmiReaderFactory> : std::true_type {};
template <>
struct NativeObject<Krel::Serializer::XmiWriterFactory> : std::true_type {};
template <>
struct NativeObject<matcher::ElementMatcher> : std::true_type {};

// Framework and metamodel handles: rebuilt from a framework record, which they expose.
template <class T>
constexpr bool kFrameworkHandle = std::is_constructible_v<T, Krel::Interface*, Krel::Deviant> && !HandleClass<T>::value;

namespace detail {

inline double scalarOf(const zqArray_tag* value) {
    using namespace matrix::detail::noninlined::zq_array_api;
    if (const double* d = zqDoubleData(value)) return *d;
    if (const std::uint32_t* u = zqUInt32Data(value)) return *u;
    if (const std::uint8_t* l = zqLogicalData(value)) return *l;
    zepErrMsgIdAndTxt("", "Expected a numeric scalar.");
}

// The whole part of a scalar as 64 bits, two's complement for negative values.
inline std::uint64_t wholeOf(const zqArray_tag* value) {
    const double v = scalarOf(value);
    if (!std::isfinite(v)) return 0;
    if (v >= 18446744073709551616.0) return ~std::uint64_t(0);
    if (v >= 0) return static_cast<std::uint64_t>(v);
    if (v <= -9223372036854775808.0) return std::uint64_t(1) << 63;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
}

// The native data that the first element of an object array holds for the type name; null for an
// empty array.
inline void* nativeDataOf(const zqArray_tag* value, const std::string& typeName) {
    dalv::KVXInterfacePtr object = dalv::omGetArrayElement(value, 0);
    return object ? object->getNativeData(dalv::KVXNameID(typeName)) : nullptr;
}

inline std::size_t elementCount(const zqArray_tag* value) {
    using namespace matrix::detail::noninlined::zq_array_api;
    return zqRowCount(value) * zqColumnCount(value);
}

} // namespace detail

// A handle-class value as the call sees it: the handle, and the record and script object it was
// bound to (none for an empty array), for rebinding after the call.
template <class H>
struct BoundHandle {
    H handle;
    typename H::Data* record = nullptr;
    const zqArray_tag* script = nullptr;

    operator H&() noexcept { return handle; }
    operator H*() noexcept { return &handle; }

    // After the call: a handle that was detached moves its script object to the new record.
    void rebind() noexcept {
        typename H::Data* const now = handle.data();
        if (!record || now == record) return;
        try {
            BindingRegistry::hijack(record, now, const_cast<zqArray_tag*>(script), HandleClass<H>::kScriptName);
            now->counter.ref();
            if (!record->counter.deref()) destroyPayload(record);
        } catch (...) {
            std::terminate();
        }
    }
};

// Conversion of one script value into the native parameter type T (decayed).
template <class T, class Enable = void>
struct In;

template <>
struct In<bool> {
    static bool get(const zqArray_tag* v, const std::string&) { return detail::scalarOf(v) != 0; }
};
template <>
struct In<unsigned int> {
    static unsigned int get(const zqArray_tag* v, const std::string&) {
        return static_cast<unsigned int>(detail::wholeOf(v) & 0xFFFFFFFFu);
    }
};
template <>
struct In<unsigned long> {
    static unsigned long get(const zqArray_tag* v, const std::string&) {
        return static_cast<unsigned long>(detail::wholeOf(v));
    }
};
template <>
struct In<double> {
    static double get(const zqArray_tag* v, const std::string&) { return detail::scalarOf(v); }
};

inline std::u16string textArgument(const zqArray_tag* v, const std::string& typeName) {
    return typeName == "character row" ? matrix::textOf(v) : dalv::factory::extractString(v);
}
template <>
struct In<std::u16string> {
    static std::u16string get(const zqArray_tag* v, const std::string& t) { return textArgument(v, t); }
};
template <>
struct In<Krel::String> {
    static Krel::String get(const zqArray_tag* v, const std::string& t) { return Krel::String(textArgument(v, t)); }
};

template <class T>
struct In<T, std::enable_if_t<kFrameworkHandle<T>>> {
    static T get(const zqArray_tag* v, const std::string& typeName) {
        void* data = detail::nativeDataOf(v, typeName);
        if (!data) return T();
        const Krel::DeviantRegistry::VariantInfo info = Krel::DeviantRegistry::getVariantInfo(data);
        return T(info.interface, info.deviant);
    }
};

template <class T>
struct In<T, std::enable_if_t<NativeObject<T>::value>> {
    static std::reference_wrapper<T> get(const zqArray_tag* v, const std::string& typeName) {
        void* native = detail::nativeDataOf(v, typeName);
        // The member needs a real object: an empty value is refused here, as an empty self is.
        dalv::factory::impl::validateSelfPointer(native);
        return std::ref(*static_cast<T*>(native));
    }
};

template <class H>
struct In<H, std::enable_if_t<HandleClass<H>::value>> {
    static BoundHandle<H> get(const zqArray_tag* v, const std::string& typeName) {
        const std::size_t count = detail::elementCount(v);
        if (count > 1) KREL_ASSERT(false, "Parameter must be either an empty array or a scalar");
        BoundHandle<H> bound;
        if (count == 0) return bound;
        auto* record = static_cast<typename H::Data*>(detail::nativeDataOf(v, typeName));
        if (!record) return bound;
        record->counter.ref();
        bound.handle = H(record);
        bound.record = record;
        bound.script = v;
        return bound;
    }
};
// `at` takes its sequence by pointer.
template <class H>
struct In<H*, std::enable_if_t<HandleClass<H>::value>> : In<H> {};

template <class T>
void rebindAfterCall(T&) noexcept {}
template <class H>
void rebindAfterCall(BoundHandle<H>& bound) noexcept {
    bound.rebind();
}

// Conversion of a result into a new host value.
// A framework object or sequence: announced under its binding identity and the name the framework
// gives it (when `ownName`), else the declared name; a new binding gains one reference. A null
// record gives a new script object of the declared name holding nothing.
zqArray_tag* frameworkResult(Krel::Interface* record, const std::string& typeName, bool immutable, bool ownName);

template <class R, class Enable = void>
struct Out;

template <>
struct Out<bool> {
    static zqArray_tag* put(bool v, const std::string&) { return zq::makeLogical(v); }
};
template <>
struct Out<int> {
    static zqArray_tag* put(int v, const std::string&) { return zq::makeDouble(v); }
};
template <>
struct Out<unsigned long> {
    static zqArray_tag* put(unsigned long v, const std::string&) { return zq::makeDouble(static_cast<double>(v)); }
};
template <>
struct Out<std::u16string> {
    static zqArray_tag* put(const std::u16string& v, const std::string&) {
        return matrix::detail::noninlined::zq_array_api::zqTextArray16(v.c_str());
    }
};

template <class R>
struct SequenceTraits : std::false_type {};
template <class T>
struct SequenceTraits<Krel::Sequence<T>> : std::true_type {
    static constexpr bool kTexts = std::is_same_v<T, Krel::String>;
};
template <class T>
struct SequenceTraits<Krel::ImmutableSequence<T>> : std::true_type {
    static constexpr bool kTexts = std::is_same_v<T, Krel::String>;
};

template <class R>
struct Out<R, std::enable_if_t<kFrameworkHandle<R>>> {
    static zqArray_tag* put(const R& v, const std::string& typeName) {
        if constexpr (SequenceTraits<R>::value) {
            // Text sequences go out under their declared name, without the null check.
            if constexpr (SequenceTraits<R>::kTexts) return frameworkResult(v.getInterface(), typeName, false, false);
            if (v.isNull()) Krel::internal::nullSequenceFailure(__PRETTY_FUNCTION__);
        }
        return frameworkResult(v.getInterface(), typeName, typeName == "Krel.ImmutableProperty", true);
    }
};

template <class H>
struct Out<H, std::enable_if_t<HandleClass<H>::value>> {
    static zqArray_tag* put(const H& v, const std::string&) {
        const H copy(v);
        bool created = false;
        zqArray_tag* script = BindingRegistry::announce(copy.data(), HandleClass<H>::kScriptName, created);
        if (created) copy.data()->counter.ref();
        return script;
    }
};

// ---- invokers ----

// The bound native member's shape.
template <class F>
struct Shape;
// An instance method.
template <class R, class C, class... A>
struct Shape<R (C::*)(A...)> {
    using Result = R;
    using Self = C;
    using Arguments = std::tuple<std::decay_t<A>...>;
    static constexpr bool kInstance = true;
    static constexpr std::size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct Shape<R (C::*)(A...) const> : Shape<R (C::*)(A...)> {};
// A static member or a package function.
template <class R, class... A>
struct Shape<R (*)(A...)> {
    using Result = R;
    using Self = void;
    using Arguments = std::tuple<std::decay_t<A>...>;
    static constexpr bool kInstance = false;
    static constexpr std::size_t kArity = sizeof...(A);
};

// What every invoker of the library knows: its class's script name and its member's signature.
class BoundInvoker : public dalv::factory::impl::Invoker {
public:
    BoundInvoker(const char* className, dalv::KVXMethodSignaturePtr signature)
        : fClassName(className), fSignature(std::move(signature)) {}

protected:
    const std::string& typeOf(std::size_t input) const { return fSignature->inputs[input]; }
    const std::string& resultType() const { return fSignature->result; }
    void checkInputs(int nIn) const {
        if (static_cast<std::size_t>(nIn) < fSignature->inputs.size())
            zepErrMsgIdAndTxt("", "Not enough input arguments.");
        if (static_cast<std::size_t>(nIn) > fSignature->inputs.size())
            zepErrMsgIdAndTxt("", "Too many input arguments.");
    }

    std::string fClassName;
    dalv::KVXMethodSignaturePtr fSignature;
};

// The converted arguments of a call: one holder per native parameter.
template <class Tuple>
struct Holders;
template <class... T>
struct Holders<std::tuple<T...>> {
    using type = std::tuple<decltype(In<T>::get(nullptr, std::string()))...>;
};

template <class Tuple, std::size_t... I>
auto convertArguments(const zqArray_tag* in[], std::size_t first, const std::vector<std::string>& types,
                      std::index_sequence<I...>) {
    using H = typename Holders<Tuple>::type;
    return H{In<std::tuple_element_t<I, Tuple>>::get(in[first + I], types[first + I])...};
}

template <class Holder>
void rebindAll(Holder& holders) noexcept {
    std::apply([](auto&... h) { (rebindAfterCall(h), ...); }, holders);
}

template <auto Fn>
class MemberInvoker : public BoundInvoker {
    using S = Shape<decltype(Fn)>;
    using R = std::decay_t<typename S::Result>;

public:
    using BoundInvoker::BoundInvoker;

    void invoke(int, zqArray_tag* out[], int nIn, const zqArray_tag* in[]) override {
        checkInputs(nIn);
        constexpr std::size_t first = S::kInstance ? 1 : 0;
        if constexpr (S::kInstance) {
            using C = typename S::Self;
            if constexpr (HandleClass<C>::value) {
                BoundHandle<C> self = In<C>::get(in[0], typeOf(0));
                auto args = convertArguments<typename S::Arguments>(in, first, fSignature->inputs,
                                                                    std::make_index_sequence<S::kArity>());
                callAndPut(out, [&](auto&... a) -> decltype(auto) { return (self.handle.*Fn)(a...); }, args);
                self.rebind();
            } else {
                void* native = detail::nativeDataOf(in[0], fClassName);
                dalv::factory::impl::validateSelfPointer(native);
                auto args = convertArguments<typename S::Arguments>(in, first, fSignature->inputs,
                                                                    std::make_index_sequence<S::kArity>());
                C* self = static_cast<C*>(native);
                callAndPut(out, [&](auto&... a) -> decltype(auto) { return (self->*Fn)(a...); }, args);
            }
        } else {
            auto args = convertArguments<typename S::Arguments>(in, first, fSignature->inputs,
                                                                std::make_index_sequence<S::kArity>());
            // Static members have no self; the host's check still sees the first argument.
            dalv::factory::impl::validateSelfPointer(nIn > 0 ? static_cast<const void*>(in[0]) : nullptr, this);
            callAndPut(out, [](auto&... a) -> decltype(auto) { return Fn(a...); }, args);
        }
    }

private:
    template <class Call, class Args>
    void callAndPut(zqArray_tag* out[], Call&& call, Args& args) {
        if constexpr (std::is_void_v<typename S::Result>) {
            std::apply(call, args);
        } else {
            out[0] = Out<R>::put(std::apply(call, args), resultType());
        }
        rebindAll(args);
    }
};

// A constructor of a class bound to the library object itself.
template <class T, class... A>
class ConstructorInvoker : public BoundInvoker {
public:
    using BoundInvoker::BoundInvoker;

    void invoke(int, zqArray_tag* out[], int nIn, const zqArray_tag* in[]) override {
        checkInputs(nIn);
        auto args = convertArguments<std::tuple<A...>>(in, 0, fSignature->inputs, std::index_sequence_for<A...>());
        // The host offers no storage of its own here, so the object goes on the heap.
        std::unique_ptr<T> object(std::apply([](auto&... a) { return new T(a...); }, args));
        BindingRegistry::announceForConstructor(object.get(), fClassName.c_str(), out[0], 1);
        object.release();
    }
};

// A constructor of a handle class: the script object shares the class's static empty record.
template <class H>
class HandleConstructorInvoker : public BoundInvoker {
public:
    using BoundInvoker::BoundInvoker;

    void invoke(int, zqArray_tag* out[], int nIn, const zqArray_tag*[]) override {
        checkInputs(nIn);
        const H temporary;
        BindingRegistry::announceForConstructor(temporary.data(), fClassName.c_str(), out[0], 1);
        temporary.data()->counter.ref();
    }
};

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
