#include "quarrin/arxml/matcher/Comparator.hpp"

#include <algorithm>
#include <cstring>

#include "Krel/Exception.hpp"
#include "matcher/CompositePropertyCache.hpp"
#include "matcher/ObjectIdentity.hpp"
#include "quarrin/arxml/utils/ModelFinder.hpp"

namespace mmArplatform {
namespace matcher {

namespace {

const char* const kSource = "matcher/Comparator";

// A non-null handle on a live object or value.
bool isSet(const Krel::Object& object) { return !object.isNull() && object.isValid(); }

bool sameObject(const Krel::Object& a, const Krel::Object& b) { return a.getInterface() == b.getInterface(); }

// Two stand-ins for a reference target that no file defined (unplaced objects on which the ARXML
// import keeps the path the reference was read with) name the same target when class and path agree:
// each import makes its own, and the matcher walks neither.
bool sameUnresolvedTarget(const Krel::ClassObject& a, const Krel::ClassObject& b) {
    if (!isSet(a) || !isSet(b) || a.getContainer().isValid() || b.getContainer().isValid()) return false;
    if (a.getMetaClass() != b.getMetaClass()) return false;
    const Krel::String path = keptPath(a);
    return !path.empty() && path == keptPath(b);
}

// The two objects' values of one property, as both passes read them.
struct PropertyValues {
    Krel::Sequence<Krel::Object> l1, l2;
    std::size_t n1, n2;
    // Both lists hold exactly one entry, and neither is a live handle: the shape of an unset
    // single-valued property in a framework that reads one back as one empty entry. Then the
    // property must have the bounds 1..1 (else the assertion at `line`), and there is nothing to
    // compare.
    bool singleEmptyEntries;

    PropertyValues(const Krel::ClassObject& first, const Krel::ClassObject& second,
                   const Krel::ImmutableProperty& property, int line)
        : n1(0), n2(0), singleEmptyEntries(false) {
        // Most properties of most objects are unset on both sides, and two empty lists hold nothing to
        // compare: no lists to make for them.
        if (!first.isSet(property) && !second.isSet(property)) return;
        l1 = first.getValues(property);
        l2 = second.getValues(property);
        n1 = l1.size();
        n2 = l2.size();
        singleEmptyEntries = n1 == 1 && n2 == 1 && !isSet(l1.at(0)) && !isSet(l2.at(0));
        if (singleEmptyEntries)
            KREL_ASSERT_AT(kSource, line, property.getLower() == 1 && property.getUpper() == 1,
                           "Expected lower/upper bound of 1");
    }
};

// Two values: one record when they differ. False when the pair is not two values.
bool comparedAsValues(ModificationSequence& modifications, const Krel::Object& parent,
                      const Krel::ImmutableProperty& property, const Krel::Object& first, const Krel::Object& second) {
    if (!first.isValueObject() || !second.isValueObject()) return false;
    if (Krel::ImmutableValueObject(first) != Krel::ImmutableValueObject(second))
        modifications.append(Modification(parent, property, first, second));
    return true;
}

// Two names the readers generated: each import generates another for the same element, so they
// differ without saying anything about the element.
bool bothGeneratedNames(const Krel::ImmutableProperty& property, const Krel::Object& first,
                        const Krel::Object& second) {
    static const std::string kName = "Name";
    if (property.name() != kName) return false;
    const Krel::String a = first.toString(), b = second.toString();
    return isGeneratedName(a.view()) && isGeneratedName(b.view());
}

// A single-valued end of an association: the links the association pass compares.
bool isSingleAssociationEnd(const Krel::ImmutableProperty& property) {
    return property.getAssociation().isValid() && property.getUpper() == 1;
}

} // namespace

Comparator::Comparator(const Krel::Object& first, const Krel::Object& second, const ElementMatcher& matcher)
    : first(first), second(second), matcher(matcher), fProperties(std::make_shared<CompositePropertyCache>()) {
    KREL_ASSERT_AT(kSource, 14, isSet(this->first) && isSet(this->second), "Invalid models!");
}

void Comparator::compare() {
    compareCompositionsR(Krel::Object(), Krel::ImmutableProperty(), first, second);
    compareAssociationsR(Krel::Object(), Krel::ImmutableProperty(), first, second);
}

Krel::ClassObject Comparator::get(Krel::ClassObject object) { return matcher.get(object); }

void Comparator::compareCompositionsR(Krel::Object parent, Krel::ImmutableProperty property, Krel::Object first,
                                      Krel::Object second) {
    if (comparedAsValues(modifications, parent, property, first, second)) return;
    // A value object against a class object reads as a null class handle here, and the framework's
    // null-handle assertion ends the comparison below.
    const Krel::ClassObject f(first);
    const Krel::ClassObject s(second);
    parent = first;
    for (const Krel::ImmutableProperty& p : fProperties->compositeProperties(f)) {
        property = p;
        const PropertyValues values(f, s, p, 107);
        if (values.singleEmptyEntries) continue;
        const auto& [l1, l2, n1, n2, singleEmpty] = values;
        std::int64_t last = -1;
        bool checkOrder = true;
        for (std::size_t i = 0; i < n1; ++i) {
            const Krel::Object e = l1.at(i);
            if (e.isValueObject()) {
                if (n1 > 1 || n2 > 1)
                    KREL_ASSERT_AT(kSource, 118, n1 == n2, "Size of first and second ValueObject not same");
                if (n2 == 0) {
                    // One value against none: the value is what differs, and there is nothing to
                    // read on the second side.
                    modifications.append(Modification(parent, property, e, Krel::Object()));
                    continue;
                }
                compareCompositionsR(parent, property, e, l2.at(i));
                continue;
            }
            const Krel::ClassObject c(e);
            const Krel::ClassObject m = get(c);
            if (!isSet(m)) {
                additions.append(Modification(Krel::Object(), p, e, Krel::Object()));
                continue;
            }
            // Nothing names an unnamed object, and the import emits some (the instance references
            // a component shares) in an order of its own: their order is not compared.
            if (checkOrder && p.isOrdered() && (hasPairingName(c) || !uuidOf(c).empty())) {
                bool found = false;
                for (std::size_t j = static_cast<std::size_t>(last + 1); j < n2; ++j) {
                    if (sameObject(l2.at(j), m)) {
                        last = static_cast<std::int64_t>(j);
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    modifications.append(Modification(first, p, c, m));
                    checkOrder = false;
                }
            }
            compareCompositionsR(parent, property, c, m);
        }
    }
}

void Comparator::compareAssociationsR(Krel::Object parent, Krel::ImmutableProperty property, Krel::Object first,
                                      Krel::Object second) {
    if (comparedAsValues(modifications, parent, property, first, second)) return;
    const Krel::ClassObject f(first);
    const Krel::ClassObject m = get(f);
    // Nothing is recorded for an object without a counterpart, nor below it.
    if (!isSet(m)) return;
    const Krel::ImmutableClass metaClass = f.getMetaClass();
    const CompositePropertyCache::Properties& compared = fProperties->forClass(metaClass, [&] {
        const Krel::Sequence<Krel::ImmutableProperty> all = metaClass.getAllProperties();
        CompositePropertyCache::Properties kept;
        for (const Krel::ImmutableProperty& p : all)
            if (!doContinue(p, all)) kept.push_back(p);
        return kept;
    });
    parent = f;
    for (const Krel::ImmutableProperty& p : compared) {
        property = p;
        const PropertyValues values(f, m, p, 196);
        if (values.singleEmptyEntries) continue;
        const auto& [l1, l2, n1, n2, singleEmpty] = values;
        for (std::size_t i = 0, n = std::max(n1, n2); i < n; ++i) {
            if (i >= n1) {
                // Only the second model has an entry here.
                if (isSingleAssociationEnd(p))
                    refDeletions.append(Modification(first, p, Krel::Object(), Krel::ClassObject(l2.at(i))));
                continue;
            }
            const Krel::Object e = l1.at(i);
            if (e.isValueObject()) {
                KREL_ASSERT_AT(kSource, 207, p.getLower() == 0 || p.getLower() == 1, "Expected lower bound of 0 or 1");
                if (n1 != n2) {
                    // One record for the property, whatever the entries.
                    modifications.append(Modification(parent, p, first, second));
                    break;
                }
                const Krel::Object other = l2.at(i);
                if (e.toString() != other.toString() && !bothGeneratedNames(p, e, other))
                    modifications.append(Modification(first, p, e, other));
                continue;
            }
            if (p.isComposite()) {
                const Krel::ClassObject c(e);
                compareAssociationsR(parent, property, c, get(c));
                continue;
            }
            KREL_ASSERT_AT(kSource, 247, p.getAssociation().isValid(), "Not sure how to handle metaProperty %s",
                           p.getQualifiedName().c_str());
            // Multi-valued links are not compared.
            if (p.getUpper() != 1) continue;
            if (i >= n2) {
                refAdditions.append(Modification(first, p, e, Krel::Object()));
                continue;
            }
            const Krel::ClassObject t1(e);
            const Krel::ClassObject t2(l2.at(i));
            if (!sameObject(get(t1), t2) && !sameUnresolvedTarget(t1, t2))
                refModifications.append(Modification(first, p, t1, t2));
        }
    }
}

bool Comparator::doContinue(Krel::ImmutableProperty property,
                            Krel::ImmutableSequence<Krel::ImmutableProperty> properties) const {
    if (isBookkeeping(property.name())) return true;
    return property.isDerived() || utils::ModelFinder::isRedefinedAttribute(property, properties);
}

} // namespace matcher
} // namespace mmArplatform
