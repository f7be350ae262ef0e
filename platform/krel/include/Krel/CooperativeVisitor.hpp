#pragma once
// Per-metaclass dispatch tables of the writers.
//
// A table is built once per (writer class, family) from a type list of metamodel handle classes:
// entry 0 is the default, entry i the i-th listed class. Dispatching an object picks the entry of its
// exact metaclass; otherwise the nearest base class that has one (breadth-first over
// getSuperClasses(), declaration order); otherwise entry 0. A null object raises "Visitation on null
// object" before any entry runs. Exceptions of an entry pass through unchanged.
//
// The family tag says which writer overload an entry calls, for example
//
//   KREL_DISPATCH_FAMILY(WriteAutosarPortInvoker, writeAutosarPort)
//   using PortTable = Krel::CooperativeVisitor::internal::StaticDispatchTableGenerator<
//       void(Krel::ClassObject, const Krel::Serializer::Context&, const Krel::String),
//       MyWriter, WriteAutosarPortInvoker,
//       Krel::CooperativeVisitor::TypeList<port::DataSenderPort, port::DataReceiverPort, Krel::ClassObject>>;
//   PortTable::table()->dispatch(writer, object, context, role);
//
// Entry i converts the object to its class H and calls FamilyTag::invoke(writer, H(object), args...),
// which calls writer.writeAutosarPort(H, args...): C++ overload resolution picks the writer's overload
// for H, and without one the overload for Krel::ClassObject, the family's catch-all. Entry 0 (and a
// listed Krel::ClassObject) calls the catch-all with the object as Krel::ClassObject.
//
// Which entries reach an overload of their own is known when the table is built: handles() answers
// for an object before it is dispatched, so that a caller choosing among families asks instead of
// trying each (a catch-all that declines by throwing costs an unwinding per miss).
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "Krel/Object.hpp"

namespace Krel {
namespace CooperativeVisitor {

// Public base of the writers; no state.
class VisitorBase {
public:
    virtual ~VisitorBase();
};

template <class... T>
struct TypeList {};

namespace internal {

// Hands a table to Tamsk::ModuleObjectDeleter, which deletes it with the library's statics.
void registerModuleObject(void* object, void (*deleter)(void*));

// The class-to-entry resolution shared by every table.
class DispatchResolver {
public:
    DispatchResolver() = default;
    explicit DispatchResolver(std::vector<ImmutableClass> listed);
    // The entry for the object's class; raises "Visitation on null object" for a null or dead handle.
    std::size_t entryFor(const ClassObject& object) const;
    std::size_t entryForClass(const ImmutableClass& cls) const;

private:
    std::vector<ImmutableClass> fListed;  // entry i + 1 = fListed[i]
    mutable std::vector<std::int32_t> fCache;  // by class index; -1 = not resolved yet
};

// An object of class H that converts to Krel::ClassObject in two ways. A call with it reaches the
// overload for H or the nearest base of H that has one, as a call with H would, and is ill-formed
// where only the overload for Krel::ClassObject (the catch-all) takes it.
struct SecondClassObjectPath : ClassObject {};
template <class H>
struct CatchAllProbe : H, SecondClassObjectPath {};

// True when FamilyTag's call with an H reaches an overload other than the catch-all.
template <class FamilyTag, class Writer, class H, class ArgList, class = void>
struct ReachesOwnOverload : std::false_type {};
template <class FamilyTag, class Writer, class H, class... Args>
struct ReachesOwnOverload<FamilyTag, Writer, H, TypeList<Args...>,
                          decltype(FamilyTag::probe(std::declval<Writer&>(), std::declval<const CatchAllProbe<H>&>(),
                                                    std::declval<Args>()...),
                                   void())> : std::true_type {};
// A listed Krel::ClassObject reaches the catch-all.
template <class FamilyTag, class Writer, class H, class ArgList>
using OwnOverloadOf = typename std::conditional<std::is_same<H, ClassObject>::value, std::false_type,
                                                ReachesOwnOverload<FamilyTag, Writer, H, ArgList>>::type;

template <class Signature>
class DispatchTable;

template <class... Args>
class DispatchTable<void(ClassObject, Args...)> {
public:
    using Entry = void (*)(VisitorBase&, const ClassObject&, Args...);

    void dispatch(VisitorBase& visitor, const ClassObject& object, Args... args) const {
        fEntries[fResolver.entryFor(object)](visitor, object, std::forward<Args>(args)...);
    }
    std::size_t size() const noexcept { return fEntries.size(); }
    // The entry an object of this class reaches (0 = default).
    std::size_t entryForClass(const ImmutableClass& cls) const { return fResolver.entryForClass(cls); }
    // True when dispatching the object reaches an overload for its class or one of its bases, not
    // the catch-all; raises "Visitation on null object" as dispatch does.
    bool handles(const ClassObject& object) const { return fOwnOverload[fResolver.entryFor(object)]; }
    bool handlesClass(const ImmutableClass& cls) const { return fOwnOverload[fResolver.entryForClass(cls)]; }

protected:
    DispatchTable() = default;
    std::vector<Entry> fEntries;
    std::vector<bool> fOwnOverload;  // by entry
    DispatchResolver fResolver;
};

template <class Signature, class Writer, class FamilyTag, class TypeListT>
class StaticDispatchTableGenerator;

template <class... Args, class Writer, class FamilyTag, class... T>
class StaticDispatchTableGenerator<void(ClassObject, Args...), Writer, FamilyTag, TypeList<T...>>
    : public DispatchTable<void(ClassObject, Args...)> {
public:
    using Table = DispatchTable<void(ClassObject, Args...)>;

    // Built on the first call, then shared read-only by every writer of the class; deleted by
    // Tamsk::ModuleObjectDeleter when the library's statics go.
    static const Table* table() {
        static const Table* fTable = [] {
            auto* t = new StaticDispatchTableGenerator;
            registerModuleObject(t, [](void* p) { delete static_cast<StaticDispatchTableGenerator*>(p); });
            return t;
        }();
        return fTable;
    }
    static void dispatch(Writer& writer, const ClassObject& object, Args... args) {
        table()->dispatch(writer, object, std::forward<Args>(args)...);
    }

private:
    StaticDispatchTableGenerator() {
        this->fEntries = {&defaultEntry, &typedEntry<T>...};
        this->fOwnOverload = {false, OwnOverloadOf<FamilyTag, Writer, T, TypeList<Args...>>::value...};
        this->fResolver = DispatchResolver(std::vector<ImmutableClass>{T::MetaClass()...});
    }
    static void defaultEntry(VisitorBase& visitor, const ClassObject& object, Args... args) {
        FamilyTag::invoke(static_cast<Writer&>(visitor), object, std::forward<Args>(args)...);
    }
    template <class H>
    static void typedEntry(VisitorBase& visitor, const ClassObject& object, Args... args) {
        const H typed(object);
        FamilyTag::invoke(static_cast<Writer&>(visitor), typed, std::forward<Args>(args)...);
    }
};

} // namespace internal
} // namespace CooperativeVisitor
} // namespace Krel

// Declares a family tag whose entries call writer.member(typedObject, args...).
#define KREL_DISPATCH_FAMILY(TagName, member)                                                              \
    struct TagName {                                                                                       \
        template <class W, class O, class... A>                                                            \
        static void invoke(W& writer, const O& object, A&&... args) {                                      \
            writer.member(object, std::forward<A>(args)...);                                               \
        }                                                                                                  \
        template <class W, class O, class... A>                                                            \
        static auto probe(W& writer, const O& object, A&&... args)                                         \
            -> decltype(writer.member(object, std::forward<A>(args)...));                                  \
    }
