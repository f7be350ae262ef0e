// The port, com-spec and annotation bodies both schemas write, with the schema's row: the port
// kinds, the data reference of a com spec, the client and server com specs, the sender-receiver
// annotations, and the parameters of the data filter kinds.
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/interface/Operation.hpp"
#include "Velmora/metamodel/arplatform/port/ClientPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/ClientServerPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataFilter.hpp"
#include "Velmora/metamodel/arplatform/port/DataPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortAnnotation.hpp"
#include "Velmora/metamodel/arplatform/port/ServerPortComSpec.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;

// The row stores addresses of tag constants, not copies, so building it does not depend on the
// tags having been initialised first. The writers below reach the active row through fPorts and
// use its entries as the destination kind of their references, which lets one body serve both
// schemas.
const PortRendering ArxmlWriteTransformer::kRelease314Ports{&tags::kDataElementPrototype, &tags::kOperationPrototype};

// In these rows the flag is true exactly where the com specs go under the provided wrapper and
// false where they go under the required one; keep the two in step when adding a row. The middle
// entry is the wrapper for annotations, and null means the port kind has none, so it must be
// tested before it is dereferenced.
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kClientPortKind{false, nullptr, &tags::kRequiredComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kServerPortKind{true, nullptr, &tags::kProvidedComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kDataReceiverPortKind{
    false, &tags::kSenderReceiverAnnotations, &tags::kRequiredComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kDataSenderPortKind{
    true, &tags::kSenderReceiverAnnotations, &tags::kProvidedComSpecs};
// Parameter ports differ from the data ports above only in the annotation wrapper; the com-spec
// wrappers are the same.
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kParameterReceiverPortKind{
    false, &tags::kCalibrationPortAnnotations, &tags::kRequiredComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kParameterSenderPortKind{
    true, &tags::kCalibrationPortAnnotations, &tags::kProvidedComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kNvDataReceiverPortKind{
    false, &tags::kNvDataPortAnnotations, &tags::kRequiredComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kNvDataSenderPortKind{
    true, &tags::kNvDataPortAnnotations, &tags::kProvidedComSpecs};
// Both mode ports keep their annotations under the sender-receiver wrapper.
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kModeReceiverPortKind{
    false, &tags::kSenderReceiverAnnotations, &tags::kRequiredComSpecs};
const ArxmlWriteTransformer::PortKind ArxmlWriteTransformer::kModeSenderPortKind{
    true, &tags::kSenderReceiverAnnotations, &tags::kProvidedComSpecs};

namespace {

using FilterParameter = ArxmlWriteTransformer::FilterParameter;
// Each entry ties a tag to a pair of member pointers, one asking whether the value is set and one
// reading it, so a single loop can handle every parameter. The last field picks the number format:
// true for getUIntegerString, false for getIntegerString.
const FilterParameter kMask{&tags::kMask, &port::DataFilter::hasMask, &port::DataFilter::mask, true};
const FilterParameter kX{&tags::kX, &port::DataFilter::hasX, &port::DataFilter::x, true};
// The two limits use the signed format, since a range may reach below zero, for example from -5 to
// 10.
const FilterParameter kMax{&tags::kMax, &port::DataFilter::hasMax, &port::DataFilter::max, false};
const FilterParameter kMin{&tags::kMin, &port::DataFilter::hasMin, &port::DataFilter::min, false};
const FilterParameter kOffset{&tags::kOffset, &port::DataFilter::hasOffset, &port::DataFilter::offset, true};
const FilterParameter kPeriod{&tags::kPeriod, &port::DataFilter::hasPeriod, &port::DataFilter::Period, true};

} // namespace

// One row per filter kind: the model's enumerator, its name in the file, and the parameters that
// belong to it. Parameter slots a row does not fill are null through aggregate initialisation. The
// bound is fixed, so a new kind needs a larger bound here and in the declaration.
const ArxmlWriteTransformer::FilterRow ArxmlWriteTransformer::kFilterRows[15] = {
    {port::DataFilterKind::always, u"ALWAYS", {}, true},
    {port::DataFilterKind::maskedNewEqualsMaskedOld, u"MASKED-NEW-EQUALS-MASKED-OLD", {&kMask}, false},
    {port::DataFilterKind::maskedNewEqualsX, u"MASKED-NEW-EQUALS-X", {&kMask, &kX}, true},
    {port::DataFilterKind::maskedNewDiffersMaskedOld, u"MASKED-NEW-DIFFERS-MASKED-OLD", {&kMask}, true},
    {port::DataFilterKind::maskedNewDiffersX, u"MASKED-NEW-DIFFERS-X", {&kMask, &kX}, true},
    {port::DataFilterKind::never, u"NEVER", {}, true},
    {port::DataFilterKind::newIsDifferent, u"NEW-IS-DIFFERENT", {}, false},
    {port::DataFilterKind::newIsEqual, u"NEW-IS-EQUAL", {}, false},
    {port::DataFilterKind::newIsWithin, u"NEW-IS-WITHIN", {&kMax, &kMin}, true},
    {port::DataFilterKind::newIsOutside, u"NEW-IS-OUTSIDE", {&kMax, &kMin}, true},
    {port::DataFilterKind::newIsGreater, u"NEW-IS-GREATER", {}, false},
    {port::DataFilterKind::newIsLessOrEqual, u"NEW-IS-LESS-OR-EQUAL", {}, true},
    {port::DataFilterKind::newIsLess, u"NEW-IS-LESS", {}, false},
    {port::DataFilterKind::newIsGreaterOrEqual, u"NEW-IS-GREATER-OR-EQUAL", {}, false},
    {port::DataFilterKind::oneEveryN, u"ONE-EVERY-N", {&kOffset, &kPeriod}, true},
};

// Parameters come out in the order the row lists them. For NEW-IS-WITHIN with max 10 and min -5,
// MAX with 10 is written first and then MIN with -5; if only min is set, MIN stands alone. A row
// without parameters writes nothing.
void ArxmlWriteTransformer::writeFilterParameters(const FilterRow& row, const port::DataFilter& filter,
                                                  AutosarElement& element) {
    // Only the kind's own parameters: one of another kind is never written, even when set.
    for (const FilterParameter* parameter : row.parameters) {
        // The null test must come first, as it covers the unfilled slots of the row; only then may
        // the member pointer be followed.
        if (!parameter || !(filter.*parameter->has)()) continue;
        const Krel::Integer value = (filter.*parameter->value)();
        element.addElement(*parameter->tag, parameter->isUnsigned ? ArxmlWriteTransformerImpl::getUIntegerString(value)
                                                                  : ArxmlWriteTransformerImpl::getIntegerString(value));
    }
}

// The caller chooses tag and destination kind, so different com specs can share this body. The
// data element is not held by the spec but looked up through the port info that belongs to it.
void ArxmlWriteTransformer::writeComSpecDataRef(const PortComSpec& spec, AutosarElement& element,
                                                const Krel::String& tag, const Krel::String& dest) {
    const port::DataPortInfo info(Krel::ClassObject(portInfoOf(spec)));
    // Without a matching port info or a data element the reference is left out, while the caller's
    // element stays as it is.
    if (!info.isValid() || !info.hasDataElements()) return;
    element.addReference(tag, dest, NamedElement(info.DataElements()));
}

void ArxmlWriteTransformer::writeAutosar(const port::ClientPortComSpec& spec, const Context& parent,
                                         const Krel::String&) {
    // The element is opened before the operation is looked up, so a spec without an operation
    // still appears, only without its reference.
    AutosarElement element = addElement(parent, tags::kClientComSpec, Krel::String(), Krel::String());
    const port::ClientServerPortInfo info(Krel::ClassObject(portInfoOf(spec)));
    // The validity test guards the call after it: a port info of another kind gives an invalid
    // handle, and && then skips hasOperations().
    if (info.isValid() && info.hasOperations())
        element.addReference(tags::kOperationRef, *fPorts->operationDest, NamedElement(info.Operations()));
}

void ArxmlWriteTransformer::writeAutosar(const port::ServerPortComSpec& spec, const Context& parent,
                                         const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kServerComSpec, Krel::String(), Krel::String());
    const port::ClientServerPortInfo info(Krel::ClassObject(portInfoOf(spec)));
    if (info.isValid() && info.hasOperations())
        element.addReference(tags::kOperationRef, *fPorts->operationDest, NamedElement(info.Operations()));
    // The queue length follows the operation reference because the schema fixes the order of child
    // elements; an unset length is left out rather than written as zero.
    if (spec.hasQueueLength())
        element.addElement(tags::kQueueLength, ArxmlWriteTransformerImpl::getIntegerString(spec.QueueLength()));
}

// Turns the model's enumerator names into the upper-case spelling used in the file. Only a to z
// change; digits, hyphens and non-ASCII letters pass through, and the result does not depend on a
// locale.
std::u16string ArxmlWriteTransformer::asciiUpperCase(const Krel::String& text) {
    std::u16string result = text.str();
    // The loop works by reference on the local copy, so the argument is untouched. For 'm' the
    // offset from 'a' is 12, and adding it to 'A' gives 'M'; the cast is needed because the
    // arithmetic is done in int.
    for (char16_t& c : result)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return result;
}

// Writes the children that receiver and sender annotations have in common into the element the
// caller has opened. Each one is optional, and their order is that of the schema, so a new child
// has to be placed accordingly.
void ArxmlWriteTransformer::writeSenderReceiverAnnotation(const port::SenderReceiverPortAnnotation& annotation,
                                                          AutosarElement& element) {
    if (annotation.hasComputed())
        element.addElement(tags::kComputed, ArxmlWriteTransformerImpl::getBoolString(annotation.computed()));
    const port::DataPortInfo info(Krel::ClassObject(portInfoOf(annotation)));
    if (info.isValid() && info.hasDataElements())
        element.addReference(tags::kDataElementRef, *fPorts->dataElementDest, NamedElement(info.DataElements()));
    // The text in the file is derived from the enumerator's name, so renaming an enumerator in the
    // model changes the output, here and for the processing kind.
    if (annotation.hasLimitKind())
        element.addElement(tags::kLimitKind, Krel::String(asciiUpperCase(annotation.limitKind().toString())));
    if (annotation.hasProcessingKind())
        element.addElement(tags::kProcessingKind, Krel::String(asciiUpperCase(annotation.processingKind().toString())));
}

void ArxmlWriteTransformer::writeAutosar(const port::DataReceiverPortAnnotation& annotation, const Context& parent,
                                         const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kReceiverAnnotation, Krel::String(), Krel::String());
    // The common children must come before SIGNAL-AGE, which only the receiver annotation has.
    writeSenderReceiverAnnotation(annotation, element);
    if (annotation.hasSignalAge())
        element.addElement(tags::kSignalAge, ArxmlWriteTransformerImpl::getRealStringCompact(annotation.signalAge()));
}

void ArxmlWriteTransformer::writeAutosar(const port::DataSenderPortAnnotation& annotation, const Context& parent,
                                         const Krel::String&) {
    // The sender annotation adds no children of its own; it differs from the receiver's in the
    // element name and the missing signal age.
    AutosarElement element = addElement(parent, tags::kSenderAnnotation, Krel::String(), Krel::String());
    writeSenderReceiverAnnotation(annotation, element);
}

} // namespace Transforms
} // namespace mmArplatform
