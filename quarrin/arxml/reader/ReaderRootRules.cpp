// The rules of the AUTOSAR 4.0 package-level elements, registered at the root's start (the root
// itself is the core's: ReaderCore.cpp). They stay in force while the root is open and take their
// element at any depth, where each is read only in its place.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <vector>

#include "arxml/core/ArxmlTags.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

struct PackageLevelRule {
    const Krel::String& tag;
    Impl::ReaderHandler enter;
    Impl::ReaderHandler leave;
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

// Where a package-level element may stand: an AR-PACKAGE among the AR-PACKAGES, ADMIN-DATA in any
// element that has one, every other kind in the ELEMENTS of an AR-PACKAGE. The rules take their
// element at any depth, so that one inside another element (an IMPLEMENTATION-DATA-TYPE in a
// SW-BASE-TYPE, a UNIT in a SHORT-NAME) would otherwise open while the element around it records.
// `ancestors` are the tags of the elements open around it, its parent last.
bool standsInItsPlace(const PackageLevelRule& rule, const std::vector<Krel::String>& ancestors) {
    if (rule.tag == tags::kAdminData) return true;
    const std::size_t n = ancestors.size();
    if (rule.tag == tags::kArPackage) return n > 0 && ancestors[n - 1] == tags::kArPackages;
    return n > 1 && ancestors[n - 1] == tags::kElements && ancestors[n - 2] == tags::kArPackage;
}

} // namespace

ContextSequence Impl::processPackageLevelElement(const Context& context) {
    for (const PackageLevelRule& rule : kPackageLevelRules) {
        if (rule.tag != context.roleName()) continue;
        // Left out with its content where it does not belong; its end meets the skipped scope.
        if (!standsInItsPlace(rule, openTags)) {
            skipMisplacedElement(context);
            return ContextSequence();
        }
        return (this->*rule.enter)(context);
    }
    return ContextSequence();
}

void Impl::registerPackageLevelRules() {
    for (const PackageLevelRule& rule : kPackageLevelRules) {
        if (rule.compositionOnly && !options.importCompositions) continue;
        registerPreTransform(rule.tag, &Impl::processPackageLevelElement);
        registerPostTransform(rule.tag, rule.leave);
    }
}

} // namespace Transforms
} // namespace mmArplatform
