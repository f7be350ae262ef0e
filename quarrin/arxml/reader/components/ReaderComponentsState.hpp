#pragma once
// The state of a reader's components, interfaces and port contents while it reads: the flags of
// the elements open, the references a com spec, annotation or connector gathers, the instance
// references of the component being read, the invalidation policies, and the port records that
// wait for their interfaces until every file is read. The reader that reads the family derives
// from it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Krel/Meta.hpp"
#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/String.hpp"
#include "Velmora/metamodel/arplatform/interface/Enums.hpp"
#include "arxml/reader/TextKeyedTable.hpp"
#include "arxml/reader/components/PortContents.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderComponentsState {
    // The two-way map of instance references by key text; defined by the component reader.
    struct InstanceRefKeyMap;

    bool inComSpec = false;
    // Com specs open: their made-up names, which no document can refer to, are on the name paths.
    std::size_t openComSpecNames = 0;
    bool inModeGroupPrototype = false;
    // Open MODE-GROUP prototypes: one misplaced inside another must not clear the flag of the outer.
    std::size_t modeGroupPrototypeDepth = 0;
    bool isServiceFlag = false;
    bool inModeGroup = false;
    bool argumentDirectionSeen = false;
    // The data element or operation reference of the com spec or annotation being read.
    Krel::Serializer::Context portInfoElementRef;
    // The DATA-FILTER-TYPE of the data filter being read.
    std::u16string dataFilterType;
    // The port and component references of a connector's instance reference being read.
    Krel::Serializer::Context irefPortRef;
    Krel::Serializer::Context connectorPortContext;
    Krel::Serializer::Context outerPortContext;
    Krel::Serializer::Context requiredOuterPortContext;
    Krel::Serializer::Context providedOuterPortContext;
    std::unique_ptr<InstanceRefKeyMap> instanceRefKeys;
    std::map<std::u16string, std::u16string> invalidationPolicies;
    std::u16string invalidationDataElementRef;
    std::u16string invalidationHandleInvalid;
    // AUTOSAR 2.x/3.x: the CAN-INVALIDATE and HANDLE-INVALID texts of the com spec being read, which
    // wait for its end, where its own data element names their entry in the records below (the first
    // text read for a path stays).
    std::u16string canInvalidateText;
    std::u16string handleInvalidText;
    Krel::Serializer::Context comSpecContext;
    // AUTOSAR 2.x/3.x: the kind of the inner port reference read last (by its DEST), which one
    // without a DEST of either port kind keeps.
    bool innerPortIsRequired = false;
    std::u16string sysCondText;
    bool inSysCond = false;

    // --- Ports waiting for their interfaces -------------------------------------------------------

    // The element that declared a port: P-, R- or PR-PORT-PROTOTYPE (the 2.x/3.x schemas have no PR).
    enum class PortKind : std::int32_t { ProvidedPort = 0, RequiredPort = 1, ProvidedRequiredPort = 2 };

    // A port waiting for its interface kind: its id (UUID or qualified name), its short name, the
    // path and DEST of its interface reference (all four the texts read, kept as they are), its
    // port-info blocks followed by its variation point (kept compact: components/PortContents.hpp),
    // and the element that declared it.
    struct PortProxy {
        Krel::String elementId;
        Krel::String name;
        Krel::String interfacePath;
        Krel::String interfaceDest;
        PortContents contents;
        PortKind kind = PortKind::ProvidedPort;
    };

    // The port records by the port's path (the text its proxy reference holds), looked up once per
    // port when the ports are made after reading.
    TextKeyedTable<Krel::String, PortProxy> portProxies;
    // The number of the record after the one made last: the proxies come back in the order their
    // records were kept, so that record is tried before the table is looked through.
    std::size_t nextPortProxy = 0;
    // The port classes getPortOwnerRole tests a port against, in its order, found by name once.
    std::vector<Krel::ImmutableClass> portOwnerClasses;
    // The data elements of a sender-receiver interface that have a queued or unqueued record, by the
    // interface's identity: their paths and whether they are queued, found for the interface's first
    // port that adds missing com specs. The ports are made after all files are read, when the
    // interfaces, their data elements and the records read no longer change.
    struct PolicyElement {
        std::u16string path;
        bool queued = false;
    };
    struct InterfacePolicies {
        std::size_t elementCount = 0;
        std::vector<PolicyElement> elements;
    };
    std::unordered_map<std::uint64_t, InterfacePolicies> interfacePolicies;
    // The shapes of the Contexts the port records keep (made with the first record).
    std::shared_ptr<PortContextShapes> portContextShapes;
    // What the 2.x/3.x interfaces and com specs record by the qualified path of their data element, for the ports
    // made from the records: the data element's IS-QUEUED, which chooses the class of a default com
    // spec, and the CAN-INVALIDATE of a sender and the HANDLE-INVALID of a receiver com spec, which
    // set the element's invalidation policy when its port is made.
    std::map<std::u16string, bool> dataElementIsQueued;
    std::map<std::u16string, std::u16string> canInvalidateByDataElement;
    std::map<std::u16string, std::u16string> handleInvalidByDataElement;
    // The policy of a HANDLE-INVALID text ("DONT-INVALIDATE", "KEEP", "REPLACE"); false for any other.
    static bool invalidationPolicyOfText(const std::u16string& text,
                                         Velmora::metamodel::arplatform::interface::InvalidationPolicyKind& kind);
};

} // namespace Transforms
} // namespace mmArplatform
