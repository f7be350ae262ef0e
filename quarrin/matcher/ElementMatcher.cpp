#include "quarrin/arxml/matcher/ElementMatcher.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/DomainRoot.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "matcher/CompositePropertyCache.hpp"

namespace mmArplatform {
namespace matcher {

namespace {

namespace foundation = Velmora::metamodel::foundation;

const char* const kDomainClass = "Velmora.metamodel.foundation.Domain";

bool isDomain(const Krel::Model& model) {
    return model.getTopObject().getMetaClass().getQualifiedName() == kDomainClass;
}

bool isSet(const Krel::ClassObject& object) { return !object.isNull() && object.isValid(); }

// Points a member at a walk's scratch state for as long as the walk runs.
template <class T>
class ScopedPointer {
public:
    ScopedPointer(T*& member, T& value) : fMember(member) { fMember = &value; }
    ~ScopedPointer() { fMember = nullptr; }
    ScopedPointer(const ScopedPointer&) = delete;
    ScopedPointer& operator=(const ScopedPointer&) = delete;

private:
    T*& fMember;
};

} // namespace

ElementMatcher::ElementMatcher() = default;

ElementMatcher::ElementMatcher(Krel::Model first, Krel::Model second)
    : firstModel(std::move(first)), secondModel(std::move(second)) {
    KREL_ASSERT_AT("matcher/ElementMatcher", 39, firstModel.isValid() && secondModel.isValid(), "Invalid models!");
}

void ElementMatcher::match() {
    // Handles to the previous list that others hold keep its contents.
    // The list holds each walked object once by construction; no index to keep beside it.
    unmatched = Krel::MakeSequence<Krel::ClassObject>(secondModel, Krel::SequenceKind::Vector, false, true);
    firstToSecond.clear();
    secondToFirst.clear();
    secondByUuid.clear();
    secondByQName.clear();
    std::vector<Krel::ClassObject> secondWalk;
    // Room for every object of the second model, which the walk visits at most once each.
    const std::size_t objects = secondModel.objectCount();
    secondWalk.reserve(objects);
    secondByUuid.reserve(objects);
    secondByQName.reserve(objects);
    firstToSecond.reserve(objects);
    secondToFirst.reserve(objects);
    CompositePropertyCache properties;
    {
        ScopedPointer<std::vector<Krel::ClassObject>> walking(fSecondWalk, secondWalk);
        ScopedPointer<CompositePropertyCache> cached(fProperties, properties);
        markSecondObjects();
        matchElements();
    }
    // Every second-model object in walk order, less those a pair has claimed: the list that taking
    // each claimed object off at its pairing leaves, without a scan of the list per pair.
    for (const Krel::ClassObject& object : secondWalk)
        if (secondToFirst.find(object) == secondToFirst.end()) unmatched.append(object);
}

Krel::ClassObject ElementMatcher::get(Krel::ClassObject object) {
    const ObjectMap::const_iterator found = firstToSecond.find(object);
    return found == firstToSecond.end() ? Krel::ClassObject() : found->second;
}

Krel::ClassObject ElementMatcher::getFirst(Krel::ClassObject object) {
    const ObjectMap::const_iterator found = secondToFirst.find(object);
    return found == secondToFirst.end() ? Krel::ClassObject() : found->second;
}

void ElementMatcher::set(Krel::ClassObject& first, Krel::ClassObject& second) {
    firstToSecond.emplace(first, second);
    secondToFirst.emplace(second, first);
    // While match() runs, the pairs leave the list together at its end.
    if (fSecondWalk) return;
    // The list holds an object once, so its first entry for the object is its only one.
    const std::int64_t index = unmatched.indexOf(second);
    if (index >= 0) unmatched.removeAt(static_cast<std::size_t>(index));
}

Krel::Sequence<Krel::ClassObject> ElementMatcher::getUnmatched() { return unmatched; }

void ElementMatcher::markSecondObjects() {
    Krel::ClassObject start = startObject(secondModel);
    traverseComposition(start, &ElementMatcher::markSecondObject);
}

void ElementMatcher::matchElements() {
    if (isDomain(firstModel)) {
        Krel::ClassObject first = firstModel.getTopObject();
        Krel::ClassObject second = secondModel.getTopObject();
        set(first, second);
    }
    Krel::ClassObject start = startObject(firstModel);
    traverseComposition(start, &ElementMatcher::findAndRecordMatch);
}

Krel::ClassObject ElementMatcher::startObject(Krel::Model& model) {
    if (!isDomain(model)) return model.getTopObject();
    // One root is expected; further roots are not walked, and a Domain without a root gives nothing.
    const Krel::Sequence<Krel::ClassObject> roots = getRootPackages(model);
    return roots.empty() ? Krel::ClassObject() : roots.at(0);
}

void ElementMatcher::traverseComposition(Krel::ClassObject& object, Visit visit) {
    if (!isSet(object)) return;
    (this->*visit)(object);
    for (const Krel::ImmutableProperty& property : fProperties->compositeProperties(object)) {
        // Most properties of most objects are unset: no list to make for them.
        if (!object.isSet(property)) continue;
        const Krel::Sequence<Krel::Object> values = object.getValues(property);
        for (std::size_t i = 0, n = values.size(); i < n; ++i) {
            Krel::ClassObject child(values.at(i));  // null for a value object
            traverseComposition(child, visit);
        }
    }
}

void ElementMatcher::markSecondObject(Krel::ClassObject& object) {
    recordQName(object);
    recordUUID(object);
    fSecondWalk->push_back(object);
}

void ElementMatcher::recordQName(Krel::ClassObject& object) {
    const Krel::String name = getQualifiedName(object);
    if (!name.empty()) secondByQName[name] = object;
}

void ElementMatcher::recordUUID(Krel::ClassObject& object) {
    const Krel::String uuid = getUUID(object);
    if (!uuid.empty()) secondByUuid[uuid] = object;
}

void ElementMatcher::findAndRecordMatch(Krel::ClassObject& object) {
    Krel::ClassObject second = searchForSecond(object);
    if (isSet(second)) set(object, second);
}

Krel::ClassObject ElementMatcher::searchForSecond(Krel::ClassObject& object) {
    const Krel::ClassObject byUuid = searchByUUIDAndMetaClass(object);
    if (isSet(byUuid)) return byUuid;
    Krel::ClassObject candidate = searchByQNameAndMetaClass(object);
    if (!isSet(candidate)) return Krel::ClassObject();
    // No pair by name between two elements that both carry UUIDs.
    if (!getUUID(object).empty() && !getUUID(candidate).empty()) return Krel::ClassObject();
    return candidate;
}

namespace {

Krel::ClassObject sameMetaClassEntry(const ElementMatcher::TextIndex& index, const Krel::String& key,
                                     const Krel::ClassObject& object) {
    if (key.empty()) return Krel::ClassObject();
    const ElementMatcher::TextIndex::const_iterator found = index.find(key);
    if (found == index.end()) return Krel::ClassObject();
    // The same class object: a subclass or superclass does not count.
    return found->second.getMetaClass() == object.getMetaClass() ? found->second : Krel::ClassObject();
}

} // namespace

Krel::ClassObject ElementMatcher::searchByUUIDAndMetaClass(Krel::ClassObject& object) {
    return sameMetaClassEntry(secondByUuid, getUUID(object), object);
}

Krel::ClassObject ElementMatcher::searchByQNameAndMetaClass(Krel::ClassObject& object) {
    return sameMetaClassEntry(secondByQName, getQualifiedName(object), object);
}

Krel::String ElementMatcher::getQualifiedName(Krel::ClassObject& object) {
    const foundation::NamedElement named(object);
    return named.isValid() ? named.qualifiedName() : Krel::String();
}

Krel::String ElementMatcher::getUUID(Krel::ClassObject& object) {
    static const Krel::String kTool(u"ARXML");
    return object.getExternalToolInfo(kTool).getExternalId();
}

Krel::Sequence<Krel::ClassObject> ElementMatcher::getRootPackages(Krel::Model& model) {
    return foundation::Domain(model.getTopObject()).RootPackage();
}

} // namespace matcher
} // namespace mmArplatform
