// Port interfaces and mode declaration groups: the six interface kinds with IS-SERVICE, the
// operations of a client-server interface with their arguments and the application errors they name,
// the invalidation policies of a sender-receiver interface, the mode group prototypes, the triggers,
// and the mode declaration groups with their modes. The data elements and parameters are read as
// data prototypes (ReaderDataPrototypes.cpp). The bodies of the interfaces both schemas have serve
// the reader of either (ReaderCore), with the rules of each schema's tags (interfaceRules); this
// file gives those of AUTOSAR 4.0.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <cstring>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

const Krel::String& kPackagedElement = foundationNames::Package::kRolePackagedElement;
// IS-SERVICE is written with these two texts whatever spelling was read, so "1" reaches the model
// as "true".
const Krel::String kTrue = u"true";
const Krel::String kFalse = u"false";
// Name of the extra argument that createErrorArgument makes for an operation with a possible
// error; it is also the last part of that argument's identifier.
const Krel::String kErrorArgumentName = u"ERR";
const Krel::String kDirectionError = u"Error";

// IS-SERVICE, which every interface kind reads once.
#define QZ_IS_SERVICE_ROW QZ_LEAVE(tags::kIsService, postProcessIsService)

// Operations and application errors are opened from here and bring scopes of their own. The
// interface's own end has no rule in this table, unlike the operation and error tables, which
// close their elements themselves.
const Impl::ScopeRow kClientServerInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kClientServerOperation, processOperationPrototype),
    QZ_ENTER(tags::kApplicationError, processApplicationError),
};
// The policies of one interface are read by the rules of its own scope, which go with it.
const Impl::ScopeRow kSenderReceiverInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kVariableDataPrototype, processVariableDataPrototype),
    QZ_ENTER(tags::kModeGroup, processModeDeclGroupPrototype),
    QZ_ENTER(tags::kInvalidationPolicys, processInvalidationPolicy),
};
// The prototypes found here are held by PARAMETERS, which selects the last row of
// kParameterPrototypes and so the kind "Other".
const Impl::ScopeRow kParameterInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kParameterDataPrototype, processParameterDataPrototype),
};
// Mode groups are read by the same handler as in a sender-receiver interface.
const Impl::ScopeRow kModeSwitchInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kModeGroup, processModeDeclGroupPrototype),
};
// Uses the same handler as the data elements of a sender-receiver interface. The holder's tag, not
// the interface, makes the difference: kNvDatas selects the role of NvDataInterface and a scope
// without SW-IMPL-POLICY.
const Impl::ScopeRow kNvDataInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kVariableDataPrototype, processVariableDataPrototype),
};
// Triggers are recorded and handed on as whole blocks, see processTrigger.
const Impl::ScopeRow kTriggerInterfaceScope[] = {
    QZ_IS_SERVICE_ROW,
    QZ_ENTER(tags::kTrigger, processTrigger),
};
#undef QZ_IS_SERVICE_ROW

// An operation is not recorded, so its end goes straight to postProcessIdentifiableElement. Tables
// of recorded elements end in postProcessDataPrototype instead.
const Impl::ScopeRow kOperationScope[] = {
    QZ_ENTER(tags::kArgumentDataPrototype, processArgumentPrototype),
    QZ_LEAVE(tags::kPossibleErrorRef, postProcessPossibleErrorRef),
    QZ_LEAVE(tags::kClientServerOperation, postProcessIdentifiableElement),
};
// Used directly by processApplicationError rather than through InterfaceRules, so the readers of
// both schemas share this one table.
const Impl::ScopeRow kApplicationErrorScope[] = {
    QZ_LEAVE(tags::kErrorCode, postProcessErrorCode),
    QZ_LEAVE(tags::kApplicationError, postProcessIdentifiableElement),
};
// Like a data prototype, an argument reads its type and SW-DATA-DEF-PROPS, but it has a DIRECTION
// and no initial value. It also has an end handler of its own, which reports a missing direction.
const Impl::ScopeRow kArgumentScope[] = {
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefProps),
    QZ_LEAVE(tags::kSwDataDefProps, postProcessSwDataDefProps),
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
    QZ_LEAVE(tags::kDirection, postProcessDirection),
    QZ_LEAVE(tags::kArgumentDataPrototype, postProcessArgumentPrototype),
};
// The SW-DATA-DEF-PROPS children a data prototype or argument reads, each once
// (ReaderDataPrototypes.cpp). Its axis set is not read: the calibration access and display format of
// an axis are no values of the prototype.
const Impl::ScopeRow kDataDefPropsScope[] = {
    QZ_ENTER(tags::kSwCalprmAxisSet, dontProcessElement),
    QZ_LEAF(tags::kSwAddrMethodRef, Reference, commonNames::SwAddrMethod::kClass, commonNames::Data::kRoleSwAddrMethod,
            true, "postProcessSwAddrMethodReference"),
    QZ_LEAF(tags::kSwAlignment, Text, valueNames::kString, commonNames::Data::kRoleSwAlignment, true,
            "postProcessSwAlignment"),
    QZ_LEAVE(tags::kSwCalibrationAccess, postProcessSwCalibrationAccess),
    QZ_LEAVE(tags::kDisplayFormat, postProcessDisplayFormat),
};

// Each policy's rules stay until the interface ends: every INVALIDATION-POLICY is read.
const Impl::ScopeRow kInvalidationPolicyRows[] = {
    QZ_LEAVE(tags::kInvalidationPolicy, postProcessInvalidationPolicy),
    QZ_LEAVE(tags::kDataElementRef, postProcessDataElementRefForInvalidationPolicy),
    QZ_LEAVE(tags::kHandleInvalid, postProcessHandleInvalid),
};

// SW-CALIBRATION-ACCESS is read here directly, not inside SW-DATA-DEF-PROPS as for data
// prototypes. The end rule must be postProcessModeDeclarationGroupPrototype, since it undoes the
// depth count made at the start.
const Impl::ScopeRow kModeGroupPrototypeScope[] = {
    QZ_LEAVE(tags::kSwCalibrationAccess, postProcessSwCalibrationAccess),
    QZ_LEAVE(tags::kTypeTref, postProcessTypeReference),
    QZ_LEAVE(tags::kModeGroup, postProcessModeDeclarationGroupPrototype),
};

// The group's own end has no rule in this table. Each mode opened from here is folded back into
// the group's recorded content when it ends.
const Impl::ScopeRow kModeDeclarationGroupScope[] = {
    QZ_ENTER(tags::kModeDeclaration, processModeDeclaration),
    QZ_LEAF(tags::kOnTransitionValue, Attribute, valueNames::kInteger,
            commonNames::ModeDeclarationGroup::kRoleOnTransitionValue, true, "postProcessOnTransitionValue"),
    QZ_LEAF(tags::kInitialModeRef, Reference, commonNames::ModeDeclaration::kClass,
            commonNames::ModeDeclarationGroup::kRoleInitialMode, true, "postProcessInitialMode"),
};
// The end rule is the counterpart of the state saved in processModeDeclaration. Closing a mode
// with postProcessIdentifiableElement alone would leave the group's state unrestored.
const Impl::ScopeRow kModeDeclarationScope[] = {
    QZ_LEAF(tags::kValue, Attribute, valueNames::kInteger, commonNames::ModeDeclaration::kRoleValue, true,
            "postProcessModeDeclarationValue"),
    QZ_LEAVE(tags::kModeDeclaration, postProcessModeDeclaration),
};

// Ends in postProcessDataPrototype because processTrigger switches recording on; that method emits
// the block and switches recording off.
const Impl::ScopeRow kTriggerScope[] = {
    QZ_LEAVE(tags::kCseCode, postProcessCseCode),
    QZ_LEAF(tags::kCseCodeFactor, Attribute, valueNames::kInteger, interfaceNames::Trigger::kRoleCseCodeFactor, true,
            "postProcessCseCodeFactor"),
    QZ_LEAVE(tags::kTrigger, postProcessDataPrototype),
};

// The CSE codes a trigger can name: the literal is "CSE" and the text.
const char* const kCseCodes[] = {"0",  "1",  "2",  "3",  "4",  "5",   "6",   "7",   "8",   "9",   "10",  "20",  "21", "22",
                                 "23", "24", "25", "26", "27", "28", "100", "101", "102", "997", "998", "999", "1000"};

// The DIRECTION texts of an argument.
struct DirectionRow {
    // The text as it stands in the DIRECTION element, compared exactly.
    const char* text;
    // The literal written to the model for that text.
    const char* literal;
};
// IN must stay the first row: postProcessDirection recognises it by the address of kDirections[0]
// when it decides whether to write "Out" instead.
const DirectionRow kDirections[] = {{"IN", "In"}, {"OUT", "Out"}, {"INOUT", "InOut"}};

// Operations whose IN arguments are read as OUT.
bool readsInAsOut(const std::u16string& operationName) {
    // Whole names are compared, case included, so an operation called "ReadBlockFast" keeps its IN
    // arguments. The rule is applied only where the schema's blockOperationsReadInAsOut is set.
    return operationName == u"ReadBlock" || operationName == u"RestoreBlockDefaults";
}

// The values are positional, so their order must follow the members of InterfaceRules; two swapped
// scopes would compile and read the wrong children. The mode switch and trigger interface scopes
// are not listed because the handlers that open those interfaces belong to Impl and name their
// tables directly.
const Impl::InterfaceRules kInterfaceRules = {
    kClientServerInterfaceScope, kSenderReceiverInterfaceScope, kParameterInterfaceScope, kNvDataInterfaceScope,
    kOperationScope,             kArgumentScope,                kModeGroupPrototypeScope, kModeDeclarationGroupScope,
    kModeDeclarationScope,       kDataDefPropsScope,            false,                    true,
};

} // namespace

// The shared ReaderCore bodies reach their scopes through this call, which is how one body reads
// either schema. The table is constant and lives as long as the program, so the reference stays
// valid.
const ReaderCore::InterfaceRules& Impl::interfaceRules() const { return kInterfaceRules; }

// --- Interfaces ----------------------------------------------------------------------------------

ContextSequence ReaderCore::processClientServerInterface(const Context& context) {
    // Cleared at the start as well as in checkIsService, because an interface whose end has no
    // check, such as a parameter interface, can leave the flag set. A stale flag would hide a
    // missing IS-SERVICE in this interface.
    isServiceFlag = false;
    openIdentifiableElement(context, interfaceNames::ClientServerInterface::kClass, kPackagedElement,
                            interfaceRules().clientServerInterface);
    return ContextSequence();
}

ContextSequence ReaderCore::processSenderReceiverInterface(const Context& context) {
    return processDataInterface(context, false);
}

ContextSequence ReaderCore::processCalPrmInterface(const Context& context) { return processDataInterface(context, true); }

// Common start of parameter and sender-receiver interfaces: the flag is reset for both, and the
// parameter switch picks the class together with the scope that fits it.
ContextSequence ReaderCore::processDataInterface(const Context& context, bool parameter) {
    isServiceFlag = false;
    if (parameter)
        openIdentifiableElement(context, interfaceNames::ParameterInterface::kClass, kPackagedElement,
                                interfaceRules().parameterInterface);
    else
        openIdentifiableElement(context, interfaceNames::SenderReceiverInterface::kClass, kPackagedElement,
                                interfaceRules().senderReceiverInterface);
    return ContextSequence();
}

ContextSequence Impl::processModeSwitchInterface(const Context& context) {
    openIdentifiableElement(context, interfaceNames::ModeSwitchInterface::kClass, kPackagedElement,
                            kModeSwitchInterfaceScope);
    return ContextSequence();
}

ContextSequence ReaderCore::processNvDataInterface(const Context& context) {
    // nvDataNeedsIsService decides at the end whether this flag is looked at; it is reset here for
    // either schema.
    isServiceFlag = false;
    openIdentifiableElement(context, interfaceNames::NvDataInterface::kClass, kPackagedElement,
                            interfaceRules().nvDataInterface);
    return ContextSequence();
}

ContextSequence Impl::processTriggerInterface(const Context& context) {
    openIdentifiableElement(context, interfaceNames::TriggerInterface::kClass, kPackagedElement,
                            kTriggerInterfaceScope);
    return ContextSequence();
}

namespace {

// The end of an interface the schema reports without IS-SERVICE.
void checkIsService(ReaderCore& impl, const Context& context) {
    // The flag tells that IS-SERVICE was present, not that it was true. An interface with the
    // value "false" gets no warning. A missing element is only a warning, and the interface is
    // still read and closed.
    if (!impl.isServiceFlag) {
        const Tamsk::Location location = impl.getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::undefinedIsServiceAttribute(impl.getQualifiedName(std::u16string()),
                                                                 location.getFileName(), location.getLine()));
    }
    // Reset whether or not a warning was given, so the next interface starts as not seen.
    impl.isServiceFlag = false;
}

} // namespace

ContextSequence ReaderCore::postProcessClientServerInterface(const Context& context) {
    // The check comes before the interface is closed, because its message takes the name from
    // getQualifiedName and needs the interface to be the current element.
    checkIsService(*this, context);
    return postProcessIdentifiableElement(context);
}

ContextSequence ReaderCore::postProcessSenderReceiverInterface(const Context& context) {
    checkIsService(*this, context);
    return postProcessIdentifiableElement(context);
}

// Parameter, mode switch and trigger interfaces end without the check, so one that lacks
// IS-SERVICE is accepted without a message.
ContextSequence Impl::postProcessCalPrmInterface(const Context& context) {
    return postProcessIdentifiableElement(context);
}
ContextSequence Impl::postProcessModeSwitchInterface(const Context& context) {
    return postProcessIdentifiableElement(context);
}
ContextSequence ReaderCore::postProcessNvDataInterface(const Context& context) {
    // The only check that depends on the schema; client-server and sender-receiver interfaces are
    // checked for both.
    if (interfaceRules().nvDataNeedsIsService) checkIsService(*this, context);
    return postProcessIdentifiableElement(context);
}
ContextSequence Impl::postProcessTriggerInterface(const Context& context) {
    return postProcessIdentifiableElement(context);
}

ContextSequence ReaderCore::postProcessIsService(const Context& context) {
    // Set before the value is looked at, since checkIsService asks only whether the element was
    // there.
    isServiceFlag = true;
    const Krel::String text = getValue(context);
    // Only "true" and "1" count as true. Anything else, including "0", an empty text or "TRUE", is
    // written as false without a message.
    const bool value = text == "true" || text == "1";
    removeLastPostTransform(context);
    return handleContext(
        createAttribute(valueNames::kBoolean, interfaceNames::PortInterface::kRoleIsService, value ? kTrue : kFalse,
                        Context()),
        0);
}

// --- Operations, arguments and application errors --------------------------------------------------

ContextSequence ReaderCore::processOperationPrototype(const Context& context) {
    // The operation's scope differs by schema and comes from interfaceRules(). The name it puts on
    // the name path is later read by postProcessDirection of its arguments.
    openIdentifiableElement(context, interfaceNames::Operation::kClass,
                            interfaceNames::ClientServerInterface::kRoleOperations, interfaceRules().operation);
    return ContextSequence();
}

ContextSequence ReaderCore::processApplicationError(const Context& context) {
    openIdentifiableElement(context, commonNames::ApplicationError::kClass,
                            interfaceNames::ClientServerInterface::kRolePossibleError, kApplicationErrorScope);
    return ContextSequence();
}

// The code is handed on as the text that was read; this method does not check that it is a number.
ContextSequence ReaderCore::postProcessErrorCode(const Context& context) {
    const Krel::String text = getValue(context);
    removeLastPostTransform(context);
    return handleContext(
        createAttribute(valueNames::kInteger, commonNames::ApplicationError::kRoleErrorCode, text, Context()), 0);
}

ContextSequence ReaderCore::processArgumentPrototype(const Context& context) {
    // Each argument starts with its direction unseen, so a DIRECTION read for the previous
    // argument cannot stand in for one missing here.
    argumentDirectionSeen = false;
    openIdentifiableElement(context, interfaceNames::ArgumentData::kClass, interfaceNames::Operation::kRoleArguments,
                            interfaceRules().argument);
    return ContextSequence();
}

// Translates the text to its literal, with one exception for IN. For an argument "Data" of the
// operation "ReadBlock" the name path ends in "ReadBlock", "Data"; the entry at size minus 2 is
// "ReadBlock", so IN is written as "Out" where the schema's rule is set. The same argument under
// "WriteBlock" gives "In", and OUT and INOUT are never changed. The size test keeps the index in
// range when the path has fewer than two names.
ContextSequence ReaderCore::postProcessDirection(const Context& context) {
    argumentDirectionSeen = true;
    const Krel::String text = getValue(context);
    const DirectionRow* direction = nullptr;
    for (const DirectionRow& row : kDirections)
        if (text == row.text) direction = &row;
    // An unknown text is reported as a failed assertion, whereas a missing DIRECTION is only a
    // user message at the argument's end. The literal is read through this pointer below, so
    // assertionFailed must not return.
    if (!direction)
        Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
                              "Invalid DIRECTION value: %s should be IN, OUT or INOUT", text.c_str());
    // The operation's name stands before the argument's own on the name path.
    const bool asOut = direction == &kDirections[0] && interfaceRules().blockOperationsReadInAsOut &&
                       shortNamePath.size() >= 2 &&
                       readsInAsOut(shortNamePath[shortNamePath.size() - 2]);
    ContextSequence result;
    result.addContext(createAttribute(interfaceNames::ArgumentDataDirectionKind::kClass,
                                      interfaceNames::ArgumentData::kRoleDirection,
                                      Krel::String(asOut ? "Out" : direction->literal), Context()));
    removeLastPostTransform(context);
    return result;
}

ContextSequence ReaderCore::postProcessArgumentPrototype(const Context& context) {
    // The message is made while the argument is still open, so that getQualifiedName can name it.
    // Reading then goes on, and the argument stays in the model without a direction attribute.
    if (!argumentDirectionSeen) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::needsDirectionValue(getQualifiedName(std::u16string()), location.getFileName(),
                                                         location.getLine()));
    }
    argumentDirectionSeen = false;
    return postProcessIdentifiableElement(context);
}

// Builds a complete argument that no element of the file describes: start, name, direction "Error"
// and end. Its identifier is the qualified name of the current element plus "/ERR". It must
// therefore be called while the operation is the current element, as postProcessPossibleErrorRef
// does.
ContextSequence ReaderCore::createErrorArgument() {
    ContextSequence result;
    const Context argument =
        createElement(interfaceNames::ArgumentData::kClass, interfaceNames::Operation::kRoleArguments,
                      Krel::String(getQualifiedName(std::u16string()) + u"/" + kErrorArgumentName.str()), Context());
    result.addContext(argument);
    result.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, kErrorArgumentName, Context()));
    result.addContext(createAttribute(interfaceNames::ArgumentDataDirectionKind::kClass,
                                      interfaceNames::ArgumentData::kRoleDirection, kDirectionError, Context()));
    // The end is derived from the same context as the start, so the two match.
    result.addContext(endOf(argument));
    return result;
}

// A possible error gives the operation two things: the ERR argument, which comes first in the
// result, and the reference to the ApplicationError itself.
ContextSequence ReaderCore::postProcessPossibleErrorRef(const Context& context) {
    ContextSequence result = createErrorArgument();
    result.append(postProcessReferenceBaseGeneric(context, commonNames::ApplicationError::kClass,
                                                  interfaceNames::Operation::kRolePossibleError,
                                                  getAbsoluteReference(context), false));
    return result;
}

// --- Invalidation policies ---------------------------------------------------------------------------

ContextSequence Impl::processInvalidationPolicy(const Context&) {
    // Registered when the element holding the policies opens, so one set of rules serves every
    // policy inside it.
    registerScope(kInvalidationPolicyRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessDataElementRefForInvalidationPolicy(const Context& context) {
    // Kept as a member until the policy ends, because the reference and HANDLE-INVALID arrive as
    // separate elements. Nothing is handed to the framework here. The text is copied, so it does
    // not depend on the returned string.
    invalidationDataElementRef = std::u16string(getAbsoluteReference(context).view());
    return ContextSequence();
}

ContextSequence Impl::postProcessHandleInvalid(const Context& context) {
    invalidationHandleInvalid = std::u16string(getValue(context).view());
    return ContextSequence();
}

ContextSequence Impl::postProcessInvalidationPolicy(const Context&) {
    // Only a policy with both parts is recorded, keyed by the absolute reference of its data
    // element. One that lacks either part, or has it empty, is left out without a message.
    if (!invalidationDataElementRef.empty() && !invalidationHandleInvalid.empty())
        invalidationPolicies.emplace(invalidationDataElementRef, invalidationHandleInvalid);
    // Both halves are cleared even when nothing was recorded. Otherwise a policy with only a
    // reference would pass it to the next one, and a HANDLE-INVALID there could be paired with the
    // wrong data element.
    invalidationDataElementRef.clear();
    invalidationHandleInvalid.clear();
    return ContextSequence();
}

// --- Mode group prototypes ---------------------------------------------------------------------------

ContextSequence ReaderCore::processModeDeclGroupPrototype(const Context& context) { return processElementPrototype(context); }

ContextSequence ReaderCore::processElementPrototype(const Context& context) {
    // The role is that of ModeSwitchInterface even when a sender-receiver interface holds the mode
    // group.
    openIdentifiableElement(context, interfaceNames::ModeDeclarationGroupElement::kClass,
                            interfaceNames::ModeSwitchInterface::kRoleModeGroup, interfaceRules().modeGroupPrototype);
    inModeGroupPrototype = true;
    // Counted rather than only flagged, so that inModeGroupPrototype stays true until the
    // outermost prototype has ended.
    ++modeGroupPrototypeDepth;
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessModeDeclarationGroupPrototype(const Context& context) {
    // The guard keeps an end without a counted start from taking the depth below zero. With a
    // depth of 2 the first end leaves 1 and the flag stays true; the second leaves 0 and clears
    // it.
    if (modeGroupPrototypeDepth > 0) --modeGroupPrototypeDepth;
    inModeGroupPrototype = modeGroupPrototypeDepth > 0;
    return postProcessIdentifiableElement(context);
}

// --- Mode declaration groups ---------------------------------------------------------------------------

ContextSequence ReaderCore::processModeDeclarationGroup(const Context& context) {
    openIdentifiableElement(context, commonNames::ModeDeclarationGroup::kClass, kPackagedElement,
                            interfaceRules().modeDeclarationGroup);
    // The group is recorded as a whole, its modes included, and postProcessModeDeclarationGroup
    // hands it on as one block.
    recording = true;
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessModeDeclarationGroup(const Context& context) {
    // The group reaches the framework as one block, as a data prototype does: its element, what it
    // recorded, its end.
    return postProcessDataPrototype(context);
}

ContextSequence ReaderCore::processModeDeclaration(const Context& context) {
    // Saves the look-ahead element and pending content of the surrounding group, because opening
    // the mode takes over both. This has to come before openIdentifiableElement and is matched by
    // popContextInfo in postProcessModeDeclaration.
    pushContextInfo();
    openIdentifiableElement(context, commonNames::ModeDeclaration::kClass, commonNames::ModeDeclarationGroup::kRoleMode,
                            interfaceRules().modeDeclaration);
    return ContextSequence();
}

// Turns the finished mode into part of its group's content. For a group with the modes A and B,
// the group's pending sequence ends up with A, A's content, A's end, then the same for B. The
// returned sequence is empty, since the modes leave the reader only inside the group's block.
ContextSequence ReaderCore::postProcessModeDeclaration(const Context& context) {
    // Asked while the mode is still open, since the answer is needed after the close and after the
    // group's state is back.
    const bool named = !isUnnamedIdentifiable();
    postProcessIdentifiableElement(context);
    // These must be copies taken before popContextInfo, which puts the group's element and content
    // back into the same members. References would then show the group instead of the mode.
    const Context mode = lookAheadContext;
    const ContextSequence content = pendingSequence;
    popContextInfo();
    // A mode without a name is dropped together with its content; the group itself carries on.
    if (named) {
        pendingSequence.addContext(mode);
        pendingSequence.append(content);
        pendingSequence.addContext(endOf(mode));
    }
    return ContextSequence();
}

// --- Triggers ------------------------------------------------------------------------------------------

ContextSequence Impl::processTrigger(const Context& context) {
    openIdentifiableElement(context, interfaceNames::Trigger::kClass, interfaceNames::TriggerInterface::kRoleTriggers,
                            kTriggerScope);
    // Needed because the trigger's end rule is postProcessDataPrototype, which emits the
    // look-ahead element with the pending content as one block.
    recording = true;
    return ContextSequence();
}

// A listed code becomes "CSE" plus its text, so "100" gives "CSE100". A text that is not in the
// list, such as "29", gives the literal "None" and a warning. The comparison is on text, so "01"
// does not match "1".
ContextSequence Impl::postProcessCseCode(const Context& context) {
    const Krel::String text = getValue(context);
    std::string literal = "None";
    for (const char* code : kCseCodes)
        if (text == code) {
            literal = std::string("CSE") + code;
            break;
        }
    // "None" can only be the untouched start value, as every match begins with "CSE". The warning
    // does not stop the reading: the attribute is still written, with "None".
    if (literal == "None") Utils::pushMsg(Krel::UserMessage::Warning, qdk::autosar::autosarInvalidCseCode(text.str()));
    // Added straight to the trigger's recorded content instead of being returned, so it stays
    // inside the block that is emitted at the trigger's end.
    pendingSequence.addContext(createAttribute(interfaceNames::CseCodeType::kClass,
                                               interfaceNames::Trigger::kRoleCseCode, Krel::String(literal.c_str()), Context()));
    removeLastPostTransform(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
