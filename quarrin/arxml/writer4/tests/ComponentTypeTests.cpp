// The AUTOSAR 4.0 writers of component types and SWC implementations, on components built in the
// test: the atomic kinds with their ports and behaviour, parameter components, where an atomic
// component's implementation is queued, and the implementation's code descriptors.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace writer4test {
namespace {

namespace component = mm::arplatform::component;

// /A/B/C, an atomic component of the kind, and /A/B/Maps, a data type mapping set.
struct ComponentModel : ArModel {
    // Two nested packages let the tests tell an absolute implementation package, /Impl, from a
    // relative one, which ends up below the component's package as /A/B/Impl. The members
    // initialise in this order, each inside the one before.
    Krel::ClassObject a = package(root, "A");
    Krel::ClassObject b = package(a, "B");
    Krel::ClassObject swc = element(b, "arplatform.component.AtomicComponent", "C");

    // Takes a plain int and casts it, so that a test can also set a value that the enumeration
    // does not name.
    explicit ComponentModel(int kind = 0) {
        component::AtomicComponent(swc).setKind(component::AtomicComponentKind(kind));
    }
    Krel::ClassObject behaviour(const char* name = "Ib") const {
        return make("arplatform.behavior.ApplicationComponentBehavior", swc, "Behavior", name);
    }
};

// The text of one dispatch of the object with the role under /A/B/, indented from 0.
std::string write(const ArModel& m, const Krel::ClassObject& object, const char16_t* role = u"") {
    // The UUIDs must be fixed before the writing, because the expected texts hold values such as
    // u-C that follow from the names.
    fixUuids(m);
    const std::string text = writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        // The components of these tests live in /A/B, so this is the owner's path for the object
        // that is visited. References inside it, like the one to Maps, come out as full paths.
        PathScope owner(w.getImpl().fPathStack, u"A/B");
        w.writeAutosarVisit(object, parent, Krel::String(role));
    });
    return dedent(text, 2);
}

// Kind 3 is the NV block. The port has no interface, so its element holds just a name, and the
// ports come before the behaviour although the long name is added last.
TEST(ComponentTypes, AtomicKindWithPortsAndBehaviourInItsWrapper) {
    ComponentModel m(3);
    m.make("arplatform.port.DataReceiverPort", m.swc, "ReceiverPorts", "In");
    m.behaviour();
    addLongName(m, m.swc, {{"EN", "Block"}});
    EXPECT_EQ(write(m, m.swc),
              "<NV-BLOCK-SW-COMPONENT-TYPE UUID=\"u-C\">\n"
              "  <SHORT-NAME>C</SHORT-NAME>\n"
              "  <LONG-NAME>\n"
              "    <L-4 L=\"EN\">Block</L-4>\n"
              "  </LONG-NAME>\n"
              "  <PORTS>\n"
              "    <R-PORT-PROTOTYPE UUID=\"u-In\">\n"
              "      <SHORT-NAME>In</SHORT-NAME>\n"
              "    </R-PORT-PROTOTYPE>\n"
              "  </PORTS>\n"
              "  <INTERNAL-BEHAVIORS>\n"
              "    <SWC-INTERNAL-BEHAVIOR UUID=\"u-Ib\">\n"
              "      <SHORT-NAME>Ib</SHORT-NAME>\n"
              "      <HANDLE-TERMINATION-AND-RESTART>NO-SUPPORT</HANDLE-TERMINATION-AND-RESTART>\n"
              "      <SUPPORTS-MULTIPLE-INSTANTIATION>false</SUPPORTS-MULTIPLE-INSTANTIATION>\n"
              "    </SWC-INTERNAL-BEHAVIOR>\n"
              "  </INTERNAL-BEHAVIORS>\n"
              "</NV-BLOCK-SW-COMPONENT-TYPE>\n");
}

// The position in the table is the numeric value of the kind, so the tags have to stay in the
// order of the enumeration. Kind 0, for example, gives APPLICATION-SW-COMPONENT-TYPE and kind 6
// SERVICE-SW-COMPONENT-TYPE.
TEST(ComponentTypes, EachKindItsTagAndAKindOutsideTheTableEndsTheExport) {
    const char* const tags[] = {"APPLICATION-SW-COMPONENT-TYPE",       "COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE",
                                "ECU-ABSTRACTION-SW-COMPONENT-TYPE",   "NV-BLOCK-SW-COMPONENT-TYPE",
                                "SENSOR-ACTUATOR-SW-COMPONENT-TYPE",   "SERVICE-PROXY-SW-COMPONENT-TYPE",
                                "SERVICE-SW-COMPONENT-TYPE"};
    // The bound has to grow with the table. Each kind gets a fresh model, because the constructor
    // is what sets it.
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(tags[kind]);
        ComponentModel m(kind);
        EXPECT_EQ(write(m, m.swc), std::string("<") + tags[kind] + " UUID=\"u-C\">\n  <SHORT-NAME>C</SHORT-NAME>\n</" +
                                       tags[kind] + ">\n");
    }
    // 7 is the first value past the table. The export must stop with an assertion and not write a
    // component under a wrong tag.
    ComponentModel odd(7);
    EXPECT_EQ(exportAssertion(odd.model), "Invalid component type");
}

// Unlike behaviours, component types do look at the role: they are written for the empty one, and
// an unknown role gives no text at all.
TEST(ComponentTypes, OtherRolesWriteNothing) {
    ComponentModel m;
    const Krel::ClassObject parameters = m.element(m.b, "arplatform.component.ParameterComponent", "P");
    for (const char16_t* role : {u"TYPE", u"X"}) {
        EXPECT_EQ(write(m, m.swc, role), "");
        EXPECT_EQ(write(m, parameters, role), "");
    }
    // IMPL is checked for the parameter component only. For an atomic component that role stands
    // for its implementation, which the tests further down cover.
    EXPECT_EQ(write(m, parameters, u"IMPL"), "");
}

// A parameter component has no behaviour, so its mapping set references sit directly below it,
// after the ports. The sender port becomes a P-PORT-PROTOTYPE.
TEST(ComponentTypes, ParameterComponentWithPortsAndMappingReferences) {
    ComponentModel m;
    const Krel::ClassObject parameters = m.element(m.b, "arplatform.component.ParameterComponent", "P");
    m.make("arplatform.port.ParameterSenderPort", parameters, "ParameterSenderPorts", "Out");
    parameters.set("DataTypeMapping", m.element(m.b, "arplatform.common.DataTypeMappingSet", "Maps"));
    EXPECT_EQ(write(m, parameters),
              "<PARAMETER-SW-COMPONENT-TYPE UUID=\"u-P\">\n"
              "  <SHORT-NAME>P</SHORT-NAME>\n"
              "  <PORTS>\n"
              "    <P-PORT-PROTOTYPE UUID=\"u-Out\">\n"
              "      <SHORT-NAME>Out</SHORT-NAME>\n"
              "    </P-PORT-PROTOTYPE>\n"
              "  </PORTS>\n"
              "  <DATA-TYPE-MAPPING-REFS>\n"
              "    <DATA-TYPE-MAPPING-REF DEST=\"DATA-TYPE-MAPPING-SET\">/A/B/Maps</DATA-TYPE-MAPPING-REF>\n"
              "  </DATA-TYPE-MAPPING-REFS>\n"
              "</PARAMETER-SW-COMPONENT-TYPE>\n");
}

// --- Implementations -----------------------------------------------------------------------------

// The export of the model with the writer configured; the writer's recorded path of the component's
// implementation and the file.
struct Exported {
    // A path recorded here does not mean that the implementation was written: an unmapped
    // component has its path recorded and no element in the file. Tests that care look at the text
    // as well.
    std::u16string implementationPath;  // empty when none was recorded
    std::string text;
};
// Runs a whole export, not a single dispatch, since an implementation is queued during the visit
// of its component and written elsewhere in the file.
Exported exportWith(const ArModel& m, const Krel::ClassObject& swc,
                    const std::function<void(ArxmlWriteTransformer4p0&)>& configure) {
    FixedHost host(true);
    fixUuids(m);
    Krel::testing::LogCapture log;
    TempDir dir;
    // The raw pointer is kept beside the harness because it is needed twice: to configure the
    // writer before the export, and to ask for the recorded path afterwards.
    auto* writer = new ArxmlWriteTransformer4p0;
    Harness harness(writer);
    // Has to come before the write, as the package name, the file list and the path mappings steer
    // what the export queues.
    configure(*writer);
    harness.write(m.model, dir.path("out.arxml"));
    Exported result;
    // The path is stored under the component together with the role IMPL, apart from the
    // component's own path. Asked before the write, it would not be there yet.
    if (const std::optional<std::u16string> path = writer->getImpl().findQName(swc, Krel::String(u"IMPL")))
        result.implementationPath = *path;
    result.text = readFile(dir.path("out.arxml"));
    return result;
}

// An absolute package name is used as it stands, a relative one is put below the component's
// package, and an empty one leaves the implementation in that package. So /Impl gives /Impl/C,
// Impl gives /A/B/Impl/C, and no name gives /A/B/C, the same path as the component.
TEST(Implementations, QueuedForThePackageTheSettingsGive) {
    struct Case {
        const char* what;
        const char16_t* packageName;  // the implementation package setting
        // A path mapped for IMPL beats the package setting and also replaces the name: the element
        // is called Name, not C, even though the package setting is Impl.
        const char16_t* userPath;     // mapped for the role "IMPL"; null: the component's own path for ""
        const char16_t* expected;
    };
    const Case cases[] = {
        {"absolute package", u"/Impl", nullptr, u"/Impl/C"},
        {"relative package", u"Impl", nullptr, u"/A/B/Impl/C"},
        {"no package name", u"", nullptr, u"/A/B/C"},
        {"user path", u"Impl", u"/X/Y/Name", u"/X/Y/Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentModel m;
        const Krel::ClassObject swc = m.swc;
        const Exported out = exportWith(m, swc, [&](ArxmlWriteTransformer4p0& w) {
            w.setImplementationPkgName(c.packageName);
            // Each case maps the component exactly once, for one role or the other. Either mapping
            // is enough to get the implementation written, which the last check of the loop relies
            // on.
            if (c.userPath)
                w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(swc), c.userPath, Krel::String(u"IMPL"));
            else
                w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(swc), u"/A/B/C", Krel::String());
        });
        EXPECT_EQ(bx::i18n::to_string(out.implementationPath), bx::i18n::to_string(c.expected));
        EXPECT_NE(out.text.find("<SWC-IMPLEMENTATION UUID="), std::string::npos) << out.text;
    }
}

// This component has no package of its own, so a relative package name has nothing to be put below
// and is taken from the top: Impl becomes /Impl/.
TEST(Implementations, AComponentBelowTheRootQueuesItsImplementationAtTheTop) {
    ArModel m;
    const Krel::ClassObject swc = m.element(m.root, "arplatform.component.AtomicComponent", "C");
    fixUuids(m);
    std::vector<std::string> queued;
    runScript4(m.model, [&](ScriptedWriter4& w) {
        // The script runs once for each pass. Looking at the first pass alone keeps the queue from
        // being recorded a second time.
        if (w.pass2()) return;
        w.setImplementationPkgName(u"Impl");
        AutosarElement test = w.addElement(Krel::String(u"TEST"));
        w.writeAutosarVisit(swc, test.getTop(), Krel::String());
        // The queue is keyed by the path of the target package, with a slash at the end, and not
        // by the path of the implementation.
        for (const auto& entry : w.getImpl().fAdditionalElements) queued.push_back(bx::i18n::to_string(entry.first));
    });
    EXPECT_EQ(queued, std::vector<std::string>{"/Impl/"});
}

TEST(Implementations, WrittenOnlyForAMappedComponentAndNamedInBothPasses) {
    ComponentModel m;
    // Only the package name is set here and no path is mapped. The implementation then gets its
    // path, /A/B/Impl/C, but no element in the file.
    const Exported unmapped = exportWith(m, m.swc, [](ArxmlWriteTransformer4p0& w) { w.setImplementationPkgName(u"Impl"); });
    EXPECT_EQ(unmapped.text.find("SWC-IMPLEMENTATION"), std::string::npos) << unmapped.text;
    EXPECT_EQ(bx::i18n::to_string(unmapped.implementationPath), "/A/B/Impl/C");

    // The first pass names the implementation but writes nothing; the second writes it.
    ComponentModel mapped;
    // This half dispatches the implementation directly and not through a whole export, so it has
    // to fix the UUIDs itself.
    fixUuids(mapped);
    std::string firstPass;
    std::u16string firstName;
    const std::string text = runScript4(mapped.model, [&](ScriptedWriter4& w) {
        // The mapping rules out the other reason for missing text: this component would be
        // written, so an empty result can only come from the pass.
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(mapped.swc), u"/A/B/C", Krel::String());
        AutosarElement test = w.addElement(Krel::String(u"TEST"));
        // No package name is set in this script. The recorded name comes from this path and the
        // component's name: A/B/Impl and C give /A/B/Impl/C.
        PathScope owner(w.getImpl().fPathStack, u"A/B/Impl");
        // The visit happens in the first pass alone, so any text in the result would have been
        // written by a pass that should only collect names. TEST itself is added in both passes
        // and stays empty.
        if (!w.pass2()) {
            w.writeAutosarVisit(mapped.swc, test.getTop(), Krel::String(u"IMPL"));
            if (const auto name = w.getImpl().findQName(mapped.swc, Krel::String(u"IMPL"))) firstName = *name;
        }
    });
    EXPECT_EQ(text, "<TEST/>\n");
    EXPECT_EQ(bx::i18n::to_string(firstName), "/A/B/Impl/C");
}

TEST(Implementations, FixedAndHostGivenChildrenAndTheBehaviourReference) {
    ComponentModel m;
    m.behaviour();
    // The tool info stored under ARXML_IMPL supplies the UUID of the implementation. It appears in
    // the output as impl-uuid, in place of one made from the component's name.
    m.swc.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_IMPL", u"impl-uuid"));
    const Exported out = exportWith(m, m.swc, [&](ArxmlWriteTransformer4p0& w) {
        w.setImplementationPkgName(u"Impl");
        // The model name ends up in the name of the resource consumption, RsrcCons_Demo.
        w.setModelName(u"Demo");
        // Without this mapping the export would leave the implementation out, and there would be
        // no element to compare.
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.swc), u"/A/B/C", Krel::String());
    });
    // In the package Impl below /A/B.
    EXPECT_EQ(element(out.text, "<SWC-IMPLEMENTATION"),
              "                <SWC-IMPLEMENTATION UUID=\"impl-uuid\">\n"
              "                  <SHORT-NAME>C</SHORT-NAME>\n"
              "                  <CODE-DESCRIPTORS>\n"
              "                    <CODE>\n"
              "                      <SHORT-NAME>Code</SHORT-NAME>\n"
              "                    </CODE>\n"
              "                  </CODE-DESCRIPTORS>\n"
              "                  <PROGRAMMING-LANGUAGE>C</PROGRAMMING-LANGUAGE>\n"
              "                  <RESOURCE-CONSUMPTION>\n"
              "                    <SHORT-NAME>RsrcCons_Demo</SHORT-NAME>\n"
              "                  </RESOURCE-CONSUMPTION>\n"
              "                  <SW-VERSION>1.7.0</SW-VERSION>\n"
              "                  <USED-CODE-GENERATOR>Pellucor 9.1 (R1) 01-Jan-2025</USED-CODE-GENERATOR>\n"
              "                  <VENDOR-ID>0</VENDOR-ID>\n"
              "                  <BEHAVIOR-REF DEST=\"SWC-INTERNAL-BEHAVIOR\">/A/B/C/Ib</BEHAVIOR-REF>\n"
              "                </SWC-IMPLEMENTATION>\n")
        << out.text;
}

TEST(Implementations, CodeDescriptorsLabelledByFileNameAndCategorisedByExtension) {
    struct Case {
        const char* what;
        // An unset list and an empty one are different cases: unset writes no
        // ARTIFACT-DESCRIPTORS, empty writes the element without content.
        std::vector<const char16_t*> files;  // {nullptr}: the list is unset
        std::string expected;                // the CODE element's children after SHORT-NAME
    };
    const auto object = [](const char* label, const char* category) {
        return std::string("    <AUTOSAR-ENGINEERING-OBJECT>\n      <SHORT-LABEL>") + label +
               "</SHORT-LABEL>\n      <CATEGORY>" + category + "</CATEGORY>\n    </AUTOSAR-ENGINEERING-OBJECT>\n";
    };
    // The extensions h and hpp give SWHDR, and the other ones tried here give SWSRC. The
    // comparison respects case and knows no further header endings, so x.H and y.hxx count as
    // sources.
    const Case cases[] = {
        {"unset", {nullptr}, ""},
        {"empty", {}, "  <ARTIFACT-DESCRIPTORS/>\n"},
        {"source and header", {u"src/a.c", u"inc/b.h"},
         "  <ARTIFACT-DESCRIPTORS>\n" + object("a_c", "SWSRC") + object("b_h", "SWHDR") + "  </ARTIFACT-DESCRIPTORS>\n"},
        {"one name twice", {u"src/a.c", u"lib/a.c", u"x.hpp"},
         "  <ARTIFACT-DESCRIPTORS>\n" + object("src_a_c", "SWSRC") + object("lib_a_c", "SWSRC") +
             object("x_hpp", "SWHDR") + "  </ARTIFACT-DESCRIPTORS>\n"},
        {"header extensions compared exactly", {u"x.H", u"y.hxx"},
         "  <ARTIFACT-DESCRIPTORS>\n" + object("x_H", "SWSRC") + object("y_hxx", "SWSRC") + "  </ARTIFACT-DESCRIPTORS>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentModel m;
        const Exported out = exportWith(m, m.swc, [&](ArxmlWriteTransformer4p0& w) {
            // The check for an empty vector must come first, as files[0] may not be read on one.
            // An empty vector still sets a list, with no entries; only the null entry skips the
            // call.
            if (c.files.empty() || c.files[0]) {
                Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>();
                for (const char16_t* file : c.files) files.append(Krel::String(file));
                w.setCodeDescriptorFiles(files);
            }
            w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.swc), u"/A/B/C", Krel::String());
        });
        std::string code = element(out.text, "<CODE>");
        const std::size_t at = code.find("<SHORT-NAME>Code</SHORT-NAME>\n");
        ASSERT_NE(at, std::string::npos) << out.text;
        // 30 is the length of the line searched for above: 12 for the opening tag, 4 for Code, 13
        // for the closing tag and 1 for the line break.
        code = code.substr(at + 30);
        // Cuts off the closing CODE line. The search starts before the final line break and finds
        // the one ahead of that line. In the unset case there is none, so npos + 1 wraps to 0 and
        // the text becomes empty, as expected.
        code = code.substr(0, code.rfind('\n', code.size() - 2) + 1);
        // Relative to CODE's indentation.
        EXPECT_EQ(dedent(code, 16), c.expected);
    }
}

TEST(Implementations, ALabelLongerThanTheShortNameLimitIsShortened) {
    ComponentModel m;
    const Exported out = exportWith(m, m.swc, [&](ArxmlWriteTransformer4p0& w) {
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>();
        // 40 characters, which is above the limit of 32 for a label.
        files.append(Krel::String(u"a_very_long_file_name_of_a_source_file.c"));
        w.setCodeDescriptorFiles(files);
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.swc), u"/A/B/C", Krel::String());
    });
    const std::string label = element(out.text, "<SHORT-LABEL>");
    const std::size_t open = label.find('>') + 1;
    const std::string text = label.substr(open, label.find('<', open) - open);
    // The dot is replaced first and the result shortened after that, so the expected label is made
    // from the name that already ends in _c.
    EXPECT_EQ(text, bx::i18n::to_string(mmArplatform::Utils::makeShort(u"a_very_long_file_name_of_a_source_file_c", 32)));
    // Checks the limit on its own, since the comparison above would also pass if makeShort
    // returned a longer text.
    EXPECT_LE(text.size(), 32u);
}

// The extension decides the category of a descriptor, so a name without one cannot be placed and
// stops the export.
TEST(Implementations, AFileWithoutExtensionEndsTheExport) {
    ComponentModel m;
    FixedHost host;
    fixUuids(m);
    Krel::testing::LogCapture log;
    TempDir dir;
    auto* writer = new ArxmlWriteTransformer4p0;
    Harness harness(writer);
    Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>();
    files.append(Krel::String(u"Makefile"));
    // The list and the mapping are both needed to reach the assertion: the files are only looked
    // at when the implementation is really written.
    writer->setCodeDescriptorFiles(files);
    writer->mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.swc), u"/A/B/C", Krel::String());
    // Only the write is expected to fail, which is why this test sets up the export itself and
    // wraps just this call.
    EXPECT_EQ(assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); }), "File extension missing.");
}

} // namespace
} // namespace writer4test
