#pragma once
// Read-only filtered views over a sequence.
//
// A view holds a handle on its source (not a copy) and a filter: a functor mapping a source element
// to a (possibly null) result element. It presents, in source order, only the elements whose result
// is not null, and its size is theirs. Storing through it stores nothing. Building one over a null
// sequence raises the null-sequence assertion.
//
//   Krel::Sequence<PortComSpec> senders =
//       Krel::filtered_sequence_internal::GenericFilteredSequence<PortComSpec>(comSpecs, ComSpec<...>());
#include <type_traits>
#include <utility>

#include "Krel/Sequence.hpp"

namespace Krel {

namespace Generic {
// A type-erased reference to one element of a sequence.
class Ref {
public:
    Ref() noexcept = default;
    explicit Ref(internal::Value v) noexcept : fValue(std::move(v)) {}
    template <class T>
    static Ref of(const T& x) {
        return Ref(internal::ElementTraits<T>::toValue(x));
    }
    template <class T>
    T as() const {
        return internal::ElementTraits<T>::fromValue(fValue, nullptr);
    }
    bool isNull() const noexcept { return fValue.isNone(); }
    const internal::Value& value() const noexcept { return fValue; }

private:
    internal::Value fValue;
};
} // namespace Generic

namespace filtered_sequence_internal {

// Passes elements through unchanged; the last filter of every list.
struct NullFilter {
    template <class T>
    T operator()(const T& x) const {
        return x;
    }
};

// The filters of a view: the functor first, then the rest (NullFilter).
template <class Head, class Tail = NullFilter>
struct List {
    explicit List(Head h, Tail t = Tail()) : head(std::move(h)), tail(std::move(t)) {}
    template <class S>
    auto apply(const S& s) const {
        return tail(head(s));
    }
    Head head;
    Tail tail;
};

// The operations a view is driven through.
struct VTable {
    void (*destroy)(void* list);
    Generic::Ref (*filterGet)(const void* list, const Generic::Ref& element);
    Generic::Ref (*filterSet)(const void* list, const Generic::Ref& element);
};

template <class Source, class ListT, class Result, class ResultSequence>
struct VTableImpl {
    static void destroy_impl(void* list) { delete static_cast<ListT*>(list); }
    static Generic::Ref filterGet_impl(const void* list, const Generic::Ref& element) {
        if (!list)
            return Generic::Ref();
        const Source source = element.template as<Source>();
        const Result result = static_cast<const ListT*>(list)->apply(source);
        return Generic::Ref::of<Result>(result);
    }
    struct FilterSet {
        // Converting back gives no source element: nothing is stored.
        static Generic::Ref filterSet_impl(const void*, const Generic::Ref&) { return Generic::Ref(); }
    };
    static const VTable sVTable;
};

template <class Source, class ListT, class Result, class ResultSequence>
const VTable VTableImpl<Source, ListT, Result, ResultSequence>::sVTable = {
    &VTableImpl::destroy_impl, &VTableImpl::filterGet_impl, &VTableImpl::FilterSet::filterSet_impl};

namespace detail {
// Takes ownership of list (destroyed through vt->destroy).
Interface* createFilteredSequence(const Interface* source, const VTable* vt, void* list);
} // namespace detail

template <class Result>
class GenericFilteredSequence : public Sequence<Result> {
public:
    template <class Source, class Functor>
    GenericFilteredSequence(const Sequence<Source>& source, Functor functor)
        : Sequence<Result>(build<Source>(source.getInterface(), std::move(functor)), Deviant()) {}
    template <class Source, class Functor>
    GenericFilteredSequence(const ImmutableSequence<Source>& source, Functor functor)
        : Sequence<Result>(build<Source>(source.getInterface(), std::move(functor)), Deviant()) {}

private:
    template <class Source, class Functor>
    static Interface* build(const Interface* source, Functor functor) {
        using ListT = List<Functor, NullFilter>;
        using Impl = VTableImpl<Source, ListT, Result, Sequence<Result>>;
        return detail::createFilteredSequence(source, &Impl::sVTable, new ListT(std::move(functor)));
    }
};

} // namespace filtered_sequence_internal

// The view as a plain sequence handle.
template <class Result, class Source, class Functor>
Sequence<Result> makeFilteredSequence(const Sequence<Source>& source, Functor functor) {
    return filtered_sequence_internal::GenericFilteredSequence<Result>(source, std::move(functor));
}

} // namespace Krel
