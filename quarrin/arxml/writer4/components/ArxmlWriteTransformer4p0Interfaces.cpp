// AUTOSAR 4.0 port interfaces with what they hold besides data prototypes: the six interface kinds,
// client-server operations with their arguments, application errors, mode declaration groups with
// their modes, mode groups, and triggers.
//
// An interface is a packaged element (placement, then its name recorded and its path pushed); its
// operations, arguments, errors, mode groups, modes and triggers are always written in place and
// named below it.
#include "Krel/Exception.hpp"
#include "Tamsk/UUID.hpp"
#include "Velmora/metamodel/arplatform/common/ApplicationError.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclaration.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclarationGroup.hpp"
#include "Velmora/metamodel/arplatform/interface/ArgumentData.hpp"
#include "Velmora/metamodel/arplatform/interface/ClientServerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeDeclarationGroupElement.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeSwitchInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/NvDataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/Operation.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/SenderReceiverInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/Trigger.hpp"
#include "Velmora/metamodel/arplatform/interface/TriggerInterface.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"
#include "arxml/writer/FilteredAccess.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace common = Velmora::metamodel::arplatform::common;
namespace interface = Velmora::metamodel::arplatform::interface;
using Krel::Serializer::Context;

namespace {

// The roles under which an interface dispatches its data elements and triggers.
const Krel::String kVariableDataPrototypeRole = tags::kVariableDataPrototype;
const Krel::String kInvalidationPolicyRole = tags::kInvalidationPolicy;
const Krel::String kTriggerRole = tags::kTrigger;

// Operations whose arguments are all written "IN"; the reader reads "IN" there as Out.
constexpr const char* kBlockOperations[] = {"ReadBlock", "RestoreBlockDefaults"};

} // namespace

void ArxmlWriteTransformer4p0::writeAutosar(const interface::SenderReceiverInterface& srInterface,
                                            const Context& parent, const Krel::String& role) {
    const Krel::Sequence<interface::ModeDeclarationGroupElement> modeGroups = srInterface.ModeGroup();
    const Krel::Sequence<interface::FlowData> dataElements = srInterface.DataElements();
    if (modeGroups.size() == 0) {
        writePortInterface(srInterface, tags::kSenderReceiverInterface, parent, role, [&](AutosarElement& element) {
            element.addSequence(tags::kDataElements, dataElements, kVariableDataPrototypeRole);
            // After DATA-ELEMENTS, whose writing recorded the paths the references name.
            element.addSequence(tags::kInvalidationPolicys,
                                Krel::makeFilteredSequence<interface::FlowData>(dataElements, InvalidationPolicyData()),
                                kInvalidationPolicyRole);
        });
        return;
    }
    if (impl->moveElement(srInterface, role)) return;
    // The interface's path stays recorded either way: references to it keep naming it.
    PathScope scope(impl->fPathStack, impl->setQName(srInterface, Krel::String()));
    const std::u16string shortName = getAutosarShortName(srInterface, Krel::String());
    if (dataElements.size() != 0) {
        // Once per export: the framework runs the writers twice for the file, the message goes with
        // the run that writes the output.
        if (impl->multiFileMode())
            Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::Invalid4p0SRInterfaceError(shortName, shortName));
        return;
    }
    // AUTOSAR 4.0 holds mode groups only in mode switch interfaces: one per group, each under the
    // interface's name, without identifiable content; the groups are named below the interface.
    for (std::size_t index = 0; index < modeGroups.size(); ++index) {
        const std::string uuid = Tamsk::UUID::createRandomUuid().toString();
        AutosarElement element = addElement(parent, tags::kModeSwitchInterface, shortName,
                                            Krel::String(std::u16string(uuid.begin(), uuid.end())));
        element.addElement(tags::kIsService, isServiceText(srInterface));
        writeAutosarVisit(modeGroups[index], element.getTop(), Krel::String());
    }
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::NvDataInterface& nvInterface, const Context& parent,
                                            const Krel::String& role) {
    writePortInterface(nvInterface, tags::kNvDataInterface, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kNvDatas, nvInterface.DataElements(), kVariableDataPrototypeRole);
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::ModeSwitchInterface& msInterface, const Context& parent,
                                            const Krel::String& role) {
    writePortInterface(msInterface, tags::kModeSwitchInterface, parent, role, [&](AutosarElement& element) {
        // The one mode group, without wrapper.
        if (msInterface.ModeGroup().isValid())
            writeAutosarVisit(msInterface.ModeGroup(), element.getTop(), Krel::String());
        else
            reportIncomplete(tags::kModeGroup);
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::ClientServerInterface& csInterface,
                                            const Context& parent, const Krel::String& role) {
    writePortInterface(csInterface, tags::kClientServerInterface, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kOperations, csInterface.Operations(), Krel::String());
        element.addSequence(tags::kPossibleErrors, csInterface.PossibleError(), Krel::String());
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::ParameterInterface& parameterInterface,
                                            const Context& parent, const Krel::String& role) {
    writePortInterface(parameterInterface, tags::kParameterInterface, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kParameters, parameterInterface.DataElements(), Krel::String());
    });
}

void ArxmlWriteTransformer4p0::writeAutosarInterface(const interface::TriggerInterface& triggerInterface,
                                                     const Context& parent, const Krel::String& role) {
    writePortInterface(triggerInterface, tags::kTriggerInterface, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kTriggers, triggerInterface.Triggers(), kTriggerRole);
    });
}

// --- Triggers ----------------------------------------------------------------------------------------

int ArxmlWriteTransformer4p0::cseCodeOf(std::int32_t cseCodeType) {
    // The code is the number in the enumerator's name: CSE0..CSE10, CSE20..CSE28, CSE100..CSE102,
    // CSE997..CSE1000, in value order after None.
    struct Run {
        std::int32_t firstValue;
        int firstCode;
    };
    static const Run runs[] = {{24, 997}, {21, 100}, {12, 20}, {1, 0}};
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, cseCodeType >= 0 && cseCodeType <= 27,
                   "Unrecognized CseCodeType");
    for (const Run& run : runs)
        if (cseCodeType >= run.firstValue) return run.firstCode + (cseCodeType - run.firstValue);
    return -1;
}

void ArxmlWriteTransformer4p0::writeAutosarInterface(const interface::Trigger& trigger, const Context& parent,
                                                     const Krel::String&) {
    // No placement and no visited check: a trigger is written wherever it is dispatched.
    writeOwnedElement(trigger, tags::kTrigger, parent, [&](AutosarElement& element) {
        element.addElement(tags::kSwImplPolicy, swImplPolicyOf(trigger));
        const std::int32_t cseCode = trigger.CseCode().value();
        if (cseCode == interface::CseCodeType::None) return;
        AutosarElement period = addElement(element.getTop(), tags::kTriggerPeriod, Krel::String(), Krel::String());
        period.addElement(tags::kCseCode, ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(cseCodeOf(cseCode))));
        period.addElement(tags::kCseCodeFactor, ArxmlWriteTransformerImpl::getIntegerString(trigger.CseCodeFactor()));
    });
}

// --- Operations, arguments, application errors ------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const interface::Operation& operation, const Context& parent,
                                            const Krel::String&) {
    writeOwnedElement(operation, tags::kClientServerOperation, parent, [&](AutosarElement& element) {
        // The wrapper follows the list, not what its members write: an operation whose only
        // argument is its error argument gets an empty ARGUMENTS.
        element.addSequence(tags::kArguments, operation.Arguments(), Krel::String());
        element.addReferences(tags::kPossibleErrorRefs, operation.PossibleError(), tags::kPossibleErrorRef,
                              tags::kApplicationError);
    });
}

std::u16string ArxmlWriteTransformer4p0::argumentDirection(const interface::ArgumentData& argument) {
    const std::u16string text = asciiUpperCase(argument.Direction().toString());
    if (text == u"ERROR") return text;
    for (Krel::ClassObject owner = argument.getContainer(); owner.isValid(); owner = owner.getContainer()) {
        const interface::Operation operation(owner);
        if (!operation.isValid()) continue;
        for (const char* name : kBlockOperations)
            if (operation.Name() == name) return u"IN";
        break;
    }
    return text;
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::ArgumentData& argument, const Context& parent,
                                            const Krel::String&) {
    const std::u16string direction = argumentDirection(argument);
    // The reader's stand-in for a possible error of the operation: POSSIBLE-ERROR-REFS holds it.
    if (direction == u"ERROR") return;
    writeOwnedElement(argument, tags::kArgumentDataPrototype, parent, [&](AutosarElement& element) {
        writeDataPrototypeProps(argument, element, tags::kStandard, kDataProps4);
        element.addElement(tags::kDirection, Krel::String(direction));
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::ApplicationError& error, const Context& parent,
                                            const Krel::String&) {
    writeOwnedElement(error, tags::kApplicationError, parent, [&](AutosarElement& element) {
        element.addElement(tags::kErrorCode, ArxmlWriteTransformerImpl::getIntegerString(error.errorCode()));
    });
}

// --- Modes ---------------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const common::ModeDeclarationGroup& group, const Context& parent,
                                            const Krel::String& role) {
    writePackageElement(group, tags::kModeDeclarationGroup, parent, role, [&](AutosarElement& element) {
        // Written before this call names the modes: the path comes from what an earlier pass recorded.
        if (group.hasInitialMode())
            element.addReference(tags::kInitialModeRef, tags::kModeDeclaration, NamedElement(group.InitialMode()));
        element.addSequence(tags::kModeDeclarations, group.Mode(), Krel::String());
        if (group.hasOnTransitionValue())
            element.addElement(tags::kOnTransitionValue,
                               ArxmlWriteTransformerImpl::getIntegerString(group.OnTransitionValue()));
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::ModeDeclaration& mode, const Context& parent,
                                            const Krel::String&) {
    writeOwnedElement(mode, tags::kModeDeclaration, parent, [&](AutosarElement& element) {
        if (mode.hasValue()) element.addElement(tags::kValue, ArxmlWriteTransformerImpl::getIntegerString(mode.Value()));
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const interface::ModeDeclarationGroupElement& modeGroup,
                                            const Context& parent, const Krel::String&) {
    writeOwnedElement(modeGroup, tags::kModeGroup, parent, [&](AutosarElement& element) {
        element.addElement(tags::kSwCalibrationAccess, swCalibrationAccessText(modeGroup.SwCalibrationAccess(), kDataProps4.source));
        // The group is stored under "ModeGroup", the role both readers use.
        if (modeGroup.hasModeGroup())
            element.addReference(tags::kTypeTref, tags::kModeDeclarationGroup, NamedElement(modeGroup.ModeGroup()));
    });
}

} // namespace Transforms
} // namespace mmArplatform
