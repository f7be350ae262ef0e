#pragma once
// Searches in a model: objects by metaclass, by a path of names and by name in packages; 1-based
// positions in sequences; property filters; named items in sequences. Every search returns a new
// unique sequence in the root's model, in walk order; nothing found gives an empty sequence, a null
// handle or -1. Bad arguments raise the framework assertion "1 or more arguments are not valid".
#include <boost/function.hpp>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace common {
class AUTOSAR;
}
} // namespace arplatform
namespace foundation {
class Package;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace utils {

using ClassObjectPredicate = boost::function<bool(Krel::ImmutableClassObject&)>;

// The object's metaclass is the class (no subclasses).
class PClassObjectSameMetaClass {
public:
    explicit PClassObjectSameMetaClass(const Krel::ImmutableClass& metaClass) : fMetaClass(metaClass) {}
    bool operator()(Krel::ImmutableClassObject& object) const;

private:
    const Krel::ImmutableClass& fMetaClass;
};

// The object's metaclass is the class or specialises it.
class PClassObjectSpecializesMetaClass {
public:
    explicit PClassObjectSpecializesMetaClass(const Krel::ImmutableClass& metaClass) : fMetaClass(metaClass) {}
    bool operator()(Krel::ImmutableClassObject& object) const;

private:
    const Krel::ImmutableClass& fMetaClass;
};

// As PClassObjectSpecializesMetaClass, and the object is a named element with exactly that name.
class PClassObjectSpecializesMetaClassAndName {
public:
    PClassObjectSpecializesMetaClassAndName(const Krel::ImmutableClass& metaClass, const Krel::String& name)
        : fMetaClass(metaClass), fName(name) {}
    bool operator()(Krel::ImmutableClassObject& object) const;

private:
    const Krel::ImmutableClass& fMetaClass;
    const Krel::String& fName;
};

class PClassObjectAlwaysTrue {
public:
    bool operator()(Krel::ImmutableClassObject&) const { return true; }
};

// Appends every object below the root (not the root) that the predicate accepts, depth first with
// each object before its contents; without descend only the direct contents are tested.
void findByPredicate(Krel::Sequence<Krel::ClassObject>& out, const Krel::ClassObject& root,
                     const ClassObjectPredicate& predicate, bool descend);
// Follows the path of names from the root: the first child of each name but the last; at the last
// name every child of that name that the predicate accepts, up to the first one it rejects.
Krel::Sequence<Krel::ClassObject> findObjectByNameWithPredicate(const Krel::ClassObject& root,
                                                                const Krel::Sequence<Krel::String>& names,
                                                                const ClassObjectPredicate& predicate,
                                                                bool caseInsensitive);
// Appends the packaged elements of exactly the metaclass with that name: the package's own first,
// then those of its sub-packages, depth first.
void addMatchedObjectsToSequence(Krel::Sequence<Krel::ClassObject>& out,
                                 const Velmora::metamodel::foundation::Package& package, const Krel::String& name,
                                 const Krel::ImmutableClass& metaClass, bool caseInsensitive);

class ModelFinder {
public:
    using ObjectSequence = Krel::Sequence<Krel::ClassObject>;
    using PropertySequence = Krel::Sequence<Krel::ImmutableProperty>;

    static ObjectSequence findObjectByMetaClass(const Krel::ClassObject& root, const Krel::ImmutableClass& metaClass,
                                                bool descend);
    static ObjectSequence findObjectByMetaClassAndName(const Krel::ClassObject& root,
                                                       const Krel::ImmutableClass& metaClass,
                                                       const Krel::String& name, bool descend);
    static ObjectSequence findObjectByParentMetaClass(const Krel::ClassObject& root,
                                                      const Krel::ImmutableClass& metaClass, bool descend);
    static ObjectSequence findObjectByName(const Krel::ClassObject& root, const Krel::Sequence<Krel::String>& names);
    static ObjectSequence findObjectByNamei(const Krel::ClassObject& root, const Krel::Sequence<Krel::String>& names);
    static ObjectSequence findObjectByNameAndMetaClass(const Krel::ClassObject& root,
                                                       const Krel::Sequence<Krel::String>& names,
                                                       const Krel::ImmutableClass& metaClass);
    static ObjectSequence findObjectByNameAndMetaClassi(const Krel::ClassObject& root,
                                                        const Krel::Sequence<Krel::String>& names,
                                                        const Krel::ImmutableClass& metaClass);
    // Elements directly on the root, outside every package, are not searched.
    static ObjectSequence findObjectInModel(const Velmora::metamodel::arplatform::common::AUTOSAR& root,
                                            const Krel::String& name, const Krel::ImmutableClass& metaClass);
    static ObjectSequence findObjectInModeli(const Velmora::metamodel::arplatform::common::AUTOSAR& root,
                                             const Krel::String& name, const Krel::ImmutableClass& metaClass);

    // The 1-based position of the first element that is the object, or -1.
    static int findObjectIndexInSequence(const Krel::Sequence<Krel::Object>& sequence, const Krel::Object& object);
    static int findObjectIndexInImmutableSequence(const Krel::ImmutableSequence<Krel::Object>& sequence,
                                                  const Krel::Object& object);
    static int findImmutableObjectIndexInSequence(const Krel::Sequence<Krel::ImmutableObject>& sequence,
                                                  const Krel::ImmutableObject& object);
    static int findImmutableObjectIndexInImmutableSequence(
        const Krel::ImmutableSequence<Krel::ImmutableObject>& sequence, const Krel::ImmutableObject& object);

    // True when the first property that the property redefines is in the list.
    static bool isRedefinedAttribute(const Krel::ImmutableProperty& property,
                                     const Krel::ImmutableSequence<Krel::ImmutableProperty>& properties);
    // Not derived, of the asked composite kind, not "content"; with viewable also not hidden from the
    // host, not read-only, and not "externalId" or "externalToolInfo".
    static bool checkAttribute(const Krel::ImmutableProperty& property, bool composite, bool viewable);
    static bool isViewableAttribute(const Krel::ImmutableProperty& property, bool composite);
    // The properties of the object's metaclass (inherited included) that pass checkAttribute and are
    // not redefined.
    static PropertySequence getAttributes(const Krel::ClassObject& object, bool composite, bool viewable);
    static PropertySequence findViewableAttributes(const Krel::ClassObject& object, bool composite);
    static PropertySequence getCompositeAttributes(const Krel::ClassObject& object);
    // The last composite, non-derived property of the container's metaclass that subsets no
    // non-derived property and can hold the object; a null property when there is none. The object
    // must have a container.
    static Krel::ImmutableProperty getContainmentAttribute(const Krel::ClassObject& object);

    // The first valid element with that "Name" whose metaclass has that script name; the parent is
    // not used.
    static Krel::ClassObject findNamedItemInSequence(const Krel::ClassObject& parent, const ObjectSequence& sequence,
                                                     const Krel::String& name, const Krel::String& className);
    // A new object of the class in the parent's model, named, appended to the sequence.
    static Krel::ClassObject createNamedItemInSequence(const Krel::ClassObject& parent, const ObjectSequence& sequence,
                                                       const Krel::String& name, const Krel::String& className);
    static Krel::ClassObject findOrCreateNamedItemInSequence(const Krel::ClassObject& parent,
                                                             const ObjectSequence& sequence, const Krel::String& name,
                                                             const Krel::String& className);
};

} // namespace utils
} // namespace mmArplatform
