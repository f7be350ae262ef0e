// AUTOSAR 4.0 primitive and enumeration data types: Boolean, Integer, FloatingPoint, FixedPoint and
// Enumeration as APPLICATION-PRIMITIVE-DATA-TYPE or IMPLEMENTATION-DATA-TYPE; the SW-BASE-TYPE
// synthesized for an implementation type without a base type of its own; enumeration literals as
// the COMPU-SCALEs of their enumeration's compu method.
//
// The five writers share one skeleton; a row of kPrimitiveRenderings holds what differs.
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

namespace {

// The role of the synthesized base type of a type, queued at its package: the tag it writes.
const Krel::String& kSwBaseTypeRole = tags::kSwBaseType;
const Krel::String kSwDataDefPropsChain = tags::kSwDataDefProps.str() + u"/" + tags::kSwDataDefPropsVariants.str();

} // namespace

// What the five writers do differently.
struct ArxmlWriteTransformer4p0::PrimitiveRendering {
    // CATEGORY of the application data type.
    const Krel::String& applicationCategory;
    // The implementation data type names its compu method.
    bool implementationCompuMethod;
};

const ArxmlWriteTransformer4p0::PrimitiveRendering ArxmlWriteTransformer4p0::kBooleanRendering{categories::kBoolean, true};
const ArxmlWriteTransformer4p0::PrimitiveRendering ArxmlWriteTransformer4p0::kNumberRendering{categories::kValue, false};
const ArxmlWriteTransformer4p0::PrimitiveRendering ArxmlWriteTransformer4p0::kEnumerationRendering{categories::kValue,
                                                                                                   true};

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::Boolean& type, const Context& parent,
                                                const Krel::String& role) {
    writePrimitiveType(type, parent, role, kBooleanRendering);
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::Integer& type, const Context& parent,
                                                const Krel::String& role) {
    writePrimitiveType(type, parent, role, kNumberRendering);
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::FloatingPoint& type, const Context& parent,
                                                const Krel::String& role) {
    writePrimitiveType(type, parent, role, kNumberRendering);
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::FixedPoint& type, const Context& parent,
                                                const Krel::String& role) {
    writePrimitiveType(type, parent, role, kNumberRendering);
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::Enumeration& type, const Context& parent,
                                                const Krel::String& role) {
    writePrimitiveType(type, parent, role, kEnumerationRendering);
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::EnumerationLiteral& literal, const Context& parent,
                                                const Krel::String&) {
    writeTextScale(parent, literal.value().toString().str(), literal.Name().str());
}

void ArxmlWriteTransformer4p0::writePrimitiveType(const mm::types::PrimitiveType& type, const Context& parent,
                                                  const Krel::String& role, const PrimitiveRendering& rendering) {
    // The synthesized base type is placed by its queue, not by the type's own placement: a recorded
    // path or default package of the type would otherwise send it away from its package.
    if (role == kSwBaseTypeRole) {
        writeSynthesizedSwBaseType(type, parent);
        return;
    }
    if (impl->moveElement(type, role)) return;
    if (!role.empty()) return;
    const bool application = type.IsApplication();
    const Krel::String& tag = application ? tags::kApplicationPrimitiveDataType : tags::kImplementationDataType;
    writeOwnedElement(type, tag, parent, [&](AutosarElement& element) {
        const bool referencing = type.hasReferencedType();
        element.addValueElement(tags::kCategory, application ? rendering.applicationCategory
                                                 : referencing ? categories::kTypeReference
                                                               : categories::kValue);
        AutosarElement conditional =
            addElement(element.addElement(kSwDataDefPropsChain), tags::kSwDataDefPropsConditional, Krel::String(),
                       Krel::String());
        if (application) {
            // The export's default, not the type's own setting.
            conditional.addValueElement(tags::kSwCalibrationAccess, impl->fSwCalibrationAccessDefault);
            if (type.hasCompuMethod())
                conditional.addReference(tags::kCompuMethodRef, tags::kCompuMethod, NamedElement(type.CompuMethod()));
            if (type.hasDataConstr())
                conditional.addReference(tags::kDataConstrRef, tags::kDataConstr, NamedElement(type.DataConstr()));
            writeInvalidValue(type, conditional.getTop());
            if (type.hasUnit()) conditional.addReference(tags::kUnitRef, tags::kUnit, NamedElement(type.Unit()));
            return;
        }
        if (!referencing) {
            if (type.hasSwBaseType())
                conditional.addReference(tags::kBaseTypeRef, tags::kSwBaseType, NamedElement(type.SwBaseType()));
            else
                addSwBaseType(type, conditional);
        }
        if (rendering.implementationCompuMethod && type.hasCompuMethod())
            conditional.addReference(tags::kCompuMethodRef, tags::kCompuMethod, NamedElement(type.CompuMethod()));
        // The constraints of implementation types are exported on request only.
        if (type.hasDataConstr() && impl->fInternalDataConstraintExport)
            conditional.addReference(tags::kDataConstrRef, tags::kDataConstr, NamedElement(type.DataConstr()));
        if (referencing)
            conditional.addReference(tags::kImplementationDataTypeRef, tags::kImplementationDataType,
                                     NamedElement(type.ReferencedType()));
        writeInvalidValue(type, conditional.getTop());
    });
}

// --- Synthesized SW base types ----------------------------------------------------------------------

std::u16string ArxmlWriteTransformer4p0::getSwBaseTypePath(const mm::foundation::Type& type) {
    const ArxmlWriteTransformerImpl& state = *impl;
    const std::u16string base =
        !state.fSwBaseTypePkgName.empty() ? state.fSwBaseTypePkgName : state.fDataTypesPkgName + u"SwBaseTypes";
    // Beside the package the type is written in; a value type of an axis or a lookup table beside
    // that table.
    std::u16string parent;
    const Krel::ClassObject container = type.getContainer();
    if (mm::arplatform::common::Package(container).isValid())
        parent = getAutosarQualifiedPkgName(type);
    else if (const mm::types::Axis axis{container}; axis.isValid())
        parent = getAutosarQualifiedPkgName(NamedElement(mm::foundation::ValueType(axis.getContainer())));
    else if (const mm::types::LookupTableType table{container}; table.isValid())
        parent = getAutosarQualifiedPkgName(table);
    return state.getUserPath(type, ArxmlWriteTransformerImpl::getPackage(parent, base), kSwBaseTypeRole);
}

namespace {

std::u16string fullPath(const std::u16string& path, const std::u16string& name) {
    return !path.empty() && path.back() == u'/' ? path + name : path + u"/" + name;
}

} // namespace

void ArxmlWriteTransformer4p0::addSwBaseType(const mm::foundation::Type& type, AutosarElement& parent) {
    ArxmlWriteTransformerImpl& state = *impl;
    const std::u16string name = ArxmlWriteTransformerImpl::getSwBaseTypeName(type);
    const std::u16string path = getSwBaseTypePath(type);
    // A base type of that name written already in this export is referenced where it is.
    const auto written = state.fSwBaseTypeQNames.find(name);
    parent.addReference(tags::kBaseTypeRef, tags::kSwBaseType,
                        Krel::String(written != state.fSwBaseTypeQNames.end() ? written->second : fullPath(path, name)));
    state.addAdditionalElements(path, DelayedElement(type, kSwBaseTypeRole), std::u16string());
}

void ArxmlWriteTransformer4p0::writeSynthesizedSwBaseType(const mm::foundation::Type& type, const Context& parent) {
    if (!multiFileMode) return;
    ArxmlWriteTransformerImpl& state = *impl;
    const std::u16string name = ArxmlWriteTransformerImpl::getSwBaseTypeName(type);
    const std::u16string full = fullPath(getSwBaseTypePath(type), name);
    // A model base type that holds the path writes it (before or after this point), so that one
    // package never holds two elements of one SHORT-NAME.
    if (state.fModelSwBaseTypePaths.count(full) == 0) {
        bool& written = state.fWrittenSwBaseTypes[full];
        if (written) return;
        written = true;
        AutosarElement element = addElement(parent, tags::kSwBaseType, name, getUuid(type, kSwBaseTypeRole));
        SwBaseTypeValues values;
        getSwBaseTypeValues(type, values);
        writeSwBaseTypeValues(element, values);
    }
    state.fSwBaseTypeQNames.emplace(name, full);
}

} // namespace Transforms
} // namespace mmArplatform
