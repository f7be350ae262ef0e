// AUTOSAR 4.0 port prototypes: the thirteen port kinds of the model on the three port elements of
// the schema (P-, R- and PR-PORT-PROTOTYPE), with their annotation and com-spec wrappers, their
// variation point and the reference to their interface.
//
// A port kind gathers the annotations and com specs of its infos before the port element opens; the
// writer records each with its port info, where the com-spec and annotation writers look up what
// they refer to.
#include "Velmora/metamodel/arplatform/interface/ClientServerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeSwitchInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/NvDataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/SenderReceiverInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/TriggerInterface.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPort.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ModeSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ModeSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPort.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/TriggerReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/TriggerReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/variant/ConditionByFormula.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPoint.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/FilteredAccess.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace interface = Velmora::metamodel::arplatform::interface;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;

namespace {

// The kind only AUTOSAR 4.0 writes; the others are the shared rows of ArxmlWriteTransformer.
const ArxmlWriteTransformer4p0::PortKind kTriggerReceiverPort{false, &tags::kTriggerPortAnnotations, nullptr};

} // namespace

// Writes a port that both sends and receives. Such a port needs its com specs split over two
// wrappers, so the callers name the sending and the receiving com-spec class and this method sorts
// the specs by them before handing over to writePort. The order of the template arguments matters:
// Sender fills the provided wrapper, Receiver the required one.
template <class Info, class Sender, class Receiver, class PortT>
void ArxmlWriteTransformer4p0::writeSenderReceiverPort(const PortT& port, const Context& parent,
                                                       const Krel::String& annotationsTag) {
    // Only infos of class Info are kept, so the annotations and com specs collected below come
    // from those alone.
    const Krel::Sequence<Info> infos =
        Krel::makeFilteredSequence<Info>(detail::portInfosOf(port, 0), PortInfoOf<Info>());
    // The second sequence and tag stay empty because annotations have a single wrapper, unlike the
    // com specs below, which use both pairs.
    DelayedSequence<PortAnnotation> annotations{collectPortAnnotations(infos), annotationsTag, {}, {}};
    // A com spec of neither class is in neither wrapper.
    const Krel::Sequence<PortComSpec> all = collectPortComSpecs(infos);
    // With com specs A (sender), B (receiver) and C (sender), the provided wrapper takes A and C
    // and the required wrapper takes B. Both filters read the same collected sequence, so the
    // infos are gathered once.
    DelayedSequence<PortComSpec> comSpecs{Krel::makeFilteredSequence<PortComSpec>(all, ComSpec<Sender>()),
                                          tags::kProvidedComSpecs,
                                          Krel::makeFilteredSequence<PortComSpec>(all, ComSpec<Receiver>()),
                                          tags::kRequiredComSpecs};
    // The false for "provided" has no effect here: writePort recognises both sender-receiver port
    // classes by itself and picks the PR tags before it looks at the flag.
    writePort(port, parent, false, annotations, comSpecs, port.Type());
}

// Ports that only send or only receive differ in just two things: the info class whose entries
// belong to them and the row of kind settings. Both are passed to writePortOfKind and have to fit
// the port class. The role is left unnamed because it does not influence how a port is written,
// which holds for the port overloads below as well.
void ArxmlWriteTransformer4p0::writeAutosar(const port::ClientPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::ClientPortInfo>(port, parent, kClientPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ServerPort& port, const Context& parent, const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::ServerPortInfo>(port, parent, kServerPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverPort& port, const Context& parent,
                                            const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::DataReceiverPortInfo>(port, parent, kDataReceiverPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderPort& port, const Context& parent,
                                            const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::DataSenderPortInfo>(port, parent, kDataSenderPortKind);
}
// Takes the two-wrapper route instead of writePortOfKind. The sender com spec comes before the
// receiver com spec; exchanging them would put each spec in the opposite wrapper.
void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderReceiverPort& port, const Context& parent,
                                            const Krel::String&) {
    writeSenderReceiverPort<port::DataSenderReceiverPortInfo, port::DataSenderPortComSpec,
                            port::DataReceiverPortComSpec>(port, parent, tags::kSenderReceiverAnnotations);
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterReceiverPort& port, const Context& parent,
                                            const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::ParameterReceiverPortInfo>(port, parent, kParameterReceiverPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterSenderPort& port, const Context& parent,
                                            const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::ParameterSenderPortInfo>(port, parent, kParameterSenderPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataReceiverPort& port, const Context& parent,
                                                const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::NvDataReceiverPortInfo>(port, parent, kNvDataReceiverPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataSenderPort& port, const Context& parent,
                                                const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::NvDataSenderPortInfo>(port, parent, kNvDataSenderPortKind);
}
// Same route as DataSenderReceiverPort, with the NvData info and com-spec classes and their own
// annotations tag. It also relies on writePort testing for this port class, since the shared
// template passes "provided" as false.
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataSenderReceiverPort& port, const Context& parent,
                                                const Krel::String&) {
    writeSenderReceiverPort<port::NvDataSenderReceiverPortInfo, port::NvDataSenderPortComSpec,
                            port::NvDataReceiverPortComSpec>(port, parent, tags::kNvDataPortAnnotations);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::ModeReceiverPort& port, const Context& parent,
                                                const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::ModeReceiverPortInfo>(port, parent, kModeReceiverPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::ModeSenderPort& port, const Context& parent,
                                                const Krel::String&) {
    writePortOfKind<ArxmlWriteTransformer4p0, port::ModeSenderPortInfo>(port, parent, kModeSenderPortKind);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::TriggerReceiverPort& port, const Context& parent,
                                                const Krel::String&) {
    // This row is local to the file, so changing it affects only trigger receiver ports. The rows
    // used by the other kinds are shared, and a change there can reach other writers too.
    writePortOfKind<ArxmlWriteTransformer4p0, port::TriggerReceiverPortInfo>(port, parent, kTriggerReceiverPort);
}

// Finds the element name that a reference to this interface must state as its destination. The
// answer has to agree with the tag the interface's own writeAutosar or writeAutosarInterface uses;
// if one side changes alone, references name a different kind of element than the one written. An
// invalid interface and one of an unlisted class both give an empty string.
Krel::String ArxmlWriteTransformer4p0::getInterfaceDest(const interface::PortInterface& portInterface) {
    if (!portInterface.isValid()) return Krel::String();
    const interface::SenderReceiverInterface srInterface(portInterface);
    // Constructing the specific class from the general one serves as the type test: the result is
    // valid only if the object is of that class. Sender-receiver interfaces are handled ahead of
    // the table because their tag depends on their content and not on the class alone.
    if (srInterface.isValid()) {
        // The element the interface writer writes for it: mode switch interfaces in its place only
        // when it holds mode groups and no data elements.
        const bool modeSwitch = srInterface.DataElements().size() == 0 && srInterface.ModeGroup().size() != 0;
        // No data elements and two mode groups give the mode switch tag. One data element and two
        // mode groups give the sender-receiver tag, and so does an interface with neither.
        return modeSwitch ? tags::kModeSwitchInterface : tags::kSenderReceiverInterface;
    }
    // Pairs a type test with the tag to return. The lambdas capture nothing, which lets them
    // convert to plain function pointers, and the tag is held by address so that no string is
    // copied into the table.
    struct Row {
        bool (*is)(const interface::PortInterface&);
        const Krel::String* dest;
    };
    // For these classes the class alone decides the tag. A further interface kind needs a row here
    // as well as its writer.
    static const Row rows[] = {
        {[](const interface::PortInterface& i) { return interface::ModeSwitchInterface(i).isValid(); },
         &tags::kModeSwitchInterface},
        {[](const interface::PortInterface& i) { return interface::ClientServerInterface(i).isValid(); },
         &tags::kClientServerInterface},
        {[](const interface::PortInterface& i) { return interface::ParameterInterface(i).isValid(); },
         &tags::kParameterInterface},
        {[](const interface::PortInterface& i) { return interface::NvDataInterface(i).isValid(); },
         &tags::kNvDataInterface},
        {[](const interface::PortInterface& i) { return interface::TriggerInterface(i).isValid(); },
         &tags::kTriggerInterface},
    };
    // The first row whose test succeeds wins, so order would matter only for an interface that
    // passes more than one test.
    for (const Row& row : rows)
        if (row.is(portInterface)) return *row.dest;
    return Krel::String();
}

// Turns the port's direction into the element tag and the matching interface reference tag, then
// leaves the writing to writePortElement. The annotations and com specs arrive already collected,
// and the variation point goes along as a callback so that it lands between them.
void ArxmlWriteTransformer4p0::writePort(const port::Port& port, const Context& parent, bool provided,
                                         DelayedSequence<PortAnnotation>& annotations,
                                         DelayedSequence<PortComSpec>& comSpecs,
                                         const interface::PortInterface& portInterface) {
    // Decided from the port's class because the single flag can express only two directions. If
    // either class were missing from this test, its ports would come out as R-PORT-PROTOTYPE, as
    // their caller passes false.
    const bool providedRequired =
        port::DataSenderReceiverPort(port).isValid() || port::NvDataSenderReceiverPort(port).isValid();
    // Being provided and required at once takes precedence, then the flag chooses: true gives
    // P-PORT-PROTOTYPE, false gives R-PORT-PROTOTYPE.
    const Krel::String& tag =
        providedRequired ? tags::kPrPortPrototype : provided ? tags::kPPortPrototype : tags::kRPortPrototype;
    // Repeats the decision order used for the tag, so that a port element always carries the
    // reference of its own direction. The two expressions have to be changed together.
    const Krel::String& referenceTag = providedRequired ? tags::kProvidedRequiredInterfaceTref
                                       : provided       ? tags::kProvidedInterfaceTref
                                                        : tags::kRequiredInterfaceTref;
    // The schema's order: the variation point after the annotations, before the com specs.
    writePortElement<ArxmlWriteTransformer4p0>(port, parent, tag, referenceTag, annotations, comSpecs, portInterface,
                                               [&](AutosarElement& element) {
                                                   // Ports without a variation point add nothing at
                                                   // this position.
                                                   if (port.hasVariationPoint())
                                                       writeVariationPoint(port.variationPoint(), element);
                                               });
}

// Writes the point's name as its label and lets the visitor write the condition inside the same
// element.
void ArxmlWriteTransformer4p0::writeVariationPoint(const mm::arplatform::variant::VariationPoint& point,
                                                   AutosarElement& owner) {
    // The caller has only checked that a point is set; one that is set but not valid is dropped
    // here, before an element is opened for it.
    if (!point.isValid()) return;
    AutosarElement element = addElement(owner.getTop(), tags::kVariationPoint, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, point.Name());
    // A missing or invalid condition does not suppress the point: the element then holds its label
    // only. The role string tells the condition's writer in which place it is being written.
    if (point.hasCondition() && point.Condition().isValid())
        writeAutosarVisit(point.Condition(), element.getTop(), u"variationPoint");
}

} // namespace Transforms
} // namespace mmArplatform
