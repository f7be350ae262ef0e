// The top-level rules of an AUTOSAR 2.x/3.x root: ADMIN-DATA, AR-PACKAGE and the element kinds of a
// package. They stay in force while the root is open and take their element at any depth, in
// TOP-LEVEL-PACKAGES, SUB-PACKAGES and ELEMENTS alike, which carry no rule of their own. Objects nest
// by the order of the Contexts the handlers give, so every element lands in the package around it.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

struct TopLevelRule {
    const Krel::String& tag;
    ReaderCore::Handler enter;
    // None for an element passed over whole: its end closes the scope its start opened.
    ReaderCore::Handler leave;
    // Read only with the option importCompositions.
    bool compositionOnly;
};

// In the order of registration. Each kind is read by the core's handlers with this reader's rows
// or by handlers of its own (Reader3*.cpp).
const TopLevelRule kTopLevelRules[] = {
    {tags::kAdminData, &ReaderCore::processAdminData, &ReaderCore::postProcessAdminData, false},
    {tags::kArPackage, ReaderCore::asHandler(&Impl::processArPackage), &ReaderCore::postProcessIdentifiableElement,
     false},
    {tags::kApplicationSoftwareComponentType, &ReaderCore::processSoftwareComponent,
     &ReaderCore::postProcessIdentifiableElement, false},
    {tags::kSensorActuatorSoftwareComponentType, &ReaderCore::processSoftwareComponent,
     &ReaderCore::postProcessIdentifiableElement, false},
    {tags::kCalprmComponentType, &ReaderCore::processParameterComponent, &ReaderCore::postProcessIdentifiableElement,
     false},
    {tags::kCompositionType, &ReaderCore::processCompositionComponent, &ReaderCore::postProcessCompositionComponent,
     true},
    {tags::kComplexDeviceDriverComponentType, &ReaderCore::processSoftwareComponent,
     &ReaderCore::postProcessIdentifiableElement, false},
    {tags::kEcuAbstractionComponentType, &ReaderCore::processSoftwareComponent,
     &ReaderCore::postProcessIdentifiableElement, false},
    {tags::kServiceComponentType, &ReaderCore::processSoftwareComponent,
     &ReaderCore::postProcessIdentifiableElement, false},
    {tags::kRealType, ReaderCore::asHandler(&Impl::processRealType),
     ReaderCore::asHandler(&Impl::postProcessRealType), false},
    {tags::kIntegerType, ReaderCore::asHandler(&Impl::processIntegerType),
     ReaderCore::asHandler(&Impl::postProcessIntegerType), false},
    {tags::kBooleanType, ReaderCore::asHandler(&Impl::processBooleanType),
     ReaderCore::asHandler(&Impl::postProcessBooleanType), false},
    {tags::kArrayType, ReaderCore::asHandler(&Impl::processArrayType),
     ReaderCore::asHandler(&Impl::postProcessArrayType), false},
    {tags::kRecordType, ReaderCore::asHandler(&Impl::processRecordType), &ReaderCore::postProcessIdentifiableElement,
     false},
    {tags::kOpaqueType, ReaderCore::asHandler(&Impl::processOpaqueType),
     ReaderCore::asHandler(&Impl::postProcessOpaqueType), false},
    {tags::kConstantSpecification, &ReaderCore::processConstantSpecification,
     &ReaderCore::postProcessConstantSpecification, false},
    {tags::kClientServerInterface, &ReaderCore::processClientServerInterface,
     &ReaderCore::postProcessClientServerInterface, false},
    {tags::kSenderReceiverInterface, &ReaderCore::processSenderReceiverInterface,
     &ReaderCore::postProcessSenderReceiverInterface, false},
    {tags::kNvDataInterface, &ReaderCore::processNvDataInterface, &ReaderCore::postProcessNvDataInterface, false},
    {tags::kCalprmInterface, &ReaderCore::processCalPrmInterface, &ReaderCore::postProcessIdentifiableElement, false},
    {tags::kInternalBehavior, ReaderCore::asHandler(&Impl::processInternalBehavior),
     ReaderCore::asHandler(&Impl::postProcessInternalBehavior), false},
    {tags::kModeDeclarationGroup, &ReaderCore::processModeDeclarationGroup,
     &ReaderCore::postProcessModeDeclarationGroup, false},
    {tags::kCompuMethod, &ReaderCore::processCompuMethod, &ReaderCore::postProcessCompuMethod, false},
    {tags::kUnit, &ReaderCore::processUnit, &ReaderCore::postProcessUnit, false},
    {tags::kPhysicalDimension, &ReaderCore::processPhysicalDimension, &ReaderCore::postProcessPhysicalDimension, false},
    {tags::kSwAddrMethod, &ReaderCore::processSwAddrMethod, &ReaderCore::postProcessSwAddrMethod, false},
};

// A package's own content besides its identifiable texts: none, its elements and sub-packages are
// taken by the top-level rules. ELEMENTS is read for what it holds, so that the elements in it that
// are not read are counted one by one.
const ReaderCore::ScopeRow kArPackageScope[] = {
    QZ_CONSUME(tags::kElements, Enter, "dontProcessElements"),
    QZ_CONSUME(tags::kElements, Leave, "dontPostProcessElements"),
};

} // namespace

void Impl::registerPackageLevelRules() {
    for (const TopLevelRule& rule : kTopLevelRules) {
        if (rule.compositionOnly && !options.importCompositions) continue;
        registerPreTransform(rule.tag, rule.enter);
        if (rule.leave) registerPostTransform(rule.tag, rule.leave);
    }
}

ContextSequence Impl::processArPackage(const Context& context) {
    openIdentifiableElement(context, commonNames::Package::kClass, foundationNames::Package::kRolePackagedElement,
                            kArPackageScope);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
