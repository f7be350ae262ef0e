// The walk behind findObjectsOfMetaClasses: which composite properties can lead to an object of a
// wanted class is decided from the metamodel first, then only those are followed.
#include "arxml/writer/MetaClassWalk.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"

namespace mmArplatform {
namespace Transforms {

namespace {

using Found = std::vector<std::vector<Krel::ClassObject>>;
// A composite, non-derived property with the class of its values.
using Composite = std::pair<Krel::ImmutableProperty, Krel::ImmutableClass>;

// The composite, non-derived properties of the class in content order (getContent's order).
std::vector<Composite> compositesOf(const Krel::ImmutableClass& cls) {
    std::vector<Composite> composites;
    for (std::size_t i = 0, n = cls.propertyCount(); i < n; ++i) {
        const Krel::ImmutableProperty property = cls.propertyAt(i);
        if (property.isComposite() && !property.isDerived())
            composites.emplace_back(property, Krel::ImmutableClass(property.getType()));
    }
    return composites;
}

class MetaClassWalk {
public:
    explicit MetaClassWalk(const std::vector<Krel::ImmutableClass>& wanted) : fWanted(wanted) { findHolders(); }

    // In pre-order (each object before its contents), with a stack of its own: a model may nest as
    // deep as the import allows, deeper than the call stack would take.
    void visitContents(const Krel::ClassObject& object, Found& found) {
        std::vector<Krel::ClassObject> stack;
        const auto pushContents = [this, &stack](const Krel::ClassObject& parent) {
            const std::size_t first = stack.size();
            for (const Krel::ImmutableProperty& property : searchedProperties(parent.getMetaClass()))
                for (const Krel::Object& value : parent.getValues(property)) {
                    const Krel::ClassObject child(value);
                    // A child that is not wanted and holds nothing to search adds nothing: most
                    // elements of a package are such.
                    if (!child.isValid()) continue;
                    const Krel::ImmutableClass cls = child.getMetaClass();
                    if (isWanted(cls) || !searchedProperties(cls).empty()) stack.push_back(child);
                }
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        };
        pushContents(object);
        while (!stack.empty()) {
            const Krel::ClassObject child = std::move(stack.back());
            stack.pop_back();
            const Krel::ImmutableClass cls = child.getMetaClass();
            for (std::size_t i = 0; i < fWanted.size(); ++i)
                if (fWanted[i] == cls) found[i].push_back(child);
            pushContents(child);
        }
    }

private:
    bool isWanted(const Krel::ImmutableClass& cls) const {
        return std::find(fWanted.begin(), fWanted.end(), cls) != fWanted.end();
    }

    // True when a property of that type may hold an object of a wanted class or one that contains
    // such an object (a property holds objects of its type and of every specialisation of it).
    bool mayLeadToWanted(const Krel::ImmutableClass& type) const {
        for (const Krel::ImmutableClass& holder : fHolders)
            if (holder.conformsTo(type)) return true;
        return false;
    }

    // The wanted classes, then every class that has a composite property that may hold one of the
    // classes found so far, until no class is added.
    void findHolders() {
        fHolders = fWanted;
        std::vector<std::pair<Krel::ImmutableClass, std::vector<Composite>>> rest;
        for (const Krel::ImmutableClass& cls : Krel::DomainRegistry::instance().getClasses())
            if (std::find(fHolders.begin(), fHolders.end(), cls) == fHolders.end())
                rest.emplace_back(cls, compositesOf(cls));
        for (bool grown = true; grown;) {
            grown = false;
            for (auto it = rest.begin(); it != rest.end();) {
                const bool holds = std::any_of(it->second.begin(), it->second.end(),
                                               [this](const Composite& c) { return mayLeadToWanted(c.second); });
                if (!holds) {
                    ++it;
                    continue;
                }
                fHolders.push_back(it->first);
                it = rest.erase(it);
                grown = true;
            }
        }
    }

    const std::vector<Krel::ImmutableProperty>& searchedProperties(const Krel::ImmutableClass& cls) {
        // Siblings are mostly of one class: the last answer is kept apart (the map's entries stay
        // where they are).
        if (cls.desc() == fLastClass && fLastSearched) return *fLastSearched;
        const auto known = fSearched.find(cls.desc());
        std::vector<Krel::ImmutableProperty>* searched = nullptr;
        if (known != fSearched.end()) {
            searched = &known->second;
        } else {
            searched = &fSearched[cls.desc()];
            for (const Composite& composite : compositesOf(cls))
                if (mayLeadToWanted(composite.second)) searched->push_back(composite.first);
        }
        fLastClass = cls.desc();
        fLastSearched = searched;
        return *searched;
    }

    const std::vector<Krel::ImmutableClass>& fWanted;
    std::vector<Krel::ImmutableClass> fHolders;
    std::unordered_map<const void*, std::vector<Krel::ImmutableProperty>> fSearched;
    const void* fLastClass = nullptr;
    const std::vector<Krel::ImmutableProperty>* fLastSearched = nullptr;
};

} // namespace

Found findObjectsOfMetaClasses(const Krel::ClassObject& root, const std::vector<Krel::ImmutableClass>& metaClasses) {
    KREL_ASSERT(root.isValid(), "1 or more arguments are not valid");
    Found found(metaClasses.size());
    MetaClassWalk(metaClasses).visitContents(root, found);
    return found;
}

} // namespace Transforms
} // namespace mmArplatform
