// The AUTOSAR root element: its domain and root package, and the rules of the package-level
// elements, which stay in force while the root is open and take their element at any depth.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <iostream>

#include "arxml/reader/ReaderNames.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

struct PackageLevelRule {
    const char16_t* tag;
    Impl::Handler enter;
    Impl::Handler leave;
    // Read only with the option importCompositions.
    bool compositionOnly;
};

// The element kinds that may stand in the ELEMENTS of an AR-PACKAGE, and ADMIN-DATA of the root.
const PackageLevelRule kPackageLevelRules[] = {
    {u"ADMIN-DATA", &Impl::processAdminData, &Impl::postProcessAdminData, false},
    {u"AR-PACKAGE", &Impl::processArPackage, &Impl::postProcessArPackage, false},
    {u"APPLICATION-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {u"SENSOR-ACTUATOR-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {u"PARAMETER-SW-COMPONENT-TYPE", &Impl::processParameterComponent, &Impl::postProcessSoftwareComponent, false},
    {u"COMPOSITION-SW-COMPONENT-TYPE", &Impl::processCompositionComponent, &Impl::postProcessCompositionComponent,
     true},
    {u"COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent,
     &Impl::postProcessSoftwareComponent, false},
    {u"ECU-ABSTRACTION-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {u"NV-BLOCK-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {u"SERVICE-PROXY-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent,
     false},
    {u"SERVICE-SW-COMPONENT-TYPE", &Impl::processSoftwareComponent, &Impl::postProcessSoftwareComponent, false},
    {u"IMPLEMENTATION-DATA-TYPE", &Impl::processImplementationType, &Impl::postProcessImplementationType, false},
    {u"APPLICATION-PRIMITIVE-DATA-TYPE", &Impl::processApplicationPrimitiveType,
     &Impl::postProcessApplicationPrimitiveType, false},
    {u"APPLICATION-ARRAY-DATA-TYPE", &Impl::processApplicationArrayType, &Impl::postProcessApplicationArrayType,
     false},
    {u"APPLICATION-RECORD-DATA-TYPE", &Impl::processApplicationRecordType, &Impl::postProcessApplicationComplexType,
     false},
    {u"DATA-TYPE-MAPPING-SET", &Impl::processDataTypeMappingSet, &Impl::postProcessDataTypeMappingSet, false},
    {u"CONSTANT-SPECIFICATION", &Impl::processConstantSpecification, &Impl::postProcessConstantSpecification, false},
    {u"CLIENT-SERVER-INTERFACE", &Impl::processClientServerInterface, &Impl::postProcessClientServerInterface,
     false},
    {u"SENDER-RECEIVER-INTERFACE", &Impl::processSenderReceiverInterface,
     &Impl::postProcessSenderReceiverInterface, false},
    {u"MODE-SWITCH-INTERFACE", &Impl::processModeSwitchInterface, &Impl::postProcessModeSwitchInterface, false},
    {u"NV-DATA-INTERFACE", &Impl::processNvDataInterface, &Impl::postProcessNvDataInterface, false},
    {u"PARAMETER-INTERFACE", &Impl::processCalPrmInterface, &Impl::postProcessCalPrmInterface, false},
    {u"MODE-DECLARATION-GROUP", &Impl::processModeDeclarationGroup, &Impl::postProcessModeDeclarationGroup, false},
    {u"COMPU-METHOD", &Impl::processCompuMethod, &Impl::postProcessCompuMethod, false},
    {u"SW-BASE-TYPE", &Impl::processSwBaseType, &Impl::postProcessSwBaseType, false},
    {u"DATA-CONSTR", &Impl::processDataConstr, &Impl::postProcessDataConstr, false},
    {u"SW-SYSTEMCONST", &Impl::processSystemConst, &Impl::postProcessSystemConst, false},
    {u"SW-SYSTEMCONSTANT-VALUE-SET", &Impl::processSystemConstValueSet, &Impl::postProcessSystemConstValueSet,
     false},
    {u"PREDEFINED-VARIANT", &Impl::processPredefinedVariant, &Impl::postProcessPredefinedVariant, false},
    {u"SW-ADDR-METHOD", &Impl::processSwAddrMethod, &Impl::postProcessSwAddrMethod, false},
    {u"UNIT", &Impl::processUnit, &Impl::postProcessUnit, false},
    {u"PHYSICAL-DIMENSION", &Impl::processPhysicalDimension, &Impl::postProcessPhysicalDimension, false},
    {u"SW-RECORD-LAYOUT", &Impl::processSwRecordLayout, &Impl::postProcessSwRecordLayout, false},
    {u"TRIGGER-INTERFACE", &Impl::processTriggerInterface, &Impl::postProcessTriggerInterface, false},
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
    const Context domainElement = createElement(names::kDomain, names::kRoleDomain, names::kAutosarName, Context());
    result.addContext(domainElement);
    result.addContext(createAttribute(names::kString, names::kRoleName, names::kAutosarName, domainElement));
    const Context rootPackage =
        createElement(names::kAutosar, names::kRoleRootPackage, names::kAutosarName, domainElement);
    result.addContext(rootPackage);
    workingNamespace = context.uri();
    result.addContext(createAttribute(names::kString, names::kRoleName, names::kAutosarName, rootPackage));

    // Built once per process: the tags outlive every reader.
    static const std::vector<Krel::String> tags = [] {
        std::vector<Krel::String> t;
        for (const PackageLevelRule& rule : kPackageLevelRules) t.emplace_back(rule.tag);
        return t;
    }();
    std::size_t row = 0;
    for (const PackageLevelRule& rule : kPackageLevelRules) {
        const Krel::String& tag = tags[row++];
        if (rule.compositionOnly && !options.importCompositions) continue;
        registerPreTransform(tag, rule.enter);
        registerPostTransform(tag, rule.leave);
    }
    return result;
}

ContextSequence Impl::postProcessAutosar(const Context& context) {
    postProcessElement(context);
    ContextSequence result;
    result.addContext(context);
    Context domainEnd = createElement(names::kDomain, names::kRoleDomain, names::kAutosarName, Context());
    domainEnd.setIsEndElement(true);
    result.addContext(domainEnd);
    result.addContext(createAttribute(names::kString, names::kRoleName, names::kAutosarName, domainEnd));
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
