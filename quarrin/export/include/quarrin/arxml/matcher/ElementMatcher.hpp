#pragma once
// Pairs the elements of a first model with their counterparts in a second model: two elements are
// paired when they have the same metaclass and carry the same UUID (the external id under the tool
// name "ARXML") or, failing that, the same qualified name. Used in three steps: construct with the
// two models, match(), optionally correct single pairs with set(); then hand it to a Comparator.
// What these searches leave is paired under two paired containers by role and class: a named
// object by its own name, an unnamed one (a name the readers generate counts as none) by its
// content and its position among the still unpaired children of that role.
#include <cstddef>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/String.hpp"

namespace mmArplatform {
namespace matcher {

class CompositePropertyCache;

class ElementMatcher {
public:
    // Keys go by object identity: two handles are one key when they refer to the same object.
    struct SameObject {
        bool operator()(const Krel::ClassObject& a, const Krel::ClassObject& b) const noexcept {
            return a.getInterface() == b.getInterface();
        }
    };
    struct TextHash {
        std::size_t operator()(const Krel::String& text) const noexcept { return text.hash(); }
    };
    using ObjectMap = boost::unordered_map<Krel::ClassObject, Krel::ClassObject, Krel::ObjectHash, SameObject>;
    using TextIndex = boost::unordered_map<Krel::String, Krel::ClassObject, TextHash>;
    using Visit = void (ElementMatcher::*)(Krel::ClassObject&);

    ElementMatcher();
    // Both models must be valid: else the assertion "Invalid models!".
    ElementMatcher(Krel::Model first, Krel::Model second);
    // Copies the models, both maps and both indexes, and shares the unmatched list.
    ElementMatcher(const ElementMatcher&) = default;
    ElementMatcher& operator=(const ElementMatcher&) = default;

    // Computes all pairs from scratch (manual pairs of set() are dropped); a new unmatched list.
    void match();
    // The paired second-model object of a first-model object; a null handle when it has none.
    Krel::ClassObject get(Krel::ClassObject object);
    // The paired first-model object of a second-model object; a null handle when it has none.
    Krel::ClassObject getFirst(Krel::ClassObject object);
    // Records the pair (an existing entry of either side stays) and takes the second object off the
    // unmatched list.
    void set(Krel::ClassObject& first, Krel::ClassObject& second);
    // The unmatched list itself (not a copy): the second-model objects no pair has claimed, in walk
    // order. A null handle before the first match().
    Krel::Sequence<Krel::ClassObject> getUnmatched();

private:
    void markSecondObjects();
    void matchElements();
    void traverseComposition(Krel::ClassObject& object, Visit visit);
    void markSecondObject(Krel::ClassObject& object);
    void recordQName(Krel::ClassObject& object);
    void recordUUID(Krel::ClassObject& object);
    void findAndRecordMatch(Krel::ClassObject& object);
    Krel::ClassObject searchForSecond(Krel::ClassObject& object);
    Krel::ClassObject searchByUUIDAndMetaClass(Krel::ClassObject& object);
    Krel::ClassObject searchByQNameAndMetaClass(Krel::ClassObject& object);
    Krel::String getQualifiedName(Krel::ClassObject& object);
    Krel::String getUUID(Krel::ClassObject& object);
    Krel::Sequence<Krel::ClassObject> getRootPackages(Krel::Model& model);
    // The object at which the walk over the model starts.
    Krel::ClassObject startObject(Krel::Model& model);
    // Pairs what the searches left below two paired containers: by role and class, then by own
    // name, or for unnamed objects by content and position.
    void pairLeftovers();
    void pairLeftChildren(const Krel::ClassObject& first, const Krel::ClassObject& second);
    void pairNamed(std::vector<Krel::ClassObject>& firsts, std::vector<Krel::ClassObject>& seconds);
    void pairUnnamed(std::vector<Krel::ClassObject>& firsts, std::vector<Krel::ClassObject>& seconds);
    void pairIfDistinct(Krel::ClassObject& first, Krel::ClassObject& second);
    // The values and reference targets of an object as text, the same for the same content in two
    // models.
    std::u16string contentKey(const Krel::ClassObject& object);

    Krel::Model firstModel;
    Krel::Model secondModel;
    ObjectMap firstToSecond;
    ObjectMap secondToFirst;
    Krel::Sequence<Krel::ClassObject> unmatched;
    TextIndex secondByUuid;
    TextIndex secondByQName;

    // While match() runs: the second-model objects in walk order, and the composite properties per
    // metaclass. Pairs found meanwhile leave the unmatched list all at once, when match() ends.
    std::vector<Krel::ClassObject>* fSecondWalk = nullptr;
    // While match() runs: the first-model objects the searches left unpaired, in walk order.
    std::vector<Krel::ClassObject>* fLeftovers = nullptr;
    CompositePropertyCache* fProperties = nullptr;
};

} // namespace matcher
} // namespace mmArplatform
