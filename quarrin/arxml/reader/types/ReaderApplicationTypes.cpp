// Application data types: APPLICATION-RECORD-DATA-TYPE with its APPLICATION-RECORD-ELEMENTs (a
// Structure with a StructElement per element, emitted as soon as its SHORT-NAME is read), the ELEMENT
// of an APPLICATION-ARRAY-DATA-TYPE (the base type and size of the array's Matrix), and the
// host type an APPLICATION-PRIMITIVE-DATA-TYPE becomes after reading: an unmapped one by its compu
// method and category, a mapped one by the platform type of its implementation type.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Reference;
using namespace names;

namespace {

const Impl::ScopeRow kRecordTypeScope[] = {
    QZ_ENTER(tags::kApplicationRecordElement, processApplicationRecordElement),
};
const Impl::ScopeRow kRecordElementScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
    QZ_LEAVE(tags::kApplicationRecordElement, postProcessIdentifiableElement),
};

// The ELEMENT's rules go into the array type's scope: the element is no object of its own.
const Impl::ScopeRow kArrayElementScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
};
const Impl::ScopeRow kArrayElementEndScope[] = {
    QZ_LEAVE(tags::kMaxNumberOfElements, postProcessMaxNumberOfElements),
    QZ_LEAVE(tags::kElement, postProcessApplicationArrayElement),
};

const Krel::String kTrue = u"true";

[[noreturn]] void noDefinition(const std::u16string& name) {
    Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Can not find context sequence for type %s",
                          Krel::String(name).c_str());
}

} // namespace

ContextSequence Impl::processApplicationRecordType(const Context& context) {
    inRecordElement = true;
    pushScope();
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kRecordTypeScope);
    lookAheadContext = createElement(kStructure, foundationNames::Package::kRolePackagedElement, Krel::String(), Context());
    pendingSequence.addContext(createAttribute(valueNames::kBoolean, kRoleIsApplication, kTrue, Context()));
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessApplicationComplexType(const Context& context) {
    inRecordElement = false;
    return postProcessIdentifiableElement(context);
}

ContextSequence Impl::processApplicationRecordElement(const Context& context) {
    inRecordElement = false;
    pushScope();
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kRecordElementScope);
    lookAheadContext = createElement(kStructElement, kRoleElements, Krel::String(), Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::processApplicationArrayElement(const Context&) {
    inArrayElement = true;
    registerScope(kArrayElementScope);
    sysCondText.clear();
    registerPostTransform(Krel::String(), &Impl::postProcessSwSystemconstDependentFormula, tags::kMaxNumberOfElements);
    registerScope(kArrayElementEndScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessApplicationArrayElement(const Context& context) {
    inArrayElement = false;
    removeLastPostTransform(context);
    sysCondText.clear();
    return ContextSequence();
}

Krel::ClassObject Impl::createApplicationType(const Reference& ref) {
    const std::u16string name(ref.value.view());
    bool isFixedPoint = false;
    bool isEnum = false;
    bool hasMask = false;
    if (typeCompuMethodRefs.count(name) != 0) {
        std::vector<SemanticInfo> scales = getSemantics(name, ref);
        isFixedPoint = updateSemanticsForFixedPoint(scales);
        isEnum = isEnumSemantics(scales);
        for (const SemanticInfo& scale : scales)
            if (!scale.mask.empty()) hasMask = true;
    }
    const auto recorded = applicationTypes.find(name);
    if (recorded == applicationTypes.end()) noDefinition(name);
    const bool isBoolean = recorded->second.second == u"BOOLEAN";
    if (isEnum && !isBoolean && !hasMask) return createTypeWithSemantics(ref, true, true);
    if (isFixedPoint && !isBoolean) return createTypeWithSemantics(ref, true, true);
    const ContextSequence definition = recorded->second.first;
    return createPrimitiveType(definition, name, Krel::String(isBoolean ? u"boolean" : u"float64"), ref, true);
}

Krel::ClassObject Impl::createPrimitiveApplicationType(const Reference& ref, const std::u16string& implementationTypePath) {
    const std::u16string name(ref.value.view());
    const auto recorded = applicationTypes.find(name);
    if (recorded == applicationTypes.end()) noDefinition(name);
    // The application type takes the platform type of its implementation type.
    const Krel::String platform = getPlatformType(implementationTypePath, ref);
    const ContextSequence definition = recorded->second.first;
    return createPrimitiveType(definition, name, platform, ref, true);
}

} // namespace Transforms
} // namespace mmArplatform
