// Release-3.1.4 port interfaces with what they hold besides data prototypes: the five interface
// kinds, client-server operations with their arguments, application errors, mode declaration
// groups with their modes, and mode group prototypes.
//
// Release 3.1.4 has no mode switch interface: one is written as a SENDER-RECEIVER-INTERFACE that
// holds its one mode group, without identifiable content.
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
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"

namespace mmArplatform {
namespace Transforms {

namespace common = Velmora::metamodel::arplatform::common;
namespace interface = Velmora::metamodel::arplatform::interface;
using Krel::Serializer::Context;

namespace {
// The direction of an argument that stands for a possible error of its operation.
const std::u16string kErrorDirection = u"ERROR";
} // namespace

// Data elements and mode groups are both visited with the empty role, and the data elements come
// first. The mode groups reach the same ModeDeclarationGroupElement writer that a mode switch
// interface uses.
void ArxmlWriteTransformer::writeAutosar(const interface::SenderReceiverInterface& srInterface,
                                         const Context& parent, const Krel::String& role) {
    writePortInterface<ArxmlWriteTransformer>(srInterface, tags::kSenderReceiverInterface, parent, role,
                                              [&](AutosarElement& element) {
                                                  element.addSequence(tags::kDataElements, srInterface.DataElements(),
                                                                      Krel::String());
                                                  element.addSequence(tags::kModeGroups, srInterface.ModeGroup(),
                                                                      Krel::String());
                                              });
}

void ArxmlWriteTransformer::writeAutosar(const interface::NvDataInterface& nvInterface, const Context& parent,
                                         const Krel::String& role) {
    writePortInterface<ArxmlWriteTransformer>(nvInterface, tags::kNvDataInterface, parent, role,
                                              [&](AutosarElement& element) {
                                                  // The role given to the elements changes nothing in
                                                  // their output: the FlowData writer ignores it and
                                                  // writes DATA-ELEMENT-PROTOTYPE in any case, so NV
                                                  // data carry an IS-QUEUED too.
                                                  element.addSequence(tags::kNvDatas, nvInterface.DataElements(),
                                                                      tags::kDataElementPrototype);
                                              });
}

// Spells out its steps instead of calling writePortInterface as the other four interface kinds do:
// move test, name, element, IS-SERVICE, then the mode group.
void ArxmlWriteTransformer::writeAutosar(const interface::ModeSwitchInterface& msInterface, const Context& parent,
                                         const Krel::String& role) {
    // Has to stay first: an interface that is moved must neither be named nor open an element
    // here.
    if (impl->moveElement(msInterface, role)) return;
    // Records the interface's name and keeps it on the path stack until the method ends. The mode
    // group is visited inside that span, so its path is built below the interface; a shorter scope
    // would break references to it.
    PathScope scope(impl->fPathStack, impl->setQName(msInterface, Krel::String()));
    AutosarElement element = addElement(parent, tags::kSenderReceiverInterface,
                                        getAutosarShortName(msInterface, Krel::String()), getUuid(msInterface, role));
    // Comes before MODE-GROUPS; the order of these calls is the order of the elements in the
    // output.
    element.addElement(tags::kIsService, isServiceText(msInterface));
    // Opened before the group is tested. A missing group is therefore reported as incomplete while
    // the interface itself is still written.
    AutosarElement modeGroups = addElement(element.getTop(), tags::kModeGroups, Krel::String(), Krel::String());
    // A mode switch interface without its mode group keeps the wrapper, empty.
    if (msInterface.ModeGroup().isValid())
        writeAutosarVisit(msInterface.ModeGroup(), modeGroups.getTop(), Krel::String());
    else
        reportIncomplete(tags::kModeGroup);
}

void ArxmlWriteTransformer::writeAutosar(const interface::ClientServerInterface& csInterface, const Context& parent,
                                         const Krel::String& role) {
    writePortInterface<ArxmlWriteTransformer>(csInterface, tags::kClientServerInterface, parent, role,
                                              [&](AutosarElement& element) {
                                                  // The operations precede the errors, so an
                                                  // operation's POSSIBLE-ERROR-REFS stand in the
                                                  // output ahead of the interface's own
                                                  // POSSIBLE-ERRORS.
                                                  element.addSequence(tags::kOperations, csInterface.Operations(),
                                                                      Krel::String());
                                                  // Here the errors are written in full, as
                                                  // APPLICATION-ERROR elements with their codes; the
                                                  // operations hold references only.
                                                  element.addSequence(tags::kPossibleErrors,
                                                                      csInterface.PossibleError(), Krel::String());
                                              });
}

void ArxmlWriteTransformer::writeAutosar(const interface::ParameterInterface& parameterInterface,
                                         const Context& parent, const Krel::String& role) {
    writePortInterface<ArxmlWriteTransformer>(parameterInterface, tags::kCalprmInterface, parent, role,
                                              [&](AutosarElement& element) {
                                                  // The empty role is essential: the ParameterData
                                                  // writer produces a CALPRM-ELEMENT-PROTOTYPE only
                                                  // for it. With another role it would just record the
                                                  // name or, for the initial value role, write an
                                                  // assignment.
                                                  element.addSequence(tags::kCalprmElements,
                                                                      parameterInterface.DataElements(),
                                                                      Krel::String());
                                              });
}

// --- Operations, arguments, application errors ------------------------------------------------------

void ArxmlWriteTransformer::writeAutosar(const interface::Operation& operation, const Context& parent,
                                         const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(operation, tags::kOperationPrototype, parent, [&](AutosarElement& element) {
        // An operation whose only arguments are error arguments gets an empty ARGUMENTS.
        element.addSequence(tags::kArguments, operation.Arguments(), Krel::String());
        // The references are taken from the operation's own list of possible errors, not from its
        // error arguments, which the argument writer skips. Each one becomes a POSSIBLE-ERROR-REF
        // with APPLICATION-ERROR as its DEST.
        element.addReferences(tags::kPossibleErrorRefs, operation.PossibleError(), tags::kPossibleErrorRef,
                              tags::kApplicationError);
    });
}

// The direction decides whether the argument is written at all, so it is worked out before any
// element is opened. A direction "error" becomes "ERROR", matches kErrorDirection and leaves no
// ARGUMENT-PROTOTYPE behind.
void ArxmlWriteTransformer::writeAutosar(const interface::ArgumentData& argument, const Context& parent,
                                         const Krel::String&) {
    // Upper-cased by ASCII, not by the process's locale: "in" is "IN" under every locale.
    const std::u16string direction = asciiUpperCase(argument.Direction().toString());
    // The reader's stand-in for a possible error of the operation: POSSIBLE-ERROR-REFS holds it.
    if (direction == kErrorDirection) return;
    writeOwnedElement<ArxmlWriteTransformer>(argument, tags::kArgumentPrototype, parent, [&](AutosarElement& element) {
        // Uses the same row as the data elements of an interface, so arguments and data elements
        // get their properties and type reference in the same form, here followed by DIRECTION.
        writeDataPrototypeProps(argument, element, tags::kStandard, kDataProps3);
        // The upper-cased text is written as it stands, without a check against a list of
        // directions: "inout" gives "INOUT".
        element.addElement(tags::kDirection, Krel::String(direction));
    });
}

void ArxmlWriteTransformer::writeAutosar(const common::ApplicationError& error, const Context& parent,
                                         const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(error, tags::kApplicationError, parent, [&](AutosarElement& element) {
        // Written for every error without asking whether a code is set, unlike the optional
        // references in this group of writers.
        element.addElement(tags::kErrorCode, ArxmlWriteTransformerImpl::getIntegerString(error.errorCode()));
    });
}

// --- Modes ---------------------------------------------------------------------------------------------

void ArxmlWriteTransformer::writeAutosar(const common::ModeDeclarationGroup& group, const Context& parent,
                                         const Krel::String& role) {
    // The group is an element of a package and so passes its role on; its modes are owned by it
    // and their writer ignores the role.
    writePackageElement<ArxmlWriteTransformer>(group, tags::kModeDeclarationGroup, parent, role,
                                               [&](AutosarElement& element) {
        // Written before this call names the modes: the path comes from what the first pass recorded.
        if (group.hasInitialMode())
            element.addReference(tags::kInitialModeRef, tags::kModeDeclaration, NamedElement(group.InitialMode()));
        // The modes follow the initial mode reference, and this order is also the order in the
        // output. A group without an initial mode simply starts with this list.
        element.addSequence(tags::kModeDeclarations, group.Mode(), Krel::String());
    });
}

void ArxmlWriteTransformer::writeAutosar(const common::ModeDeclaration& mode, const Context& parent,
                                         const Krel::String&) {
    // The empty callback is intended: a mode adds nothing to what the shared body writes for an
    // owned element.
    writeOwnedElement<ArxmlWriteTransformer>(mode, tags::kModeDeclaration, parent, [](AutosarElement&) {});
}

// Serves both the MODE-GROUPS sequence of a sender-receiver interface and the single group of a
// mode switch interface, so a change here shows in both.
void ArxmlWriteTransformer::writeAutosar(const interface::ModeDeclarationGroupElement& modeGroup,
                                         const Context& parent, const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(modeGroup, tags::kModeDeclarationGroupPrototype, parent,
                                             [&](AutosarElement& element) {
        // Without a group the prototype is still written, only without its TYPE-TREF. The
        // declaration group itself is not written here but referenced by its recorded path.
        if (modeGroup.hasModeGroup())
            element.addReference(tags::kTypeTref, tags::kModeDeclarationGroup, NamedElement(modeGroup.ModeGroup()));
    });
}

} // namespace Transforms
} // namespace mmArplatform
