// Compositions with their prototypes and connectors, and variant handling: conditions, value
// variation points, proxies, system constants, value sets and predefined variants.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/variant/ConditionByFormula.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConstValue.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer4test {
namespace {

// --- Compositions ------------------------------------------------------------------------------------

// /Pkg/Top: a composition with a port, prototypes of the composition /Pkg/Inner and of an atomic
// component, an assembly and a delegation connector, timing props and a data type mapping.
struct CompositionModel : ArModel {
    // The order of the members is the order they are built in: the package first, then the
    // components, then what Top owns. Moving a member above its owner would use an object that
    // does not exist yet.
    Krel::ClassObject pkg = package(root, "Pkg");
    Krel::ClassObject inner = element(pkg, "arplatform.composition.CompositionComponent", "Inner");
    Krel::ClassObject top = element(pkg, "arplatform.composition.CompositionComponent", "Top");
    Krel::ClassObject sensor = element(pkg, "arplatform.component.AtomicComponent", "Sensor");
    Krel::ClassObject port = make("arplatform.port.DataReceiverPort", top, "ReceiverPorts", "In");
    Krel::ClassObject first = make("arplatform.composition.ComponentPrototype", top, "Components", "First");
    Krel::ClassObject second = make("arplatform.composition.ComponentPrototype", top, "Components", "Second");
    Krel::ClassObject assembly = make("arplatform.composition.AssemblyConnector", top, "Connectors", "Link");
    Krel::ClassObject delegation = make("arplatform.composition.DelegationConnector", top, "Connectors", "Out");

    // First refers to a composition and Second to an atomic component, so the two TYPE-TREFs
    // differ in DEST. For Second it follows from Kind: SensorActuator gives
    // SENSOR-ACTUATOR-SW-COMPONENT-TYPE.
    CompositionModel() {
        first.set("Type", inner);
        sensor.setFromText("Kind", "SensorActuator");
        second.set("Type", sensor);
        // The instance references exist but point to nothing. This gives empty elements such as
        // PROVIDER-IREF, which is not the same as a connector without them: there the element is
        // missing and a message is given. For InnerPort the class also picks the tag inside,
        // R-PORT-IN-COMPOSITION-INSTANCE-REF.
        make("arplatform.instance.CompositionPPortInstanceRef", assembly, "Provider");
        make("arplatform.instance.CompositionRPortInstanceRef", assembly, "Requester");
        make("arplatform.instance.CompositionRPortInstanceRef", delegation, "InnerPort");
        delegation.set("OuterPort", port);
        make("arplatform.composition.InstantiationTimingEventProps", top, "InstantiationTimingEventProps", "Timing");
        top.set("DataTypeMapping", element(pkg, "arplatform.common.DataTypeMappingSet", "Maps"));
        // This comes last so that all objects made above have their fixed UUID. What a test adds
        // to the model later is not covered by this call.
        fixUuids(*this);
    }
};

TEST(Compositions, ListsInOrderAndConnectorsWithWhatHasAWriter) {
    FixedHost host;
    CompositionModel m;
    // The capture has to be there before the export, because the error about the skipped timing
    // props is logged while writing and read from it afterwards.
    Krel::testing::LogCapture log;
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    const std::string text = exportText(m.model);
    // The timing props have no writer of their own here yet: they are logged and skipped; the
    // connector ends without targets are their empty elements, and a reference to what was not
    // written gives the element's path in the model.
    EXPECT_EQ(element(text, "<COMPOSITION-SW-COMPONENT-TYPE UUID=\"u-Top\">"),
              "        <COMPOSITION-SW-COMPONENT-TYPE UUID=\"u-Top\">\n"
              "          <SHORT-NAME>Top</SHORT-NAME>\n"
              "          <PORTS>\n"
              "            <R-PORT-PROTOTYPE UUID=\"u-In\">\n"
              "              <SHORT-NAME>In</SHORT-NAME>\n"
              "            </R-PORT-PROTOTYPE>\n"
              "          </PORTS>\n"
              "          <COMPONENTS>\n"
              "            <SW-COMPONENT-PROTOTYPE UUID=\"u-First\">\n"
              "              <SHORT-NAME>First</SHORT-NAME>\n"
              "              <TYPE-TREF DEST=\"COMPOSITION-SW-COMPONENT-TYPE\">/Pkg/Inner</TYPE-TREF>\n"
              "            </SW-COMPONENT-PROTOTYPE>\n"
              "            <SW-COMPONENT-PROTOTYPE UUID=\"u-Second\">\n"
              "              <SHORT-NAME>Second</SHORT-NAME>\n"
              "              <TYPE-TREF DEST=\"SENSOR-ACTUATOR-SW-COMPONENT-TYPE\">/Pkg/Sensor</TYPE-TREF>\n"
              "            </SW-COMPONENT-PROTOTYPE>\n"
              "          </COMPONENTS>\n"
              "          <CONNECTORS>\n"
              "            <ASSEMBLY-SW-CONNECTOR UUID=\"u-Link\">\n"
              "              <SHORT-NAME>Link</SHORT-NAME>\n"
              "              <PROVIDER-IREF/>\n"
              "              <REQUESTER-IREF/>\n"
              "            </ASSEMBLY-SW-CONNECTOR>\n"
              "            <DELEGATION-SW-CONNECTOR UUID=\"u-Out\">\n"
              "              <SHORT-NAME>Out</SHORT-NAME>\n"
              "              <INNER-PORT-IREF>\n"
              "                <R-PORT-IN-COMPOSITION-INSTANCE-REF/>\n"
              "              </INNER-PORT-IREF>\n"
              "              <OUTER-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/Pkg/Top/In</OUTER-PORT-REF>\n"
              "            </DELEGATION-SW-CONNECTOR>\n"
              "          </CONNECTORS>\n"
              "          <INSTANTIATION-TIMING-EVENT-PROPS/>\n"
              "          <DATA-TYPE-MAPPING-REFS>\n"
              "            <DATA-TYPE-MAPPING-REF DEST=\"DATA-TYPE-MAPPING-SET\">/Pkg/Maps</DATA-TYPE-MAPPING-REF>\n"
              "          </DATA-TYPE-MAPPING-REFS>\n"
              "        </COMPOSITION-SW-COMPONENT-TYPE>\n")
        << text;
    for (const char* skipped : {"InstantiationTimingEventProps"}) {
        SCOPED_TRACE(skipped);
        // Skipping is expected as an error in the log, with the class name at the end of the text.
        // The search takes any position, so other errors in the log do not disturb it.
        const std::vector<std::string> errors = log.texts(Krel::LogError);
        EXPECT_NE(std::find(errors.begin(), errors.end(),
                            std::string("writeAutosar skipping element of meta-class: ") + skipped),
                  errors.end());
    }
    // The skipped props are a matter of the log alone and the user is told nothing. The empty
    // connector ends give no message either, since their instance references are in the model.
    EXPECT_TRUE(messages.messages.empty());
}

TEST(Compositions, TypeReferenceByWhereItsTargetIs) {
    // The TYPE-TREF of /Pkg/Top/First for each place its type can have: the path the export gave
    // the target, the path of the target in the model, or what the import kept of a target no file
    // defined (path and DEST as read); only a target without a name has no path.
    enum Target { Inner, InnerSplit, Sensor, StandIn, Unnamed };
    // A null message means that the export must give none at all, which the check at the end of
    // the loop compares as a count of 0.
    struct Case {
        const char* what;
        Target target;
        const char* reference;
        const char* message;
    };
    // The first two rows expect the same text: moving the target to another file does not change
    // its path. The third shows a component that is found by its place in the model. In the last
    // row the path is replaced by NO REF FOUND, while DEST is still taken from the class of the
    // target.
    const Case cases[] = {
        {"written here", Inner, "<TYPE-TREF DEST=\"COMPOSITION-SW-COMPONENT-TYPE\">/Pkg/Inner</TYPE-TREF>", nullptr},
        {"written to a split file", InnerSplit,
         "<TYPE-TREF DEST=\"COMPOSITION-SW-COMPONENT-TYPE\">/Pkg/Inner</TYPE-TREF>", nullptr},
        {"in the model, not written", Sensor,
         "<TYPE-TREF DEST=\"SENSOR-ACTUATOR-SW-COMPONENT-TYPE\">/Pkg/Sensor</TYPE-TREF>", nullptr},
        {"defined by no file", StandIn,
         "<TYPE-TREF DEST=\"APPLICATION-SW-COMPONENT-TYPE\">/AUTOSAR_Platform/Swc</TYPE-TREF>", nullptr},
        {"unnamed, set by a program", Unnamed, "<TYPE-TREF DEST=\"COMPOSITION-SW-COMPONENT-TYPE\">NO REF FOUND</TYPE-TREF>",
         "Cannot write the reference of '/Pkg/Top/First' to '[unnamed]': the target has no AUTOSAR path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedHost host;
        // Each case starts from a new model in which First already refers to Inner, so the first
        // two targets need no change of the type.
        CompositionModel m;
        Krel::testing::LogCapture log;
        TempDir dir;
        mmArplatform::ArxmlExporter exporter;
        // The split has to be set up before write(). It names the element by its path and sends it
        // to parts.arxml, while Top and its prototypes stay in main.arxml, where the reference is
        // looked up.
        if (c.target == InnerSplit) {
            Krel::Sequence<Krel::String> names = Krel::MakeSequence<Krel::String>();
            names.append(Krel::String(u"/Pkg/Inner"));
            exporter.split(names, dir.upath("parts.arxml"));
        }
        if (c.target == Sensor) m.first.set("Type", m.sensor);
        if (c.target == StandIn || c.target == Unnamed) {
            const Krel::ClassObject loose = m.make("arplatform.composition.CompositionComponent");
            if (c.target == StandIn) {
                loose.setFromText("Name", "Swc");
                // These two entries supply both parts of the reference. The object is a
                // composition, yet the expected DEST is APPLICATION-SW-COMPONENT-TYPE: the kept
                // text wins over the class, and the kept path wins over the name.
                loose.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_ORGPATH", u"/AUTOSAR_Platform/Swc"));
                loose.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_REFERENCE-DEST", u"APPLICATION-SW-COMPONENT-TYPE"));
            }
            m.first.set("Type", loose);
        }
        Krel::testing::CollectingMessageStream messages;
        Krel::testing::ScopedMessageStream scope(&messages);
        Krel::Serializer::XmiWriterFactory factory;
        // The export is expected to succeed in each case, also for the target without a path. That
        // one is reported by a message and does not stop the file from being written.
        ASSERT_TRUE(exporter.write(m.model, dir.upath("main.arxml"), factory));
        const std::string text = element(readFile(dir.path("main.arxml")), "<SW-COMPONENT-PROTOTYPE UUID=\"u-First\">");
        EXPECT_NE(text.find(c.reference), std::string::npos) << text;
        // Compares two truths: Inner is in the parts file exactly when the split was asked for.
        // The other cases thus also check that nothing of Inner is found under that file name.
        EXPECT_EQ(c.target == InnerSplit, readFile(dir.path("parts.arxml")).find("<SHORT-NAME>Inner</SHORT-NAME>") !=
                                              std::string::npos);
        ASSERT_EQ(messages.messages.size(), c.message ? 1u : 0u);
        // The index is reached only when a message is expected, and the assertion on the count has
        // then made sure that there is exactly one.
        if (c.message) { EXPECT_EQ(messages.messages[0].getText().to_string(), c.message); }
    }
}

TEST(Compositions, PrototypesAndConnectorsAreNamedBelowTheComposition) {
    FixedHost host;
    CompositionModel m;
    Krel::testing::LogCapture log;
    TempDir dir;
    // The pointer is kept beside the harness because the test asks the writer for its names after
    // the file is written. The harness has to stay in scope until then.
    auto* writer = new ArxmlWriteTransformer4p0;
    Harness harness(writer);
    harness.write(m.model, dir.path("out.arxml"));
    // One prototype and one connector stand for the two lists. Their names have to contain Top,
    // not just the package, since references from elsewhere are built from these paths.
    for (const auto& named : {std::make_pair(m.first, u"/Pkg/Top/First"), std::make_pair(m.delegation, u"/Pkg/Top/Out")}) {
        const std::optional<std::u16string> qualified = writer->getImpl().findQName(named.first, Krel::String());
        // The lookup gives an empty optional for an object that got no name, so this is asserted
        // before the value is read.
        ASSERT_TRUE(qualified.has_value());
        EXPECT_EQ(*qualified, named.second);
    }
}

TEST(Compositions, EmptyOneHoldsItsIdentifiableContentOnlyAndARoleWritesNothing) {
    ArModel m;
    const Krel::ClassObject composition =
        m.element(m.package(m.root, "Pkg"), "arplatform.composition.CompositionComponent", "C");
    // The long name is the one piece of content besides the short name. The output must hold these
    // two and no empty PORTS, COMPONENTS or CONNECTORS.
    addLongName(m, composition, {{"EN", "Composition"}});
    fixUuids(m);
    // Both calls write the same composition, so the role is the only difference between the full
    // text and nothing. The output is indented by 2 and not by 8, because writeOne() writes it
    // without the packages around it.
    const auto write = [&](const char16_t* role) {
        return writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
            w.writeAutosarCompositionVisit(composition, parent, Krel::String(role));
        });
    };
    EXPECT_EQ(write(u""),
              "  <COMPOSITION-SW-COMPONENT-TYPE UUID=\"u-C\">\n"
              "    <SHORT-NAME>C</SHORT-NAME>\n"
              "    <LONG-NAME>\n"
              "      <L-4 L=\"EN\">Composition</L-4>\n"
              "    </LONG-NAME>\n"
              "  </COMPOSITION-SW-COMPONENT-TYPE>\n");
    EXPECT_EQ(write(u"IMPL"), "");
}

TEST(Compositions, AConnectorWithoutItsEndsIsWrittenWithoutThemAndSaid) {
    // The schema lets a file leave both ends out, and the import keeps such a connector.
    ArModel m;
    // Neither connector has an owner, an end or an instance reference. They are handed to the
    // writer directly and are not reached through a composition.
    const Krel::ClassObject connector = m.make("arplatform.composition.AssemblyConnector", Krel::ClassObject(),
                                               nullptr, "Link");
    const Krel::ClassObject delegation = m.make("arplatform.composition.DelegationConnector", Krel::ClassObject(),
                                                nullptr, "Out");
    // The UUIDs are set by hand on these two objects, in the form "u-" and the name that the
    // expected text uses. The entry ARXML is where the writer finds them.
    for (const Krel::ClassObject& o : {connector, delegation})
        o.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"u-" + Krel::getName(o).str()));
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    EXPECT_EQ(writeOne(m.model,
                       [&](ScriptedWriter4& w, const Context& parent) {
                           // The connectors have no owner to take a path from. This scope puts P/C
                           // on the path stack for both visits, which is why the messages speak of
                           // /P/C/Link and /P/C/Out. It must be open before the first visit.
                           PathScope owner(w.getImpl().fPathStack, u"P/C");
                           w.writeAutosarCompositionVisit(connector, parent, Krel::String());
                           w.writeAutosarCompositionVisit(delegation, parent, Krel::String());
                       }),
              "  <ASSEMBLY-SW-CONNECTOR UUID=\"u-Link\">\n    <SHORT-NAME>Link</SHORT-NAME>\n  </ASSEMBLY-SW-CONNECTOR>\n"
              "  <DELEGATION-SW-CONNECTOR UUID=\"u-Out\">\n    <SHORT-NAME>Out</SHORT-NAME>\n"
              "  </DELEGATION-SW-CONNECTOR>\n");
    std::vector<std::string> texts;
    // The texts are collected into a list so that one comparison checks number, wording and order.
    // Each missing end gives its own message, so two connectors give four.
    for (const Krel::UserMessage& message : messages.messages) texts.push_back(message.getText().to_string());
    const std::string end = ", which the model does not hold";
    EXPECT_EQ(texts, (std::vector<std::string>{"Element '/P/C/Link' is written without its PROVIDER-IREF" + end,
                                               "Element '/P/C/Link' is written without its REQUESTER-IREF" + end,
                                               "Element '/P/C/Out' is written without its INNER-PORT-IREF" + end,
                                               "Element '/P/C/Out' is written without its OUTER-PORT-REF" + end}));
}

TEST(Compositions, TheTagOfEachComponentKind) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    struct Case {
        const char* cls;
        int kind;  // AtomicComponentKind, -1 for none
        const char* expected;
    };
    // The kinds are given as numbers, so the table also fixes the order of the enumeration: a new
    // value in the middle would shift the rows after it. A class that is no component gives
    // UNDEFINED, while an atomic component of an unknown kind ends in an assertion, as checked
    // below.
    const Case cases[] = {
        {"arplatform.composition.CompositionComponent", -1, "COMPOSITION-SW-COMPONENT-TYPE"},
        {"arplatform.component.ParameterComponent", -1, "PARAMETER-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 0, "APPLICATION-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 1, "COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 2, "ECU-ABSTRACTION-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 3, "NV-BLOCK-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 4, "SENSOR-ACTUATOR-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 5, "SERVICE-PROXY-SW-COMPONENT-TYPE"},
        {"arplatform.component.AtomicComponent", 6, "SERVICE-SW-COMPONENT-TYPE"},
        {"arplatform.common.SwAddrMethod", -1, "UNDEFINED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each round adds one more element named C to the same package. This does no harm here,
        // because nothing is exported and the function looks at the one object it is given.
        const Krel::ClassObject component = m.element(pkg, c.cls, "C");
        if (c.kind >= 0)
            mm::arplatform::component::AtomicComponent(component).setKind(
                mm::arplatform::component::AtomicComponentKind(c.kind));
        EXPECT_EQ(ArxmlWriteTransformer4p0::getComponentString(component), bx::i18n::to_ustring(c.expected));
    }
    const Krel::ClassObject odd = m.element(pkg, "arplatform.component.AtomicComponent", "Odd");
    // 7 is the first number after the kinds in the table, so it stands for a value the function
    // has no tag for.
    mm::arplatform::component::AtomicComponent(odd).setKind(mm::arplatform::component::AtomicComponentKind(7));
    EXPECT_EQ(assertionMessage([&] { ArxmlWriteTransformer4p0::getComponentString(odd); }), "Invalid component type");
}

// --- Variant handling ------------------------------------------------------------------------------

// /Pkg with the system constants A and B.
struct VariantModel : ArModel {
    // The package comes first, as both constants are created in it. The names give the paths
    // /Pkg/A and /Pkg/B, which the formulas in the tests contain as plain text.
    Krel::ClassObject pkg = package(root, "Pkg");
    Krel::ClassObject a = element(pkg, "arplatform.variant.SystemConst", "A");
    Krel::ClassObject b = element(pkg, "arplatform.variant.SystemConst", "B");
};

TEST(Variants, ConditionsCarryBindingTimeAndFormulaMarkup) {
    struct Case {
        int bindingTime;
        const char16_t* role;
        const char* body;
        std::string expected;
    };
    // The role decides the tag: variationPoint gives SW-SYSCOND, while an empty role and an
    // unknown one both give CONDITION-ACCESS. In the body a SYSC-REF passes through as markup, but
    // "a <b/> & c" comes out as "a &lt;b/&gt; &amp; c".
    const Case cases[] = {
        {0, u"variationPoint", "<SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SYSC-REF> == 1",
         "  <SW-SYSCOND BINDING-TIME=\"SYSTEM-DESIGN-TIME\"><SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SYSC-REF> == 1"
         "</SW-SYSCOND>\n"},
        {1, u"", "1", "  <CONDITION-ACCESS BINDING-TIME=\"CODE-GENERATION-TIME\">1</CONDITION-ACCESS>\n"},
        {2, u"other", "x", "  <CONDITION-ACCESS BINDING-TIME=\"PRE-COMPILE-TIME\">x</CONDITION-ACCESS>\n"},
        // Markup other than SYSC-REF is written as text.
        {3, u"", "a <b/> & c", "  <CONDITION-ACCESS BINDING-TIME=\"LINK-TIME\">a &lt;b/&gt; &amp; c</CONDITION-ACCESS>\n"},
        // No binding time (an imported condition without BINDING-TIME): none is made up.
        {-1, u"variationPoint", "1", "  <SW-SYSCOND>1</SW-SYSCOND>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        VariantModel m;
        // The condition has no owner and is passed to the visit directly, so the role given there
        // is all the writer knows about its place.
        const Krel::ClassObject condition = m.make("arplatform.variant.ConditionByFormula");
        // For -1 the setter is not called at all, which leaves the binding time unset. That is a
        // different state from the value 0, which is written as SYSTEM-DESIGN-TIME.
        if (c.bindingTime >= 0)
            mm::arplatform::variant::ConditionByFormula(condition).setBindingTime(
                mm::arplatform::variant::BindingTimeKind(c.bindingTime));
        condition.setFromText("Body", c.body);
        Krel::testing::LogCapture log;
        EXPECT_EQ(writeOne(m.model,
                           [&](ScriptedWriter4& w, const Context& parent) {
                               w.writeAutosarVisit(condition, parent, Krel::String(c.role));
                           }),
                  c.expected);
    }
    // 4 is one past the last value used in the table, LINK-TIME with 3. Such a value must end in
    // an assertion and not be written as some text.
    EXPECT_EQ(assertionMessage([] {
                  ArxmlWriteTransformer4p0::bindingTimeEnumToString(mm::arplatform::variant::BindingTimeKind(4));
              }),
              "Unrecognized binding time value");
}

TEST(Variants, ValueVariationPointsReferToTheFirstSystemConstantOnly) {
    struct Case {
        const char* cls;
        const char* tag;
        int constants;
    };
    // The first row has two constants, and still just A is expected. The last row has none, which
    // leaves the element with its binding time and nothing inside, closed in itself.
    const Case cases[] = {
        {"IntegerValueVariationPoint", "INTEGER-VALUE-VARIATION-POINT", 2},
        {"PositiveIntegerValueVariationPoint", "POSITIVE-INTEGER-VALUE-VARIATION-POINT", 1},
        {"UnlimitedIntegerValueVariationPoint", "UNLIMITED-INTEGER-VALUE-VARIATION-POINT", 1},
        {"FloatValueVariationPoint", "FLOAT-VALUE-VARIATION-POINT", 1},
        {"BooleanValueVariationPoint", "BOOLEAN-VALUE-VARIATION-POINT", 1},
        {"NumericalValueVariationPoint", "NUMERICAL-VALUE-VARIATION-POINT", 1},
        {"LimitValueVariationPoint", "LIMIT-VALUE-VARIATION-POINT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        VariantModel m;
        const Krel::ClassObject proxy = m.element(m.pkg, "arplatform.variant.VariationPointProxy", "P");
        // The joined class name is a temporary string. It lives until the end of this statement,
        // so its characters are valid during the call but must not be kept in a variable.
        const Krel::ClassObject value =
            m.make((std::string("arplatform.variant.") + c.cls).c_str(), proxy, "ValueAccess");
        // The seven classes share the features of FormulaExpression, so one wrapper sets the
        // binding time for each row. Being a handle, it changes the object behind "value".
        mm::arplatform::variant::FormulaExpression(value).setBindingTime(
            mm::arplatform::variant::BindingTimeKind::PreCompileTime);
        // The order counts: A is added before B, and the second call adds to the first. Swapping
        // the two lines would make B the first constant and break the expected reference to
        // /Pkg/A.
        if (c.constants > 0) value.set("SysConst", m.a);
        if (c.constants > 1) value.set("SysConst", m.b);
        fixUuids(m);
        const std::string open = "      <" + std::string(c.tag) + " BINDING-TIME=\"PRE-COMPILE-TIME\"";
        const std::string kind = c.constants == 0 ? open + "/>\n"
                                                  : open + ">\n"
                                                           "        <SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SYSC-REF>\n"
                                                           "      </" + std::string(c.tag) + ">\n";
        EXPECT_EQ(writeOne(m.model,
                           [&](ScriptedWriter4& w, const Context& parent) {
                               // The scope has to be open before setQName(), because the name is
                               // formed below the current path: with Pkg on the stack, A becomes
                               // /Pkg/A. B gets no name, as no row expects it in the output.
                               PathScope scope(w.getImpl().fPathStack, u"Pkg");
                               // The constants are named as the package writer would name them.
                               w.getImpl().setQName(m.a, Krel::String());
                               w.writeAutosarVisit(proxy, parent, Krel::String());
                           }),
                  "  <VARIATION-POINT-PROXY UUID=\"u-P\">\n"
                  "    <SHORT-NAME>P</SHORT-NAME>\n"
                  "    <VALUE-ACCESS>\n" +
                      kind +
                      "    </VALUE-ACCESS>\n"
                                  "  </VARIATION-POINT-PROXY>\n");
    }
}

TEST(Variants, ValueVariationPointsWriteTheirFormulaWithEveryReference) {
    struct Case {
        int bindingTime;
        const char16_t* body;
        std::string expected;
    };
    const Case cases[] = {
        // Text before, between and after two references, with characters that need escaping.
        {3,
         u"(<SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/B</SYSC-REF> &lt; 4 &amp;&amp; "
         u"<SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SYSC-REF>) + \u00c4",
         "      <FLOAT-VALUE-VARIATION-POINT BINDING-TIME=\"LINK-TIME\">(<SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/B"
         "</SYSC-REF> &lt; 4 &amp;&amp; <SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SYSC-REF>) + \xc3\x84"
         "</FLOAT-VALUE-VARIATION-POINT>\n"},
        // No binding time: none is made up; a formula without references is its text.
        {-1, u"2", "      <FLOAT-VALUE-VARIATION-POINT>2</FLOAT-VALUE-VARIATION-POINT>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        VariantModel m;
        const Krel::ClassObject proxy = m.element(m.pkg, "arplatform.variant.VariationPointProxy", "P");
        const Krel::ClassObject value = m.make("arplatform.variant.FloatValueVariationPoint", proxy, "ValueAccess");
        const mm::arplatform::variant::FormulaExpression formula(value);
        if (c.bindingTime >= 0) formula.setBindingTime(mm::arplatform::variant::BindingTimeKind(c.bindingTime));
        // With a body the paths come from its text. That is why this test needs neither a path
        // scope nor a name for the constants, unlike the test above.
        formula.setBody(c.body);
        // The references the import gives beside the Body do not add to it.
        value.set("SysConst", m.b);
        // Both constants are set although the body already refers to them. If they were written as
        // well, SYSC-REF elements would follow the formula and the comparison would fail.
        value.set("SysConst", m.a);
        fixUuids(m);
        EXPECT_EQ(writeOne(m.model,
                           [&](ScriptedWriter4& w, const Context& parent) {
                               w.writeAutosarVisit(proxy, parent, Krel::String());
                           }),
                  "  <VARIATION-POINT-PROXY UUID=\"u-P\">\n"
                  "    <SHORT-NAME>P</SHORT-NAME>\n"
                  "    <VALUE-ACCESS>\n" +
                      c.expected +
                      "    </VALUE-ACCESS>\n"
                      "  </VARIATION-POINT-PROXY>\n");
    }
}

TEST(Variants, ProxyWithConditionOrNothing) {
    VariantModel m;
    const Krel::ClassObject with = m.element(m.pkg, "arplatform.variant.VariationPointProxy", "With");
    // The condition belongs to the proxy as its ConditionAccess and has no binding time, so
    // CONDITION-ACCESS is expected without the attribute.
    m.make("arplatform.variant.ConditionByFormula", with, "ConditionAccess").setFromText("Body", "1");
    // A proxy with neither condition nor value is still written with its name. No empty
    // VALUE-ACCESS or CONDITION-ACCESS may appear.
    const Krel::ClassObject without = m.element(m.pkg, "arplatform.variant.VariationPointProxy", "Without");
    fixUuids(m);
    EXPECT_EQ(writeOne(m.model,
                       [&](ScriptedWriter4& w, const Context& parent) {
                           w.writeAutosarVisit(with, parent, Krel::String());
                           w.writeAutosarVisit(without, parent, Krel::String());
                       }),
              "  <VARIATION-POINT-PROXY UUID=\"u-With\">\n"
              "    <SHORT-NAME>With</SHORT-NAME>\n"
              "    <CONDITION-ACCESS>1</CONDITION-ACCESS>\n"
              "  </VARIATION-POINT-PROXY>\n"
              "  <VARIATION-POINT-PROXY UUID=\"u-Without\">\n"
              "    <SHORT-NAME>Without</SHORT-NAME>\n"
              "  </VARIATION-POINT-PROXY>\n");
}

TEST(Variants, ValueSetsVariantsAndConstantsAsPackageElements) {
    FixedHost host;
    VariantModel m;
    const Krel::ClassObject set = m.element(m.pkg, "arplatform.variant.SystemConstValueSet", "Values");
    // Adds an entry for A with a number and any number of formulas. The number is set in each
    // case, so the entries below show when a formula takes its place.
    const auto value = [&](double number, std::initializer_list<const char16_t*> formulas) {
        const Krel::ClassObject v = m.make("arplatform.variant.SystemConstValue", set, "SysConstValue");
        v.set("SysConst", m.a);
        mm::arplatform::variant::SystemConstValue(v).setValue(number);
        for (const char16_t* formula : formulas) mm::arplatform::variant::SystemConstValue(v).ValueVariationPoint().append(formula);
    };
    // What is expected for VALUE: 2.5 without a formula gives the number; 3 with one formula gives
    // the formula; 4 with two formulas gives the number again, as there is no single formula to
    // use.
    value(2.5, {});
    value(3, {u"<SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/B</SYSC-REF> + \u00c4"});
    value(4, {u"1", u"2"});
    // An entry without a value.
    m.make("arplatform.variant.SystemConstValue", set, "SysConstValue").set("SysConst", m.a);
    m.element(m.pkg, "arplatform.variant.SystemConstValueSet", "Empty");
    const Krel::ClassObject base = m.element(m.pkg, "arplatform.variant.PredefinedVariant", "Base");
    const Krel::ClassObject full = m.element(m.pkg, "arplatform.variant.PredefinedVariant", "Full");
    // Full refers to one element of each kind, and the included variant has to be written before
    // the value sets. Base has neither list and must come out without the two wrappers.
    full.set("IncludedVariant", base);
    full.set("SysConstValueSet", set);
    // Called after the last element is made, as the checks below find their elements by the fixed
    // UUIDs. The value entries are expected without UUID and without name.
    fixUuids(m);
    // One export serves all the checks that follow, and each takes its element out of the same
    // text.
    const std::string text = exportText(m.model);
    EXPECT_EQ(element(text, "<SW-SYSTEMCONST UUID=\"u-A\">"),
              "        <SW-SYSTEMCONST UUID=\"u-A\">\n"
              "          <SHORT-NAME>A</SHORT-NAME>\n"
              "        </SW-SYSTEMCONST>\n");
    EXPECT_EQ(element(text, "<SW-SYSTEMCONSTANT-VALUE-SET UUID=\"u-Values\">"),
              "        <SW-SYSTEMCONSTANT-VALUE-SET UUID=\"u-Values\">\n"
              "          <SHORT-NAME>Values</SHORT-NAME>\n"
              "          <SW-SYSTEMCONSTANT-VALUES>\n"
              "            <SW-SYSTEMCONST-VALUE>\n"
              "              <SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SW-SYSTEMCONST-REF>\n"
              "              <VALUE>2.5</VALUE>\n"
              "            </SW-SYSTEMCONST-VALUE>\n"
              "            <SW-SYSTEMCONST-VALUE>\n"
              "              <SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SW-SYSTEMCONST-REF>\n"
              "              <VALUE><SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/B</SYSC-REF> + \xc3\x84</VALUE>\n"
              "            </SW-SYSTEMCONST-VALUE>\n"
              "            <SW-SYSTEMCONST-VALUE>\n"
              "              <SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SW-SYSTEMCONST-REF>\n"
              "              <VALUE>4</VALUE>\n"
              "            </SW-SYSTEMCONST-VALUE>\n"
              "            <SW-SYSTEMCONST-VALUE>\n"
              "              <SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SW-SYSTEMCONST-REF>\n"
              "            </SW-SYSTEMCONST-VALUE>\n"
              "          </SW-SYSTEMCONSTANT-VALUES>\n"
              "        </SW-SYSTEMCONSTANT-VALUE-SET>\n")
        << text;
    // A set without entries is written without SW-SYSTEMCONSTANT-VALUES.
    EXPECT_EQ(element(text, "<SW-SYSTEMCONSTANT-VALUE-SET UUID=\"u-Empty\">"),
              "        <SW-SYSTEMCONSTANT-VALUE-SET UUID=\"u-Empty\">\n"
              "          <SHORT-NAME>Empty</SHORT-NAME>\n"
              "        </SW-SYSTEMCONSTANT-VALUE-SET>\n");
    EXPECT_EQ(element(text, "<PREDEFINED-VARIANT UUID=\"u-Base\">"),
              "        <PREDEFINED-VARIANT UUID=\"u-Base\">\n"
              "          <SHORT-NAME>Base</SHORT-NAME>\n"
              "        </PREDEFINED-VARIANT>\n");
    EXPECT_EQ(element(text, "<PREDEFINED-VARIANT UUID=\"u-Full\">"),
              "        <PREDEFINED-VARIANT UUID=\"u-Full\">\n"
              "          <SHORT-NAME>Full</SHORT-NAME>\n"
              "          <INCLUDED-VARIANT-REFS>\n"
              "            <INCLUDED-VARIANT-REF DEST=\"PREDEFINED-VARIANT\">/Pkg/Base</INCLUDED-VARIANT-REF>\n"
              "          </INCLUDED-VARIANT-REFS>\n"
              "          <SW-SYSTEMCONSTANT-VALUE-SET-REFS>\n"
              "            <SW-SYSTEMCONSTANT-VALUE-SET-REF DEST=\"SW-SYSTEMCONSTANT-VALUE-SET\">/Pkg/Values"
              "</SW-SYSTEMCONSTANT-VALUE-SET-REF>\n"
              "          </SW-SYSTEMCONSTANT-VALUE-SET-REFS>\n"
              "        </PREDEFINED-VARIANT>\n");
}

TEST(PackageElements, OnePlacedElsewhereIsWrittenThereOnly) {
    // One class for each kind of package element these tests cover. Each has to respect the
    // mapping, since a writer that ignored it would write the element in its own package as well.
    const char* const classes[] = {"arplatform.composition.CompositionComponent", "arplatform.variant.SystemConst",
                                   "arplatform.variant.SystemConstValueSet", "arplatform.variant.PredefinedVariant"};
    for (const char* cls : classes) {
        SCOPED_TRACE(cls);
        FixedHost host;
        ArModel m;
        const Krel::ClassObject pkg = m.package(m.root, "Pkg");
        // Moved is created before Stays. Written in its own package it would come first, so the
        // order checked below can hold only if it really went to the other package.
        const Krel::ClassObject moved = m.element(pkg, cls, "Moved");
        m.element(pkg, "arplatform.variant.SystemConst", "Stays");
        // The function is called with the writer before it writes, as the mapping has to be known
        // when Pkg is reached. Other does not exist in the model: the mapped path alone makes the
        // writer create that package.
        const std::string text = exportText(m.model, [&](ArxmlWriteTransformer4p0& w) {
            w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(moved), u"/Other/Moved", Krel::String());
        });
        // This check also supports the two comparisons below. A name that is not found gives npos,
        // which is greater than any position, so a missing Moved would pass them unnoticed.
        EXPECT_EQ(count(text, "<SHORT-NAME>Moved</SHORT-NAME>"), 1u) << text;
        // Pkg keeps the other element; Moved is in Other, which follows it.
        EXPECT_LT(text.find("<SHORT-NAME>Stays</SHORT-NAME>"), text.find("<SHORT-NAME>Other</SHORT-NAME>")) << text;
        EXPECT_LT(text.find("<SHORT-NAME>Other</SHORT-NAME>"), text.find("<SHORT-NAME>Moved</SHORT-NAME>")) << text;
    }
}

// --- A whole file against the schema ------------------------------------------------------------
// (Variation point proxies belong to internal behaviours, whose writer is not part of this test.)

TEST(Exporter, AFileOfEveryKindThisWriterWritesValidates) {
    // The schema check needs the external tool xmllint. Without it the test is reported as skipped
    // and not as passed.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    FixedHost host;
    ArModel m;
    const Krel::ClassObject admin = m.make("arplatform.common.AdminData", m.root, "adminData");
    // The administrative data is filled on several levels, with language, revision, modification
    // and tool data. The schema fixes the order of such children, so a writer that mixes them up
    // is noticed here even though no text is compared.
    admin.setFromText("language", "EN");
    addTexts(m, admin, "usedLanguage", "MultiLanguagePlainText", "L10", "LPlainText", {{"EN", "English"}});
    const Krel::ClassObject revision = m.make("arplatform.documentation.DocRevision", admin, "docRevision");
    revision.setFromText("revisionLabel", "1.0.0");
    revision.setFromText("date", "2024-01-31");
    const Krel::ClassObject modification = m.make("arplatform.documentation.Modification", revision, "modification");
    addTexts(m, modification, "change", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph", {{"EN", "new"}});
    const Krel::ClassObject group = m.make("arplatform.common.Sdg", admin, "sdg");
    group.setFromText("gid", "Tool");
    m.make("arplatform.common.Sd", group, "sdgContents").setFromText("Value", "42");

    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    addLongName(m, pkg, {{"EN", "Package"}});
    addDesc(m, pkg, {{"EN", "All kinds"}});
    pkg.setFromText("category", "EXAMPLE");
    const Krel::ClassObject method = m.element(pkg, "arplatform.common.SwAddrMethod", "Code");
    method.setFromText("SectionType", "CODE");
    m.make("foundation.Comment", method, "ownedComment").setFromText("body", "a host comment");
    const Krel::ClassObject a = m.element(pkg, "arplatform.variant.SystemConst", "A");
    const Krel::ClassObject set = m.element(pkg, "arplatform.variant.SystemConstValueSet", "Values");
    const Krel::ClassObject value = m.make("arplatform.variant.SystemConstValue", set, "SysConstValue");
    // The value has no number, just the formula added next. Its path /Pkg/A is plain text and has
    // to follow the names of the package and of the constant.
    value.set("SysConst", a);
    mm::arplatform::variant::SystemConstValue(value).ValueVariationPoint().append(
        u"<SYSC-REF DEST=\"SW-SYSTEMCONST\">/Pkg/A</SYSC-REF>");
    m.element(pkg, "arplatform.variant.PredefinedVariant", "Variant").set("SysConstValueSet", set);
    const Krel::ClassObject inner = m.element(pkg, "arplatform.composition.CompositionComponent", "Inner");
    const Krel::ClassObject top = m.element(pkg, "arplatform.composition.CompositionComponent", "Top");
    // The prototype gives the file a TYPE-TREF between two compositions of the same package. Its
    // target Inner is part of the export.
    m.make("arplatform.composition.ComponentPrototype", top, "Components", "Part").set("Type", inner);

    TempDir dir;
    mmArplatform::ArxmlExporter exporter;
    Krel::Serializer::XmiWriterFactory factory;
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    // Asserted, because the checks below read the file. The message scope is already open here, so
    // that messages given during the writing are caught.
    ASSERT_TRUE(exporter.write(m.model, dir.upath("all.arxml"), factory));
    // No message means that the writer missed no required part and found a path for each
    // reference. The schema check could not tell the latter, as it does not look up the paths.
    EXPECT_TRUE(messages.messages.empty());
    const std::string file = dir.path("all.arxml");
    // The result is looked up by the same path that was passed in. On failure the whole file is
    // printed, since the temporary directory may be gone when the output is read.
    EXPECT_TRUE(xmllint({file}, kSchema403, dir)[file]) << readFile(file);
}

} // namespace
} // namespace writer4test
