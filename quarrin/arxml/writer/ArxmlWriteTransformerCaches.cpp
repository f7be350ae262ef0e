// Writer state: facts about elements that depend on other elements, collected once per export
// before the root element opens (queued data elements, application data types and their companions)
// from the objects of nine metaclasses, which one walk of the model finds.
#include <set>
#include <vector>


#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMap.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/interface/SenderReceiverInterface.hpp"
#include "Velmora/metamodel/arplatform/port/DataPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverQueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPortInfo.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderQueuedPortComSpec.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/MetaClassWalk.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

namespace {

// The classes whose objects the caches are built from, in the order of the lists of cacheSources.
enum CacheSource {
    ReceiverInfos,
    SenderInfos,
    Types,
    VoidPointers,
    DataTypeMaps,
    Parameters,
    SenderPorts,
    ReceiverPorts,
    SenderReceiverPorts,
    SourceCount
};

// Records, for the data element of each port info of class Info, whether its com spec is queued.
template <class Info, class Queued, class Nonqueued>
void recordQueuedness(const std::vector<Krel::ClassObject>& infos,
                      std::map<Krel::ClassObject, bool, ByObjectIdentity>& queuedness) {
    for (const Krel::ClassObject& object : infos) {
        const Info info(object);
        if (!info.hasComSpec()) continue;
        const mm::arplatform::port::PortComSpec comSpec = info.comSpec();
        bool queued;
        if (Queued(comSpec).isValid())
            queued = true;
        else if (Nonqueued(comSpec).isValid())
            queued = false;
        else
            continue;
        // A port info without data element records nothing.
        if (info.hasDataElements()) queuedness[info.DataElements()] = queued;
    }
}

} // namespace

const std::vector<Krel::ClassObject>& ArxmlWriteTransformerImpl::cacheSource(
    const mm::arplatform::common::AUTOSAR& root, int source) {
    // One walk finds the objects of every class the caches read; the model does not change during an
    // export, so split files reuse what the main file's walk found.
    if (fCacheSources.empty()) {
        namespace port = mm::arplatform::port;
        fCacheSources = findObjectsOfMetaClasses(
            root, {port::DataReceiverPortInfo::MetaClass(), port::DataSenderPortInfo::MetaClass(), Type::MetaClass(),
                   mm::types::VoidPointer::MetaClass(), mm::arplatform::common::DataTypeMap::MetaClass(),
                   mm::arplatform::interface::ParameterData::MetaClass(), port::DataSenderPort::MetaClass(),
                   port::DataReceiverPort::MetaClass(), port::DataSenderReceiverPort::MetaClass()});
        static_assert(SourceCount == 9, "one class per cache source");
    }
    return fCacheSources[static_cast<std::size_t>(source)];
}

void ArxmlWriteTransformerImpl::cacheQueuedness(const mm::arplatform::common::AUTOSAR& root) {
    if (multiFileMode()) return;
    namespace port = mm::arplatform::port;
    recordQueuedness<port::DataReceiverPortInfo, port::DataReceiverQueuedPortComSpec,
                     port::DataReceiverNonqueuedPortComSpec>(cacheSource(root, ReceiverInfos), fQueuedness);
    recordQueuedness<port::DataSenderPortInfo, port::DataSenderQueuedPortComSpec, port::DataSenderNonqueuedPortComSpec>(
        cacheSource(root, SenderInfos), fQueuedness);
    // The data elements that a sender-receiver port leaves without a com spec.
    for (const int source : {SenderPorts, ReceiverPorts, SenderReceiverPorts})
        for (const Krel::ClassObject& object : cacheSource(root, source)) {
            const port::Port sending(object);
            const mm::arplatform::interface::SenderReceiverInterface iface(sending.Type());
            if (!iface.isValid()) continue;
            std::set<Krel::ClassObject, ByObjectIdentity> described;
            for (const port::PortInfo& info : sending.info()) {
                const port::DataPortInfo data(info);
                if (data.isValid() && data.hasComSpec() && data.hasDataElements()) described.insert(data.DataElements());
            }
            for (const Krel::ClassObject& element : iface.DataElements())
                if (described.count(element) == 0) fElementsWithoutComSpec.insert(element);
        }
}

bool ArxmlWriteTransformerImpl::someSenderReceiverPortLacksComSpec(const Krel::ClassObject& element) const {
    return fElementsWithoutComSpec.count(element) != 0;
}

bool ArxmlWriteTransformerImpl::hasIsQueued(const Krel::ClassObject& element, bool& queued) const {
    const auto it = fQueuedness.find(element);
    if (it == fQueuedness.end()) return false;
    queued = it->second;
    return true;
}

void ArxmlWriteTransformerImpl::cacheApplicationTypeness(const mm::arplatform::common::AUTOSAR& root) {
    if (multiFileMode()) return;
    for (const Krel::ClassObject& type : cacheSource(root, Types)) fApplicationTypes[type] = false;

    for (const Krel::ClassObject& object : cacheSource(root, VoidPointers)) {
        const mm::types::VoidPointer pointer(object);
        if (pointer.hasSwBaseType() && pointer.SwBaseType().isValid()) fVoidPointerByBaseType[pointer.SwBaseType()] = pointer;
    }

    for (const Krel::ClassObject& object : cacheSource(root, DataTypeMaps)) {
        const mm::arplatform::common::DataTypeMap map(object);
        // A mapping without application type records nothing.
        if (!map.hasApplicationType() || !map.ApplicationType().isValid()) continue;
        const Type application = map.ApplicationType();
        fApplicationTypes[application] = true;
        fImplementationTypes[application] = map.ImplementationType();

        // Every matrix of an unbroken chain of nested matrices; a chain that returns to a matrix
        // already met ends there.
        std::set<std::uint64_t> chain;
        for (mm::types::Matrix matrix(application); matrix.isValid() && chain.insert(matrix.identity()).second;
             matrix = mm::types::Matrix(matrix.BaseType())) {
            fApplicationTypes[matrix] = true;
            if (!matrix.hasBaseType()) break;
        }

        const mm::types::LookupTableType table(application);
        if (!table.isValid()) continue;
        if (table.hasBaseType()) fApplicationTypes[table.BaseType()] = true;
        for (const mm::types::Axis& axis : table.Axes()) {
            if (axis.hasSharedAxis() && axis.SharedAxis().isValid()) {
                const mm::types::SharedAxisType shared = axis.SharedAxis();
                if (shared.hasAxis() && shared.Axis().hasType()) fApplicationTypes[shared.Axis().Type()] = true;
            } else if (axis.hasType()) {
                fApplicationTypes[axis.Type()] = true;
            }
        }
    }

    for (const Krel::ClassObject& object : cacheSource(root, Parameters)) {
        const mm::arplatform::interface::ParameterData parameter(object);
        if (parameter.hasType() && parameter.Type().isValid()) fParameterDataByType[parameter.Type()] = parameter;
    }
}

bool ArxmlWriteTransformerImpl::IsApplicationType(const Type& type) const {
    const auto it = fApplicationTypes.find(type);
    return it != fApplicationTypes.end() && it->second;
}

} // namespace Transforms
} // namespace mmArplatform
