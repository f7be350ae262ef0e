// Release-3.1.4 com specs of ports (sender-receiver, parameter and NV data; the client and server
// ones are the bodies both schemas share) and the empty annotations of parameter and mode receiver
// ports.
//
// None of them is an identifiable: no UUID, no SHORT-NAME, no name recorded. The data element a com
// spec is about is the one of the port info it was gathered from (PortPrototypes.cpp); one that was
// never gathered writes no reference. An initial value is referenced (INIT-VALUE-REF) with the tag
// its value is written as for DEST.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/port/DataFilter.hpp"
#include "Velmora/metamodel/arplatform/port/DataPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ModeReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/NvDataSenderPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterReceiverPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ParameterSenderPortComSpec.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;
using Writer = ArxmlWriteTransformer;
using Element = ArxmlWriteTransformerBase::AutosarElement;

namespace {

const char kSource[] = "arxml/ArxmlWriteTransformer";

Krel::String boolText(bool value) { return ArxmlWriteTransformerImpl::getBoolString(value); }

// INIT-VALUE-REF (or `tag`) to the initial value, when it is set and, with `mustBeValid`, still a
// valid object; DEST is the tag the value is written as.
void writeInitialValueRef(Element& element, const Krel::String& tag, bool isSet,
                          const mm::foundation::ValueSpecification& value, bool mustBeValid) {
    if (!isSet || (mustBeValid && !value.isValid())) return;
    element.addReference(tag, Krel::String(ArxmlWriteTransformerImpl::getValueSpecDest(value)),
                         mm::foundation::NamedElement(value));
}

// The invalidation policy of the com spec's data element (0 none, 1 do not invalidate, 2 keep,
// 3 replace), or -1 when the data element is no flow data. The port info is read without a test:
// a com spec gathered from no data port info ends the export with the metamodel's null-handle
// assertion. A value outside 0-3 asserts.
std::int32_t invalidationPolicyOf(Writer& writer, const port::PortComSpec& spec) {
    const port::DataPortInfo info(Krel::ClassObject(writer.portInfoOf(spec)));
    const mm::arplatform::interface::FlowData data(info.DataElements());
    if (!data.isValid()) return -1;
    const std::int32_t value = data.InvalidationPolicy().value();
    KREL_ASSERT_AT(kSource, __LINE__, value >= 0 && value <= 3, "Unrecognized invalidation policy enumeration value.");
    return value;
}

// A parameter or NV data com spec `tag` with its data reference `refTag` and the reference
// `initTag` to its initial value (see writeInitialValueRef), in the order `referenceFirst` gives.
template <class Spec>
void writeReferencedValueComSpec(Writer& writer, const Spec& spec, const Context& parent, const Krel::String& tag,
                                 const Krel::String& refTag, const Krel::String& dest, const Krel::String& initTag,
                                 bool referenceFirst, bool mustBeValid) {
    writer.writeDataComSpec(spec, parent, tag, refTag, dest, referenceFirst, [&](Element& element) {
        writeInitialValueRef(element, initTag, spec.hasInitialValue(), spec.InitialValue(), mustBeValid);
    });
}

} // namespace

// --- Sender-receiver com specs ------------------------------------------------------------------------

void Writer::writeAutosar(const port::DataReceiverNonqueuedPortComSpec& spec, const Context& parent,
                          const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kUnqueuedReceiverComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kDataElementPrototype);
    // The schema's place of FILTER: right after the data element.
    if (spec.hasFilter()) writeAutosarVisit(spec.filter(), element.getTop(), Krel::String());
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    // Written also when unset, with their neutral value.
    element.addElement(tags::kAliveTimeout, spec.hasAliveTimeout()
                                                ? Krel::String(ArxmlWriteTransformerImpl::getRealStringCompact(spec.AliveTimeout()))
                                                : Krel::String(u"0"));
    element.addElement(tags::kEnableUpdate, boolText(spec.hasEnableUpdate() && spec.EnableUpdate()));
    static const Krel::String handleInvalid[] = {u"", u"DONT-INVALIDATE", u"KEEP", u"REPLACE"};
    const std::int32_t policy = invalidationPolicyOf(*this, spec);
    if (policy > 0) element.addElement(tags::kHandleInvalid, handleInvalid[policy]);
    element.addElement(tags::kHandleNeverReceived, boolText(spec.hasHandleNeverReceived() && spec.HandleNeverReceived()));
    writeInitialValueRef(element, tags::kInitValueRef, spec.hasInitialValue(), spec.InitialValue(), true);
}

void Writer::writeAutosar(const port::DataReceiverQueuedPortComSpec& spec, const Context& parent,
                          const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kQueuedReceiverComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kDataElementPrototype);
    if (spec.hasQueueLength())
        element.addElement(tags::kQueueLength, ArxmlWriteTransformerImpl::getIntegerString(spec.QueueLength()));
}

void Writer::writeAutosar(const port::DataSenderNonqueuedPortComSpec& spec, const Context& parent,
                          const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kUnqueuedSenderComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kDataElementPrototype);
    writeTransmissionAcknowledge(spec, element);
    element.addElement(tags::kUsesEndToEndProtection, boolText(spec.UsesEndToEndProtection()));
    const std::int32_t policy = invalidationPolicyOf(*this, spec);
    if (policy > 0) element.addElement(tags::kCanInvalidate, boolText(policy != 1));
    writeInitialValueRef(element, tags::kInitValueRef, spec.hasInitialValue(), spec.InitialValue(), true);
}

void Writer::writeAutosar(const port::DataSenderQueuedPortComSpec& spec, const Context& parent, const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kQueuedSenderComSpec, Krel::String(), Krel::String());
    writeComSpecDataRef(spec, element, tags::kDataElementRef, tags::kDataElementPrototype);
    writeTransmissionAcknowledge(spec, element);
}

// --- Parameter and NV data com specs ------------------------------------------------------------------

void Writer::writeAutosar(const port::ParameterReceiverPortComSpec& spec, const Context& parent,
                          const Krel::String&) {
    writeReferencedValueComSpec(*this, spec, parent, tags::kParameterRequireComSpec, tags::kParameterRef,
                                tags::kCalprmElementPrototype, tags::kInitValueRef, false, true);
}
void Writer::writeAutosar(const port::ParameterSenderPortComSpec& spec, const Context& parent, const Krel::String&) {
    writeReferencedValueComSpec(*this, spec, parent, tags::kParameterProvideComSpec, tags::kParameterRef,
                                tags::kCalprmElementPrototype, tags::kInitValueRef, false, true);
}
// The NV data com specs test only that the initial value is set.
void Writer::writeAutosarPort(const port::NvDataReceiverPortComSpec& spec, const Context& parent,
                              const Krel::String&) {
    writeReferencedValueComSpec(*this, spec, parent, tags::kNvRequireComSpec, tags::kNvDataElementRef,
                                tags::kDataElementPrototype, tags::kInitValueRef, false, false);
}
// The sender names its data element first, then its RAM block's initial value.
void Writer::writeAutosarPort(const port::NvDataSenderPortComSpec& spec, const Context& parent, const Krel::String&) {
    writeReferencedValueComSpec(*this, spec, parent, tags::kNvProvideComSpec, tags::kNvDataElementRef,
                                tags::kDataElementPrototype, tags::kRamBlockInitValueRef, true, false);
}

// --- Annotations without a form in this schema: their wrapper is written, empty ------------------------

void Writer::writeAutosar(const port::ParameterReceiverPortAnnotation&, const Context&, const Krel::String&) {}
void Writer::writeAutosar(const port::ParameterSenderPortAnnotation&, const Context&, const Krel::String&) {}
void Writer::writeAutosar(const port::ModeReceiverPortAnnotation&, const Context&, const Krel::String&) {}

} // namespace Transforms
} // namespace mmArplatform
