// Release-3.1.4 port prototypes: the ten port kinds of the model on P- and R-PORT-PROTOTYPE, with
// their annotation and com-spec wrappers and the reference to their interface. A port is written
// where it stands, in the PORTS of its component.
//
// A port kind gathers the annotations and com specs of its infos before the port element opens; the
// writer records each with its port info, where the com-spec and annotation writers look up what
// they refer to. The data and NV data sender-receiver ports and the trigger ports have no form in
// this schema: the fallback logs and skips them.
#include "Velmora/metamodel/arplatform/interface/ClientServerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeSwitchInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/NvDataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/SenderReceiverInterface.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPort.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ModeSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPort.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPortInfo.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace interface = Velmora::metamodel::arplatform::interface;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;
using Writer = ArxmlWriteTransformer;

// A port's element name comes from its side, so the role the caller passes is left unnamed and has
// no effect here. The eight writeAutosar overloads and the two writeAutosarPort methods share one
// shape: overload resolution on the port class picks the method, and its body only supplies the
// types and the kind for writePortOfKind.
void Writer::writeAutosar(const port::ClientPort& port, const Context& parent, const Krel::String&) {
    // The info class is an explicit template argument and the kind a separate constant, so neither
    // follows from the type of the port. Both have to be changed together with the parameter:
    // ClientPort goes with ClientPortInfo and kClientPortKind.
    writePortOfKind<Writer, port::ClientPortInfo>(port, parent, kClientPortKind);
}
void Writer::writeAutosar(const port::ServerPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::ServerPortInfo>(port, parent, kServerPortKind);
}
void Writer::writeAutosar(const port::DataReceiverPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::DataReceiverPortInfo>(port, parent, kDataReceiverPortKind);
}
void Writer::writeAutosar(const port::DataSenderPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::DataSenderPortInfo>(port, parent, kDataSenderPortKind);
}
void Writer::writeAutosar(const port::ParameterReceiverPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::ParameterReceiverPortInfo>(port, parent, kParameterReceiverPortKind);
}
void Writer::writeAutosar(const port::ParameterSenderPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::ParameterSenderPortInfo>(port, parent, kParameterSenderPortKind);
}
void Writer::writeAutosar(const port::ModeReceiverPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::ModeReceiverPortInfo>(port, parent, kModeReceiverPortKind);
}
void Writer::writeAutosar(const port::ModeSenderPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::ModeSenderPortInfo>(port, parent, kModeSenderPortKind);
}
// The NV data ports go by a method name of their own, so a call to writeAutosar does not consider
// this overload; a caller has to name writeAutosarPort.
void Writer::writeAutosarPort(const port::NvDataReceiverPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::NvDataReceiverPortInfo>(port, parent, kNvDataReceiverPortKind);
}
void Writer::writeAutosarPort(const port::NvDataSenderPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<Writer, port::NvDataSenderPortInfo>(port, parent, kNvDataSenderPortKind);
}

// Finds the DEST by trying the interface as each class in the table and taking the tag of the
// first conversion that is valid. A ModeSwitchInterface that is no SenderReceiverInterface fails
// the first row, passes the second and still yields kSenderReceiverInterface.
Krel::String Writer::getInterfaceDest(const interface::PortInterface& portInterface) {
    // An invalid interface gives the same empty string as a class without a row, so a caller
    // cannot tell the two apart from the result.
    if (!portInterface.isValid()) return Krel::String();
    struct Row {
        // A plain function pointer, so the lambdas in the table must stay without captures.
        bool (*is)(const interface::PortInterface&);
        // Holds the address of the tag, not its text; the text is copied only when a row matches.
        // The tag must therefore outlive the static table.
        const Krel::String* dest;
    };
    // A mode switch interface is a sender-receiver interface in this schema.
    static const Row rows[] = {
        {[](const interface::PortInterface& i) { return interface::SenderReceiverInterface(i).isValid(); },
         &tags::kSenderReceiverInterface},
        {[](const interface::PortInterface& i) { return interface::ModeSwitchInterface(i).isValid(); },
         &tags::kSenderReceiverInterface},
        {[](const interface::PortInterface& i) { return interface::ClientServerInterface(i).isValid(); },
         &tags::kClientServerInterface},
        {[](const interface::PortInterface& i) { return interface::ParameterInterface(i).isValid(); },
         &tags::kCalprmInterface},
        {[](const interface::PortInterface& i) { return interface::NvDataInterface(i).isValid(); },
         &tags::kNvDataInterface},
    };
    // The first match wins, so a class that also converts to a more general one needs its row
    // before that one. Swapping the first two rows changes nothing, as they share a tag.
    for (const Row& row : rows)
        if (row.is(portInterface)) return *row.dest;
    return Krel::String();
}

// The flag alone decides the side: true gives kPPortPrototype with kProvidedInterfaceTref, false
// gives kRPortPrototype with kRequiredInterfaceTref. The annotations and com specs arrive already
// gathered and are handed on by reference, so the caller's sequences must live until this returns.
void Writer::writePort(const port::Port& port, const Context& parent, bool provided,
                       DelayedSequence<PortAnnotation>& annotations, DelayedSequence<PortComSpec>& comSpecs,
                       const interface::PortInterface& portInterface) {
    // Both tags must be chosen by the same flag, or a provided port would carry a required
    // interface reference. The closing lambda is the hook for additions to the element and is
    // empty because this release has none.
    writePortElement<Writer>(port, parent, provided ? tags::kPPortPrototype : tags::kRPortPrototype,
                             provided ? tags::kProvidedInterfaceTref : tags::kRequiredInterfaceTref, annotations,
                             comSpecs, portInterface, [](AutosarElement&) {});
}

} // namespace Transforms
} // namespace mmArplatform
