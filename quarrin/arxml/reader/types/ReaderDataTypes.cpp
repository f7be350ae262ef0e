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

} // namespace

const std::u16string& Impl::currentTypeCategory() { return typeCategories[getQualifiedName(std::u16string())]; }

ContextSequence Impl::postProcessImplementationCategory(const Context& context) {
    typeCategories[getQualifiedName(std::u16string())] = getValue(context).str();
    removeLastPostTransform(context);
    return ContextSequence();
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
    typePackagePath = getQualifiedName(std::u16string());
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kImplementationTypeScope);
    lookAheadContext = createElement(kIntegerType, foundationNames::Package::kRolePackagedElement, Krel::String(),
                                     Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessImplementationType(const Context& context) {
    inImplementationType = false;
    const std::u16string name = getQualifiedName(std::u16string());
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

} // namespace Transforms
} // namespace mmArplatform
