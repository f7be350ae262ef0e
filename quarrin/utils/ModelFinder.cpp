/*
 * Searches a tree of model objects by metaclass, by name or by both, gives positions in sequences,
 * filters the properties of a metaclass, and finds or creates named items. The metaclass searches
 * put their condition into a predicate and share one pre-order walk. The name path searches go
 * down one level per name and ask a predicate at the last level. The searches from an AUTOSAR root
 * go through packages and their sub-packages. A search without a hit gives an empty sequence, -1
 * or an invalid object, while invalid arguments end in an assertion.
 */
#include "quarrin/arxml/utils/ModelFinder.hpp"

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "Velmora/metamodel/foundation/PackageableElement.hpp"

#include <locale>
#include <vector>

namespace mmArplatform {
namespace utils {

namespace {

namespace foundation = Velmora::metamodel::foundation;

// The tests compare the assertion message with this text word for word, so a change here has to be
// made there too.
const char* const kInvalidArguments = "1 or more arguments are not valid";

// The "Name" of a named element; false when the object is not one or its name is not set.
bool nameOf(const Krel::ImmutableClassObject& object, Krel::String& name) {
    // Validity is asked first because the metaclass test already reads the object.
    if (!object.isValid() || !object.conformsTo(foundation::NamedElement::MetaClass())) return false;
    const Krel::ImmutableObject value = object.get("Name");
    // An object whose name was never set counts as unnamed and matches no search by name; the
    // output parameter is then left as it was.
    if (!value.isValid()) return false;
    name = Krel::ImmutableValueObject(value).asString();
    return true;
}

// Byte by byte on the UTF-8 texts, upper-cased in the global locale.
bool equalIgnoringCase(const Krel::String& a, const Krel::String& b) {
    const std::string x = a.to_string();
    const std::string y = b.to_string();
    // Upper-casing single bytes keeps the length, so texts of different length cannot match. The
    // loop relies on this check, as it indexes both texts with the length of the first.
    if (x.size() != y.size()) return false;
    const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(std::locale());
    // In the classic "C" locale "elem" equals "ELEM", while the two cases of an accented letter
    // stay different, because bytes outside ASCII are not changed there.
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ctype.toupper(x[i]) != ctype.toupper(y[i])) return false;
    return true;
}

// Used by the name path and package searches. The predicate for metaclass and name does not come
// through here and compares exactly.
bool namesMatch(const Krel::String& a, const Krel::String& b, bool caseInsensitive) {
    return caseInsensitive ? equalIgnoringCase(a, b) : a == b;
}

// Reads the model from the root, so callers must have checked the root before they get here.
ModelFinder::ObjectSequence newResult(const Krel::ClassObject& root) {
    return Krel::MakeSequence<Krel::ClassObject>(root.getModel(), Krel::SequenceKind::Indexed, true, true);
}

// Runs before the root is read. A missing metaclass is refused too, rather than treated as a
// search that finds nothing.
void checkRootAndClass(const Krel::ClassObject& root, const Krel::ImmutableClass& metaClass) {
    KREL_ASSERT(root.isValid() && metaClass.isValid(), "%s", kInvalidArguments);
}

// The predicate decides what is a hit and findByPredicate does the walk. With descend false just
// the direct contents of the root are tested.
ModelFinder::ObjectSequence searchByPredicate(const Krel::ClassObject& root, const Krel::ImmutableClass& metaClass,
                                              const ClassObjectPredicate& predicate, bool descend) {
    checkRootAndClass(root, metaClass);
    ModelFinder::ObjectSequence result = newResult(root);
    findByPredicate(result, root, predicate, descend);
    return result;
}

// Begins at the packages nested in the root. An object held directly by the root is therefore not
// found, and neither is a top-level package itself, since the comparison is made on the elements
// inside packages.
ModelFinder::ObjectSequence searchInModel(const Velmora::metamodel::arplatform::common::AUTOSAR& root,
                                          const Krel::String& name, const Krel::ImmutableClass& metaClass,
                                          bool caseInsensitive) {
    checkRootAndClass(root, metaClass);
    ModelFinder::ObjectSequence result = newResult(root);
    for (const foundation::Package& package : root.nestedPackage())
        addMatchedObjectsToSequence(result, package, name, metaClass, caseInsensitive);
    return result;
}

// Both sequence kinds, both element kinds.
template <class Seq, class Obj>
int indexIn(const Seq& sequence, const Obj& object) {
    KREL_ASSERT(sequence.isValid() && object.isValid(), "%s", kInvalidArguments);
    // Positions count from 1, so a caller who wants to use one with at() has to subtract 1. For
    // the sequence pkg1, elem, sub the object sub gives 3.
    int position = 1;
    for (const auto& element : sequence) {
        // Compares the interfaces behind the two handles, not names or contents. The first hit
        // ends the scan, so an object listed twice gives its lower position.
        if (element.getInterface() == object.getInterface()) return position;
        ++position;
    }
    return -1;
}

} // namespace

// ---- predicates ---------------------------------------------------------------------------------

bool PClassObjectSameMetaClass::operator()(Krel::ImmutableClassObject& object) const {
    // Identity of the metaclass: an object of a subclass is refused, so an abstract metaclass
    // finds nothing.
    return object.getMetaClass() == fMetaClass;
}

bool PClassObjectSpecializesMetaClass::operator()(Krel::ImmutableClassObject& object) const {
    // Accepts objects of the metaclass itself and of its specialisations.
    return object.conformsTo(fMetaClass);
}

bool PClassObjectSpecializesMetaClassAndName::operator()(Krel::ImmutableClassObject& object) const {
    Krel::String name;
    // The comparison comes last because name is filled only when nameOf returns true. Case matters
    // here.
    return object.conformsTo(fMetaClass) && nameOf(object, name) && name == fName;
}

// ---- free functions -----------------------------------------------------------------------------

void findByPredicate(Krel::Sequence<Krel::ClassObject>& out, const Krel::ClassObject& root,
                     const ClassObjectPredicate& predicate, bool descend) {
    // Pre-order without recursion: the stack holds the objects still to be tested, next on top.
    std::vector<Krel::ClassObject> pending;
    // Pushes in reverse so that the first child ends up on top: for the contents A, B it pushes B,
    // then A, and A is popped first.
    auto pushContents = [&pending](const Krel::ClassObject& parent) {
        const Krel::Sequence<Krel::ClassObject> contents = parent.getContent();
        // The test compares before it decrements, so the unsigned index runs from size - 1 down to
        // 0 and empty contents give no turn.
        for (std::size_t i = contents.size(); i-- > 0;) pending.push_back(contents.at(i));
    };
    // Starts with the contents, not with the root, so the root is never part of its own result.
    pushContents(root);
    while (!pending.empty()) {
        const Krel::ClassObject object = pending.back();
        pending.pop_back();
        // The predicates take a non-const reference to an immutable object, so a named local is
        // needed; a temporary would not bind to it.
        Krel::ImmutableClassObject view(object);
        if (predicate(view)) out.append(object);
        // The contents are pushed after the test and whether or not it was a hit, so a parent
        // comes before its children and hits inside hits are found as well.
        if (descend && object.isValid()) pushContents(object);
    }
}

// Follows the names one level at a time, starting in the direct contents of the root. Names before
// the last pick the child to go into; the last one collects the children that match. There is no
// way back: with two packages "Pkg" under the root, the path Pkg, X looks into the first alone,
// even when X is in the second.
Krel::Sequence<Krel::ClassObject> findObjectByNameWithPredicate(const Krel::ClassObject& root,
                                                                const Krel::Sequence<Krel::String>& names,
                                                                const ClassObjectPredicate& predicate,
                                                                bool caseInsensitive) {
    // A null sequence of names is refused, but an empty one is allowed: the loop then has no turn
    // and the result is empty.
    KREL_ASSERT(root.isValid() && !names.isNull(), "%s", kInvalidArguments);
    ModelFinder::ObjectSequence result = newResult(root);
    Krel::ClassObject current = root;
    const std::size_t count = names.size();
    for (std::size_t position = 1; position <= count; ++position) {
        const Krel::String wanted = names.at(position - 1);
        const bool last = position == count;
        bool matched = false;
        // The range is evaluated once, so the assignment to current inside the loop does not
        // change what is being looped over.
        for (const Krel::ClassObject& child : current.getContent()) {
            Krel::String name;
            if (!nameOf(child, name) || !namesMatch(name, wanted, caseInsensitive)) continue;
            matched = true;
            if (!last) {
                current = child; // only the first match is followed
                break;
            }
            Krel::ImmutableClassObject view(child);
            // A refusal ends the scan instead of skipping the child. If Elem is an Enumeration
            // followed by ELEM, an Integer, a case-insensitive search for "elem" as Integer finds
            // nothing, because Elem is met first and refused.
            if (!predicate(view)) break; // what was collected so far is the answer
            result.append(child);
        }
        // Without this return the next name would be looked up in the same object again, since
        // current has not moved: the path A, B would find a B directly under the root although
        // there is no A.
        if (!matched) return newResult(root);
    }
    return result;
}

// Appends the hits of this package before those of its sub-packages, and goes through the
// sub-packages in their order. The metaclass must be the same one; subclasses do not count.
void addMatchedObjectsToSequence(Krel::Sequence<Krel::ClassObject>& out, const foundation::Package& package,
                                 const Krel::String& name, const Krel::ImmutableClass& metaClass,
                                 bool caseInsensitive) {
    for (const foundation::PackageableElement& element : package.packagedElement())
        if (element.getMetaClass() == metaClass && namesMatch(element.Name(), name, caseInsensitive))
            out.append(element);
    // The recursion is as deep as the packages are nested and ends at packages without
    // sub-packages.
    for (const foundation::Package& subPackage : package.nestedPackage())
        addMatchedObjectsToSequence(out, subPackage, name, metaClass, caseInsensitive);
}

// ---- searches -----------------------------------------------------------------------------------

ModelFinder::ObjectSequence ModelFinder::findObjectByMetaClass(const Krel::ClassObject& root,
                                                               const Krel::ImmutableClass& metaClass, bool descend) {
    return searchByPredicate(root, metaClass, PClassObjectSameMetaClass(metaClass), descend);
}

ModelFinder::ObjectSequence ModelFinder::findObjectByMetaClassAndName(const Krel::ClassObject& root,
                                                                      const Krel::ImmutableClass& metaClass,
                                                                      const Krel::String& name, bool descend) {
    // Unlike findObjectByMetaClass, this also accepts specialisations of the metaclass, so a base
    // class together with a name finds objects of different classes.
    return searchByPredicate(root, metaClass, PClassObjectSpecializesMetaClassAndName(metaClass, name), descend);
}

ModelFinder::ObjectSequence ModelFinder::findObjectByParentMetaClass(const Krel::ClassObject& root,
                                                                     const Krel::ImmutableClass& metaClass,
                                                                     bool descend) {
    return searchByPredicate(root, metaClass, PClassObjectSpecializesMetaClass(metaClass), descend);
}

ModelFinder::ObjectSequence ModelFinder::findObjectByName(const Krel::ClassObject& root,
                                                          const Krel::Sequence<Krel::String>& names) {
    // As the predicate refuses nothing, siblings that share the last name are all returned.
    return findObjectByNameWithPredicate(root, names, PClassObjectAlwaysTrue(), false);
}

ModelFinder::ObjectSequence ModelFinder::findObjectByNamei(const Krel::ClassObject& root,
                                                           const Krel::Sequence<Krel::String>& names) {
    return findObjectByNameWithPredicate(root, names, PClassObjectAlwaysTrue(), true);
}

ModelFinder::ObjectSequence ModelFinder::findObjectByNameAndMetaClass(const Krel::ClassObject& root,
                                                                      const Krel::Sequence<Krel::String>& names,
                                                                      const Krel::ImmutableClass& metaClass) {
    return findObjectByNameWithPredicate(root, names, PClassObjectSameMetaClass(metaClass), false);
}

ModelFinder::ObjectSequence ModelFinder::findObjectByNameAndMetaClassi(const Krel::ClassObject& root,
                                                                       const Krel::Sequence<Krel::String>& names,
                                                                       const Krel::ImmutableClass& metaClass) {
    // Ignoring case makes several siblings match more easily, and the first one of another
    // metaclass then ends the collecting.
    return findObjectByNameWithPredicate(root, names, PClassObjectSameMetaClass(metaClass), true);
}

ModelFinder::ObjectSequence ModelFinder::findObjectInModel(const Velmora::metamodel::arplatform::common::AUTOSAR& root,
                                                           const Krel::String& name,
                                                           const Krel::ImmutableClass& metaClass) {
    return searchInModel(root, name, metaClass, false);
}

ModelFinder::ObjectSequence ModelFinder::findObjectInModeli(const Velmora::metamodel::arplatform::common::AUTOSAR& root,
                                                            const Krel::String& name,
                                                            const Krel::ImmutableClass& metaClass) {
    return searchInModel(root, name, metaClass, true);
}

// ---- positions ----------------------------------------------------------------------------------

int ModelFinder::findObjectIndexInSequence(const Krel::Sequence<Krel::Object>& sequence, const Krel::Object& object) {
    return indexIn(sequence, object);
}

int ModelFinder::findObjectIndexInImmutableSequence(const Krel::ImmutableSequence<Krel::Object>& sequence,
                                                    const Krel::Object& object) {
    return indexIn(sequence, object);
}

int ModelFinder::findImmutableObjectIndexInSequence(const Krel::Sequence<Krel::ImmutableObject>& sequence,
                                                    const Krel::ImmutableObject& object) {
    return indexIn(sequence, object);
}

int ModelFinder::findImmutableObjectIndexInImmutableSequence(
    const Krel::ImmutableSequence<Krel::ImmutableObject>& sequence, const Krel::ImmutableObject& object) {
    return indexIn(sequence, object);
}

// ---- property filters ---------------------------------------------------------------------------

bool ModelFinder::isRedefinedAttribute(const Krel::ImmutableProperty& property,
                                       const Krel::ImmutableSequence<Krel::ImmutableProperty>& properties) {
    // True for a property that redefines another one in the list, not for the one that is
    // redefined. If "special" redefines "more" and both are listed, "special" gives true and
    // "more" gives false.
    const Krel::Sequence<Krel::ImmutableProperty> redefined = property.getRedefinedProperties();
    if (redefined.empty()) return false;
    // Looks at the first redefined property alone; the check for an empty list above makes at(0)
    // possible.
    return properties.contains(redefined.at(0));
}

bool ModelFinder::checkAttribute(const Krel::ImmutableProperty& property, bool composite, bool viewable) {
    if (property.isDerived()) return false;
    // composite false asks for the non-composite properties, not for both kinds.
    if (property.isComposite() != composite) return false;
    if (property.name() == "content") return false;
    // The rules from here on apply to viewable properties alone, so a hidden or read-only property
    // still passes when viewable is false.
    if (!viewable) return true;
    if (property.hasExtension("extension_krel_hide_in_dalv")) return false;
    // The further trait the host hides: properties that cannot be written.
    if (property.isReadOnly()) return false;
    if (property.name() == "externalId" || property.name() == "externalToolInfo") return false;
    return true;
}

bool ModelFinder::isViewableAttribute(const Krel::ImmutableProperty& property, bool composite) {
    return checkAttribute(property, composite, true);
}

ModelFinder::PropertySequence ModelFinder::getAttributes(const Krel::ClassObject& object, bool composite,
                                                         bool viewable) {
    // There is no check of its own here: for an invalid object this call raises the framework's
    // assertion about a null reference.
    const Krel::ImmutableClass metaClass = object.getMetaClass();
    PropertySequence result =
        Krel::MakeSequence<Krel::ImmutableProperty>(object.getModel(), Krel::SequenceKind::Indexed, true, true);
    // Kept in a variable because the redefinition test needs the whole list for each property. The
    // result keeps the order of this list.
    const Krel::Sequence<Krel::ImmutableProperty> all = metaClass.getAllProperties();
    for (const Krel::ImmutableProperty& property : all)
        if (checkAttribute(property, composite, viewable) && !isRedefinedAttribute(property, all))
            result.append(property);
    return result;
}

ModelFinder::PropertySequence ModelFinder::findViewableAttributes(const Krel::ClassObject& object, bool composite) {
    return getAttributes(object, composite, true);
}

ModelFinder::PropertySequence ModelFinder::getCompositeAttributes(const Krel::ClassObject& object) {
    // With viewable false, hidden and read-only composite properties are listed too.
    return getAttributes(object, true, false);
}

// Works out from the metaclasses which property of the container can hold the object; it does not
// ask which property holds it now. Two objects of one class in different properties of the same
// container therefore get the same answer.
Krel::ImmutableProperty ModelFinder::getContainmentAttribute(const Krel::ClassObject& object) {
    // The object needs a container: for a top object the handle is invalid and the call of
    // getMetaClass() on it below ends in an assertion.
    const Krel::ClassObject container = object.getContainer();
    const Krel::ImmutableClass objectClass = object.getMetaClass();
    Krel::ImmutableProperty result;
    for (const Krel::ImmutableProperty& property : container.getMetaClass().getAllProperties()) {
        if (property.isDerived()) continue;
        bool subsetsStored = false;
        // A property that subsets a stored one is passed over, while one that subsets derived
        // properties alone stays a candidate.
        for (const Krel::ImmutableProperty& subsetted : property.getSubsettedProperties()) {
            if (!subsetted.isDerived()) {
                subsetsStored = true;
                break;
            }
        }
        if (subsetsStored || !property.isComposite()) continue;
        // There is no break, so the last fitting property in the order of getAllProperties() wins.
        // If none fits, the result stays an invalid property.
        if (objectClass.conformsTo(Krel::ImmutableClass(property.getType()))) result = property;
    }
    return result;
}

// ---- named items --------------------------------------------------------------------------------

Krel::ClassObject ModelFinder::findNamedItemInSequence(const Krel::ClassObject&, const ObjectSequence& sequence,
                                                       const Krel::String& name, const Krel::String& className) {
    // A null sequence is an error, but an empty one is fine and leads to the invalid object
    // returned at the end.
    KREL_ASSERT(!sequence.isNull(), "Sequence is not valid");
    for (const Krel::ClassObject& element : sequence) {
        if (!element.isValid()) continue;
        // An element of a class without a "Name" (a comment, admin data) has no name to match.
        const Krel::ImmutableProperty nameProperty = element.getMetaClass().getProperty("Name");
        if (!nameProperty.isValid()) continue;
        const Krel::Object value = element.get(nameProperty);
        if (!value.isValid()) continue;
        // Both the name, with its case, and the qualified class name must be equal. An element
        // with the right name but of another class, even a subclass, is passed over.
        if (Krel::ValueObject(value).asString() == name && element.getMetaClass().getQualifiedName() == className)
            return element;
    }
    return Krel::ClassObject();
}

Krel::ClassObject ModelFinder::createNamedItemInSequence(const Krel::ClassObject& parent,
                                                         const ObjectSequence& sequence, const Krel::String& name,
                                                         const Krel::String& className) {
    // Both checks come before anything is created, so a failure leaves the sequence unchanged.
    KREL_ASSERT(!sequence.isNull(), "Sequence is not valid");
    KREL_ASSERT(parent.isValid(), "Parent is not valid");
    const Krel::Model model = parent.getModel();
    // The factory is chosen by the package of the parent's metaclass; className has to be a
    // qualified name it can create.
    const Krel::FactoryObject factory =
        Krel::DomainRegistry::instance().createFactory(Krel::getPackageUri(parent.getMetaClass()), model);
    const Krel::ClassObject created = factory.create(className);
    // An unknown class name shows up here as an invalid object, before the sequence is touched.
    KREL_ASSERT(created.isValid(), "Newly created element is not valid");
    const Krel::ImmutableProperty nameProperty = created.getMetaClass().getProperty("Name");
    if (nameProperty.isValid()) {
        // The name value is built by the factory for the package of its own type, which need not
        // be the package of the parent. An object of a class without "Name" is created without
        // one.
        const Krel::ImmutableType type = nameProperty.getType();
        const Krel::FactoryObject valueFactory =
            Krel::DomainRegistry::instance().createFactory(Krel::getPackageUri(type), model);
        created.set(nameProperty, valueFactory.createValue(type.getQualifiedName(), name));
    }
    // The sequence decides the ownership, not the parent argument: appending to a containment
    // sequence gives the object its container, appending to a loose one leaves it without. The
    // sequence is a handle, so the caller sees the new element despite the const.
    sequence.append(created);
    return created;
}

Krel::ClassObject ModelFinder::findOrCreateNamedItemInSequence(const Krel::ClassObject& parent,
                                                               const ObjectSequence& sequence,
                                                               const Krel::String& name,
                                                               const Krel::String& className) {
    // Name and class are compared together, so a repeated call gives the same object, while an
    // element of the same name but another class does not prevent a new one.
    const Krel::ClassObject found = findNamedItemInSequence(parent, sequence, name, className);
    if (found.isValid()) return found;
    return createNamedItemInSequence(parent, sequence, name, className);
}

} // namespace utils
} // namespace mmArplatform
