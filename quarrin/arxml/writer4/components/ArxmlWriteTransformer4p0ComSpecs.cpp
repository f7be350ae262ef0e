// AUTOSAR 4.0 com specs of ports (sender-receiver, parameter, NV data, client and server), the data
// filter of a nonqueued receiver com spec, and the sender-receiver port annotations.
//
// None of them is an identifiable: no UUID, no SHORT-NAME, no name recorded. The data element,
// parameter, variable or operation a com spec or annotation is about is the one of the port info it
// was gathered from (Ports.cpp); one that was never gathered writes no reference.
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/interface/Operation.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ClientServerPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataFilter.hpp"
#include "Velmora/metamodel/arplatform/port/DataPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/TriggerReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;

// Gives the element tags that data elements and operations have in this schema. It keeps the
// addresses of the tag constants, not copies, so building it does not read tags that may not be
// constructed yet.
const PortRendering ArxmlWriteTransformer4p0::kAutosar4Ports{&tags::kVariableDataPrototype,
                                                          &tags::kClientServerOperation};

namespace {

// The fixed texts of HANDLE-OUT-OF-RANGE and HANDLE-TIMEOUT-TYPE.
const Krel::String kNone = u"NONE";

// Keeps the spelling of the flags below in one place, that of getBoolString.
Krel::String boolText(bool value) { return ArxmlWriteTransformerImpl::getBoolString(value); }

// The initial value of a parameter or NV data com spec as `tag`, for writeDataComSpec: written
// before the reference, as the schema orders them.
template <class Spec>
auto initialValueOf(ArxmlWriteTransformer4p0& writer, const Spec& spec, const Krel::String& tag) {
    // Writer, spec and tag are all held by reference, so the callback must not outlive them. The
    // callers below pass it straight into writeDataComSpec and keep no copy.
    return [&writer, &spec, &tag](ArxmlWriteTransformerBase::AutosarElement& element) {
        writer.writeInitialValue(element, tag, spec.hasInitialValue(), spec.InitialValue(), spec.InitValue(),
                                 spec.hasInitValue());
    };
}

} // namespace

// --- Sender-receiver com specs ------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverNonqueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    // The calls run in the order of the children in the file. In the sender-receiver com specs the
    // data reference comes first and an initial value last, the reverse of the parameter and NV
    // data ones.
    AutosarElement element = addElement(parent, tags::kNonqueuedReceiverComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    // Always the fixed text: no setting of the com spec is consulted, here and in the other three
    // sender-receiver com specs.
    element.addElement(tags::kHandleOutOfRange, kNone);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    // The schema asks for these three: unset ones are written with their neutral value.
    element.addElement(tags::kAliveTimeout, spec.hasAliveTimeout()
                                                ? Krel::String(ArxmlWriteTransformerImpl::getRealStringCompact(spec.AliveTimeout()))
                                                : Krel::String(u"0"));
    // The flag is read only when it is set; unset and false both come out as false, so the file
    // does not show the difference.
    element.addElement(tags::kEnableUpdate, boolText(spec.hasEnableUpdate() && spec.EnableUpdate()));
    // The visit leads to the data filter writer further down, which may still write nothing, for a
    // filter without a kind or with a kind this schema has no row for. The call stays here because
    // FILTER stands between ENABLE-UPDATE and HANDLE-NEVER-RECEIVED.
    if (spec.hasFilter()) writeAutosarVisit(spec.filter(), element.getTop(), Krel::String());
    // Follows the rule of ENABLE-UPDATE: an unset flag is written as false, not left out.
    element.addElement(tags::kHandleNeverReceived, boolText(spec.hasHandleNeverReceived() && spec.HandleNeverReceived()));
    element.addElement(tags::kHandleTimeoutType, kNone);
    // Both forms of the initial value are handed over, each with its own flag, and
    // writeInitialValue deals with the choice. Note the order: the first flag precedes its value,
    // the second follows it.
    writeInitialValue(element, tags::kInitValue, spec.hasInitialValue(), spec.InitialValue(), spec.InitValue(),
                      spec.hasInitValue());
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverQueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    // A queued receiver shares the first three children with the nonqueued one, but gets no
    // timeout, filter or initial value.
    AutosarElement element = addElement(parent, tags::kQueuedReceiverComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    // An unset queue length is left out, unlike the alive timeout above, which falls back to 0: no
    // length is made up for the reader of the file.
    if (spec.hasQueueLength())
        element.addElement(tags::kQueueLength, ArxmlWriteTransformerImpl::getIntegerString(spec.QueueLength()));
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderNonqueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    // The sender side has no timeout, update or filter children; in their place it may carry a
    // transmission acknowledgement.
    AutosarElement element = addElement(parent, tags::kNonqueuedSenderComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    // Has to stay between HANDLE-OUT-OF-RANGE and the end-to-end flag, the same place as in the
    // queued sender, since children are written as they are added.
    writeTransmissionAcknowledge(spec, element);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    writeInitialValue(element, tags::kInitValue, spec.hasInitialValue(), spec.InitialValue(), spec.InitValue(),
                      spec.hasInitValue());
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderQueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    // The same children as for the nonqueued sender, except that a queued one writes no initial
    // value.
    AutosarElement element = addElement(parent, tags::kQueuedSenderComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    writeTransmissionAcknowledge(spec, element);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
}

// --- Parameter and NV data com specs ------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterReceiverPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    // The four com specs of this section share writeDataComSpec and differ only in the tags they
    // pass: the element itself, the reference and its destination. The callback supplies the
    // initial value, which has to come before the reference and so cannot be added after the call.
    writeDataComSpec(spec, parent, tags::kParameterRequireComSpec, tags::kParameterRef, tags::kParameterDataPrototype, false,
                     initialValueOf(*this, spec, tags::kInitValue));
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterSenderPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    // Differs from the receiver only in the outer tag, PARAMETER-PROVIDE-COM-SPEC.
    writeDataComSpec(spec, parent, tags::kParameterProvideComSpec, tags::kParameterRef, tags::kParameterDataPrototype, false,
                     initialValueOf(*this, spec, tags::kInitValue));
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataReceiverPortComSpec& spec, const Context& parent,
                                                const Krel::String&) {
    // NV data is held in variables, so the reference is a VARIABLE-REF to a
    // VARIABLE-DATA-PROTOTYPE, where the parameter com specs point to a PARAMETER-DATA-PROTOTYPE.
    writeDataComSpec(spec, parent, tags::kNvRequireComSpec, tags::kVariableRef, tags::kVariableDataPrototype, false,
                     initialValueOf(*this, spec, tags::kInitValue));
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataSenderPortComSpec& spec, const Context& parent,
                                                const Krel::String&) {
    // The providing side names its initial value RAM-BLOCK-INIT-VALUE, not INIT-VALUE as the three
    // com specs above do. The tag is therefore an argument of initialValueOf and not fixed inside
    // it.
    writeDataComSpec(spec, parent, tags::kNvProvideComSpec, tags::kVariableRef, tags::kVariableDataPrototype, false,
                     initialValueOf(*this, spec, tags::kRamBlockInitValue));
}

// --- Client and server com specs ------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::ClientPortComSpec& spec, const Context& parent,
                                            const Krel::String& role) {
    // The class name in front is needed: it runs the base class version, while a plain
    // writeAutosar would choose this same overload again and never return. The role is passed on
    // unchanged.
    ArxmlWriteTransformer::writeAutosar(spec, parent, role);
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::ServerPortComSpec& spec, const Context& parent,
                                            const Krel::String& role) {
    // Forwards to the base class in the same way as for the client com spec.
    ArxmlWriteTransformer::writeAutosar(spec, parent, role);
}

// --- Data filters ------------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataFilter& filter, const Context& parent,
                                            const Krel::String&) {
    // A filter whose kind was never set writes nothing, not even an empty FILTER.
    if (!filter.hasDataFilterKind()) return;
    const std::int32_t kind = filter.DataFilterKind().value();
    // Looks the kind up in the filter table. The first row with the same kind settles the result,
    // either with a FILTER or with none; a kind found in no row runs off the end of the loop and
    // writes nothing either.
    for (const FilterRow& row : kFilterRows) {
        if (row.kind != kind) continue;
        // The kinds without a row in this schema write no FILTER.
        if (!row.autosar4) return;
        // Opened only after the row is known to apply to this schema, so that a rejected kind
        // leaves no empty element behind.
        AutosarElement element = addElement(parent, tags::kFilter, Krel::String(), Krel::String());
        element.addElement(tags::kDataFilterType, row.type);
        // The row goes along with the filter because it describes the kind; the parameters follow
        // DATA-FILTER-TYPE in the same element.
        writeFilterParameters(row, filter, element);
        return;
    }
}

// --- Port annotations ----------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverPortAnnotation& annotation, const Context& parent,
                                            const Krel::String& role) {
    // The receiver and sender annotations take their form from the base class. As with the client
    // and server com specs, the qualified call is what keeps this from calling itself.
    ArxmlWriteTransformer::writeAutosar(annotation, parent, role);
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderPortAnnotation& annotation, const Context& parent,
                                            const Krel::String& role) {
    ArxmlWriteTransformer::writeAutosar(annotation, parent, role);
}

// These annotations have no AUTOSAR 4.0 form here: their wrapper is written, empty.
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterReceiverPortAnnotation&, const Context&,
                                            const Krel::String&) {}
// The parameters are unnamed because neither the annotation nor the parent is touched.
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterSenderPortAnnotation&, const Context&,
                                            const Krel::String&) {}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ModeReceiverPortAnnotation&, const Context&,
                                            const Krel::String&) {}
// Belongs to the writeAutosarPort family, like the NV data com specs, so it has to keep that name
// to be reached by the same visit.
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::TriggerReceiverPortAnnotation&, const Context&,
                                                const Krel::String&) {}

} // namespace Transforms
} // namespace mmArplatform
