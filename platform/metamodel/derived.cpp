// Hand-written parts of the metamodel: the functions behind the table's fn(...) rules, and what the
// table's format cannot say (initial values other than zero, container opposites).
#include <cmath>
#include <vector>

#include "Krel/Domain.hpp"
#include "Krel/Meta.hpp"
#include "Krel/internal/Access.hpp"
#include "Registry.hpp"

namespace Velmora {
namespace metamodel {
namespace detail {

namespace {

Krel::ImmutableProperty findProperty(const char* cls, const char* role) {
    const Krel::ImmutableClass c = Krel::DomainRegistry::instance().findClass(cls);
    return c.isValid() ? c.getProperty(role) : Krel::ImmutableProperty();
}

// The names of the named containers and of the element, outermost first, joined by ".". The walk
// goes up to the model's top: it starts at the AUTOSAR root, as the Domain is no named element.
// Unnamed containers are skipped; an unnamed element has no qualified name.
Krel::Object qualifiedName(const Krel::ClassObject& self) {
    static const Krel::ImmutableClass named =
        Krel::DomainRegistry::instance().findClass("Velmora.metamodel.foundation.NamedElement");
    const Krel::String own = Krel::getName(self);
    if (own.empty())
        return Krel::ValueObject(Krel::String());
    std::vector<Krel::String> parts{own};
    for (Krel::ClassObject c = self.getContainer(); c.isValid(); c = c.getContainer())
        if (c.conformsTo(named)) {
            const Krel::String n = Krel::getName(c);
            if (!n.empty())
                parts.push_back(n);
        }
    Krel::String out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty())
            out += u".";
        out += *it;
    }
    return Krel::ValueObject(out);
}

// FixedPoint.Slope = slopeFactor * 2^slopeExponent (the exponent's count; its unit is not applied).
Krel::Object slope(const Krel::ClassObject& self) {
    const Krel::ImmutableClass cls = self.getMetaClass();
    const Krel::ImmutableProperty factor = cls.getProperty("slopeFactor");
    const Krel::ImmutableProperty exponent = cls.getProperty("slopeExponent");
    const double f = factor.isValid() ? Krel::internal::readReal(self, factor.desc()) : 1.0;
    const std::int64_t e = exponent.isValid() ? Krel::internal::readValue(self, exponent.desc()).count() : 0;
    return Krel::ValueObject(Krel::Real(std::ldexp(f, static_cast<int>(e))));
}

} // namespace

void registerDerivedFunctions() {
    Krel::meta::registerDerivedFunction("qualifiedName", &qualifiedName);
    Krel::meta::registerDerivedFunction("Slope", &slope);
}

void finishMetamodel() {
    // A fixed-point type starts with the slope factor 1: readers multiply it before they set it.
    const Krel::ImmutableProperty slopeFactor = findProperty("Velmora.metamodel.types.FixedPoint", "slopeFactor");
    if (slopeFactor.isValid())
        Krel::meta::setDefault(slopeFactor, Krel::String(u"1"));
    // Setting a literal's owner places it in that enumeration's Literals.
    const Krel::ImmutableProperty owner = findProperty("Velmora.metamodel.types.EnumerationLiteral", "owner");
    const Krel::ImmutableProperty literals = findProperty("Velmora.metamodel.types.Enumeration", "Literals");
    if (owner.isValid() && literals.isValid())
        Krel::meta::setContainerOpposite(owner, literals);
}

} // namespace detail
} // namespace metamodel
} // namespace Velmora
