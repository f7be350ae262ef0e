// AUTOSAR 4.0 access points of runnables: variable accesses, mode access and mode switch points,
// synchronous and asynchronous server call points. The instance references inside them are written
// by the instance-reference writers.
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitch.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationNonBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/instance/InstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/OperationPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPoint.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerBehaviour.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::FlowDataAccess& access, const Context& parent,
                                               const Krel::String&) {
    writeOwnedElement(access, tags::kVariableAccess, parent, [&](AutosarElement& element) {
        {
            AutosarElement accessed =
                addElement(element.getTop(), tags::kAccessedVariable, Krel::String(), Krel::String());
            writeAutosarIRefVisit(access.instanceRef(), accessed.getTop(), tags::kAutosarVariableIref);
        }
        writeVariationPoint(access.variationPoint(), element);
    });
}

void ArxmlWriteTransformer4p0::writeModeAccessPoint(const instance::ModeDeclarationInstanceRef& reference,
                                                    const Context& parent, const Krel::String& form) {
    AutosarElement point = addElement(parent, tags::kModeAccessPoint, Krel::String(), Krel::String());
    AutosarElement group = addElement(point.getTop(), tags::kModeGroupIref, Krel::String(), Krel::String());
    if (reference.isValid()) writeAutosarIRefVisit(reference, group.getTop(), form);
}

// A mode access reads the mode of a mode group, whatever the side of its port: it is written in the
// required form, which the import reads back as a mode access.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ModeAccess& access, const Context& parent,
                                               const Krel::String&) {
    writeModeAccessPoint(access.hasInstanceRef() ? access.InstanceRef() : instance::ModeDeclarationInstanceRef(),
                         parent, tags::kRModeGroupInAtomicSwcInstanceRef);
}

// A mode switch point names its mode group whatever the side of its port, so that the group is not
// lost when the port is a required one.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ModeSwitch& point, const Context& parent,
                                               const Krel::String&) {
    const instance::ModeDeclarationInstanceRef reference =
        point.hasInstanceRef() ? point.InstanceRef() : instance::ModeDeclarationInstanceRef();
    // A mode switch point without a name was read from a mode access point in the provided form,
    // which has no name; it is written back as that mode access point.
    if (!isNamedModeSwitch(point)) {
        writeModeAccessPoint(reference, parent, tags::kPModeGroupInAtomicSwcInstanceRef);
        return;
    }
    writeOwnedElement(point, tags::kModeSwitchPoint, parent, [&](AutosarElement& element) {
        if (reference.isValid()) writeAutosarIRefVisit(reference, element.getTop(), tags::kModeGroupIref);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::OperationBlockingAccess& access, const Context& parent,
                                               const Krel::String&) {
    writeServerCallPoint<ArxmlWriteTransformer4p0>(access, tags::kSynchronousServerCallPoint, parent);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::OperationNonBlockingAccess& access,
                                               const Context& parent, const Krel::String&) {
    writeServerCallPoint<ArxmlWriteTransformer4p0>(access, tags::kAsynchronousServerCallPoint, parent);
}

} // namespace Transforms
} // namespace mmArplatform
