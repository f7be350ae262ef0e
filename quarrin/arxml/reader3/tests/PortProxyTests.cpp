// The AUTOSAR 2.x/3.x reader's ports, made from the records its port readers keep once every file
// is read: the class by the interface and the declaring element, the owner role, the default com
// specs, the invalidation policies and the failures; and the replay of recorded Contexts onto the
// objects the reader makes itself.
#include "ReaderStateSupport.hpp"

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"
#include "quarrin/arxml/LocationHandler.hpp"

namespace {

using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::LinkedElement;
using Krel::Serializer::Reference;
using mmArplatform::Transforms::ArxmlReadTransformer;
using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using PortKind = Impl::PortKind;
using Policy = Velmora::metamodel::arplatform::interface::InvalidationPolicyKind;
namespace mm = Velmora::metamodel;

std::string text(const Krel::String& s) { return s.to_string(); }

// Positions as the import's reader gives them: a Context's own where it has one.
struct CurrentLocation : mmArplatform::LocationHandler {
    Tamsk::Location getLocation() override { return Tamsk::Location(); }
};

// A reader with a component /P/C and the interfaces of package P, placed under the model's root so
// that their elements have their qualified paths; ports are recorded as the port readers leave them.
struct PortFixture {
    readertest::Reader3 r{false};
    readertest::Messages messages;
    Krel::ClassObject package;
    Krel::ClassObject component;
    const boost::shared_ptr<mmArplatform::LocationHandler> location{new CurrentLocation()};

    PortFixture() {
        r.transformer->setLocationHandler(location);
        mm::arplatform::common::AUTOSAR root(r.model.createObject(u"Velmora.metamodel.arplatform.common.AUTOSAR"));
        root.setName(u"AUTOSAR");
        r.domain.set("RootPackage", root);
        package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
        package.setFromText("Name", u"P");
        root.set("packagedElement", package);
        component = r.make("Velmora.metamodel.arplatform.component.AtomicComponent", "/P/C");
        component.setFromText("Name", u"C");
        package.set("packagedElement", component);
    }

    // The interface /P/<name> of the class, with data elements of the names given (registered under
    // their paths), of the data class of the interface.
    Krel::ClassObject addInterface(const char* className, const char* name,
                                   std::initializer_list<const char16_t*> elements = {},
                                   const char16_t* elementClass = u"Velmora.metamodel.arplatform.interface.FlowData") {
        const Krel::ClassObject iface = r.make(className, ("/P/" + std::string(name)).c_str());
        iface.setFromText("Name", Krel::String(name));
        package.set("packagedElement", iface);
        for (const char16_t* element : elements) {
            Krel::ClassObject data = r.model.createObject(Krel::String(elementClass));
            data.setFromText("Name", element);
            iface.set("DataElements", data);
            r.resolver.registerElement(Krel::String("/P/" + std::string(name) + "/") + element, data);
        }
        return iface;
    }

    // Records the port /P/C/<name> and gives its proxy reference, which points at line 12.
    Reference record(const char* name, const char* interfacePath, const char* dest, PortKind kind,
                     const ContextSequence& contents = ContextSequence()) {
        Impl::PortProxy proxy;
        proxy.elementId = Krel::String("/P/C/" + std::string(name));
        proxy.name = Krel::String(name);
        proxy.interfacePath = Krel::String(interfacePath);
        proxy.interfaceDest = Krel::String(dest);
        proxy.kind = kind;
        for (const Context& c : contents) proxy.contents.addContext(c);
        r.impl.portProxies[proxy.elementId] = proxy;
        Reference ref;
        ref.object = component;
        ref.roleName = u"ownedPort";
        ref.typeName = u"PortPrototypeProxy";
        ref.value = proxy.elementId;
        ref.location = Tamsk::Location("ports.arxml", 12);
        return ref;
    }

    LinkedElement resolve(const Reference& ref) { return r.impl.handleProxyReferences(ref.value, ref); }

    // A port info naming the data element /P/I/<element>, with a com spec of the class when one is given.
    void addInfo(ContextSequence& contents, const char* infoClass, const char16_t* element, const char* comSpecClass) {
        const Context info = r.impl.createElement(Krel::String(infoClass), u"info", u"", Context());
        contents.addContext(info);
        contents.addContext(r.impl.createReference(u"Velmora.metamodel.arplatform.common.Data", u"DataElements",
                                                   Krel::String(u"/P/I/") + element, Context(), Tamsk::Location()));
        if (comSpecClass) {
            const Context comSpec = r.impl.createElement(Krel::String(comSpecClass), u"comSpec", u"", Context());
            contents.addContext(comSpec);
            contents.addContext(Impl::endOf(comSpec));
        }
        contents.addContext(Impl::endOf(info));
    }

    Krel::ClassObject dataElement(const Krel::ClassObject& iface, std::size_t i) const {
        return Krel::ClassObject(iface.getValues("DataElements").at(i));
    }
};

// --- Port classes and owner roles -----------------------------------------------------------------

struct PortCase {
    const char* name;
    const char* interfaceClass;
    const char* dest;  // the DEST of the interface reference
    PortKind kind;
    const char* portClass;  // "" when no port is made
    const char* ownerRole;  // "" for no property
    const char* message;    // "" when none
};

void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }

class Reader3PortClasses : public ::testing::TestWithParam<PortCase> {};

TEST_P(Reader3PortClasses, ClassFollowsInterfaceKindAndDeclaration) {
    const PortCase& c = GetParam();
    PortFixture f;
    const Krel::ClassObject iface = f.addInterface(c.interfaceClass, "I");
    const LinkedElement linked = f.resolve(f.record("Port", "/P/I", c.dest, c.kind));
    EXPECT_EQ(linked.object, f.component);
    if (*c.portClass) {
        ASSERT_TRUE(linked.target.isValid());
        EXPECT_EQ(text(linked.target.getMetaClass().getName()), c.portClass);
        const mm::arplatform::port::Port port(linked.target);
        EXPECT_EQ(text(port.Name()), "Port");
        EXPECT_EQ(port.Type(), mm::arplatform::interface::PortInterface(iface));
        // Later references to the port find it.
        EXPECT_EQ(f.r.resolver.resolveReference(u"/P/C/Port"), linked.target);
    } else {
        EXPECT_FALSE(linked.target.isValid());
    }
    EXPECT_EQ(linked.property.isValid() ? linked.property.name() : std::string(), c.ownerRole);
    EXPECT_EQ(f.messages.keys(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>());
    if (*c.message) {
        EXPECT_EQ(f.messages.stream.messages.front().getFile(), "ports.arxml");
        EXPECT_EQ(f.messages.stream.messages.front().getLine(), 12);
    }
}

const char* const kSenderReceiver = "Velmora.metamodel.arplatform.interface.SenderReceiverInterface";
const char* const kNvData = "Velmora.metamodel.arplatform.interface.NvDataInterface";
const char* const kParameter = "Velmora.metamodel.arplatform.interface.ParameterInterface";
const char* const kClientServer = "Velmora.metamodel.arplatform.interface.ClientServerInterface";

const PortCase kPortCases[] = {
    {"SenderReceiverP", kSenderReceiver, "SENDER-RECEIVER-INTERFACE", PortKind::ProvidedPort, "DataSenderPort",
     "SenderPorts", ""},
    {"SenderReceiverR", kSenderReceiver, "SENDER-RECEIVER-INTERFACE", PortKind::RequiredPort, "DataReceiverPort",
     "ReceiverPorts", ""},
    {"NvDataP", kNvData, "NV-DATA-INTERFACE", PortKind::ProvidedPort, "NvDataSenderPort", "NvSenderPorts", ""},
    {"NvDataR", kNvData, "NV-DATA-INTERFACE", PortKind::RequiredPort, "NvDataReceiverPort", "NvReceiverPorts", ""},
    {"CalprmP", kParameter, "CALPRM-INTERFACE", PortKind::ProvidedPort, "ParameterSenderPort",
     "ParameterSenderPorts", ""},
    {"CalprmR", kParameter, "CALPRM-INTERFACE", PortKind::RequiredPort, "ParameterReceiverPort",
     "ParameterReceiverPorts", ""},
    {"ClientServerP", kClientServer, "CLIENT-SERVER-INTERFACE", PortKind::ProvidedPort, "ServerPort", "ServerPorts",
     ""},
    {"ClientServerR", kClientServer, "CLIENT-SERVER-INTERFACE", PortKind::RequiredPort, "ClientPort", "ClientPorts",
     ""},
    // An interface of another kind than its DEST names, either way.
    {"ClientServerDestOnSenderReceiver", kSenderReceiver, "CLIENT-SERVER-INTERFACE", PortKind::ProvidedPort, "", "",
     "xmlReaderCreatePortFailed"},
    {"CalprmDestOnNvData", kNvData, "CALPRM-INTERFACE", PortKind::RequiredPort, "", "", "xmlReaderCreatePortFailed"},
    {"SenderReceiverDestOnClientServer", kClientServer, "SENDER-RECEIVER-INTERFACE", PortKind::RequiredPort, "", "",
     "xmlReaderCreatePortFailed"},
    // Interfaces the 2.x/3.x schemas make no port of: no port, and nothing said.
    {"ModeSwitch", "Velmora.metamodel.arplatform.interface.ModeSwitchInterface", "SENDER-RECEIVER-INTERFACE",
     PortKind::RequiredPort, "", "", ""},
    {"Trigger", "Velmora.metamodel.arplatform.interface.TriggerInterface", "TRIGGER-INTERFACE", PortKind::RequiredPort,
     "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Reader3PortClasses, ::testing::ValuesIn(kPortCases),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

// An interface no file defined is reported at the proxy with the port's and the interface's paths,
// and nothing stands in for it: no port lands in the component. A proxy without a record makes
// nothing and says nothing.
TEST(Reader3Ports, MissingInterfaceOrRecordMakesNoPort) {
    PortFixture f;
    const LinkedElement missing = f.resolve(f.record("Port", "/P/Missing", "SENDER-RECEIVER-INTERFACE",
                                                     PortKind::ProvidedPort));
    EXPECT_FALSE(missing.target.isValid());
    ASSERT_EQ(f.messages.keys(), std::vector<std::string>{"xmlReaderCreatePortFailedIntf"});
    const std::string said = text(f.messages.stream.messages.front().getText());
    EXPECT_NE(said.find("/P/C/Port"), std::string::npos) << said;
    EXPECT_NE(said.find("/P/Missing"), std::string::npos) << said;
    EXPECT_EQ(f.messages.stream.messages.front().getLine(), 12);
    EXPECT_EQ(f.component.getValues("SenderPorts").size(), 0u);

    Reference unrecorded = f.record("Other", "/P/Missing", "SENDER-RECEIVER-INTERFACE", PortKind::ProvidedPort);
    unrecorded.value = u"/P/C/NotRecorded";
    EXPECT_FALSE(f.resolve(unrecorded).target.isValid());
    EXPECT_EQ(f.messages.keys().size(), 1u);
}

// --- Default com specs ----------------------------------------------------------------------------

struct InfoSeen {
    std::string element;
    std::string comSpecClass;  // "" for a port info without a com spec
    bool operator==(const InfoSeen& o) const { return element == o.element && comSpecClass == o.comSpecClass; }
};
std::ostream& operator<<(std::ostream& out, const InfoSeen& i) { return out << i.element << ":" << i.comSpecClass; }

std::vector<InfoSeen> infosOf(const Krel::ClassObject& port) {
    std::vector<InfoSeen> seen;
    for (const mm::arplatform::port::PortInfo& info : mm::arplatform::port::Port(port).info()) {
        const mm::arplatform::port::DataPortInfo data(info);
        const Krel::ClassObject comSpec(info.get("comSpec"));
        seen.push_back({data.isValid() && data.DataElements().isValid() ? text(data.DataElements().Name()) : "",
                        comSpec.isValid() ? text(comSpec.getMetaClass().getName()) : ""});
    }
    return seen;
}

// A sender-receiver port keeps the port infos read and gets one with a default com spec for each
// data element with an IS-QUEUED record that no recorded info describes with a com spec (an info
// without one does not count), in the interface's order, queued or unqueued by the record, of the
// port's side; an element without a record gets none.
TEST(Reader3Ports, SenderReceiverPortGetsDefaultComSpecsForUndescribedRecordedElements) {
    const struct {
        PortKind kind;
        const char* infoClass;
        const char* recordedComSpec;
        std::vector<InfoSeen> expected;
    } cases[] = {
        {PortKind::ProvidedPort, "Velmora.metamodel.arplatform.port.DataSenderPortInfo",
         "Velmora.metamodel.arplatform.port.DataSenderNonqueuedPortComSpec",
         {{"D", "DataSenderNonqueuedPortComSpec"},
          {"F", ""},
          {"E", "DataSenderQueuedPortComSpec"},
          {"F", "DataSenderNonqueuedPortComSpec"}}},
        {PortKind::RequiredPort, "Velmora.metamodel.arplatform.port.DataReceiverPortInfo",
         "Velmora.metamodel.arplatform.port.DataReceiverQueuedPortComSpec",
         {{"D", "DataReceiverQueuedPortComSpec"},
          {"F", ""},
          {"E", "DataReceiverQueuedPortComSpec"},
          {"F", "DataReceiverNonqueuedPortComSpec"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.infoClass);
        PortFixture f;
        f.addInterface(kSenderReceiver, "I", {u"D", u"E", u"F", u"G"});
        f.r.impl.dataElementIsQueued = {{u"/P/I/D", false}, {u"/P/I/E", true}, {u"/P/I/F", false}};
        ContextSequence contents;
        f.addInfo(contents, c.infoClass, u"D", c.recordedComSpec);
        f.addInfo(contents, c.infoClass, u"F", nullptr);
        const LinkedElement linked = f.resolve(f.record("Port", "/P/I", "SENDER-RECEIVER-INTERFACE", c.kind, contents));
        ASSERT_TRUE(linked.target.isValid());
        EXPECT_EQ(infosOf(linked.target), c.expected);
        EXPECT_TRUE(f.messages.keys().empty());
    }
}

// Only sender-receiver ports get default com specs: a calibration port on an interface whose
// elements have records stays without port infos, as recorded.
TEST(Reader3Ports, CalibrationPortGetsNoDefaultComSpecs) {
    PortFixture f;
    f.addInterface(kParameter, "I", {u"D"}, u"Velmora.metamodel.arplatform.interface.ParameterData");
    f.r.impl.dataElementIsQueued = {{u"/P/I/D", false}};
    const LinkedElement linked = f.resolve(f.record("Port", "/P/I", "CALPRM-INTERFACE", PortKind::ProvidedPort));
    ASSERT_TRUE(linked.target.isValid());
    EXPECT_TRUE(infosOf(linked.target).empty());
}

// --- Invalidation policies ------------------------------------------------------------------------

struct PolicyCase {
    const char* name;
    const char* canInvalidate;  // the sender com spec's CAN-INVALIDATE record; null for none
    const char* handleInvalid;  // the receiver com spec's HANDLE-INVALID record; null for none
    std::vector<PortKind> ports;  // made in this order, each with a default port info for the element
    Policy before;
    Policy after;
    const char* message;  // "" when none
};

void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

class Reader3InvalidationPolicies : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(Reader3InvalidationPolicies, SetFromTheRecordsOfThePortMadeLast) {
    const PolicyCase& c = GetParam();
    PortFixture f;
    const Krel::ClassObject iface = f.addInterface(kSenderReceiver, "I", {u"D"});
    const mm::arplatform::interface::FlowData data(f.dataElement(iface, 0));
    data.setInvalidationPolicy(c.before);
    f.r.impl.dataElementIsQueued = {{u"/P/I/D", false}};
    if (c.canInvalidate) f.r.impl.canInvalidateByDataElement[u"/P/I/D"] = Krel::String(c.canInvalidate).str();
    if (c.handleInvalid) f.r.impl.handleInvalidByDataElement[u"/P/I/D"] = Krel::String(c.handleInvalid).str();
    int number = 0;
    for (PortKind kind : c.ports) {
        const std::string name = "Port" + std::to_string(++number);
        ASSERT_TRUE(f.resolve(f.record(name.c_str(), "/P/I", "SENDER-RECEIVER-INTERFACE", kind)).target.isValid());
    }
    EXPECT_EQ(data.InvalidationPolicy(), c.after);
    EXPECT_EQ(f.messages.keys(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>());
}

const PortKind P = PortKind::ProvidedPort;
const PortKind R = PortKind::RequiredPort;
const PolicyCase kPolicyCases[] = {
    {"CanInvalidateTrue", "true", nullptr, {P}, Policy::None, Policy::Keep, ""},
    // Only the exact text "true" lets the sender invalidate.
    {"CanInvalidateOne", "1", nullptr, {P}, Policy::None, Policy::DontInvalidate, ""},
    {"CanInvalidateFalse", "false", nullptr, {P}, Policy::Replace, Policy::DontInvalidate, ""},
    {"SenderWithoutRecordKeepsPolicy", nullptr, "KEEP", {P}, Policy::Replace, Policy::Replace, ""},
    {"HandleInvalidDontInvalidate", nullptr, "DONT-INVALIDATE", {R}, Policy::None, Policy::DontInvalidate, ""},
    {"HandleInvalidKeep", nullptr, "KEEP", {R}, Policy::None, Policy::Keep, ""},
    {"HandleInvalidReplace", nullptr, "REPLACE", {R}, Policy::None, Policy::Replace, ""},
    {"ReceiverWithoutRecordResets", "true", nullptr, {R}, Policy::Replace, Policy::None, ""},
    {"UnknownHandleInvalidKeepsPolicy", nullptr, "IGNORE", {R}, Policy::Keep, Policy::Keep,
     "signalInvalidationUnsupportedInvalidationPolicy"},
    {"ReceiverAfterSender", "true", nullptr, {P, R}, Policy::None, Policy::None, ""},
    {"SenderAfterReceiver", "false", "KEEP", {R, P}, Policy::None, Policy::DontInvalidate, ""},
    {"ReceiverAfterSenderWithRecords", "true", "REPLACE", {P, R}, Policy::None, Policy::Replace, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Reader3InvalidationPolicies, ::testing::ValuesIn(kPolicyCases),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) { return info.param.name; });

// NV data ports are no data sender or receiver ports: their records set no policy.
TEST(Reader3Ports, NvDataPortsSetNoPolicy) {
    PortFixture f;
    const Krel::ClassObject iface = f.addInterface(kNvData, "I", {u"D"});
    const mm::arplatform::interface::FlowData data(f.dataElement(iface, 0));
    data.setInvalidationPolicy(Policy::Replace);
    f.r.impl.canInvalidateByDataElement[u"/P/I/D"] = u"true";
    ContextSequence contents;
    f.addInfo(contents, "Velmora.metamodel.arplatform.port.NvDataReceiverPortInfo", u"D", nullptr);
    for (PortKind kind : {P, R})
        ASSERT_TRUE(f.resolve(f.record(kind == P ? "S" : "R", "/P/I", "NV-DATA-INTERFACE", kind, contents))
                        .target.isValid());
    EXPECT_EQ(data.InvalidationPolicy(), Policy::Replace);
}

// --- Replay of recorded Contexts ------------------------------------------------------------------

// Elements become children of the object open where they start, attributes land on the innermost
// open object, and references link: a recorded port info with its com spec lands on the port, the
// queue length on the com spec, the name after them on the port again.
TEST(Reader3Replay, NestedElementsTakeTheirAttributesAndReferences) {
    PortFixture f;
    const Krel::ClassObject iface = f.addInterface(kSenderReceiver, "I", {u"D"});
    const Krel::ClassObject port = f.r.make("Velmora.metamodel.arplatform.port.DataReceiverPort", "/P/C/R");
    ContextSequence replay;
    const Context info = f.r.impl.createElement(u"Velmora.metamodel.arplatform.port.DataReceiverPortInfo", u"info",
                                                u"/P/C/R/info", Context());
    const Context comSpec = f.r.impl.createElement(u"Velmora.metamodel.arplatform.port.DataReceiverQueuedPortComSpec",
                                                   u"comSpec", u"/P/C/R/comSpec", info);
    replay.addContext(info);
    replay.addContext(comSpec);
    replay.addContext(f.r.impl.createAttribute(u"Krel.Integer", u"QueueLength", u"4", comSpec));
    replay.addContext(Impl::endOf(comSpec));
    replay.addContext(f.r.impl.createReference(u"Velmora.metamodel.arplatform.common.Data", u"DataElements",
                                               u"/P/I/D", info, Tamsk::Location()));
    replay.addContext(Impl::endOf(info));
    replay.addContext(f.r.impl.createAttribute(u"Krel.String", u"Name", u"R", Context()));
    f.r.impl.applyContextSequence(port, replay);

    EXPECT_TRUE(f.messages.keys().empty());
    EXPECT_EQ(text(mm::arplatform::port::Port(port).Name()), "R");
    const auto infos = mm::arplatform::port::Port(port).info();
    ASSERT_EQ(infos.size(), 1u);
    const mm::arplatform::port::DataReceiverPortInfo made(infos.at(0));
    EXPECT_EQ(Krel::ClassObject(made.DataElements()), f.dataElement(iface, 0));
    const Krel::ClassObject queued(made.get("comSpec"));
    ASSERT_TRUE(queued.isValid());
    EXPECT_EQ(Krel::ValueObject(queued.get("QueueLength")).asString().to_string(), "4");
}

// An attribute on an object-typed property is a path: it links what the path names; a path that
// names nothing keeps itself through a stand-in and is reported as unresolved at its position.
TEST(Reader3Replay, ObjectTypedAttributeIsAPath) {
    PortFixture f;
    const Krel::ClassObject iface = f.addInterface(kSenderReceiver, "I");
    const Krel::ClassObject known = f.r.make("Velmora.metamodel.arplatform.port.DataSenderPort", "/P/C/S");
    const Krel::ClassObject unknown = f.r.make("Velmora.metamodel.arplatform.port.DataSenderPort", "/P/C/T");
    const auto typeAttribute = [&](const char16_t* path) {
        Context c = f.r.impl.createAttribute(u"Krel.String", u"Type", path, Context());
        c.setLocation(Tamsk::Location("port.arxml", 9));
        ContextSequence replay;
        replay.addContext(c);
        return replay;
    };
    f.r.impl.applyContextSequence(known, typeAttribute(u"/P/I"));
    EXPECT_EQ(mm::arplatform::port::Port(known).Type(), mm::arplatform::interface::PortInterface(iface));
    EXPECT_TRUE(f.messages.keys().empty());

    f.r.impl.applyContextSequence(unknown, typeAttribute(u"/Lib/Nowhere"));
    const mm::arplatform::interface::PortInterface standIn = mm::arplatform::port::Port(unknown).Type();
    ASSERT_TRUE(standIn.isValid());
    EXPECT_EQ(text(standIn.Name()), "Nowhere");
    ASSERT_EQ(f.messages.keys(), std::vector<std::string>{"unresolvedReference"});
    EXPECT_EQ(f.messages.stream.messages.front().getFile(), "port.arxml");
    EXPECT_EQ(f.messages.stream.messages.front().getLine(), 9);
}

// What the object's class cannot hold is reported at the recorded position and left out, an
// element with all it holds; what follows still lands. A sequence that closes more than it opened,
// or leaves an element open, ends the import with the reader's assertion.
TEST(Reader3Replay, WhatTheClassCannotHoldIsReportedAndUnbalancedSequencesEndTheImport) {
    PortFixture f;
    const Krel::ClassObject port = f.r.make("Velmora.metamodel.arplatform.port.DataSenderPort", "/P/C/S");
    const auto at = [](Context c, unsigned line) {
        c.setLocation(Tamsk::Location("port.arxml", line));
        return c;
    };
    Context valueOnObject = f.r.impl.createAttribute(u"Krel.String", u"Type", u"x", Context());
    valueOnObject.setKinds(Context::ValueElementKind);
    const Context unknownChild =
        f.r.impl.createElement(u"Velmora.metamodel.arplatform.port.DataSenderPortInfo", u"Infos", u"/X", Context());
    ContextSequence replay;
    replay.addContext(at(valueOnObject, 3));
    replay.addContext(at(unknownChild, 4));
    replay.addContext(f.r.impl.createAttribute(u"Krel.String", u"Name", u"inner", unknownChild));
    replay.addContext(Impl::endOf(unknownChild));
    replay.addContext(at(f.r.impl.createAttribute(u"Krel.String", u"noSuchRole", u"x", Context()), 5));
    replay.addContext(f.r.impl.createAttribute(u"Krel.String", u"Name", u"S", Context()));
    f.r.impl.applyContextSequence(port, replay);
    EXPECT_EQ(f.messages.keys(), (std::vector<std::string>{"xmlReaderNotValueObject", "xmlReaderNoSuchProperty",
                                                           "xmlReaderNoSuchProperty"}));
    for (std::size_t i = 0; i < f.messages.stream.messages.size(); ++i) {
        EXPECT_EQ(f.messages.stream.messages[i].getFile(), "port.arxml");
        EXPECT_EQ(f.messages.stream.messages[i].getLine(), static_cast<int>(3 + i));
    }
    EXPECT_EQ(text(mm::arplatform::port::Port(port).Name()), "S");
    EXPECT_FALSE(mm::arplatform::port::Port(port).Type().isValid());

    ContextSequence tooManyEnds;
    tooManyEnds.addContext(Impl::endContext());
    ContextSequence leftOpen;
    leftOpen.addContext(f.r.impl.createElement(u"Velmora.metamodel.arplatform.port.DataSenderPortInfo", u"info",
                                               u"/P/C/S/info", Context()));
    for (const ContextSequence* sequence : {&tooManyEnds, &leftOpen}) {
        try {
            f.r.impl.applyContextSequence(port, *sequence);
            ADD_FAILURE() << "no assertion";
        } catch (const Krel::Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Unbalanced context sequence"), std::string::npos) << what;
            EXPECT_NE(what.find("at arxml/ArxmlReadTransformer:"), std::string::npos) << what;
        }
    }
}

} // namespace
