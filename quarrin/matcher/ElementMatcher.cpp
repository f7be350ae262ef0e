#include "quarrin/arxml/matcher/ElementMatcher.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/DomainRoot.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "matcher/CompositePropertyCache.hpp"
#include "matcher/ObjectIdentity.hpp"

#include <algorithm>
#include <unordered_map>

#include <boost/unordered_set.hpp>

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
    std::vector<Krel::ClassObject> secondWalk, leftovers;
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
        ScopedPointer<std::vector<Krel::ClassObject>> left(fLeftovers, leftovers);
        ScopedPointer<CompositePropertyCache> cached(fProperties, properties);
        markSecondObjects();
        matchElements();
        pairLeftovers();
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
    if (isSet(second))
        set(object, second);
    else
        fLeftovers->push_back(object);
}

void ElementMatcher::pairLeftovers() {
    // The walk order puts a container before its children, so a container that is itself paired
    // here is paired before its children's turn comes.
    boost::unordered_set<Krel::ClassObject, Krel::ObjectHash, SameObject> done;
    done.reserve(fLeftovers->size());
    Krel::ClassObject last;
    for (const Krel::ClassObject& object : *fLeftovers) {
        if (firstToSecond.find(object) != firstToSecond.end()) continue;
        const Krel::ClassObject container = object.getContainer();
        // Leftover siblings mostly follow each other.
        if (!isSet(container) || container.getInterface() == last.getInterface()) continue;
        last = container;
        const Krel::ClassObject counterpart = get(container);
        if (!isSet(counterpart) || counterpart.getMetaClass() != container.getMetaClass()) continue;
        if (done.insert(container).second) pairLeftChildren(container, counterpart);
    }
}

namespace {

// The unpaired children of one class in one role of one object, in list order.
struct LeftOfClass {
    Krel::ImmutableClass metaClass;
    std::vector<Krel::ClassObject> named, unnamed;
};

// The unpaired children among the values, in list order.
void collectLeft(const Krel::Sequence<Krel::Object>& values, const ElementMatcher::ObjectMap& pairs,
                 std::vector<Krel::ClassObject>& left) {
    left.clear();
    for (std::size_t i = 0, n = values.size(); i < n; ++i) {
        Krel::ClassObject child(values.at(i));  // null for a value object
        if (isSet(child) && pairs.find(child) == pairs.end()) left.push_back(std::move(child));
    }
}

// The children by class (a role holds few classes).
std::vector<LeftOfClass> byClass(const std::vector<Krel::ClassObject>& left) {
    std::vector<LeftOfClass> groups;
    for (const Krel::ClassObject& child : left) {
        const Krel::ImmutableClass metaClass = child.getMetaClass();
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const LeftOfClass& g) { return g.metaClass == metaClass; });
        if (group == groups.end()) group = groups.insert(groups.end(), LeftOfClass{metaClass, {}, {}});
        (hasPairingName(child) ? group->named : group->unnamed).push_back(child);
    }
    return groups;
}

// What a reference target is across two models: its qualified name, or the path kept on a stand-in
// for a target no file defined; the class of any other target.
void appendTarget(const Krel::ClassObject& target, std::u16string& out) {
    const foundation::NamedElement named(target);
    if (hasPairingName(named)) {
        out += named.qualifiedName().view();
        return;
    }
    const Krel::String path = keptPath(target);
    if (!path.empty()) {
        out += path.view();
        return;
    }
    out += Krel::String(target.getMetaClass().getQualifiedName()).view();
}

} // namespace

std::u16string ElementMatcher::contentKey(const Krel::ClassObject& object) {
    const Krel::ImmutableClass metaClass = object.getMetaClass();
    const CompositePropertyCache::Properties& read = fProperties->forClass(metaClass, [&] {
        CompositePropertyCache::Properties kept;
        for (const Krel::ImmutableProperty& p : metaClass.getAllProperties())
            if (!p.isComposite() && !p.isDerived() && !isBookkeeping(p.name())) kept.push_back(p);
        return kept;
    });
    std::u16string key;
    for (const Krel::ImmutableProperty& property : read) {
        if (!object.isSet(property)) continue;
        key += Krel::String(property.name()).view();
        const Krel::Sequence<Krel::Object> values = object.getValues(property);
        for (std::size_t i = 0, n = values.size(); i < n; ++i) {
            const Krel::Object value = values.at(i);
            key += u'\x1f';
            if (!value.isValueObject()) {
                appendTarget(Krel::ClassObject(value), key);
                continue;
            }
            // A generated name says nothing: the other model's object has another.
            const Krel::String text = value.toString();
            if (!isGeneratedName(text.view())) key += text.view();
        }
        key += u'\x1e';
    }
    return key;
}

void ElementMatcher::pairIfDistinct(Krel::ClassObject& first, Krel::ClassObject& second) {
    // Two objects with UUIDs that the UUID search did not pair are two different objects.
    if (!getUUID(first).empty() && !getUUID(second).empty()) return;
    set(first, second);
}

void ElementMatcher::pairLeftChildren(const Krel::ClassObject& first, const Krel::ClassObject& second) {
    std::vector<Krel::ClassObject> firstLeft, secondLeft;
    for (const Krel::ImmutableProperty& property : fProperties->compositeProperties(first)) {
        if (!first.isSet(property) || !second.isSet(property)) continue;
        collectLeft(second.getValues(property), secondToFirst, secondLeft);
        if (secondLeft.empty()) continue;
        collectLeft(first.getValues(property), firstToSecond, firstLeft);
        if (firstLeft.empty()) continue;
        // Mostly one unnamed object on each side: of one class, they are a pair.
        if (firstLeft.size() == 1 && secondLeft.size() == 1 && !hasPairingName(firstLeft[0])) {
            if (firstLeft[0].getMetaClass() == secondLeft[0].getMetaClass() && !hasPairingName(secondLeft[0]))
                pairIfDistinct(firstLeft[0], secondLeft[0]);
            continue;
        }
        std::vector<LeftOfClass> mineByClass = byClass(firstLeft), otherByClass = byClass(secondLeft);
        for (LeftOfClass& mine : mineByClass) {
            const auto other = std::find_if(otherByClass.begin(), otherByClass.end(),
                                            [&](const LeftOfClass& g) { return g.metaClass == mine.metaClass; });
            if (other == otherByClass.end()) continue;
            pairNamed(mine.named, other->named);
            pairUnnamed(mine.unnamed, other->unnamed);
        }
    }
}

void ElementMatcher::pairNamed(std::vector<Krel::ClassObject>& firsts, std::vector<Krel::ClassObject>& seconds) {
    // A named child whose qualified name found nothing (a container's name changed, or is
    // generated): the sibling of the same own name, the first of that name.
    if (firsts.empty() || seconds.empty()) return;
    TextIndex byName;
    for (Krel::ClassObject& object : seconds) byName.emplace(foundation::NamedElement(object).Name(), object);
    for (Krel::ClassObject& object : firsts) {
        const TextIndex::iterator found = byName.find(foundation::NamedElement(object).Name());
        if (found == byName.end() || secondToFirst.find(found->second) != secondToFirst.end()) continue;
        pairIfDistinct(object, found->second);
    }
}

void ElementMatcher::pairUnnamed(std::vector<Krel::ClassObject>& firsts, std::vector<Krel::ClassObject>& seconds) {
    if (firsts.empty() || seconds.empty()) return;
    std::vector<Krel::ClassObject> restFirst, restSecond;
    if (firsts.size() == 1 || seconds.size() == 1) {
        restFirst.swap(firsts);
        restSecond.swap(seconds);
    } else {
        // Several of one class: those of the same content first (the import may emit such siblings
        // in another order each time), then the rest by position.
        std::unordered_map<std::u16string, std::vector<std::size_t>> byContent;
        for (std::size_t i = 0; i < seconds.size(); ++i) byContent[contentKey(seconds[i])].push_back(i);
        for (auto& entry : byContent) std::reverse(entry.second.begin(), entry.second.end());
        std::vector<bool> taken(seconds.size(), false);
        for (Krel::ClassObject& object : firsts) {
            const auto found = byContent.find(contentKey(object));
            if (found == byContent.end() || found->second.empty()) {
                restFirst.push_back(object);
                continue;
            }
            const std::size_t index = found->second.back();
            found->second.pop_back();
            taken[index] = true;
            pairIfDistinct(object, seconds[index]);
        }
        for (std::size_t i = 0; i < seconds.size(); ++i)
            if (!taken[i]) restSecond.push_back(seconds[i]);
    }
    for (std::size_t i = 0, n = std::min(restFirst.size(), restSecond.size()); i < n; ++i)
        pairIfDistinct(restFirst[i], restSecond[i]);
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
    // A generated name is no name: the other model's element has another.
    const foundation::NamedElement named(object);
    return hasPairingName(named) ? named.qualifiedName() : Krel::String();
}

Krel::String ElementMatcher::getUUID(Krel::ClassObject& object) { return uuidOf(object); }

Krel::Sequence<Krel::ClassObject> ElementMatcher::getRootPackages(Krel::Model& model) {
    return foundation::Domain(model.getTopObject()).RootPackage();
}

} // namespace matcher
} // namespace mmArplatform
