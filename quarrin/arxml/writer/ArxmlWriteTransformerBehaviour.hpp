/*
 * Turns model events and operation accesses into elements of the ARXML tree. Each event writer
 * hands writeEvent a callback; writeEvent opens the element through writeOwnedElement for the
 * Schema class, writes the common event part and then runs the callback on the same element. What
 * differs between the schemas is read from fBehaviour, which must be set before a function that
 * uses it is called. Null pointers in that table act as switches: they suppress an event or select
 * the layout with a single reference instead of a wrapper.
 */
#pragma once
// The behaviour bodies both schemas write once, with the schema's row (BehaviourRendering): the
// frame of an RTE event, the events whose elements differ only in their tag, texts or wrappers,
// and the server call points. Included by the files of the writers that use them.
#include "Velmora/metamodel/arplatform/behavior/DataSendCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitchEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/OperationPortInstanceRef.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

// The common event part is written before body runs, so whatever body adds comes after it inside
// the same element.
template <class Schema, class EventT, class Body>
void ArxmlWriteTransformer::writeEvent(const EventT& event, const Krel::String& tag, const Context& parent,
                                       Body body) {
    writeOwnedElement<Schema>(event, tag, parent, [&](AutosarElement& element) {
        writeRteEvent(event, element);
        body(element);
    });
}

template <class Schema, class EventT>
void ArxmlWriteTransformer::writeInstanceRefEvent(const EventT& event, const Krel::String& tag,
                                                  const Context& parent, const Krel::String& referenceRole) {
    writeEvent<Schema>(event, tag, parent, [&](AutosarElement& element) {
        writeAutosarIRefVisit(event.instanceRef(), element.getTop(), referenceRole);
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeDataSendCompletedEvent(
    const Velmora::metamodel::arplatform::behavior::DataSendCompletedEvent& event, const Krel::String& tag,
    const Context& parent) {
    writeEvent<Schema>(event, tag, parent, [&](AutosarElement& element) {
        if (event.hasDataAccess())
            element.addReference(tags::kEventSourceRef, *fBehaviour->eventSourceDest, NamedElement(event.dataAccess()));
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeModeSwitchEvent(const Velmora::metamodel::arplatform::behavior::ModeSwitchEvent& event,
                                                 const Krel::String& tag, const Context& parent) {
    namespace instance = Velmora::metamodel::arplatform::instance;
    static const Krel::String invalid = u"INVALID";
    // By ModeActivationKind value; any other value is written as "INVALID".
    const std::int32_t activation = event.activation().value();
    // The range test guards the table of three entries: activation 3 gives known = false, so the
    // array is not read at that index.
    const bool known = activation >= 0 && activation < 3;
    // A null entry drops the whole event; the return comes before writeEvent, so no half-filled
    // element is left behind.
    if (known && fBehaviour->activation[activation] == nullptr) return;
    writeEvent<Schema>(event, tag, parent, [&](AutosarElement& element) {
        element.addElement(tags::kActivation, known ? *fBehaviour->activation[activation] : invalid);
        const Krel::Sequence<instance::ModeDeclarationInstanceRef> modes = event.instanceRef();
        // An event without modes keeps its activation but gets no reference and no empty wrapper.
        if (!modes.isValid() || modes.empty()) return;
        // Without a wrapper tag only modes[0] is written, directly below the event; with one, all
        // the references go inside the wrapper in model order.
        if (fBehaviour->modeIrefs == nullptr) {
            writeAutosarIRefVisit(modes[0], element.getTop(), tags::kModeIref);
            return;
        }
        AutosarElement wrapper = addElement(element.getTop(), *fBehaviour->modeIrefs, Krel::String(), Krel::String());
        for (std::size_t i = 0; i < modes.size(); ++i) writeAutosarIRefVisit(modes[i], wrapper.getTop(), tags::kModeIref);
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeTimingEvent(const Velmora::metamodel::arplatform::behavior::TimingEvent& event,
                                             const Context& parent) {
    writeEvent<Schema>(event, tags::kTimingEvent, parent, [&](AutosarElement& element) {
        element.addElement(tags::kPeriod, fBehaviour->timeText(event.Period()));
    });
}

template <class Schema>
void ArxmlWriteTransformer::writeServerCallPoint(const Velmora::metamodel::arplatform::behavior::OperationAccess& access,
                                                 const Krel::String& tag, const Context& parent) {
    namespace instance = Velmora::metamodel::arplatform::instance;
    // Shared by both ways of opening the element below, so references and timeout are written in
    // the same order in either layout.
    auto content = [&](AutosarElement& element) {
        const Krel::Sequence<instance::OperationPortInstanceRef> references = access.instanceRef();
        if (fBehaviour->operationIrefs != nullptr) {
            element.addSequence(*fBehaviour->operationIrefs, references, tags::kOperationIref,
                                &ArxmlWriteTransformerBase::writeAutosarIRefVisit);
        } else {
            // Only the first operation reference is written; without one the export ends ("Visitation
            // on null object"), as for every other missing instance reference.
            const bool none = !references.isValid() || references.empty();
            writeAutosarIRefVisit(none ? instance::OperationPortInstanceRef() : references[0], element.getTop(),
                                  tags::kOperationIref);
        }
        if (access.hasTimeout()) element.addElement(tags::kTimeout, fBehaviour->timeText(access.Timeout()));
    };
    // The pointer that picks the reference layout in content also picks the frame here, so an
    // element opened by writeOwnedElement holds a single reference and one opened by addElement
    // holds the wrapped sequence.
    if (fBehaviour->operationIrefs == nullptr) {
        writeOwnedElement<Schema>(access, tag, parent, content);
        return;
    }
    // Named by no reference: no qualified name is recorded and no path pushed.
    AutosarElement element = addElement(parent, tag, access);
    // The cast picks the Schema's own writeIdentifiable. It runs before content, so what it writes
    // precedes the references and the timeout.
    static_cast<Schema&>(*this).writeIdentifiable(access, element);
    content(element);
}

} // namespace Transforms
} // namespace mmArplatform
