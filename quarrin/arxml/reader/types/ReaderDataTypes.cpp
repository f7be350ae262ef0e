// IMPLEMENTATION-DATA-TYPE, APPLICATION-PRIMITIVE-DATA-TYPE and APPLICATION-ARRAY-DATA-TYPE. The
// class of an implementation or primitive application type depends on its CATEGORY, which follows
// its SHORT-NAME, so the type records everything its children give and decides at its end: it
// emits the object, records its definition behind a proxy reference that type building resolves
// after reading, or drops it with a message.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {


// The children of an IMPLEMENTATION-DATA-TYPE, after its identifiable content: its own CATEGORY
// rule takes the place of the one that consumes it.
const Impl::ScopeRow kImplementationTypeScope[] = {
    QZ_LEAVE(tags::kCategory, postProcessImplementationCategory),
    QZ_ENTER(tags::kImplementationDataTypeElement, processImplementationElement),
    QZ_LEAVE(tags::kImplementationDataTypeElement, postProcessImplementationElement),
    QZ_LEAVE(tags::kImplementationDataTypeRef, postProcessTypeReference),
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefPropsForDataType),
    QZ_LEAVE(tags::kSwDataDefProps, postProcessSwDataDefProps),
};

// What an implementation data type becomes by its CATEGORY.
enum class ImplementationForm { Proxy, TypeReference, Emitted };
struct ImplementationCategoryRow {
    const char16_t* category;
    ImplementationForm form;
    // The class the recorded element takes; null keeps the provisional Integer.
    const Krel::String* className;
    // Whether the definition is kept for type building.
    bool recordsDefinition;
    // Whether the type is an array or a record, whose kind the proxy resolution asks for.
    bool recordsKind;
};
const ImplementationCategoryRow kImplementationCategories[] = {
    {u"VALUE", ImplementationForm::Proxy, nullptr, true, false},
    {u"TYPE_REFERENCE", ImplementationForm::TypeReference, nullptr, true, false},
    {u"ARRAY", ImplementationForm::Emitted, &kMatrix, false, true},
    {u"STRUCTURE", ImplementationForm::Emitted, &kStructure, false, true},
    {u"DATA_REFERENCE", ImplementationForm::Emitted, &kVoidPointer, true, false},
};

const ImplementationCategoryRow* findImplementationCategory(const std::u16string& category) {
    for (const ImplementationCategoryRow& row : kImplementationCategories)
        if (category == row.category) return &row;
    return nullptr;
}

// The children of an APPLICATION-PRIMITIVE-DATA-TYPE after its identifiable content.
const Impl::ScopeRow kApplicationPrimitiveTypeScope[] = {
    QZ_LEAVE(tags::kCategory, postProcessApplicationCategory),
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefPropsForDataType),
    QZ_LEAVE(tags::kSwDataDefProps, postProcessSwDataDefProps),
};

// The children of an APPLICATION-ARRAY-DATA-TYPE after its identifiable content.
const Impl::ScopeRow kApplicationArrayTypeScope[] = {
    QZ_ENTER(tags::kElement, processApplicationArrayElement),
};

// The application primitive categories that make a type of its own class instead of a proxy: the
// class, and whether the type's axis data is kept for the lookup-table pass after reading.
struct ApplicationCategoryRow {
    const char16_t* category;
    const Krel::String* className;
    bool recordsAxis;
    // A value block owns its value axis, named "VAL".
    bool ownsValueAxis;
};
const ApplicationCategoryRow kApplicationCategories[] = {
    {u"CURVE", &kLookupTableType, true, false},     {u"MAP", &kLookupTableType, true, false},
    {u"CUBOID", &kLookupTableType, true, false},    {u"CUBE_4", &kLookupTableType, true, false},
    {u"COM_AXIS", &kSharedAxisType, false, false}, {u"VAL_BLK", &kSharedAxisType, true, true},
};

const ApplicationCategoryRow* findApplicationCategory(const std::u16string& category) {
    for (const ApplicationCategoryRow& row : kApplicationCategories)
        if (category == row.category) return &row;
    return nullptr;
}

} // namespace

// A type or element without a CATEGORY reads as the empty category; asking adds no entry.
const std::u16string& ReaderCore::currentTypeCategory() {
    static const std::u16string none;
    const auto entry = typeCategories.find(currentQualifiedName());
    return entry == typeCategories.end() ? none : entry->second;
}

ContextSequence Impl::postProcessImplementationCategory(const Context& context) {
    typeCategories[currentQualifiedName()] = std::u16string(getValue(context).view());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessApplicationCategory(const Context& context) {
    return postProcessImplementationCategory(context);
}

ContextSequence Impl::processImplementationType(const Context& context) {
    pushScope();
    recording = true;
    implTypeSequence.clear();
    inImplementationElement = false;
    inImplementationType = true;
    typeCategories.clear();
    arraySizes.clear();
    implementationTypeRef.clear();
    typePackagePath = currentQualifiedName();
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kImplementationTypeScope);
    lookAheadContext = createElement(kIntegerType, foundationNames::Package::kRolePackagedElement, Krel::String(),
                                     Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessImplementationType(const Context& context) {
    inImplementationType = false;
    const std::u16string name = currentQualifiedName();
    const auto categoryEntry = typeCategories.find(name);
    const std::u16string category = categoryEntry == typeCategories.end() ? std::u16string() : categoryEntry->second;
    const Tamsk::Location location = getLocation(context);
    ContextSequence result;
    // A type without SHORT-NAME has no object of its own.
    const bool named = !isUnnamedIdentifiable();
    if (category.empty() && named)
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::dataTypeNoCategory("implementation data type", name, location.getFileName(),
                                                        location.getLine()));
    const ImplementationCategoryRow* row = findImplementationCategory(category.empty() ? u"VALUE" : category);
    if (!row && named) {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::UnSupportedElementCategory("Implementation data type", Krel::String(category).to_string(),
                                                                location.getFileName(), location.getLine()));
    } else if (row && named) {
        if (row->className) lookAheadContext.setTypeName(*row->className);
        if (row->form == ImplementationForm::TypeReference) typeNameIds.emplace(name, implementationTypeRef);
        if (row->recordsKind) implementationTypeRefs[name] = row->category;
        if (row->recordsDefinition) {
            ContextSequence definition;
            definition.reserve(pendingSequence.size() + 1);
            definition.addContext(lookAheadContext);
            definition.append(pendingSequence);
            implementationTypeSequences.emplace(name, std::move(definition));
        }
        if (row->form == ImplementationForm::Emitted) {
            result.reserve(pendingSequence.size() + implTypeSequence.size() + 2);
            result.addContext(lookAheadContext);
            result.append(pendingSequence);
            result.addContext(endOf(lookAheadContext));
        } else {
            result.addContext(createProxyReference(kPrimitiveImplementationTypeProxy,
                                                   foundationNames::Package::kRolePackagedElement, Krel::String(name),
                                                   Context(), location));
        }
        result.append(implTypeSequence);
    }
    implementationTypeRef.clear();
    recording = false;
    resetLookAhead();
    implTypeSequence.clear();
    inImplementationElement = false;
    typeCategories.clear();
    arraySizes.clear();
    typePackagePath.clear();
    postProcessIdentifiableElement(context);
    return result;
}

ContextSequence Impl::processApplicationPrimitiveType(const Context& context) {
    pushScope();
    recording = true;
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kApplicationPrimitiveTypeScope);
    lookAheadContext = createElement(kIntegerType, foundationNames::Package::kRolePackagedElement, Krel::String(),
                                     Context());
    processUuid(context, lookAheadContext);
    typeCategories.clear();
    return ContextSequence();
}

ContextSequence Impl::postProcessApplicationPrimitiveType(const Context& context) {
    const std::u16string name = currentQualifiedName();
    const auto categoryEntry = typeCategories.find(name);
    const std::u16string category = categoryEntry == typeCategories.end() ? std::u16string() : categoryEntry->second;
    const ApplicationCategoryRow* row = findApplicationCategory(category);
    ContextSequence result;
    // A type without SHORT-NAME has no object of its own.
    if (isUnnamedIdentifiable()) {
    } else if (!row) {
        // Everything else is built after reading, from its compu method, base type and mapping.
        ContextSequence definition;
        definition.reserve(pendingSequence.size() + 1);
        definition.addContext(lookAheadContext);
        definition.append(pendingSequence);
        result.addContext(createProxyReference(kPrimitiveApplicationTypeProxy,
                                               foundationNames::Package::kRolePackagedElement, Krel::String(name),
                                               Context(), getLocation(context)));
        applicationTypes.emplace(name, std::make_pair(std::move(definition), Krel::String(category)));
    } else {
        if (row->ownsValueAxis) {
            currentAxisContext = createElement(kAxis, typesNames::SharedAxisType::kRoleAxis, Krel::String(), Context());
            pendingSequence.addContext(currentAxisContext);
            pendingSequence.addContext(
                createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, u"VAL", currentAxisContext));
            if (!currentAxis.dimensions.empty())
                pendingSequence.addContext(createAttribute(valueNames::kInteger, typesNames::Axis::kRoleDimensions,
                                                           currentAxis.dimensions, currentAxisContext));
            if (!currentAxis.symbolicDimensions.empty())
                pendingSequence.addContext(createAttribute(valueNames::kString, typesNames::Axis::kRoleSymbolicDimensions,
                                                           Krel::String(currentAxis.symbolicDimensions), Context()));
            pendingSequence.addContext(endOf(currentAxisContext));
        }
        lookAheadContext.setTypeName(*row->className);
        // A lookup table is an application type like an application array (the lookup-table writer
        // exports only those) and keeps its category, which its CATEGORY is written from.
        if (row->className == &kLookupTableType) {
            pendingSequence.addContext(createAttribute(valueNames::kBoolean, kRoleIsApplication, u"true", Context()));
            pendingSequence.addContext(createAttribute(valueNames::kString, typesNames::LookupTableType::kRoleCategory,
                                                       Krel::String(category), Context()));
        }
        result.reserve(pendingSequence.size() + 2);
        result.addContext(lookAheadContext);
        result.append(pendingSequence);
        result.addContext(endOf(lookAheadContext));
        if (row->recordsAxis) {
            // One walk down the table finds the entry or the place of a new one.
            const auto table = lookupTables.lower_bound(name);
            if (table == lookupTables.end() || lookupTables.key_comp()(name, table->first))
                lookupTables.emplace_hint(table, name, LUTData{Krel::String(category), {currentAxis}});
            else
                table->second.axes.push_back(currentAxis);
        }
    }
    currentAxis = AxisData();
    typeCategories.clear();
    recording = false;
    resetLookAhead();
    postProcessIdentifiableElement(context);
    return result;
}

ContextSequence Impl::processApplicationArrayType(const Context& context) {
    // The matrix is emitted as soon as its SHORT-NAME is read.
    recording = false;
    pushScope();
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kApplicationArrayTypeScope);
    lookAheadContext = createElement(kMatrix, foundationNames::Package::kRolePackagedElement, Krel::String(), Context());
    pendingSequence.addContext(createAttribute(valueNames::kBoolean, kRoleIsApplication, u"true", Context()));
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
