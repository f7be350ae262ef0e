// The AUTOSAR root element: its domain and root package, and the rules of the package-level
// elements, which stay in force while the root is open and take their element at any depth.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <iostream>

#include "arxml/core/ArxmlTags.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

struct PackageLevelRule {
    const Krel::String& tag;
    Impl::Handler enter;
    Impl::Handler leave;
    // Read only with the option importCompositions.
    bool compositionOnly;
};

// The element kinds that may stand in the ELEMENTS of an AR-PACKAGE, and ADMIN-DATA of the root.
const PackageLevelRule kPackageLevelRules[] = {
    {tags::kAdminData, &Impl::processAdminData, &Impl::postProcessAdminData, false},
    {tags::kArPackage, &Impl::processArPackage, &Impl::postProcessArPackage, false},
    {tags::kApplicationSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kSensorActuatorSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {tags::kParameterSwComponentType, &Impl::processParameterComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kCompositionSwComponentType, &Impl::processCompositionComponent, &Impl::postProcessCompositionComponent,
     true},
    {tags::kComplexDeviceDriverSwComponentType, &Impl::processSoftwareComponent,
     &Impl::postProcessSoftwareComponent, false},
    {tags::kEcuAbstractionSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {tags::kNvBlockSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kServiceProxySwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {tags::kServiceSwComponentType, &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {tags::kImplementationDataType, &Impl::processImplementationType, &Impl::postProcessImplementationType, false},
    {tags::kApplicationPrimitiveDataType, &Impl::processApplicationPrimitiveType,
     &Impl::postProcessApplicationPrimitiveType, false},
    {tags::kApplicationArrayDataType, &Impl::processApplicationArrayType, &Impl::postProcessIdentifiableElement,
     false},
    {tags::kApplicationRecordDataType, &Impl::processApplicationRecordType, &Impl::postProcessApplicationComplexType,
     false},
    {tags::kDataTypeMappingSet, &Impl::processDataTypeMappingSet, &Impl::postProcessDataTypeMappingSet, false},
    {tags::kConstantSpecification, &Impl::processConstantSpecification, &Impl::postProcessConstantSpecification, false},
    {tags::kClientServerInterface, &Impl::processClientServerInterface, &Impl::postProcessClientServerInterface,
     false},
    {tags::kSenderReceiverInterface, &Impl::processSenderReceiverInterface,
     &Impl::postProcessSenderReceiverInterface, false},
    {tags::kModeSwitchInterface, &Impl::processModeSwitchInterface, &Impl::postProcessModeSwitchInterface, false},
    {tags::kNvDataInterface, &Impl::processNvDataInterface, &Impl::postProcessNvDataInterface, false},
    {tags::kParameterInterface, &Impl::processCalPrmInterface, &Impl::postProcessCalPrmInterface, false},
    {tags::kModeDeclarationGroup, &Impl::processModeDeclarationGroup, &Impl::postProcessModeDeclarationGroup, false},
    {tags::kCompuMethod, &Impl::processCompuMethod, &Impl::postProcessCompuMethod, false},
    {tags::kSwBaseType, &Impl::processSwBaseType, &Impl::postProcessSwBaseType, false},
    {tags::kDataConstr, &Impl::processDataConstr, &Impl::postProcessDataConstr, false},
    {tags::kSwSystemconst, &Impl::processSystemConst, &Impl::postProcessSystemConst, false},
    {tags::kSwSystemconstantValueSet, &Impl::processSystemConstValueSet, &Impl::postProcessSystemConstValueSet,
     false},
    {tags::kPredefinedVariant, &Impl::processPredefinedVariant, &Impl::postProcessPredefinedVariant, false},
    {tags::kSwAddrMethod, &Impl::processSwAddrMethod, &Impl::postProcessSwAddrMethod, false},
    {tags::kUnit, &Impl::processUnit, &Impl::postProcessUnit, false},
    {tags::kPhysicalDimension, &Impl::processPhysicalDimension, &Impl::postProcessPhysicalDimension, false},
    {tags::kSwRecordLayout, &Impl::processSwRecordLayout, &Impl::postProcessSwRecordLayout, false},
    {tags::kTriggerInterface, &Impl::processTriggerInterface, &Impl::postProcessTriggerInterface, false},
};

void trace(const char* what, const Context& context, int depth) {
    std::cout << what << context.toString() << ", nestingDepth = " << depth << std::endl;
}

} // namespace

Context Impl::createAutosarContext(const Krel::String& tag, const Krel::String& uri, const Krel::String& parentTag,
                                   const Krel::String& parentUri) const {
    Context context;
    context.setRoleName(tag);
    if (!uri.empty())
        context.setUri(uri);
    else if (!tag.empty())
        context.setUri(workingNamespace);
    if (!parentTag.empty()) {
        context.setParentRoleName(parentTag);
        context.setParentUri(parentUri.empty() ? workingNamespace : parentUri);
    }
    return context;
}

ContextSequence Impl::enterContext(const Context& context) {
    static bool fDump = false;
    if (fDump) trace("enterContext: ", context, nestingDepth);
    if (context.isElement()) ++nestingDepth;
    return ContextSequence();
}

ContextSequence Impl::leaveContext(const Context& context) {
    static bool fDump = false;
    if (context.isEndElement()) --nestingDepth;
    if (fDump) trace("leaveContext: ", context, nestingDepth);
    return ContextSequence();
}

ContextSequence Impl::processAutosar(const Context& context) {
    pushScope();
    ContextSequence result;
    const Context domainElement =
        createElement(foundationNames::Domain::kClass, Impl::kRoleDomain, tags::kAutosar, Context());
    result.addContext(domainElement);
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, domainElement));
    const Context rootPackage = createElement(commonNames::AUTOSAR::kClass, foundationNames::Domain::kRoleRootPackage,
                                              tags::kAutosar, domainElement);
    result.addContext(rootPackage);
    workingNamespace = context.uri();
    ++fileNumber;
    referenceBaseOpen = false;
    passedOverDepth = 0;
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, rootPackage));

    for (const PackageLevelRule& rule : kPackageLevelRules) {
        if (rule.compositionOnly && !options.importCompositions) continue;
        registerPreTransform(rule.tag, rule.enter);
        registerPostTransform(rule.tag, rule.leave);
    }
    return result;
}

ContextSequence Impl::postProcessAutosar(const Context& context) {
    postProcessElement(context);
    ContextSequence result;
    result.addContext(context);
    Context domainEnd = createElement(foundationNames::Domain::kClass, Impl::kRoleDomain, tags::kAutosar, Context());
    domainEnd.setIsEndElement(true);
    result.addContext(domainEnd);
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, tags::kAutosar, domainEnd));
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
