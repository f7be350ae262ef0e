#pragma once
// Krel::Sequence<T> and Krel::ImmutableSequence<T>: shared handles on an ordered list.
//
// - A default-constructed sequence is null; an empty one is valid with size 0. Every operation other
//   than isNull()/isValid() on a null sequence raises "Cannot access NULL sequence. Use isValid()
//   before calling methods"; an index out of range raises "Sequence index %d out of range (size %d)".
// - Copying a handle shares the list. A Sequence<Derived> converts to a Sequence<Base> (same list,
//   same order, no copy).
// - The sequence of a multi-valued property is live: appending sets the property (a containment
//   attaches the object, moving it from its old container); it never holds an object twice.
// - A sequence made with MakeSequence holds its objects (they stay valid handles while listed); a
//   unique one ignores an element that is already there (objects by identity, texts by code units).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "Krel/Object.hpp"
#include "Krel/internal/Value.hpp"

namespace Krel {

enum class SequenceKind { Vector = 0, Indexed = 1 };

namespace internal {
struct SeqRep;
struct ModelRep;

// Non-template core of every sequence.
std::size_t seqSize(const Interface* seq);
const Value& seqAt(const Interface* seq, std::size_t index);
void seqAppend(const Interface* seq, const Value& v);
void seqRemoveAt(const Interface* seq, std::size_t index);
void seqClear(const Interface* seq);
std::int64_t seqIndexOf(const Interface* seq, const Value& v);
bool seqIsValid(const Interface* seq) noexcept;
bool seqIsReadOnly(const Interface* seq) noexcept;
const TypeDesc* seqElementType(const Interface* seq) noexcept;
Interface* seqCreate(const Model& model, SequenceKind kind, bool unique);
// The handle for a stored value: the object itself, or a new value object of the given type.
Interface* handleForValue(const Value& v, const TypeDesc* type);
Value valueForHandle(const Interface* rep) noexcept;

struct HandleAccess {
    template <class H>
    static H make(Interface* rep) noexcept {
        return H(rep);
    }
    // A handle that takes over a count the caller has set on the record already.
    template <class H>
    static H adopt(Interface* rep) noexcept {
        H h;
        static_cast<HandleBase&>(h).fRep = rep;
        return h;
    }
    static Interface* rep(const HandleBase& h) noexcept { return h.fRep; }
};

template <class T, class = void>
struct HasKrelValueHooks : std::false_type {};
template <class T>
struct HasKrelValueHooks<T, std::void_t<decltype(T::krelFromValue(std::declval<const Value&>()))>> : std::true_type {};

template <class T, class = void>
struct ElementTraits;

// Handles of every kind (Object, ClassObject, typed metamodel handles, their immutable twins).
template <class T>
struct ElementTraits<T, std::enable_if_t<std::is_base_of<HandleBase, T>::value>> {
    static Value toValue(const T& h) noexcept { return valueForHandle(h.getInterface()); }
    static T fromValue(const Value& v, const TypeDesc* type) {
        if (v.kind() == VK::Object)
            return HandleAccess::make<T>(v.obj());
        if (std::is_base_of<ClassObject, T>::value || std::is_base_of<ImmutableClassObject, T>::value)
            return T();
        return HandleAccess::make<T>(handleForValue(v, type));
    }
};
template <>
struct ElementTraits<String> {
    static Value toValue(const String& s) noexcept { return Value::string(s); }
    static String fromValue(const Value& v, const TypeDesc*) { return v.str(); }
};
template <>
struct ElementTraits<Integer> {
    static Value toValue(Integer i) noexcept { return Value::integer(i); }
    static Integer fromValue(const Value& v, const TypeDesc*) { return v.integer(); }
};
template <>
struct ElementTraits<Real> {
    static Value toValue(Real r) noexcept { return Value::real(r); }
    static Real fromValue(const Value& v, const TypeDesc*) { return v.real(); }
};
template <>
struct ElementTraits<Double> {
    static Value toValue(Double r) noexcept { return Value::real(r); }
    static Double fromValue(const Value& v, const TypeDesc*) { return v.real(); }
};
template <>
struct ElementTraits<Boolean> {
    static Value toValue(Boolean b) noexcept { return Value::boolean(b); }
    static Boolean fromValue(const Value& v, const TypeDesc*) { return v.boolean(); }
};
template <>
struct ElementTraits<ImmutableProperty> {
    static Value toValue(const ImmutableProperty& p) noexcept { return Value::descriptor(p.desc()); }
    static ImmutableProperty fromValue(const Value& v, const TypeDesc*) {
        return ImmutableProperty(static_cast<const PropertyDesc*>(v.descriptor()));
    }
};
// Enumeration values and DataSize (generated and hand-written metamodel value classes).
template <class T>
struct ElementTraits<T, std::enable_if_t<HasKrelValueHooks<T>::value>> {
    static Value toValue(const T& t) noexcept { return t.krelToValue(); }
    static T fromValue(const Value& v, const TypeDesc*) { return T::krelFromValue(v); }
};

template <class T>
class SequenceIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = T;

    SequenceIterator() noexcept = default;
    SequenceIterator(const Interface* seq, std::size_t index) noexcept : fSeq(seq), fIndex(index) {}
    T operator*() const { return ElementTraits<T>::fromValue(seqAt(fSeq, fIndex), seqElementType(fSeq)); }
    SequenceIterator& operator++() noexcept {
        ++fIndex;
        return *this;
    }
    SequenceIterator operator++(int) noexcept {
        SequenceIterator r = *this;
        ++fIndex;
        return r;
    }
    bool operator==(const SequenceIterator& o) const noexcept { return fIndex == o.fIndex && fSeq == o.fSeq; }
    bool operator!=(const SequenceIterator& o) const noexcept { return !(*this == o); }

private:
    const Interface* fSeq = nullptr;
    std::size_t fIndex = 0;
};
} // namespace internal

namespace internal {
// The reading half shared by Sequence and ImmutableSequence.
template <class T>
class SequenceRead : public HandleBase {
public:
    using value_type = T;
    using const_iterator = SequenceIterator<T>;
    using iterator = const_iterator;

    bool isNull() const noexcept { return fRep == nullptr; }
    bool isValid() const noexcept { return seqIsValid(fRep); }
    std::uint64_t identity() const noexcept { return fRep ? fRep->identity : 0; }
    std::size_t size() const { return seqSize(fRep); }
    bool empty() const { return size() == 0; }
    T at(std::size_t i) const { return ElementTraits<T>::fromValue(seqAt(fRep, i), seqElementType(fRep)); }
    T operator[](std::size_t i) const { return at(i); }
    T front() const { return at(0); }
    T back() const { return at(size() - 1); }
    const_iterator begin() const {
        seqSize(fRep);
        return const_iterator(fRep, 0);
    }
    const_iterator end() const { return const_iterator(fRep, seqSize(fRep)); }
    // -1 when absent; objects by identity, texts by code units.
    std::int64_t indexOf(const T& x) const { return seqIndexOf(fRep, ElementTraits<T>::toValue(x)); }
    bool contains(const T& x) const { return indexOf(x) >= 0; }

protected:
    SequenceRead() noexcept = default;
    explicit SequenceRead(Interface* rep) noexcept : HandleBase(rep) {}
};
} // namespace internal

template <class T>
class Sequence : public internal::SequenceRead<T> {
public:
    Sequence() noexcept = default;
    // Base view: same list, no copy.
    template <class U, class = std::enable_if_t<!std::is_same<U, T>::value && std::is_convertible<U, T>::value>>
    Sequence(const Sequence<U>& o) noexcept : internal::SequenceRead<T>(o.getInterface()) {}
    Sequence(Interface* interface, Deviant) noexcept : internal::SequenceRead<T>(interface) {}

    // True for filtered views and derived-property snapshots: storing through them stores nothing.
    bool isReadOnly() const noexcept { return internal::seqIsReadOnly(this->fRep); }
    void append(const T& x) const { internal::seqAppend(this->fRep, internal::ElementTraits<T>::toValue(x)); }
    void push_back(const T& x) const { append(x); }
    void removeAt(std::size_t i) const { internal::seqRemoveAt(this->fRep, i); }
    void clear() const { internal::seqClear(this->fRep); }

private:
    explicit Sequence(Interface* rep) noexcept : internal::SequenceRead<T>(rep) {}
    friend struct internal::HandleAccess;
};

template <class T>
class ImmutableSequence : public internal::SequenceRead<T> {
public:
    ImmutableSequence() noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible<U, T>::value>>
    ImmutableSequence(const Sequence<U>& o) noexcept : internal::SequenceRead<T>(o.getInterface()) {}
    template <class U, class = std::enable_if_t<!std::is_same<U, T>::value && std::is_convertible<U, T>::value>>
    ImmutableSequence(const ImmutableSequence<U>& o) noexcept : internal::SequenceRead<T>(o.getInterface()) {}
    ImmutableSequence(Interface* interface, Deviant) noexcept : internal::SequenceRead<T>(interface) {}

private:
    explicit ImmutableSequence(Interface* rep) noexcept : internal::SequenceRead<T>(rep) {}
    friend struct internal::HandleAccess;
};

// A new, empty sequence. The model may be null for text sequences; kind and refCounted are kept for
// the callers' sake (every sequence here is indexed and counted).
template <class T>
Sequence<T> MakeSequence(const Model& model, SequenceKind kind = SequenceKind::Indexed, bool aIsUnique = true,
                         bool refCounted = true) {
    (void)refCounted;
    return internal::HandleAccess::make<Sequence<T>>(internal::seqCreate(model, kind, aIsUnique));
}
template <class T>
Sequence<T> MakeSequence(SequenceKind kind = SequenceKind::Indexed, bool aIsUnique = true) {
    return internal::HandleAccess::make<Sequence<T>>(internal::seqCreate(Model(), kind, aIsUnique));
}

} // namespace Krel
