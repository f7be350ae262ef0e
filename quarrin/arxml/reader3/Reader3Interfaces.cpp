// The content of the port interfaces and mode declaration groups of a 2.x/3.x file: the rules
// that name this schema's elements for the bodies both readers share (ReaderCore::InterfaceRules,
// reader/components/ReaderInterfaces.cpp), and what only this schema has: data elements and
// calibration parameters made at their SHORT-NAME, and IS-QUEUED, which a data element keeps for
// the com specs of the ports that use it.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

// IS-SERVICE, which every interface kind reads once.
#define QZ_IS_SERVICE_ROW QZ_LEAVE(tags::kIsService, postProcessIsService)

const Impl::ScopeRow kClientServerInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kOperationPrototype, processOperationPrototype),
    QZ_ENTER(tags::kApplicationError, processApplicationError),
};
const Impl::ScopeRow kSenderReceiverInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kDataElementPrototype, processDataElementPrototype),
    QZ_ENTER(tags::kModeDeclarationGroupPrototype, processModeDeclGroupPrototype),
};
const Impl::ScopeRow kParameterInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kCalprmElementPrototype, processCalPrmElementPrototype),
};
const Impl::ScopeRow kNvDataInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kDataElementPrototype, processDataElementPrototype),
};
#undef QZ_IS_SERVICE_ROW

const Impl::ScopeRow kOperationScope[] = {
    QZ_ENTER(tags::kArgumentPrototype, processArgumentPrototype),
    QZ_LEAVE(tags::kPossibleErrorRef, postProcessPossibleErrorRef),
    QZ_LEAVE(tags::kOperationPrototype, postProcessIdentifiableElement),
};

// The type of a data prototype or argument, and the group of a mode group prototype: the path as
// read, once.
#define QZ_TYPE_TREF_ROW(className, role) QZ_LEAF(tags::kTypeTref, Reference, className, role, true, "postProcessTypeReference")
#define QZ_DATA_TYPE_TREF_ROW QZ_TYPE_TREF_ROW(foundationNames::Type::kClass, commonNames::Data::kRoleType)
// SW-DATA-DEF-PROPS adds its children's rules to the prototype's scope.
#define QZ_SW_DATA_DEF_PROPS_ROW QZ_ENTER(tags::kSwDataDefProps, processSwDataDefProps)

const Impl::ScopeRow kArgumentScope[] = {
    QZ_SW_DATA_DEF_PROPS_ROW,
    QZ_DATA_TYPE_TREF_ROW,
    QZ_LEAVE(tags::kDirection, postProcessDirection),
    QZ_LEAVE(tags::kArgumentPrototype, postProcessArgumentPrototype),
};
const Impl::ScopeRow kDataElementScope[] = {
    QZ_LEAVE(tags::kIsQueued, postProcessIsQueued),
    QZ_DATA_TYPE_TREF_ROW,
    QZ_SW_DATA_DEF_PROPS_ROW,
    QZ_LEAVE(tags::kDataElementPrototype, postProcessIdentifiableElement),
};
const Impl::ScopeRow kCalprmElementScope[] = {
    QZ_DATA_TYPE_TREF_ROW,
    QZ_SW_DATA_DEF_PROPS_ROW,
    QZ_LEAVE(tags::kCalprmElementPrototype, postProcessIdentifiableElement),
};
const Impl::ScopeRow kModeGroupPrototypeScope[] = {
    QZ_TYPE_TREF_ROW(commonNames::ModeDeclarationGroup::kClass, interfaceNames::ModeDeclarationGroupElement::kRoleModeGroup),
    QZ_LEAVE(tags::kModeDeclarationGroupPrototype, postProcessModeDeclarationGroupPrototype),
};
#undef QZ_SW_DATA_DEF_PROPS_ROW
#undef QZ_DATA_TYPE_TREF_ROW
#undef QZ_TYPE_TREF_ROW

// The initial mode is the first INITIAL-MODE-REF of the group.
const Impl::ScopeRow kModeDeclarationGroupScope[] = {
    QZ_ENTER(tags::kModeDeclaration, processModeDeclaration),
    QZ_LEAF(tags::kInitialModeRef, Reference, commonNames::ModeDeclaration::kClass,
            commonNames::ModeDeclarationGroup::kRoleInitialMode, true, "postProcessInitialMode"),
};
const Impl::ScopeRow kModeDeclarationScope[] = {
    QZ_LEAVE(tags::kModeDeclaration, postProcessModeDeclaration),
};

// The SW-DATA-DEF-PROPS children a data prototype or argument reads, each once. Its axis set is
// not read: the calibration access and display format of an axis are no values of the prototype.
const Impl::ScopeRow kDataDefPropsScope[] = {
    QZ_ENTER(tags::kSwCalprmAxisSet, dontProcessElement),
    QZ_LEAF(tags::kSwAddrMethodRef, Reference, commonNames::SwAddrMethod::kClass, commonNames::Data::kRoleSwAddrMethod,
            true, "postProcessSwAddrMethodReference"),
    QZ_LEAVE(tags::kSwCalibrationAccess, postProcessSwCalibrationAccess),
    QZ_LEAF(tags::kDisplayFormat, Text, valueNames::kString, commonNames::Data::kRoleDisplayFormat, true,
            "postProcessDisplayFormat"),
};

const Impl::InterfaceRules kInterfaceRules = {
    kClientServerInterfaceScope, kSenderReceiverInterfaceScope, kParameterInterfaceScope, kNvDataInterfaceScope,
    kOperationScope,             kArgumentScope,                kModeGroupPrototypeScope, kModeDeclarationGroupScope,
    kModeDeclarationScope,       kDataDefPropsScope,            true,                     false,
};

} // namespace

const ReaderCore::InterfaceRules& Impl::interfaceRules() const { return kInterfaceRules; }

ContextSequence Impl::processDataElementPrototype(const Context& context) {
    openIdentifiableElement(context, interfaceNames::FlowData::kClass,
                            interfaceNames::SenderReceiverInterface::kRoleDataElements, kDataElementScope);
    return ContextSequence();
}

ContextSequence Impl::processCalPrmElementPrototype(const Context& context) {
    openIdentifiableElement(context, interfaceNames::ParameterData::kClass,
                            interfaceNames::ParameterInterface::kRoleDataElements, kCalprmElementScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessIsQueued(const Context& context) {
    const Krel::String text = getValue(context);
    // The last IS-QUEUED read for a data element's path holds.
    dataElementIsQueued[getQualifiedName(std::u16string())] = text == "true" || text == "1";
    removeLastPostTransform(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
