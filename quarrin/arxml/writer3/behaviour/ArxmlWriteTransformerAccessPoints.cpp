// Release-3.1.4 access points of runnables: the calibration access through a port, the data access
// or point of each data access kind, the mode switch point and the server call points (the bodies
// both schemas share, with this schema's row: every operation reference, the point unnamed). The
// instance references inside them are written by the instance-reference writers.
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitch.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationNonBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataPortInstanceRef.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerBehaviour.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

namespace {
// The element of each data access kind, by DataAccessKind value (ImplicitRead, ImplicitWrite,
// ExplicitReadByArg, ExplicitWrite); an explicit read by value has none. The inverse of the
// release-3 reader's kinds, so that an access is written under the tag it was read from.
const Krel::String* const kDataAccessTags[] = {&tags::kDataReadAccess, &tags::kDataWriteAccess,
                                               &tags::kDataReceivePoint, &tags::kDataSendPoint};
} // namespace

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::PortParameterAccess& access, const Context& parent,
                                            const Krel::String&) {
    // Named by no reference: no qualified name is recorded.
    AutosarElement element = addElement(parent, tags::kCalprmAccess, access);
    writeIdentifiable(access, element);
    writeAutosarIRefVisit(access.instanceRef(), element.getTop(), tags::kCalprmAccessIref);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::FlowDataAccess& access, const Context& parent,
                                            const Krel::String&) {
    const std::int32_t kind = access.Kind().value();
    if (kind < 0 || kind >= 4) {
        // Nothing to write; the access keeps its name below the runnable's.
        impl->setQName(access, Krel::String());
        return;
    }
    writeOwnedElement<ArxmlWriteTransformer>(access, *kDataAccessTags[kind], parent, [&](AutosarElement& element) {
        writeAutosarIRefVisit(access.instanceRef(), element.getTop(), tags::kDataElementIref);
    });
}

// The mode group is written only for a mode switch point on a provided port: the side its kept
// DEST gives first (a port no file defined is a stand-in of a generic class), else its class. A
// mode switch point without a name stands for a mode access point, which this release has no form
// for: it is logged and left out.
void ArxmlWriteTransformer::writeAutosarBhv(const behavior::ModeSwitch& point, const Context& parent,
                                            const Krel::String&) {
    if (!isNamedModeSwitch(point)) {
        logSkipped(point);
        return;
    }
    writeOwnedElement<ArxmlWriteTransformer>(point, tags::kModeSwitchPoint, parent, [&](AutosarElement& element) {
        if (!point.hasInstanceRef()) return;
        const instance::ModeDeclarationInstanceRef reference = point.InstanceRef();
        if (!reference.isValid() || !isProvidedKind(reference.Port())) return;
        writeAutosarIRefVisit(reference, element.getTop(), tags::kModeGroupIref);
    });
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::OperationBlockingAccess& access, const Context& parent,
                                            const Krel::String&) {
    writeServerCallPoint<ArxmlWriteTransformer>(access, tags::kSynchronousServerCallPoint, parent);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::OperationNonBlockingAccess& access,
                                            const Context& parent, const Krel::String&) {
    writeServerCallPoint<ArxmlWriteTransformer>(access, tags::kAsynchronousServerCallPoint, parent);
}

} // namespace Transforms
} // namespace mmArplatform
