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

namespace {

// The fixed texts of HANDLE-OUT-OF-RANGE and HANDLE-TIMEOUT-TYPE.
const Krel::String kNone = u"NONE";

Krel::String boolText(bool value) { return ArxmlWriteTransformerImpl::getBoolString(value); }

// TRANSMISSION-ACKNOWLEDGE with its TIMEOUT, when the sender com spec has one.
template <class Sender>
void writeTransmissionAcknowledge(ArxmlWriteTransformerBase& writer, const Sender& spec,
                                  ArxmlWriteTransformerBase::AutosarElement& element) {
    if (!spec.hasTransAcqRequestTimeout()) return;
    ArxmlWriteTransformerBase::AutosarElement acknowledge =
        writer.addElement(element.getTop(), tags::kTransmissionAcknowledge, Krel::String(), Krel::String());
    acknowledge.addElement(tags::kTimeout, ArxmlWriteTransformerImpl::getRealStringCompact(spec.transAcqRequestTimeout()));
}

// --- Data filters ----------------------------------------------------------------------------------------

struct FilterParameter {
    const Krel::String* tag;
    bool (port::DataFilter::*has)() const;
    Krel::Integer (port::DataFilter::*value)() const;
    bool isUnsigned;
};
const FilterParameter kMask{&tags::kMask, &port::DataFilter::hasMask, &port::DataFilter::mask, true};
const FilterParameter kX{&tags::kX, &port::DataFilter::hasX, &port::DataFilter::x, true};
const FilterParameter kMax{&tags::kMax, &port::DataFilter::hasMax, &port::DataFilter::max, false};
const FilterParameter kMin{&tags::kMin, &port::DataFilter::hasMin, &port::DataFilter::min, false};
const FilterParameter kOffset{&tags::kOffset, &port::DataFilter::hasOffset, &port::DataFilter::offset, true};
const FilterParameter kPeriod{&tags::kPeriod, &port::DataFilter::hasPeriod, &port::DataFilter::Period, true};

// The filter kinds written, with their parameters in output order. The other six kinds (masked new
// equals masked old, new is different, equal, greater, less, greater or equal) write no FILTER.
struct FilterRow {
    port::DataFilterKind::Literal kind;
    const char16_t* type;
    const FilterParameter* parameters[2];
};
const FilterRow kFilterRows[] = {
    {port::DataFilterKind::always, u"ALWAYS", {}},
    {port::DataFilterKind::maskedNewEqualsX, u"MASKED-NEW-EQUALS-X", {&kMask, &kX}},
    {port::DataFilterKind::maskedNewDiffersMaskedOld, u"MASKED-NEW-DIFFERS-MASKED-OLD", {&kMask}},
    {port::DataFilterKind::maskedNewDiffersX, u"MASKED-NEW-DIFFERS-X", {&kMask, &kX}},
    {port::DataFilterKind::never, u"NEVER", {}},
    {port::DataFilterKind::newIsWithin, u"NEW-IS-WITHIN", {&kMax, &kMin}},
    {port::DataFilterKind::newIsOutside, u"NEW-IS-OUTSIDE", {&kMax, &kMin}},
    {port::DataFilterKind::newIsLessOrEqual, u"NEW-IS-LESS-OR-EQUAL", {}},
    {port::DataFilterKind::oneEveryN, u"ONE-EVERY-N", {&kOffset, &kPeriod}},
};

} // namespace

// --- Sender-receiver com specs ------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeComSpecDataRef(const PortComSpec& spec, AutosarElement& element,
                                                   const Krel::String& tag, const Krel::String& dest) {
    const port::DataPortInfo info(Krel::ClassObject(portInfoOf(spec)));
    if (!info.isValid() || !info.hasDataElements()) return;
    element.addReference(tag, dest, NamedElement(info.DataElements()));
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverNonqueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kNonqueuedReceiverComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    // The schema asks for these three: unset ones are written with their neutral value.
    element.addElement(tags::kAliveTimeout, spec.hasAliveTimeout()
                                                ? Krel::String(ArxmlWriteTransformerImpl::getRealStringCompact(spec.AliveTimeout()))
                                                : Krel::String(u"0"));
    element.addElement(tags::kEnableUpdate, boolText(spec.hasEnableUpdate() && spec.EnableUpdate()));
    if (spec.hasFilter()) writeAutosarVisit(spec.filter(), element.getTop(), Krel::String());
    element.addElement(tags::kHandleNeverReceived, boolText(spec.hasHandleNeverReceived() && spec.HandleNeverReceived()));
    element.addElement(tags::kHandleTimeoutType, kNone);
    writeInitialValue(element, tags::kInitValue, spec.hasInitialValue(), spec.InitialValue(), spec.InitValue(),
                      spec.hasInitValue());
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverQueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kQueuedReceiverComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    if (spec.hasQueueLength())
        element.addElement(tags::kQueueLength, ArxmlWriteTransformerImpl::getIntegerString(spec.QueueLength()));
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderNonqueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kNonqueuedSenderComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    writeTransmissionAcknowledge(*this, spec, element);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    writeInitialValue(element, tags::kInitValue, spec.hasInitialValue(), spec.InitialValue(), spec.InitValue(),
                      spec.hasInitValue());
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderQueuedPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kQueuedSenderComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kVariableDataPrototype);
    element.addElement(tags::kHandleOutOfRange, kNone);
    writeTransmissionAcknowledge(*this, spec, element);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
}

// --- Parameter and NV data com specs ------------------------------------------------------------------

template <class Spec>
void ArxmlWriteTransformer4p0::writeDataComSpec(const Spec& spec, const Context& parent, const Krel::String& tag,
                                                const Krel::String& initTag, const Krel::String& refTag,
                                                const Krel::String& dest) {
    AutosarElement element = addElement(parent, tag, Krel::String(), Krel::String());
    // The initial value before the reference, as the schema orders them.
    writeInitialValue(element, initTag, spec.hasInitialValue(), spec.InitialValue(), spec.InitValue(),
                      spec.hasInitValue());
    writeComSpecDataRef(spec, element, refTag, dest);
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterReceiverPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    writeDataComSpec(spec, parent, tags::kParameterRequireComSpec, tags::kInitValue, tags::kParameterRef,
                     tags::kParameterDataPrototype);
}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterSenderPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    writeDataComSpec(spec, parent, tags::kParameterProvideComSpec, tags::kInitValue, tags::kParameterRef,
                     tags::kParameterDataPrototype);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataReceiverPortComSpec& spec, const Context& parent,
                                                const Krel::String&) {
    writeDataComSpec(spec, parent, tags::kNvRequireComSpec, tags::kInitValue, tags::kVariableRef,
                     tags::kVariableDataPrototype);
}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::NvDataSenderPortComSpec& spec, const Context& parent,
                                                const Krel::String&) {
    writeDataComSpec(spec, parent, tags::kNvProvideComSpec, tags::kRamBlockInitValue, tags::kVariableRef,
                     tags::kVariableDataPrototype);
}

// --- Client and server com specs ------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::ClientPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kClientComSpec, Krel::String(), Krel::String());
    const port::ClientServerPortInfo info(Krel::ClassObject(portInfoOf(spec)));
    if (info.isValid() && info.hasOperations())
        element.addReference(tags::kOperationRef, tags::kClientServerOperation, NamedElement(info.Operations()));
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::ServerPortComSpec& spec, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kServerComSpec, Krel::String(), Krel::String());
    const port::ClientServerPortInfo info(Krel::ClassObject(portInfoOf(spec)));
    if (info.isValid() && info.hasOperations())
        element.addReference(tags::kOperationRef, tags::kClientServerOperation, NamedElement(info.Operations()));
    if (spec.hasQueueLength())
        element.addElement(tags::kQueueLength, ArxmlWriteTransformerImpl::getIntegerString(spec.QueueLength()));
}

// --- Data filters ------------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataFilter& filter, const Context& parent,
                                            const Krel::String&) {
    if (!filter.hasDataFilterKind()) return;
    const std::int32_t kind = filter.DataFilterKind().value();
    for (const FilterRow& row : kFilterRows) {
        if (row.kind != kind) continue;
        AutosarElement element = addElement(parent, tags::kFilter, Krel::String(), Krel::String());
        element.addElement(tags::kDataFilterType, row.type);
        // Only the kind's own parameters: one of another kind is never written, even when set.
        for (const FilterParameter* parameter : row.parameters) {
            if (!parameter || !(filter.*parameter->has)()) continue;
            const Krel::Integer value = (filter.*parameter->value)();
            element.addElement(*parameter->tag, parameter->isUnsigned ? ArxmlWriteTransformerImpl::getUIntegerString(value)
                                                                      : ArxmlWriteTransformerImpl::getIntegerString(value));
        }
        return;
    }
}

// --- Port annotations ----------------------------------------------------------------------------------------

void ArxmlWriteTransformer4p0::writeSenderReceiverAnnotation(const port::SenderReceiverPortAnnotation& annotation,
                                                             AutosarElement& element) {
    if (annotation.hasComputed()) element.addElement(tags::kComputed, boolText(annotation.computed()));
    const port::DataPortInfo info(Krel::ClassObject(portInfoOf(annotation)));
    if (info.isValid() && info.hasDataElements())
        element.addReference(tags::kDataElementRef, tags::kVariableDataPrototype, NamedElement(info.DataElements()));
    if (annotation.hasLimitKind())
        element.addElement(tags::kLimitKind, Krel::String(asciiUpperCase(annotation.limitKind().toString())));
    if (annotation.hasProcessingKind())
        element.addElement(tags::kProcessingKind, Krel::String(asciiUpperCase(annotation.processingKind().toString())));
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataReceiverPortAnnotation& annotation, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kReceiverAnnotation, Krel::String(), Krel::String());
    writeSenderReceiverAnnotation(annotation, element);
    if (annotation.hasSignalAge())
        element.addElement(tags::kSignalAge, ArxmlWriteTransformerImpl::getRealStringCompact(annotation.signalAge()));
}

void ArxmlWriteTransformer4p0::writeAutosar(const port::DataSenderPortAnnotation& annotation, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kSenderAnnotation, Krel::String(), Krel::String());
    writeSenderReceiverAnnotation(annotation, element);
}

// These annotations have no AUTOSAR 4.0 form here: their wrapper is written, empty.
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterReceiverPortAnnotation&, const Context&,
                                            const Krel::String&) {}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ParameterSenderPortAnnotation&, const Context&,
                                            const Krel::String&) {}
void ArxmlWriteTransformer4p0::writeAutosar(const port::ModeReceiverPortAnnotation&, const Context&,
                                            const Krel::String&) {}
void ArxmlWriteTransformer4p0::writeAutosarPort(const port::TriggerReceiverPortAnnotation&, const Context&,
                                                const Krel::String&) {}

} // namespace Transforms
} // namespace mmArplatform
