#pragma once
// Compares an object tree of a first model with the corresponding tree of a second model, through a
// prepared ElementMatcher, and lists the differences in five lists of modifications.
//
// Two passes over the first tree: the composition pass walks the containment tree and reports
// contained elements without a counterpart (additions), reordered elements and differing values
// (modifications); the association pass visits every paired object and compares its values
// (modifications) and its single-valued links (refModifications, refAdditions, refDeletions). What
// exists only in the second model is reported only where a single-valued link shows it; the
// matcher's unmatched list holds the rest.
#include <memory>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "quarrin/arxml/matcher/ElementMatcher.hpp"
#include "quarrin/arxml/matcher/ModificationSequence.hpp"

namespace mmArplatform {
namespace matcher {

class Comparator {
public:
    // Both roots must be valid: else the assertion "Invalid models!". The matcher is copied (its
    // pairs are this comparator's from now on; the unmatched list stays shared).
    Comparator(const Krel::Object& first, const Krel::Object& second, const ElementMatcher& matcher);

    // The composition pass, then the association pass. The lists are not emptied first: a second
    // call appends every record again.
    void compare();

    const ModificationSequence& getModifications() const { return modifications; }
    const ModificationSequence& getAdditions() const { return additions; }
    const ModificationSequence& getRefModifications() const { return refModifications; }
    const ModificationSequence& getRefDeletions() const { return refDeletions; }
    const ModificationSequence& getRefAdditions() const { return refAdditions; }

    // The copied matcher's get.
    Krel::ClassObject get(Krel::ClassObject object);

    void compareCompositionsR(Krel::Object parent, Krel::ImmutableProperty property, Krel::Object first,
                              Krel::Object second);
    void compareAssociationsR(Krel::Object parent, Krel::ImmutableProperty property, Krel::Object first,
                              Krel::Object second);
    // True when the association pass skips the property: "id", "internalUri", "externalToolInfo",
    // "modelKrel" and "content", derived properties, and properties whose redefinition is in the list.
    bool doContinue(Krel::ImmutableProperty property, Krel::ImmutableSequence<Krel::ImmutableProperty> properties) const;

private:
    Krel::Object first;
    Krel::Object second;
    ElementMatcher matcher;
    ModificationSequence modifications;
    ModificationSequence refModifications;
    ModificationSequence additions;
    ModificationSequence refDeletions;
    ModificationSequence refAdditions;

    // The property lists each pass walks, worked out once per metaclass.
    std::shared_ptr<CompositePropertyCache> fProperties;
};

} // namespace matcher
} // namespace mmArplatform
