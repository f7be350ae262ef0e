// Ports of the 2.x/3.x schemas, made from their records once every file is read: the interface's
// class picks the creator of the core (flow ports for sender-receiver, NV data and calibration
// interfaces, client and server ports for client-server interfaces), and the invalidation policies
// the com specs recorded for their data elements are set on them from the port infos of the port.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Velmora/metamodel/arplatform/interface/ClientServerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/DataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortInfo.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Reference;
namespace ifc = Velmora::metamodel::arplatform::interface;
namespace prt = Velmora::metamodel::arplatform::port;

namespace {

// A calibration interface is a CALPRM-INTERFACE here.
const ReaderCore::FlowPortDests kFlowPortDests = {tags::kSenderReceiverInterface, tags::kNvDataInterface,
                                                  tags::kCalprmInterface};

// The data element of each port info of the class `Info` in the port's infos that names a FlowData.
template <class Info, class Visit>
void forEachInfoFlowData(const prt::Port& port, Visit visit) {
    for (const prt::PortInfo& info : port.info()) {
        const Info typed(info);
        if (!typed.isValid()) continue;
        const ifc::FlowData data(typed.DataElements());
        if (data.isValid()) visit(data);
    }
}

} // namespace

Krel::ClassObject Impl::createPort(const Krel::String&, const Reference& ref) {
    const Krel::String& portPath = ref.value;
    const PortProxy* proxy = findPortProxy(portPath);
    if (!proxy) return Krel::ClassObject();
    const Krel::ClassObject iface = portInterfaceOf(*proxy, portPath, ref);
    // A mode switch interface, or any other class, gives no port and no further message.
    Krel::ClassObject port;
    if (ifc::DataInterface(iface).isValid())
        port = createFlowPort(ref, iface, *proxy, portPath, kFlowPortDests, dataElementIsQueued);
    else if (ifc::ClientServerInterface(iface).isValid())
        return createClientServerPort(ref, iface, *proxy, portPath);
    const prt::Port made(port);
    if (made.isValid()) {
        addDataElementCanInvalidateAttributes(made);
        addDataElementHandleInvalidAttributes(made);
    }
    return port;
}

void Impl::addDataElementCanInvalidateAttributes(const prt::Port& port) {
    if (!prt::DataSenderPort(port).isValid() || canInvalidateByDataElement.empty()) return;
    forEachInfoFlowData<prt::DataSenderPortInfo>(port, [this](const ifc::FlowData& data) {
        const auto recorded = canInvalidateByDataElement.find(Utils::getAutosarQualifiedName(data));
        if (recorded == canInvalidateByDataElement.end()) return;
        // Only the exact text "true" lets the sender invalidate; "1" and the like do not.
        data.setInvalidationPolicy(recorded->second == u"true" ? ifc::InvalidationPolicyKind::Keep
                                                               : ifc::InvalidationPolicyKind::DontInvalidate);
    });
}

void Impl::addDataElementHandleInvalidAttributes(const prt::Port& port) {
    if (!prt::DataReceiverPort(port).isValid()) return;
    forEachInfoFlowData<prt::DataReceiverPortInfo>(port, [this](const ifc::FlowData& data) {
        const auto recorded = handleInvalidByDataElement.find(Utils::getAutosarQualifiedName(data));
        // A receiver that records no HANDLE-INVALID for the element takes its policy away.
        if (recorded == handleInvalidByDataElement.end()) {
            data.setInvalidationPolicy(ifc::InvalidationPolicyKind::None);
            return;
        }
        ifc::InvalidationPolicyKind kind;
        if (invalidationPolicyOfText(recorded->second, kind))
            data.setInvalidationPolicy(kind);
        else
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::signalInvalidationUnsupportedInvalidationPolicy(recorded->second));
    });
}

} // namespace Transforms
} // namespace mmArplatform
