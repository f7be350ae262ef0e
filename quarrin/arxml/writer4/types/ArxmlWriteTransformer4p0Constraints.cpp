// AUTOSAR 4.0 data constraints (DATA-CONSTR). A constraint keeps no limits of its own: they are the
// value ranges of the primitive types that refer to it. The first application user gives the
// physical constraint, the first implementation user the internal one (exported on request).
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/TypeLimits.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

namespace {

const Krel::String kRuleChain = tags::kDataConstrRules.str() + u"/" + tags::kDataConstrRule.str();

} // namespace

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::DataConstr& constraint, const Context& parent,
                                                const Krel::String& role) {
    if (impl->moveElement(constraint, role)) return;
    mm::types::PrimitiveType application, implementation;
    for (const mm::types::PrimitiveType& user : constraint.Types()) {
        if (user.IsApplication()) {
            if (!application.isValid()) application = user;
        } else if (!implementation.isValid()) {
            implementation = user;
        }
    }
    const bool internal = impl->fInternalDataConstraintExport;
    // Only implementation types use it and their constraints are not exported: not named either.
    if (!application.isValid() && implementation.isValid() && !internal) return;
    writeOwnedElement(constraint, tags::kDataConstr, parent, [&](AutosarElement& element) {
        const Context rule = element.addElement(kRuleChain);
        if (application.isValid() && implementation.isValid() && mm::types::Enumeration(application).isValid() &&
            mm::types::Enumeration(implementation).isValid()) {
            writeDataConstr(constraint, implementation, rule);
            return;
        }
        if (application.isValid()) writeDataConstr(constraint, application, rule);
        if (internal && implementation.isValid()) writeDataConstr(constraint, implementation, rule);
    });
}

void ArxmlWriteTransformer4p0::writeDataConstr(const mm::types::DataConstr& constraint,
                                               mm::types::PrimitiveType& type, const Context& rule) {
    const bool application = type.IsApplication();
    const KindLimits* limits = &kNumberLimits;
    NumberText form = NumberText::Integer;
    bool physical = application;
    const mm::types::FixedPoint fixedPoint(type);
    if (mm::types::Boolean(type).isValid()) {
        limits = &kBooleanLimits;
        // A boolean of a text table is constrained in its internal values.
        if (type.hasCompuMethod() && type.CompuMethod().Category().value() == mm::types::CompuMethodCategory::TextTable)
            physical = false;
    } else if (mm::types::Integer(type).isValid()) {
    } else if (mm::types::FloatingPoint(type).isValid()) {
        form = NumberText::Real;
    } else if (fixedPoint.isValid()) {
        form = NumberText::FixedPoint;
    } else if (mm::types::Enumeration(type).isValid()) {
        limits = &kEnumerationLimits;
        physical = false;
    } else {
        return;
    }
    // The two fixed-point limits take the exact text by different tests.
    const Limit lower = limitOf(type.hasMinValue(), type.minValue(), type.isMinOpen(), true, *limits, form,
                                fixedPoint, impl->IsApplicationType(type));
    const Limit upper = limitOf(type.hasMaxValue(), type.maxValue(), type.isMaxOpen(), false, *limits, form,
                                fixedPoint, application);
    AutosarElement constrs =
        addElement(rule, physical ? tags::kPhysConstrs : tags::kInternalConstrs, Krel::String(), Krel::String());
    constrs.addValueElementWithAttribute(tags::kLowerLimit, lower.text, tags::kAttrIntervalType, *lower.intervalType);
    constrs.addValueElementWithAttribute(tags::kUpperLimit, upper.text, tags::kAttrIntervalType, *upper.intervalType);
    if (physical && constraint.hasUnit())
        constrs.addReference(tags::kUnitRef, tags::kUnit, NamedElement(constraint.Unit()));
}

} // namespace Transforms
} // namespace mmArplatform
