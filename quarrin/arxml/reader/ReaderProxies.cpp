// Objects whose class the reader cannot choose while it reads them: ports (by the kind of their
// interface), primitive implementation data types and primitive application data types. Their
// handlers emit proxy references; after reading, the proxy resolver creates the real objects here.
// The port bodies (the record's look-up, the interface, the flow and client-server ports, default
// com specs and the owner role) are the reader core's, which the 2.x/3.x reader shares.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <iterator>
#include <unordered_set>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Velmora/metamodel/arplatform/interface/ClientServerInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/DataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeSwitchInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/NvDataInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/SenderReceiverInterface.hpp"
#include "Velmora/metamodel/arplatform/interface/TriggerInterface.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ProxyKinds.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::LinkedElement;
using Krel::Serializer::Reference;
namespace ifc = Velmora::metamodel::arplatform::interface;
namespace prt = Velmora::metamodel::arplatform::port;

namespace {

const Krel::String kPrimitiveImplementationTypeProxy = u"PrimitiveImplementationTypeProxy";
const Krel::String kPrimitiveApplicationTypeProxy = u"PrimitiveApplicationTypeProxy";

// The DEST texts that createFlowPort compares with the proxy's interfaceDest. Matching the text is
// not enough there: the resolved interface must also be of the matching class.
const ReaderCore::FlowPortDests kFlowPortDests = {tags::kSenderReceiverInterface, tags::kNvDataInterface,
                                                  tags::kParameterInterface};
const Krel::String& kClientServer = tags::kClientServerInterface;
const Krel::String& kModeSwitch = tags::kModeSwitchInterface;
const Krel::String& kTrigger = tags::kTriggerInterface;

// The port class of each interface class by the element that declared the port (P, R, PR).
struct PortClassRow {
    const Krel::String* p;
    const Krel::String* r;
    // May be null where an interface class has no PR port. PortBuilder::create dereferences the
    // pointer it picks, so a creator using such a row has to turn PR ports away first.
    const Krel::String* pr;
};
const PortClassRow kSenderReceiverPorts = {&portNames::DataSenderPort::kClass, &portNames::DataReceiverPort::kClass,
                                           &portNames::DataSenderReceiverPort::kClass};
const PortClassRow kNvDataPorts = {&portNames::NvDataSenderPort::kClass, &portNames::NvDataReceiverPort::kClass,
                                   &portNames::NvDataSenderReceiverPort::kClass};
// The null entry is why createFlowPort returns for a PR parameter port before it calls create with
// this row.
const PortClassRow kParameterPorts = {&portNames::ParameterSenderPort::kClass,
                                      &portNames::ParameterReceiverPort::kClass, nullptr};

// The property of the owning component that receives a port, tested in this order.
struct OwnerRoleRow {
    // Both members are references to the name constants, so a row copies no text and relies on
    // those constants outliving the table.
    const Krel::String& portClass;
    const Krel::String& role;
};
// getPortOwnerRole takes the first row whose class the port conforms to, so if one port class
// specialised another, the special one would have to stand first. The row's index is also its
// index in portOwnerClasses, which is sized from this table.
const OwnerRoleRow kOwnerRoles[] = {
    {portNames::DataSenderPort::kClass, componentNames::Component::kRoleSenderPorts},
    {portNames::DataReceiverPort::kClass, componentNames::Component::kRoleReceiverPorts},
    {portNames::DataSenderReceiverPort::kClass, componentNames::Component::kRoleSenderReceiverPorts},
    {portNames::ParameterSenderPort::kClass, componentNames::Component::kRoleParameterSenderPorts},
    {portNames::ParameterReceiverPort::kClass, componentNames::Component::kRoleParameterReceiverPorts},
    {portNames::ServerPort::kClass, componentNames::Component::kRoleServerPorts},
    {portNames::ClientPort::kClass, componentNames::Component::kRoleClientPorts},
    {portNames::ModeSenderPort::kClass, componentNames::Component::kRoleModeSenderPorts},
    {portNames::ModeReceiverPort::kClass, componentNames::Component::kRoleModeReceiverPorts},
    {portNames::NvDataReceiverPort::kClass, componentNames::Component::kRoleNvReceiverPorts},
    {portNames::NvDataSenderPort::kClass, componentNames::Component::kRoleNvSenderPorts},
    {portNames::NvDataSenderReceiverPort::kClass, componentNames::Component::kRoleNvSenderReceiverPorts},
    {portNames::TriggerReceiverPort::kClass, componentNames::Component::kRoleTriggerReceiverPorts},
};
// The property name that getPortOwnerRole asks for when the port is invalid or conforms to no row
// of kOwnerRoles.
const Krel::String kInvalidPortKind = u"invalid_port_kind";
// The roles of a port info and its com spec as some classes spell them, compared as texts of known
// length (a literal is measured at every comparison).
const Krel::String kRoleInfoUpper = u"Info";
const Krel::String kRoleComSpecUpper = u"ComSpec";

using PortKind = ReaderCore::PortKind;
using PortProxy = ReaderCore::PortProxy;

// The assertion carries the source name held by the core, as the reader using the core supplies
// it. Since this does not return, callers need no fallback value after it.
[[noreturn]] void unknownPortType(const ReaderCore& core) {
    Krel::assertionFailed(core.assertionSource.name, __LINE__, __PRETTY_FUNCTION__, "%s",
                          "Did not recognize port type");
}

// Guards the choices that follow it in the creators: they test for one or two kinds and give
// whatever is left to the last branch, so an unexpected value would otherwise pass as a PR or
// required port.
void checkPortKind(const ReaderCore& core, PortKind kind) {
    if (kind != PortKind::ProvidedPort && kind != PortKind::RequiredPort && kind != PortKind::ProvidedRequiredPort)
        unknownPortType(core);
}

// Only reports. The caller must still return an invalid object itself, and does so without
// PortBuilder::finish, which would add a second message for the same port.
void reportInvalidPRPort(const PortProxy& proxy, const char* word, const Reference& ref) {
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderInvalidPRPortType(std::u16string(proxy.name.view()), word,
                                                            ref.location.getFileName(), ref.location.getLine()));
}

} // namespace

Context ReaderCore::createProxyReference(const Krel::String& kind, const Krel::String& roleName,
                                         const Krel::String& path, const Context& parent,
                                         const Tamsk::Location& location) {
    Context context = createReference(kind, roleName, path, parent, location);
    context.detach();
    context.setIsProxy(true);
    return context;
}

// Chooses the creator by the type name the handler put in the reference. The target starts out
// invalid and stays so for a type name that matches none of the three, or when the creator fails.
// Ports are looked up by the text passed in, while the two data type creators read the path from
// the reference's value.
LinkedElement Impl::handleProxyReferences(const Krel::String& text, const Reference& ref) {
    LinkedElement result(ref.object, ref.property, Krel::ClassObject());
    if (ref.typeName == proxykinds::kPortPrototypeProxy) {
        result.target = createPort(text, ref);
        // The handler could only name a general role, as the port's class was not yet known. The
        // real property depends on the object just made, so createPort has to run first: a
        // DataSenderPort, for instance, goes to kRoleSenderPorts.
        if (ref.roleName == componentNames::Component::kRoleOwnedPort)
            result.property = getPortOwnerRole(result.object, result.target);
    } else if (ref.typeName == kPrimitiveImplementationTypeProxy) {
        result.target = createPrimitiveImplementationType(ref);
    } else if (ref.typeName == kPrimitiveApplicationTypeProxy) {
        result.target = createPrimitiveApplicationType(ref);
    }
    return result;
}

// Finds the recorded port, resolves its interface and lets the interface's class pick the creator.
// An unknown path gives an invalid object without a message here, and a missing interface has
// already been reported by portInterfaceOf.
Krel::ClassObject Impl::createPort(const Krel::String& text, const Reference& ref) {
    const Krel::String& portPath = text;
    const PortProxy* proxy = findPortProxy(portPath);
    if (!proxy) return Krel::ClassObject();
    const Krel::ClassObject iface = portInterfaceOf(*proxy, portPath, ref);
    if (!iface.isValid()) return Krel::ClassObject();
    // The creators take the reference for its location, which messages about the port name.
    if (ifc::DataInterface(iface).isValid())
        return createFlowPort(ref, iface, *proxy, portPath, kFlowPortDests, swImplPolicyElements);
    if (ifc::ClientServerInterface(iface).isValid()) return createClientServerPort(ref, iface, *proxy, portPath);
    if (ifc::ModeSwitchInterface(iface).isValid()) return createModePort(ref, iface, *proxy, portPath);
    if (ifc::TriggerInterface(iface).isValid()) return createTriggerPort(ref, iface, *proxy, portPath);
    // An interface of none of the four families gives no port, and nothing is reported at this
    // point.
    return Krel::ClassObject();
}

// Looks at the entry after the last one found before it searches. After a hit at index 4 the
// cursor is 5, so a request for entry 5 costs one comparison; a request for entry 2 instead goes
// through find and moves the cursor to 3. The result points into portProxies, so the record must
// stay in place while its port is being created.
const PortProxy* ReaderCore::findPortProxy(const Krel::String& portPath) {
    auto found = portProxies.end();
    if (nextPortProxy < portProxies.size()) {
        const auto next = portProxies.begin() + static_cast<std::ptrdiff_t>(nextPortProxy);
        if (next->first == portPath) found = next;
    }
    // Reached with end() both when the cursor is past the last entry and when the entry there has
    // another path.
    if (found == portProxies.end()) found = portProxies.find(portPath);
    if (found == portProxies.end()) return nullptr;
    nextPortProxy = static_cast<std::size_t>(found - portProxies.begin()) + 1;
    // The ports come in the order of their proxies: the next ones' contents are fetched meanwhile.
    if (nextPortProxy < portProxies.size()) {
        // found + 1 is the entry at nextPortProxy, which the condition has just shown to exist.
        const PortProxy& next = (found + 1)->second;
        next.contents.prefetchValues();
        next.interfacePath.prefetch();
        next.elementId.prefetch();
        next.name.prefetch();
    }
    // The entry two places on has just its context entries fetched; their values follow one call
    // later, when it has become the next one. For a hit at index 4 of 7 entries this is entry 6,
    // and at index 5 the condition fails.
    if (nextPortProxy + 1 < portProxies.size()) (found + 2)->second.contents.prefetchEntries();
    return &found->second;
}

// The message names both the port and the interface path that did not resolve, with the file and
// line of the reference. The caller sees an invalid object and stops without reporting again.
Krel::ClassObject ReaderCore::portInterfaceOf(const PortProxy& proxy, const Krel::String& portPath,
                                              const Reference& ref) {
    const Krel::ClassObject iface = resolveReferenceText(proxy.interfacePath);
    if (!iface.isValid())
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderCreatePortFailedIntf(std::u16string(portPath.view()),
                                                                   std::u16string(proxy.interfacePath.view()),
                                                                   ref.location.getFileName(), ref.location.getLine()));
    return iface;
}

namespace {

// What the four port creators share: make the port of the chosen class, register it, type and name
// it, and replay its recorded Contexts; report when no port class was chosen.
struct PortBuilder {
    // The creators fill this struct by position, so the order of the members must match their
    // braces: core, reference, proxy, path, recorded contents, then an empty port and an empty
    // interface. The first four are references and must outlive the builder.
    ReaderCore& impl;
    const Reference& ref;
    const PortProxy& proxy;
    const Krel::String& portPath;
    // Starts as the port's recorded contents. createFlowPort replaces it with a longer sequence
    // for sender-receiver ports before finish replays it.
    ContextSequence sequence;
    // Invalid until create has run, which is how finish learns that no port class was chosen.
    Krel::ClassObject port;
    Krel::ClassObject portInterface;

    // Takes the class name by pointer and dereferences it unchecked, so it must not be null. The
    // kind is not checked here either; creators that call this overload directly have done so
    // themselves.
    void create(const Krel::String* className, const Krel::ClassObject& iface) {
        // The port's slots in the merger's index and the resolver's registry are fetched together.
        impl.resolver->expectElement(proxy.elementId);
        impl.merger->expectExternalId(proxy.elementId);
        // The object is made under the same element id that finish registers with the resolver, so
        // both know the port by one id.
        port = impl.merger->createObject(impl.domain.getModel(), impl.arplatformUri, *className, proxy.elementId);
        portInterface = iface;
    }

    // Picks the row's name by kind: a provided port takes p, a required one r and a PR port pr.
    // The kind is checked first because the last branch would accept any other value.
    void create(const PortClassRow& row, const Krel::ClassObject& iface) {
        checkPortKind(impl, proxy.kind);
        create(proxy.kind == PortKind::ProvidedPort   ? row.p
               : proxy.kind == PortKind::RequiredPort ? row.r
                                                      : row.pr,
               iface);
    }

    // Every creator that has not already rejected the port ends here. Without a successful create
    // the typed view is invalid and the failure is reported with the port's path.
    Krel::ClassObject finish() {
        const prt::Port typed(port);
        if (!typed.isValid()) {
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderCreatePortFailed(std::u16string(portPath.view()),
                                                                   ref.location.getFileName(), ref.location.getLine()));
            return Krel::ClassObject();
        }
        // The contents are replayed last, onto a port that is already registered and has its
        // interface and name.
        impl.resolver->registerElement(proxy.elementId, port);
        typed.setType(ifc::PortInterface(portInterface));
        typed.setName(proxy.name);
        impl.applyContextSequence(port, sequence);
        return port;
    }
};

} // namespace

// Each branch needs both the DEST text and the class of the resolved interface to agree. If a file
// says the DEST of an NV data interface but the path leads to a sender-receiver one, no branch is
// taken, the builder's port stays empty and finish reports it.
Krel::ClassObject ReaderCore::createFlowPort(const Reference& ref, Krel::ClassObject iface, const PortProxy& proxy,
                                             const Krel::String& portPath, const FlowPortDests& dests,
                                             const std::map<std::u16string, bool>& queuedElements) {
    PortBuilder builder{*this, ref, proxy, portPath, proxy.contents.contexts(), {}, {}};
    if (proxy.interfaceDest == dests.senderReceiver && ifc::SenderReceiverInterface(iface).isValid()) {
        builder.create(kSenderReceiverPorts, iface);
        // The sequence is moved out and the result assigned back, so the contents are not copied.
        // Only this family gets added com specs.
        builder.sequence =
            addMissingComSpecs(proxy, std::move(builder.sequence), ifc::PortInterface(iface), queuedElements);
    }
    if (proxy.interfaceDest == dests.nvData && ifc::NvDataInterface(iface).isValid())
        builder.create(kNvDataPorts, iface);
    if (proxy.interfaceDest == dests.parameter && ifc::ParameterInterface(iface).isValid()) {
        // The kind is checked before the PR test so that an unknown value ends in the assertion
        // and not in the row look-up.
        checkPortKind(*this, proxy.kind);
        if (proxy.kind == PortKind::ProvidedRequiredPort) {
            reportInvalidPRPort(proxy, "ParameterInterface", ref);
            return Krel::ClassObject();
        }
        builder.create(kParameterPorts, iface);
    }
    return builder.finish();
}

// The provided side becomes a ServerPort and the required side a ClientPort. There is no class for
// a port that is both, so that kind is reported and dropped. A DEST that differs from the
// client-server tag skips creation, and finish reports the failure.
Krel::ClassObject ReaderCore::createClientServerPort(const Reference& ref, Krel::ClassObject iface,
                                                     const PortProxy& proxy, const Krel::String& portPath) {
    PortBuilder builder{*this, ref, proxy, portPath, proxy.contents.contexts(), {}, {}};
    if (proxy.interfaceDest == kClientServer) {
        checkPortKind(*this, proxy.kind);
        if (proxy.kind == PortKind::ProvidedRequiredPort) {
            reportInvalidPRPort(proxy, "ClientServerInterface", ref);
            return Krel::ClassObject();
        }
        builder.create(
            proxy.kind == PortKind::ProvidedPort ? &portNames::ServerPort::kClass : &portNames::ClientPort::kClass,
            iface);
    }
    return builder.finish();
}

// Works like createClientServerPort, with ModeSenderPort for provided and ModeReceiverPort for
// required ports, but has its own message for a PR port.
Krel::ClassObject Impl::createModePort(const Reference& ref, Krel::ClassObject iface, const PortProxy& proxy,
                                       const Krel::String& portPath) {
    PortBuilder builder{*this, ref, proxy, portPath, proxy.contents.contexts(), {}, {}};
    if (proxy.interfaceDest == kModeSwitch) {
        checkPortKind(*this, proxy.kind);
        if (proxy.kind == PortKind::ProvidedRequiredPort) {
            const std::u16string name(proxy.name.view());
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderInvalidModePort("ProvideRequirePort", name, ref.location.getFileName(),
                                                                  ref.location.getLine()));
            return Krel::ClassObject();
        }
        builder.create(proxy.kind == PortKind::ProvidedPort ? &portNames::ModeSenderPort::kClass
                                                            : &portNames::ModeReceiverPort::kClass,
                       iface);
    }
    return builder.finish();
}

// Accepts required ports alone, so both provided and PR ports end in the message below, and the
// single class needs no choice by kind.
Krel::ClassObject Impl::createTriggerPort(const Reference& ref, Krel::ClassObject iface, const PortProxy& proxy,
                                          const Krel::String& portPath) {
    PortBuilder builder{*this, ref, proxy, portPath, proxy.contents.contexts(), {}, {}};
    if (proxy.interfaceDest == kTrigger) {
        checkPortKind(*this, proxy.kind);
        // A provided trigger port is valid AUTOSAR that the model has no class for: reported, and
        // the import goes on without it.
        if (proxy.kind != PortKind::RequiredPort) {
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderInvalidTriggerPort(std::u16string(proxy.name.view()),
                                                                     ref.location.getFileName(), ref.location.getLine()));
            return Krel::ClassObject();
        }
        builder.create(&portNames::TriggerReceiverPort::kClass, iface);
    }
    return builder.finish();
}

// For callers that have no sequence of their own: starts from the contents recorded in the proxy.
ContextSequence ReaderCore::addMissingComSpecs(const PortProxy& proxy, const ifc::PortInterface& iface,
                                               const std::map<std::u16string, bool>& queuedElements) {
    return addMissingComSpecs(proxy, proxy.contents.contexts(), iface, queuedElements);
}

// Appends a port info with a com spec for every data element that has a policy but is not yet
// described by the port. It works in three steps: find the interface's elements with a policy,
// scan the contents for those already covered, then add contexts for the rest.
ContextSequence ReaderCore::addMissingComSpecs(const PortProxy& proxy, ContextSequence contents,
                                               const ifc::PortInterface& iface,
                                               const std::map<std::u16string, bool>& queuedElements) {
    // The data elements of the interface that have a policy: most interfaces have none, and their
    // ports keep their contents as they are, unread.
    const Krel::Sequence<ifc::FlowData> elements = ifc::SenderReceiverInterface(iface).DataElements();
    // The list is kept per interface, so ports sharing one do not build the qualified names again.
    // It is rebuilt when the number of data elements differs from the stored count. The reference
    // goes into the map itself, which is what makes the update last.
    InterfacePolicies& policies = interfacePolicies[iface.identity()];
    if (policies.elementCount != elements.size()) {
        policies = InterfacePolicies();
        policies.elementCount = elements.size();
        for (const ifc::FlowData& element : elements) {
            std::u16string path = Utils::getAutosarQualifiedName(element);
            const auto policy = queuedElements.find(path);
            // The path is moved only after the look-up above has used it.
            if (policy != queuedElements.end()) policies.elements.push_back({std::move(path), policy->second});
        }
    }
    if (policies.elements.empty()) return contents;

    // The data elements for which this port already has a port info with a com spec.
    std::unordered_set<std::u16string> described;
    // The scan remembers the element path and whether a com spec was met until the port info ends.
    // An info with both counts as described; one that refers to /If/Speed but has no com spec does
    // not, and /If/Speed gets a further info below.
    std::u16string current;
    bool seen = false;
    for (const Context& c : contents) {
        const Krel::String& role = c.roleName();
        if (c.isReference() && role == portNames::DataPortInfo::kRoleDataElements) {
            // This text is later compared with the qualified names collected above, so the two
            // must be spelled alike for an element to count as described.
            current.assign(c.value().view());
        } else if (role == portNames::PortInfo::kRoleComSpec || role == kRoleComSpecUpper) {
            seen = true;
        } else if (c.isEndElement() && (role == portNames::Port::kRoleInfo || role == kRoleInfoUpper)) {
            if (seen && !current.empty()) described.insert(current);
            // Both values are cleared at the end of an info, or a com spec of one info would be
            // credited to the element of the next.
            current.clear();
            seen = false;
        }
    }

    ContextSequence result = std::move(contents);
    // A PR port counts as a sender here: it receives the sender info and com spec and no receiver
    // ones.
    const bool sender = proxy.kind == PortKind::ProvidedPort || proxy.kind == PortKind::ProvidedRequiredPort;
    // When the package is cut off below, a name without a dot stays whole, because rfind then
    // gives npos and npos + 1 is 0.
    const Krel::String &infoClass =
        sender ? portNames::DataSenderPortInfo::kClass : portNames::DataReceiverPortInfo::kClass;
    // The class name without its package, as the ids of port infos take it.
    const Krel::String infoName(infoClass.view().substr(infoClass.view().rfind(u'.') + 1));
    for (const PolicyElement& element : policies.elements) {
        const std::u16string& path = element.path;
        if (described.count(path) != 0) continue;
        const bool queued = element.queued;
        // Direction and policy together select one of four classes: a required port with a queued
        // element takes DataReceiverQueuedPortComSpec, a provided one with a non-queued element
        // DataSenderNonqueuedPortComSpec.
        const Krel::String comSpecClass(
            sender ? (queued ? portNames::DataSenderQueuedPortComSpec::kClass
                             : portNames::DataSenderNonqueuedPortComSpec::kClass)
                   : (queued ? portNames::DataReceiverQueuedPortComSpec::kClass
                             : portNames::DataReceiverNonqueuedPortComSpec::kClass));
        const std::u16string base = getQualifiedName(std::u16string());
        const Context info = createElement(infoClass, portNames::Port::kRoleInfo,
                                           Krel::String(getUniqueIdentifier(base, infoName)), Context());
        const Context dataRef = createReference(commonNames::Data::kClass, portNames::DataPortInfo::kRoleDataElements,
                                                Krel::String(path), Context(), Tamsk::Location());
        const Context comSpec = createElement(comSpecClass, portNames::PortInfo::kRoleComSpec,
                                              Krel::String(getUniqueIdentifier(base, comSpecClass)), Context());
        // The sequence is flat, so nesting is expressed by order alone: the info opens, holds the
        // reference and the com spec, and closes last. The scan above relies on the same order.
        result.addContext(info);
        result.addContext(dataRef);
        result.addContext(comSpec);
        result.addContext(endOf(comSpec));
        result.addContext(endOf(info));
    }
    return result;
}

// Walks kOwnerRoles for the port's class and returns the property of that name from the owner's
// class. An invalid owner gives an invalid property whatever the port is.
Krel::ImmutableProperty ReaderCore::getPortOwnerRole(Krel::ClassObject owner, Krel::ClassObject port) {
    const Krel::String* role = &kInvalidPortKind;
    if (port.isValid()) {
        // The classes are found by their names once; a name not found is looked for again.
        if (portOwnerClasses.empty()) portOwnerClasses.resize(std::size(kOwnerRoles));
        for (std::size_t i = 0; i < std::size(kOwnerRoles); ++i) {
            // A reference, so that a class found now is stored for later calls.
            Krel::ImmutableClass& cls = portOwnerClasses[i];
            if (!cls.isValid()) cls = domainRegistry->findClass(kOwnerRoles[i].portClass);
            if (cls.isValid() && port.conformsTo(cls)) {
                role = &kOwnerRoles[i].role;
                break;
            }
        }
    }
    if (!owner.isValid()) return Krel::ImmutableProperty();
    return owner.getMetaClass().getProperty(*role);
}

// Follows typeNameIds until a type refers to no other. With A to B and B to C the answer for A is
// C. A loop ends at the last type before the repeat: with A to B and B to A the answer for A is B,
// and a type that refers to itself is its own end.
std::u16string Impl::getTypeReferenceChainEnd(const std::u16string& path) const {
    // Most types refer to no other: they are answered without a set of the types passed.
    auto next = typeNameIds.find(path);
    if (next == typeNameIds.end()) return path;
    std::u16string current = path;
    std::unordered_set<std::u16string> seen;
    for (;;) {
        seen.insert(current);
        // Tests the next type before stepping to it, which is what stops a loop.
        if (seen.count(next->second) != 0) return current;
        current = next->second;
        next = typeNameIds.find(current);
        if (next == typeNameIds.end()) return current;
    }
}

// Here d is the type asked for and t the end of its reference chain. References to arrays and
// structures are built from their recorded contexts; the others are decided by semantics first and
// base type last.
Krel::ClassObject Impl::createPrimitiveImplementationType(const Reference& ref) {
    const std::u16string d(ref.value.view());
    const std::u16string t = getTypeReferenceChainEnd(d);
    if (t.empty()) return Krel::ClassObject();
    // Passed to isImpTypeIsEnum and set nowhere else, so the enumeration test has to run even
    // where its own answer is not needed.
    bool hasBaseType = false;
    bool isEnum = false;
    bool isFixed = false;
    bool hasMask = false;
    if (t == d) {
        isEnum = isImpTypeIsEnum(d, ref, hasBaseType);
        isFixed = isImpTypeIsFixedPoint(d, ref);
        hasMask = hasMaskSemantics(d, ref);
    } else {
        // For a chain, either end may supply the enumeration or fixed-point semantics. The test on
        // d is skipped once t has answered yes. Masks are looked for on t alone.
        isEnum = isImpTypeIsEnum(t, ref, hasBaseType) || isImpTypeIsEnum(d, ref, hasBaseType);
        isFixed = isImpTypeIsFixedPoint(t, ref) || isImpTypeIsFixedPoint(d, ref);
        hasMask = hasMaskSemantics(t, ref);
    }
    const auto categoryEntry = implementationTypeRefs.find(t);
    const std::u16string category = categoryEntry == implementationTypeRefs.end() ? std::u16string()
                                                                                  : categoryEntry->second;
    // Only a type that refers to another comes this way; t == d with these categories goes on to
    // the checks below. The contexts recorded for d must exist, or the assertion ends the import
    // of the type.
    if (t != d && (category == u"ARRAY" || category == u"STRUCTURE")) {
        const auto recorded = implementationTypeSequences.find(d);
        if (recorded == implementationTypeSequences.end())
            Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__,
                                  "Cannot find context sequence for type %s", Krel::String(d).c_str());
        const bool isArray = category == u"ARRAY";
        const Krel::String className(isArray ? Velmora::metamodel::types::Matrix::ScriptName
                                             : Velmora::metamodel::types::Structure::ScriptName);
        const Krel::ImmutableClass cls = isArray ? Velmora::metamodel::types::Matrix::MetaClass()
                                                 : Velmora::metamodel::types::Structure::MetaClass();
        Krel::ClassObject object;
        // From the recorded contexts only elements, which create the object, and the name
        // attribute are used. An attribute that comes before the element is passed over, as there
        // is no object to set it on.
        for (const Context& c : recorded->second) {
            if (c.isElement()) {
                object = merger->createObject(domain.getModel(), typesUri, className, Krel::String(d));
                if (!object.isValid() || !object.conformsTo(cls))
                    Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__,
                                          "Failed to create %s object", className.c_str());
                // Registered under d and not t, so references to the referring type reach this
                // object.
                resolver->registerElement(Krel::String(d), object);
            } else if (c.isAttribute() && c.roleName() == foundationNames::NamedElement::kRoleName &&
                       object.isValid()) {
                const Krel::ImmutableProperty property = getMetaProperty(object, c);
                if (property.isValid()) merger->setProperty(object, property, c.value());
            }
        }
        return object;
    }
    // The order decides between overlapping answers: an enumeration without masks wins over fixed
    // point. An enumeration with a mask that is not fixed point falls through to its base type,
    // and without one it is reported.
    if (isEnum && !hasMask) return createTypeWithSemantics(ref, false, false);
    if (isFixed) return createTypeWithSemantics(ref, false, true);
    if (hasBaseType) return createTypeFromSwBaseType(ref);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::noBaseTypeRef(d, ref.location.getFileName(), ref.location.getLine()));
    return Krel::ClassObject();
}

// Three paths are in play: a is the application type, s the implementation type mapped to it and r
// the end of the reference chain of s. Without a mapping the type is built from the application
// side alone.
Krel::ClassObject Impl::createPrimitiveApplicationType(const Reference& ref) {
    const std::u16string a(ref.value.view());
    if (dataTypeMaps.find(a) == dataTypeMaps.end()) return createApplicationType(ref);
    const std::u16string s = getImpTypeId(a);
    const std::u16string r = getTypeReferenceChainEnd(s);
    // One recorded type is enough, either s or r. The error is given only if both are absent.
    if (implementationTypeSequences.find(s) == implementationTypeSequences.end() &&
        implementationTypeSequences.find(r) == implementationTypeSequences.end()) {
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::noImplementationDataType(s));
        return Krel::ClassObject();
    }
    const auto anyMask = [](const std::vector<SemanticInfo>& semantics) {
        for (const SemanticInfo& scale : semantics)
            if (!scale.mask.empty()) return true;
        return false;
    };
    bool appEnum = false;
    bool appFixed = false;
    bool hasMask = false;
    if (typeCompuMethodRefs.count(a) != 0) {
        // A copy, because updateSemanticsForFixedPoint works on it. The enumeration and mask tests
        // come after that call and so see the list as it left it.
        std::vector<SemanticInfo> semantics = getSemantics(a, ref);
        appFixed = updateSemanticsForFixedPoint(semantics);
        appEnum = isEnumSemantics(semantics);
        hasMask = anyMask(semantics);
    }
    bool implEnum = false;
    // The compu method of s is preferred to that of r; with neither, the pointer is null and the
    // implementation side adds nothing.
    const std::u16string* semanticsOf = typeCompuMethodRefs.count(s) != 0   ? &s
                                        : typeCompuMethodRefs.count(r) != 0 ? &r
                                                                            : nullptr;
    if (semanticsOf) {
        const std::vector<SemanticInfo>& semantics = getSemantics(*semanticsOf, ref);
        implEnum = isEnumSemantics(semantics);
        // Replaces the application side's answer instead of adding to it: once the implementation
        // side has a compu method, its masks alone decide.
        hasMask = anyMask(semantics);
    }
    bool hasBaseType = false;
    if (typeBaseTypeRefs.count(r) != 0) {
        hasBaseType = true;
        // A boolean platform type drops enumeration and mask alike, so the next line cannot apply
        // and the type is made as fixed point or from its base type.
        if (getPlatformType(r, ref) == Krel::String(u"boolean")) appEnum = implEnum = hasMask = false;
    }
    // The last argument tells whether the application side is an enumeration itself; if only the
    // implementation side is, it is false.
    if (!hasMask && (implEnum || appEnum)) return createTypeWithSemantics(ref, true, appEnum);
    if (appFixed) return createTypeWithSemantics(ref, true, true);
    if (hasBaseType) return createPrimitiveApplicationType(ref, r);
    // Names the implementation type s, while the file and line are those of the reference to the
    // application type.
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::noBaseTypeRef(s, ref.location.getFileName(), ref.location.getLine()));
    return Krel::ClassObject();
}

} // namespace Transforms
} // namespace mmArplatform
