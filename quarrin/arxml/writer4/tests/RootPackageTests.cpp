// The AUTOSAR 4.0 writer's tables, the file frame (comment, root, options, split files, queued
// packages), packages and the identifiable content of elements, and data-prototype categories.
#include <map>

#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Writer4TestSupport.hpp"
#include "arxml/writer/WriterClassList.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer4test {
namespace {

// --- Dispatch tables ---------------------------------------------------------------------------------

TEST(Tables, EveryFamilyListsItsClassesAndTheTablesAreShared) {
    // The second writer exists only so that its table pointers can be compared with the first
    // one's below.
    ArxmlWriteTransformer4p0 first, second;
    struct Case {
        const char* family;
        const ArxmlWriteTransformerBase::DispatchTable* table;
        std::size_t entries;  // the default entry, then the listed classes
    };
    // Sizes are written as 1 + n so that the default entry at index 0 stays visible: Autosar lists
    // 54 classes and so has 55 entries, with its classes at indexes 1 to 54. Adding a class to a
    // family means raising n here and the total of 148 in the next test.
    const Case cases[] = {
        {"Autosar", first.getAutosarTable(), 1 + 54}, {"Port", first.getPortTable(), 1 + 9},
        {"Interface", first.getInterfaceTable(), 1 + 2}, {"Composition", first.getCompositionTable(), 1 + 4},
        {"Type", first.getTypeTable(), 1 + 20},       {"Bhv", first.getBhvTable(), 1 + 38},
        {"IRef", first.getIRefTable(), 1 + 11},       {"Const", first.getConstTable(), 1 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // An assertion that ends the test, because the next line dereferences the pointer.
        ASSERT_NE(c.table, nullptr);
        EXPECT_EQ(c.table->size(), c.entries);
    }
    // Equal addresses, not just equal contents: two writer objects must hand out the same table.
    // One small check on two of the eight families stands for the rest.
    EXPECT_EQ(first.getAutosarTable(), second.getAutosarTable());
    EXPECT_EQ(first.getBhvTable(), second.getBhvTable());
    // The root and packages come first; system constants reach the Autosar family, their proxies Bhv.
    EXPECT_EQ(first.getAutosarTable()->entryForClass(mm::foundation::Domain::MetaClass()), 1u);
    // Index 3 is the position in the list, so a class inserted ahead of Package moves this number.
    EXPECT_EQ(first.getAutosarTable()->entryForClass(mm::arplatform::common::Package::MetaClass()), 3u);
    // With 55 entries, 54 is the last index. A class appended behind SwAddrMethod leaves this line
    // valid but changes the size checked above; one inserted ahead of it changes both.
    EXPECT_EQ(first.getAutosarTable()->entryForClass(mm::arplatform::common::SwAddrMethod::MetaClass()), 54u);
}

// Every class the AUTOSAR 4.0 column lists reaches a writer of its own in that family, not the
// catch-all. The 4.0 class declares every family's catch-all, which hides the release-3.1.4 typed
// writers, so the writer reached is the 4.0 class's own: a 3.1.4 body never answers for 4.0 output.
TEST(Tables, EveryListedClassReachesAnOverloadOfTheAutosar4Writer) {
    // The tables belong to a real writer object, so the lookups below go through the same getters
    // that the writer's dispatch offers.
    ArxmlWriteTransformer4p0 writer;
    using mmArplatform::Transforms::WriterFamily;
    // Each family other than None needs its entry here. The macro below looks families up with
    // at(), which throws std::out_of_range for a missing key, so a family that is used in the list
    // but not entered here fails the test instead of being passed over.
    const std::map<WriterFamily, const ArxmlWriteTransformerBase::DispatchTable*> tables = {
        {WriterFamily::Autosar, writer.getAutosarTable()},         {WriterFamily::Port, writer.getPortTable()},
        {WriterFamily::Interface, writer.getInterfaceTable()},     {WriterFamily::Type, writer.getTypeTable()},
        {WriterFamily::Composition, writer.getCompositionTable()}, {WriterFamily::Bhv, writer.getBhvTable()},
        {WriterFamily::IRef, writer.getIRefTable()},               {WriterFamily::Const, writer.getConstTable()}};
    // Class names are collected rather than checked one at a time, so a single failure names all
    // the classes that lack a writer.
    std::vector<std::string> withoutWriter;
    std::size_t listed = 0;
// The included list expands this once for each of its QZ_WRITER_CLASS entries. The third argument
// names the family for AUTOSAR 4.0 and is pasted behind WriterFamily::, with None meaning the
// class is not written there; the second argument is ignored. handlesClass then asks that family's
// table for the class. The #undef afterwards frees the name for another definition.
#define QZ_WRITER_CLASS(cls, inRelease314, inAutosar4)                                                 \
    if (WriterFamily::inAutosar4 != WriterFamily::None) {                                              \
        ++listed;                                                                                      \
        if (!tables.at(WriterFamily::inAutosar4)->handlesClass(mm::cls::MetaClass())) withoutWriter.push_back(#cls); \
    }
#include "arxml/writer/WriterClasses.def"
#undef QZ_WRITER_CLASS
    // The total agrees with the table sizes of the previous test without their default entries: 54
    // + 9 + 2 + 4 + 20 + 38 + 11 + 10 = 148. It also guards against an empty expansion of the
    // list, with which the check below would pass without having looked at a class.
    EXPECT_EQ(listed, 148u);
    EXPECT_EQ(withoutWriter, std::vector<std::string>());
}

// Calls the visit entry directly on objects that have no owner, without an export around it, so
// each object is visited once and leaves one line. A full export makes two passes and would log
// each line twice, as a later test shows.
TEST(Tables, ListedClassesWithoutAWriterYetEndInTheSkipLog) {
    ArModel m;
    ArxmlWriteTransformer4p0 writer;
    // Has to exist before the visits, since it is what collects their messages.
    Krel::testing::LogCapture log;
    // The NV data port annotations, which AUTOSAR 4.0 does not write, and a class of no writer: no
    // table lists them.
    for (const char* cls : {"arplatform.port.NvDataReceiverPortAnnotation", "arplatform.port.NvDataSenderPortAnnotation",
                            "arplatform.composition.InstantiationTimingEventProps"})
        writer.writeAutosarVisit(m.make(cls), Context(), Krel::String());
    // Comparing the whole vector pins the wording, the order of the visits and the number of
    // errors, so an extra message from another family would fail here too.
    EXPECT_EQ(log.texts(Krel::LogError),
              (std::vector<std::string>{"writeAutosar skipping element of meta-class: NvDataReceiverPortAnnotation",
                                        "writeAutosar skipping element of meta-class: NvDataSenderPortAnnotation",
                                        "writeAutosar skipping element of meta-class: InstantiationTimingEventProps"}));
}

// A scripted schema-4 writer that records which family catch-alls the fallback reaches; each still
// throws NoSuchVisitable, as it would.
#define QUARRIN_RECORDING_CATCH_ALL(Family)                                                                 \
    using ScriptedWriter4::writeAutosar##Family;                                                           \
    void writeAutosar##Family(const Krel::ClassObject& o, const Context& p, const Krel::String& r) override { \
        tried.push_back(#Family);                                                                          \
        ScriptedWriter4::writeAutosar##Family(o, p, r);                                                    \
    }

// Overrides one catch-all for each of seven families, notes the family's name and passes the call
// on to the base, so the exception still reaches the caller. The using-declaration in the macro is
// needed because declaring a function of the same name hides the base's typed overloads. The
// Autosar family has no recorder, so an empty list says nothing about its own catch-all.
class FamilyRecorder : public ScriptedWriter4 {
public:
    using ScriptedWriter4::ScriptedWriter4;
    // Family names in the order in which their catch-alls were reached since the last clear(),
    // repeats included.
    std::vector<std::string> tried;
    // The macro argument serves twice: pasted into the method name, and turned into the string
    // that is recorded, here writeAutosarType and "Type".
    QUARRIN_RECORDING_CATCH_ALL(Type)
    QUARRIN_RECORDING_CATCH_ALL(Interface)
    QUARRIN_RECORDING_CATCH_ALL(Bhv)
    QUARRIN_RECORDING_CATCH_ALL(IRef)
    QUARRIN_RECORDING_CATCH_ALL(Const)
    QUARRIN_RECORDING_CATCH_ALL(Port)
    QUARRIN_RECORDING_CATCH_ALL(Composition)
};

#undef QUARRIN_RECORDING_CATCH_ALL

// The fallback asks each family's table whether it has a writer for the class, so no catch-all is
// reached: an object of a class that a late family (Bhv, Composition) writes is written by it, and
// one that no family writes is logged and skipped.
TEST(Tables, TheFallbackFindsTheFamilyThatWritesTheClassWithoutReachingACatchAll) {
    // One object to visit and what should become of it: either a tag in the output and no error,
    // or no output and the skip line.
    struct Case {
        const char* cls;
        bool packaged;    // a package element, or one that lives inside its owner
        const char* tag;  // what it writes, null for nothing (the skip line instead)
    };
    // The three rows cover a class without a writer, a class found in a family other than the
    // first one asked, and a component that lives in a package.
    const Case cases[] = {
        {"arplatform.composition.InstantiationTimingEventProps", false, nullptr},
        {"arplatform.variant.ConditionByFormula", false, "<CONDITION-ACCESS"},
        {"arplatform.composition.CompositionComponent", true, "<COMPOSITION-SW-COMPONENT-TYPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        ArModel m;
        // A packaged class is created as element E of a package under the root; the others are
        // created without an owner, which is enough because the script hands the object to the
        // writer itself.
        const Krel::ClassObject object = c.packaged ? m.element(m.package(m.root, "Pkg"), c.cls, "E") : m.make(c.cls);
        // Set up before the export so that it sees the messages of both passes.
        Krel::testing::LogCapture log;
        TempDir dir;
        // The script replaces the normal content and visits just this object. It runs once per
        // pass, which is why it empties the list first: otherwise the list would mix both passes.
        // The cast is valid because the writer that runs the script is the FamilyRecorder created
        // here.
        auto* writer = new FamilyRecorder([&](ScriptedWriter4& w) {
            static_cast<FamilyRecorder&>(w).tried.clear();  // keep the last pass
            w.writeAutosarVisit(object, Context(), Krel::String());
        });
        Harness harness(writer);
        harness.write(m.model, dir.path("out.arxml"));
        // Read through the raw pointer while the harness is still in scope. An empty list means
        // that the class was looked up in the tables, not found by trying one family after another
        // and catching what they throw.
        EXPECT_EQ(writer->tried, std::vector<std::string>());
        const std::string text = readFile(dir.path("out.arxml"));
        // Without a tag the expected log is the same line twice, built with the vector's
        // count-and-value constructor, because the export visits the object in each of its two
        // passes. The class name appears without its package path, such as
        // InstantiationTimingEventProps.
        const std::vector<std::string> skipped =
            c.tag ? std::vector<std::string>()
                  : std::vector<std::string>(2, std::string("writeAutosar skipping element of meta-class: ") +
                                                    object.getMetaClass().getName().to_string());
        EXPECT_EQ(log.texts(Krel::LogError), skipped);  // one line per pass
        // The tags in the table have no closing bracket, so that attributes such as a UUID may
        // follow. A skipped object must leave nothing at all in the body, not even an empty
        // element.
        if (c.tag)
            EXPECT_NE(text.find(c.tag), std::string::npos) << text;
        else
            EXPECT_EQ(body(text), std::string());
    }
}

// --- File frame -----------------------------------------------------------------------------------------

TEST(Root, CommentRootAdminDataAndPackagesInThisOrder) {
    // Created before the export and kept in scope through it, because the expected text includes
    // the file comment character by character.
    FixedHost host;
    ArModel m;
    m.make("arplatform.common.AdminData", m.root, "adminData").setFromText("language", "EN");
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    addLongName(m, pkg, {{"EN", "Package"}});
    const Krel::ClassObject method = m.element(pkg, "arplatform.common.SwAddrMethod", "Code");
    method.setFromText("SectionType", "CODE");
    // Comes after the last named element is created, so that each one gets its predictable
    // identifier, "u-" followed by its name. Without this the export would generate identifiers
    // and the text could not be compared.
    fixUuids(m);
    // Starts as false so that the final check fails if the export does not report success.
    bool ok = false;
    // The complete file is compared, which fixes the order as well as the content: admin data
    // before the packages, and in the package the long name before ELEMENTS.
    EXPECT_EQ(exportText(m.model, {}, &ok), kXmlDeclaration + kShortComment + kRootStart +
                                                ">\n"
                                                "  <ADMIN-DATA>\n"
                                                "    <LANGUAGE>EN</LANGUAGE>\n"
                                                "  </ADMIN-DATA>\n"
                                                "  <AR-PACKAGES>\n"
                                                "    <AR-PACKAGE UUID=\"u-Pkg\">\n"
                                                "      <SHORT-NAME>Pkg</SHORT-NAME>\n"
                                                "      <LONG-NAME>\n"
                                                "        <L-4 L=\"EN\">Package</L-4>\n"
                                                "      </LONG-NAME>\n"
                                                "      <ELEMENTS>\n"
                                                "        <SW-ADDR-METHOD UUID=\"u-Code\">\n"
                                                "          <SHORT-NAME>Code</SHORT-NAME>\n"
                                                "          <SECTION-TYPE>CODE</SECTION-TYPE>\n"
                                                "        </SW-ADDR-METHOD>\n"
                                                "      </ELEMENTS>\n"
                                                "    </AR-PACKAGE>\n"
                                                "  </AR-PACKAGES>\n"
                                                "</AUTOSAR>\n");
    EXPECT_TRUE(ok);
}

// Whether the root is closed in its own tag depends on having any child at all, so admin data
// without a single value is enough to open it.
TEST(Root, WithoutPackagesTheRootHasNoArPackages) {
    struct Case {
        const char* what;
        bool adminData;
        std::string expected;
    };
    // The second row sets no language, so the admin data itself shrinks to an empty element but is
    // still written.
    const Case cases[] = {
        {"nothing", false, kRootStart + "/>\n"},
        {"admin data", true, kRootStart + ">\n  <ADMIN-DATA/>\n</AUTOSAR>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedHost host;
        ArModel m;
        if (c.adminData) m.make("arplatform.common.AdminData", m.root, "adminData");
        // No package is created in either row, so an AR-PACKAGES wrapper of any form would break
        // the exact comparison.
        EXPECT_EQ(exportText(m.model), kXmlDeclaration + kShortComment + c.expected);
    }
}

TEST(Root, FileCommentHasTheLongFormForALoadedModel) {
    // The argument marks the model as loaded, the first of two conditions for the long comment.
    // The second is a model name, set on the writer below.
    FixedHost host(true);
    ArModel m;
    // The callback receives the writer before the export starts, which is the moment to set
    // anything that the file comment uses.
    const std::string text = exportText(m.model, [](ArxmlWriteTransformer4p0& w) { w.setModelName(u"Demo"); });
    EXPECT_EQ(text, kXmlDeclaration +
                        "<!--\n"
                        "Auto generated XML Component Description for model Demo\n"
                        "Model version                : 1.7\n"
                        "Pellucor version             : Pellucor 9.1 (R1) 01-Jan-2025\n"
                        "XML source code generated on : Fri May 05 06:00:00 2023\n"
                        "Model Checksum               : 1 2 3 4\n"
                        "-->\n" +
                        kRootStart + "/>\n");
}

// Each row meets one of the two conditions for the long comment and breaks the other, so neither
// is sufficient alone.
TEST(Root, FileCommentHasTheShortFormWithoutNameOrWhenTheModelIsNotLoaded) {
    struct Case {
        const char16_t* name;
        bool loaded;
    };
    // The loop runs over a braced list of temporaries; the range-based for keeps that list alive
    // until the loop ends, so the reference stays valid.
    for (const Case& c : {Case{u"", true}, Case{u"Demo", false}}) {
        SCOPED_TRACE(c.loaded ? "no name" : "not loaded");
        FixedHost host(c.loaded);
        ArModel m;
        // The name is set in both rows, once to an empty string, so an empty name counts the same
        // as having none.
        EXPECT_EQ(exportText(m.model, [&](ArxmlWriteTransformer4p0& w) { w.setModelName(c.name); }),
                  kXmlDeclaration + kShortComment + kRootStart + "/>\n");
    }
}

// The two wrong numbers of roots end differently: none makes the exporter return false, while a
// second one ends the export with an exception.
TEST(Root, ModelWithoutRootWritesNoFileAndTwoRootsFail) {
    TempDir dir;
    ArModel empty;
    // Removes only the root; the domain remains, so the exporter gets a usable model that has
    // nothing to export.
    empty.root.destroy();
    mmArplatform::ArxmlExporter exporter;
    Krel::Serializer::XmiWriterFactory factory;
    EXPECT_FALSE(exporter.write(empty.model, dir.upath("empty.arxml"), factory));
    // The directory is checked as well as the return value, so that not even an empty or partly
    // written file may remain.
    EXPECT_TRUE(dir.files().empty());

    ArModel two;
    // Added beside the existing root, in the same domain and under the same RootPackage role, so
    // the domain now holds two.
    two.make("arplatform.common.AUTOSAR", two.domain, "RootPackage", "Second");
    // Caught by hand instead of with assertionMessage, because the file recorded in the exception
    // is checked along with its message.
    try {
        exportText(two.model);
        // Reached only when the export returns normally, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Domain doesn't contain an AUTOSAR RootPackage");
        EXPECT_EQ(e.getFile(), "arxml/ArxmlWriteTransformer4p0");
    }
}

// Options are kept as external tool info on the root, under a name that starts with ARXML_ and
// with a value followed by # and its type. The export copies them into the writer's state, which
// is read back here afterwards.
TEST(Root, OptionsOnTheRootSetTheWriterState) {
    struct Case {
        const char16_t* stored;  // "InternalDataConstraintExport", null for none
        bool before;
        bool after;
    };
    // Where the stored value decides, before is the opposite of after, so that the change is
    // visible: "TRUE#String" turns true into false, because only the exact lower-case "true"
    // counts as set. The last two rows start with true, so a writer that reset the flag for an
    // empty or absent option would be noticed.
    const Case cases[] = {
        {u"true#String", false, true}, {u"TRUE#String", true, false}, {u"1#String", true, false},
        {u"", true, true},  // empty: left as it was
        {nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? bx::i18n::to_string(c.stored) : "none");
        FixedHost host;
        ArModel m;
        // A null pointer leaves the option off the root altogether, which is a different case from
        // storing an empty value.
        if (c.stored)
            m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_InternalDataConstraintExport", c.stored));
        // Only the part before # arrives in the writer: "/Base#String" becomes "/Base".
        m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypePackage", u"/Base#String"));
        // This option is translated as well as cut: "ReadOnly#String" first loses its type and
        // then becomes the schema's spelling "READ-ONLY".
        m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwCalibrationAccessDefault", u"ReadOnly#String"));
        TempDir dir;
        auto* writer = new ArxmlWriteTransformer4p0;
        Harness harness(writer);
        // Set before write(), since the options of the root are applied during the export and
        // either replace this value or leave it.
        writer->getImpl().fInternalDataConstraintExport = c.before;
        ASSERT_TRUE(harness.write(m.model, dir.path("out.arxml")));
        // The state is read from the writer after the export, so the harness has to be still in
        // scope here.
        EXPECT_EQ(writer->getImpl().fInternalDataConstraintExport, c.after);
        EXPECT_EQ(writer->getImpl().fSwBaseTypePkgName, u"/Base");
        EXPECT_EQ(writer->getImpl().fSwCalibrationAccessDefault, "READ-ONLY");
    }
}

// A package "Pkg" with address methods A and B, and "Pkg/Sub" with C.
struct MethodsModel : ArModel {
    // Members are initialised in the order of their declaration, after the ArModel base has
    // supplied root. A package must therefore stay above the elements created in it: pkg before a,
    // b and sub, and sub before c.
    Krel::ClassObject pkg = package(root, "Pkg");
    Krel::ClassObject a = element(pkg, "arplatform.common.SwAddrMethod", "A");
    Krel::ClassObject b = element(pkg, "arplatform.common.SwAddrMethod", "B");
    Krel::ClassObject sub = package(pkg, "Sub");
    Krel::ClassObject c = element(sub, "arplatform.common.SwAddrMethod", "C");
    // The constructor's body runs once all the members exist, so A, B, C and both packages get
    // their fixed identifiers, for example "u-C".
    MethodsModel() { fixUuids(*this); }
};

// Mapping an element to a path takes it out of its own package and puts it into packages created
// for that path. The test checks where those land, that they are sorted, and what remains of the
// packages the elements came from.
TEST(Root, QueuedPackagesFollowTheModelsPackagesInAscendingOrder) {
    FixedHost host;
    MethodsModel m;
    const std::string text = exportText(m.model, [&](ArxmlWriteTransformer4p0& w) {
        // The last part of the path is the element's own name and the parts before it are
        // packages, so B goes into Zeta. Zeta is queued before Alpha on purpose: finding Alpha
        // first in the file shows sorting, not the order of the calls.
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.b), u"/Zeta/B", Krel::String());
        // Two package levels, Alpha and Deep inside it, neither of which exists in the model.
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.c), u"/Alpha/Deep/C", Krel::String());
    });
    const std::size_t pkg = text.find("<SHORT-NAME>Pkg</SHORT-NAME>");
    const std::size_t alpha = text.find("<SHORT-NAME>Alpha</SHORT-NAME>");
    const std::size_t zeta = text.find("<SHORT-NAME>Zeta</SHORT-NAME>");
    // A tag that is not found gives npos, the largest value of size_t. The chain pkg < alpha <
    // zeta together with zeta not being npos thus proves that all three were found, not only that
    // they are in order.
    EXPECT_LT(pkg, alpha) << text;
    EXPECT_LT(alpha, zeta) << text;
    EXPECT_NE(zeta, std::string::npos) << text;
    // Sub lost its only element and is not written; the new packages nest in AR-PACKAGES.
    EXPECT_EQ(text.find("<SHORT-NAME>Sub</SHORT-NAME>"), std::string::npos) << text;
    // The created packages have no UUID attribute, as there is no model element behind them to
    // store one, while C keeps its own.
    EXPECT_NE(text.find("      <SHORT-NAME>Alpha</SHORT-NAME>\n"
                        "      <AR-PACKAGES>\n"
                        "        <AR-PACKAGE>\n"
                        "          <SHORT-NAME>Deep</SHORT-NAME>\n"
                        "          <ELEMENTS>\n"
                        "            <SW-ADDR-METHOD UUID=\"u-C\">\n"),
              std::string::npos)
        << text;
    // B is still a member of Pkg in the model, so a count of one shows that it was moved in the
    // output and not written in both places.
    EXPECT_EQ(count(text, "<SHORT-NAME>B</SHORT-NAME>"), 1u);
}

// Packages assigned to another file leave the main file, and each file must be complete on its
// own: comment, root and the chain of parent packages down to the one that was split off.
TEST(Root, SplitFilesHoldTheirPackagesAndAnEmptyOneOnlyTheFrame) {
    FixedHost host;
    MethodsModel m;
    // The root's admin data goes into the main file only.
    m.make("arplatform.common.AdminData", m.root, "adminData").setFromText("language", "EN");
    TempDir dir;
    auto* writer = new ArxmlWriteTransformer4p0;
    Harness harness(writer);
    Krel::Sequence<Krel::String> sub = Krel::MakeSequence<Krel::String>();
    sub.append(Krel::String(u"/Pkg/Sub"));
    // The name given here is the key that ties the packages to a file; addSplitFile below has to
    // use the same name to supply the real path.
    writer->split(sub, u"sub.arxml", Krel::String());
    Krel::Sequence<Krel::String> nowhere = Krel::MakeSequence<Krel::String>();
    // No package has this path. The file is still asked for, and it must be written with an empty
    // root rather than left out.
    nowhere.append(Krel::String(u"/Nowhere"));
    writer->split(nowhere, u"none.arxml", Krel::String());
    harness.addSplitFile(u"sub.arxml", dir.upath("sub.arxml"));
    harness.addSplitFile(u"none.arxml", dir.upath("none.arxml"));
    // The path given here is that of the main file. A failed export ends the test, as there would
    // be no files to read.
    ASSERT_TRUE(harness.write(m.model, dir.path("main.arxml")));

    const std::string main = readFile(dir.path("main.arxml"));
    EXPECT_EQ(main.find("<SHORT-NAME>Sub</SHORT-NAME>"), std::string::npos) << main;
    EXPECT_NE(main.find(kRootStart + ">\n  <ADMIN-DATA>\n"), std::string::npos) << main;
    // Pkg is repeated around Sub, with the same UUID and name as in the main file, so that C keeps
    // its path /Pkg/Sub/C. Its own elements A and B do not appear here, and neither does the
    // root's admin data.
    EXPECT_EQ(readFile(dir.path("sub.arxml")), kXmlDeclaration + kShortComment + kRootStart +
                                                    ">\n"
                                                    "  <AR-PACKAGES>\n"
                                                    "    <AR-PACKAGE UUID=\"u-Pkg\">\n"
                                                    "      <SHORT-NAME>Pkg</SHORT-NAME>\n"
                                                    "      <AR-PACKAGES>\n"
                                                    "        <AR-PACKAGE UUID=\"u-Sub\">\n"
                                                    "          <SHORT-NAME>Sub</SHORT-NAME>\n"
                                                    "          <ELEMENTS>\n"
                                                    "            <SW-ADDR-METHOD UUID=\"u-C\">\n"
                                                    "              <SHORT-NAME>C</SHORT-NAME>\n"
                                                    "            </SW-ADDR-METHOD>\n"
                                                    "          </ELEMENTS>\n"
                                                    "        </AR-PACKAGE>\n"
                                                    "      </AR-PACKAGES>\n"
                                                    "    </AR-PACKAGE>\n"
                                                    "  </AR-PACKAGES>\n"
                                                    "</AUTOSAR>\n");
    EXPECT_EQ(readFile(dir.path("none.arxml")), kXmlDeclaration + kShortComment + kRootStart + "/>\n");
    // GTEST_SKIP returns from the test, so it has to stay below the text comparisons: those run on
    // any machine, and only the schema check needs the tool.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    const std::vector<std::string> files{dir.path("main.arxml"), dir.path("sub.arxml"), dir.path("none.arxml")};
    // Each result pairs a file with its outcome, and the file's name is printed for one that does
    // not match the schema.
    for (const auto& result : xmllint(files, kSchema403, dir)) EXPECT_TRUE(result.second) << result.first;
}

// fixUuids is left out here on purpose, so that the first export has to generate the identifiers
// itself.
TEST(Root, UuidsAreStoredAndTheSameInASecondExport) {
    FixedHost host;
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject method = m.element(pkg, "arplatform.common.SwAddrMethod", "Code");
    const std::string first = exportText(m.model);
    // Equal text is possible only if the first export left its identifiers in the model and the
    // second one used them again.
    EXPECT_EQ(exportText(m.model), first);
    // The identifier is kept as the external id of the element's ARXML tool info, the same place
    // an export looks at first.
    const std::string uuid = method.getExternalToolInfo(u"ARXML").getExternalId().to_string();
    // The usual text form of a UUID has 32 hexadecimal digits and 4 hyphens, 36 characters
    // together.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_NE(first.find("<SW-ADDR-METHOD UUID=\"" + uuid + "\">"), std::string::npos) << first;
    // The root has no UUID attribute in the file, but an identifier is stored on it as well, under
    // a tool name of its own.
    EXPECT_EQ(m.root.getExternalToolInfo(u"ARXML_META_MODEL_UUID").getExternalId().size(), 36u);
}

// Storing has to wait until the whole export has succeeded. An identifier stored while its element
// is being written would stay in the model even though no finished file contains it.
TEST(Root, AnExportEndedByAnAssertionStoresNoUuids) {
    FixedHost host;
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject method = m.element(pkg, "arplatform.common.SwAddrMethod", "Code");
    // Written after the address method: a component of a kind no import makes ends the export.
    const Krel::ClassObject odd = m.element(pkg, "arplatform.component.AtomicComponent", "Odd");
    // The kind is cast from the number 7, which the writer does not accept, so the failure comes
    // from an element and not from the frame.
    mm::arplatform::component::AtomicComponent(odd).setKind(mm::arplatform::component::AtomicComponentKind(7));
    EXPECT_EQ(assertionMessage([&] { exportText(m.model); }), "Invalid component type");
    // The address method had already been passed when the export ended, so it would show an
    // identifier that was stored too early. The package and the root are checked for the same
    // reason.
    EXPECT_TRUE(method.getExternalToolInfo(u"ARXML").getExternalId().empty());
    EXPECT_TRUE(pkg.getExternalToolInfo(u"ARXML").getExternalId().empty());
    EXPECT_TRUE(m.root.getExternalToolInfo(u"ARXML_META_MODEL_UUID").getExternalId().empty());
}

// --- Packages ---------------------------------------------------------------------------------------------

TEST(Packages, WhatIsWrittenOfAPackage) {
    // A package is written only if something in it will be. The rows vary the content of Pkg and
    // the flag for internal constraints, and the test looks for the package's name in the file.
    struct Case {
        const char* what;
        // Fills the empty package Pkg; it also gets the model, so that it can add packages beside
        // it.
        std::function<void(ArModel&, const Krel::ClassObject& pkg)> build;
        bool internalConstraints;
        bool written;
    };
    // Returns a builder for a data constraint that is used by one type. The inner lambda copies
    // the flag, because the parameter it comes from is gone by the time the builder runs.
    const auto constraintOf = [](bool application) {
        return [application](ArModel& m, const Krel::ClassObject& pkg) {
            const Krel::ClassObject constraint = m.element(pkg, "types.DataConstr", "Limits");
            // The type goes into a package of its own, so that the constraint is the only member
            // of Pkg and alone decides whether Pkg is written.
            const Krel::ClassObject other = m.package(m.root, "Types");
            const Krel::ClassObject type = m.element(other, "types.Integer", "Speed");
            // The link from the type to the constraint is what makes the constraint belong to an
            // application or an implementation type; nothing on the constraint itself says so.
            type.set("DataConstr", constraint);
            type.setFromText("IsApplication", application ? "true" : "false");
        };
    };
    // The data constraint of an implementation type appears twice with only the flag changed, from
    // false to true, and the result changes with it. For an application type the flag is not
    // needed.
    const Case cases[] = {
        {"no members", [](ArModel&, const Krel::ClassObject&) {}, false, false},
        {"only sub-packages without content", [](ArModel& m, const Krel::ClassObject& pkg) { m.package(pkg, "Empty"); },
         false, false},
        {"a data constraint of an implementation type", constraintOf(false), false, false},
        {"the same with internal constraints exported", constraintOf(false), true, true},
        {"a data constraint of an application type", constraintOf(true), false, true},
        // A sub-package that is left out leaves nothing of the package either.
        {"only a sub-package of a data constraint of an implementation type",
         [&](ArModel& m, const Krel::ClassObject& pkg) { constraintOf(false)(m, m.package(pkg, "Constraints")); },
         false, false},
        {"an element beside a sub-package without content",
         [](ArModel& m, const Krel::ClassObject& pkg) {
             // This element keeps Pkg in the file, while the empty sub-package next to it must
             // still be dropped.
             m.element(pkg, "arplatform.variant.SystemConst", "Mode");
             m.package(pkg, "Empty");
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedHost host;
        ArModel m;
        const Krel::ClassObject pkg = m.package(m.root, "Pkg");
        c.build(m, pkg);
        Krel::testing::LogCapture log;  // the type kinds have no writer here yet
        const std::string text = exportText(m.model, [&](ArxmlWriteTransformer4p0& w) {
            // The root carries no option for this flag in these models, so the value set here is
            // the one in force during the export.
            w.getImpl().fInternalDataConstraintExport = c.internalConstraints;
        });
        // The expected result is a flag, so the search is turned into one first; a package that is
        // written when it should not be fails just like a missing one.
        EXPECT_EQ(text.find("<SHORT-NAME>Pkg</SHORT-NAME>") != std::string::npos, c.written) << text;
        // No wrapper without a package in it: the import of the file would not give it back.
        EXPECT_EQ(text.find("<AR-PACKAGES/>"), std::string::npos) << text;
        // Checked for all rows, including those that create no package of this name, where it
        // holds trivially.
        EXPECT_EQ(text.find("<SHORT-NAME>Empty</SHORT-NAME>"), std::string::npos) << text;
    }
}

// The schema wants a package's ELEMENTS before its nested AR-PACKAGES, whatever the order of the
// members in the model.
TEST(Packages, SubPackagesGoIntoArPackagesAndElementsIntoElements) {
    FixedHost host;
    ArModel m;
    const Krel::ClassObject outer = m.package(m.root, "Outer");
    const Krel::ClassObject inner = m.package(outer, "Inner");
    // The sub-package and its element are created before the outer package's own element, the
    // opposite of the order expected in the file. Writing the members simply as they come would
    // fail here.
    m.element(inner, "arplatform.variant.SystemConst", "Mode");
    m.element(outer, "arplatform.variant.SystemConst", "Top");
    fixUuids(m);
    EXPECT_NE(exportText(m.model).find("  <AR-PACKAGES>\n"
                                       "    <AR-PACKAGE UUID=\"u-Outer\">\n"
                                       "      <SHORT-NAME>Outer</SHORT-NAME>\n"
                                       "      <ELEMENTS>\n"
                                       "        <SW-SYSTEMCONST UUID=\"u-Top\">\n"
                                       "          <SHORT-NAME>Top</SHORT-NAME>\n"
                                       "        </SW-SYSTEMCONST>\n"
                                       "      </ELEMENTS>\n"
                                       "      <AR-PACKAGES>\n"
                                       "        <AR-PACKAGE UUID=\"u-Inner\">\n"
                                       "          <SHORT-NAME>Inner</SHORT-NAME>\n"
                                       "          <ELEMENTS>\n"
                                       "            <SW-SYSTEMCONST UUID=\"u-Mode\">\n"
                                       "              <SHORT-NAME>Mode</SHORT-NAME>\n"
                                       "            </SW-SYSTEMCONST>\n"
                                       "          </ELEMENTS>\n"
                                       "        </AR-PACKAGE>\n"
                                       "      </AR-PACKAGES>\n"
                                       "    </AR-PACKAGE>\n"
                                       "  </AR-PACKAGES>\n"),
              std::string::npos);
}

// Pins when the two wrappers appear: ELEMENTS is left out if the members are all packages, but it
// is opened for a member that is counted as an element and then not written.
TEST(Packages, OnlySubPackagesGiveNoElementsAndAnotherModelsElementAnEmptyOne) {
    struct Case {
        const char* what;
        std::function<void(ArModel&, const Krel::ClassObject& pkg, const ArModel& other)> build;
        std::string expected;  // the package "Pkg" as written
    };
    const Case cases[] = {
        {"only a sub-package with an element: AR-PACKAGES and no ELEMENTS",
         [](ArModel& m, const Krel::ClassObject& pkg, const ArModel&) {
             // Pkg has no element of its own and is written only because its sub-package has
             // content.
             m.element(m.package(pkg, "Inner"), "arplatform.variant.SystemConst", "Mode");
         },
         "    <AR-PACKAGE UUID=\"u-Pkg\">\n"
         "      <SHORT-NAME>Pkg</SHORT-NAME>\n"
         "      <AR-PACKAGES>\n"
         "        <AR-PACKAGE UUID=\"u-Inner\">\n"
         "          <SHORT-NAME>Inner</SHORT-NAME>\n"
         "          <ELEMENTS>\n"
         "            <SW-SYSTEMCONST UUID=\"u-Mode\">\n"
         "              <SHORT-NAME>Mode</SHORT-NAME>\n"
         "            </SW-SYSTEMCONST>\n"
         "          </ELEMENTS>\n"
         "        </AR-PACKAGE>\n"
         "      </AR-PACKAGES>\n"
         "    </AR-PACKAGE>\n"},
        {"the only member belongs to another model: counted, not written",
         [](ArModel&, const Krel::ClassObject& pkg, const ArModel& other) {
             // The element is created in the other model without an owner and then added to Pkg,
             // so it is a member of a package in one model while belonging to another.
             pkg.set("packagedElement", other.make("arplatform.variant.SystemConst", Krel::ClassObject(), nullptr,
                                                   "Foreign"));
         },
         "    <AR-PACKAGE UUID=\"u-Pkg\">\n"
         "      <SHORT-NAME>Pkg</SHORT-NAME>\n"
         "      <ELEMENTS/>\n"
         "    </AR-PACKAGE>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedHost host;
        // Both models live until the end of the loop body, because Pkg may refer to an object of
        // the second one during the export.
        ArModel m, other;
        const Krel::ClassObject pkg = m.package(m.root, "Pkg");
        c.build(m, pkg, other);
        // Only the exported model gets fixed identifiers; the foreign element needs none, as it
        // must not appear.
        fixUuids(m);
        const std::string text = exportText(m.model);
        // Compares just the part of the file that starts with this tag, so the expected text in
        // the table needs neither the frame nor the comment.
        EXPECT_EQ(element(text, "<AR-PACKAGE UUID=\"u-Pkg\">"), c.expected) << text;
        EXPECT_EQ(text.find("Foreign"), std::string::npos) << text;
    }
}

// --- Identifiable content ---------------------------------------------------------------------------------

// The element opened as X (UUID and SHORT-NAME) with writeIdentifiable's content.
std::string identifiableOf(const ArModel& m, const Krel::ClassObject& element) {
    // Runs the two calls as a script on a bare parent, so the result holds the element alone,
    // without packages around it.
    return writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        // This call is what writes the UUID and the SHORT-NAME. The content written by the next
        // one goes into the element it returns.
        AutosarElement open = w.addElement(parent, Krel::String(u"X"), mm::foundation::NamedElement(element));
        w.writeIdentifiable(mm::foundation::NamedElement(element), open);
    });
}

// Each row builds an element named E in a package and returns it. The results differ by the kind
// of element: identifiables use the texts they own, other named elements the texts stored from an
// import, and data prototypes also look at their type.
TEST(Identifiable, ContentInSchemaOrder) {
    struct Case {
        const char* what;
        std::function<Krel::ClassObject(ArModel&, const Krel::ClassObject& pkg)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing set: no children",
         [](ArModel& m, const Krel::ClassObject& pkg) { return m.element(pkg, "arplatform.variant.SystemConst", "E"); },
         "  <X UUID=\"u-E\">\n"
         "    <SHORT-NAME>E</SHORT-NAME>\n"
         "  </X>\n"},
        {"an identifiable's stored long names and descriptions are not used",
         [](ArModel& m, const Krel::ClassObject& pkg) {
             const Krel::ClassObject e = m.element(pkg, "arplatform.variant.SystemConst", "E");
             // The same kind of stored text is used for the integer type in the last row. Here it
             // must be ignored, because an identifiable holds its texts as objects of the model
             // and the stored copy could contradict them.
             e.setExternalToolInfo(Krel::ExternalToolInfo(
                 u"ARXML_IDENTIFIABLE_INFO",
                 u"<ROOT><LONG-NAME><L-4>stored</L-4></LONG-NAME><DESC><L-2>stored</L-2></DESC></ROOT>"));
             return e;
         },
         "  <X UUID=\"u-E\">\n"
         "    <SHORT-NAME>E</SHORT-NAME>\n"
         "  </X>\n"},
        {"long name, description, category, admin data",
         [](ArModel& m, const Krel::ClassObject& pkg) {
             const Krel::ClassObject e = m.element(pkg, "arplatform.variant.SystemConst", "E");
             // The parts are added in the reverse of the order in which the file must have them:
             // admin data, category, description, long name. The expected text can therefore only
             // come from an order fixed by the writer.
             m.make("arplatform.common.AdminData", e, "adminData").setFromText("language", "DE");
             e.setFromText("category", "CAT");
             addDesc(m, e, {{"", "text"}});
             // The second entry has neither language nor text. The language falls back to EN and
             // the paragraph is kept without content, as L-4 with L="EN", rather than dropped.
             addLongName(m, e, {{"DE", "Name"}, {"", ""}});
             return e;
         },
         "  <X UUID=\"u-E\">\n"
         "    <SHORT-NAME>E</SHORT-NAME>\n"
         "    <LONG-NAME>\n"
         "      <L-4 L=\"DE\">Name</L-4>\n"
         "      <L-4 L=\"EN\"/>\n"
         "    </LONG-NAME>\n"
         "    <DESC>\n"
         "      <L-2 L=\"EN\">text</L-2>\n"
         "    </DESC>\n"
         "    <CATEGORY>CAT</CATEGORY>\n"
         "    <ADMIN-DATA>\n"
         "      <LANGUAGE>DE</LANGUAGE>\n"
         "    </ADMIN-DATA>\n"
         "  </X>\n"},
        {"a data prototype takes its type's category",
         [](ArModel& m, const Krel::ClassObject& pkg) {
             const Krel::ClassObject data = m.element(pkg, "arplatform.interface.ParameterData", "E");
             // The prototype has no category of its own, so the one derived from its type is
             // written: a matrix gives ARRAY.
             data.set("Type", m.element(pkg, "types.Matrix", "Array"));
             return data;
         },
         "  <X UUID=\"u-E\">\n"
         "    <SHORT-NAME>E</SHORT-NAME>\n"
         "    <CATEGORY>ARRAY</CATEGORY>\n"
         "  </X>\n"},
        {"a data prototype's own category wins",
         [](ArModel& m, const Krel::ClassObject& pkg) {
             const Krel::ClassObject data = m.element(pkg, "arplatform.interface.ParameterData", "E");
             data.set("Type", m.element(pkg, "types.Matrix", "Array"));
             // The same model as in the previous row plus an own category, which replaces the
             // derived ARRAY.
             data.setFromText("category", "OWN");
             return data;
         },
         "  <X UUID=\"u-E\">\n"
         "    <SHORT-NAME>E</SHORT-NAME>\n"
         "    <CATEGORY>OWN</CATEGORY>\n"
         "  </X>\n"},
        {"another named element: the stored texts, L only where a language was read",
         [](ArModel& m, const Krel::ClassObject& pkg) {
             const Krel::ClassObject e = m.element(pkg, "types.Integer", "E");
             // The stored long name has no language and is written without an L attribute, while
             // the description keeps its DE. Unlike the texts owned by an identifiable, nothing
             // falls back to EN here.
             e.setExternalToolInfo(Krel::ExternalToolInfo(
                 u"ARXML_IDENTIFIABLE_INFO",
                 u"<ROOT><LONG-NAME><L-4>plain</L-4></LONG-NAME><DESC><L-2 L=\"DE\">Text</L-2></DESC></ROOT>"));
             return e;
         },
         "  <X UUID=\"u-E\">\n"
         "    <SHORT-NAME>E</SHORT-NAME>\n"
         "    <LONG-NAME>\n"
         "      <L-4>plain</L-4>\n"
         "    </LONG-NAME>\n"
         "    <DESC>\n"
         "      <L-2 L=\"DE\">Text</L-2>\n"
         "    </DESC>\n"
         "  </X>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        const Krel::ClassObject element = c.build(m, m.package(m.root, "Pkg"));
        // Follows the build step, since the element is created there and the expected text
        // contains its identifier "u-E".
        fixUuids(m);
        EXPECT_EQ(identifiableOf(m, element), c.expected);
    }
}

// An element may have only one DESC, so comments attached to it must not open a second one,
// whether or not there is a description and whether or not a long name comes before it.
TEST(Identifiable, HostCommentsJoinTheOneDescription) {
    struct Case {
        const char* what;
        bool longName, desc;
        std::string expected;
    };
    // The expected texts are put together from these pieces, so that the rows show only where the
    // DESC stands and what is in it.
    const std::string head = "  <X UUID=\"u-E\">\n    <SHORT-NAME>E</SHORT-NAME>\n";
    const std::string longName = "    <LONG-NAME>\n      <L-4 L=\"EN\">Name</L-4>\n    </LONG-NAME>\n";
    // A comment has no language of its own in the model and is written with FOR-ALL, which sets it
    // apart from the description's EN paragraph.
    const std::string comment = "      <L-2 L=\"FOR-ALL\">note</L-2>\n";
    const Case cases[] = {
        {"comments only: the DESC after SHORT-NAME", false, false,
         head + "    <DESC>\n" + comment + "    </DESC>\n  </X>\n"},
        {"long name: one DESC after it", true, false, head + longName + "    <DESC>\n" + comment + "    </DESC>\n  </X>\n"},
        {"long name and description: the description's paragraphs first", true, true,
         head + longName + "    <DESC>\n      <L-2 L=\"EN\">text</L-2>\n" + comment + "    </DESC>\n  </X>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        const Krel::ClassObject e = m.element(m.package(m.root, "Pkg"), "arplatform.variant.SystemConst", "E");
        // The comment is created before the long name and the description, yet its paragraph has
        // to come last in the DESC.
        m.make("foundation.Comment", e, "ownedComment").setFromText("body", "note");
        if (c.longName) addLongName(m, e, {{"EN", "Name"}});
        if (c.desc) addDesc(m, e, {{"EN", "text"}});
        fixUuids(m);
        EXPECT_EQ(identifiableOf(m, e), c.expected);
    }
}

// --- Data-prototype categories and invalid values ----------------------------------------------------------

TEST(Categories, TheCategoryOfEachKindOfType) {
    struct Case {
        const char* cls;
        bool application;
        // Adds what surrounds the type, since several categories depend on who refers to it and
        // not on the type alone.
        std::function<void(ArModel&, const Krel::ClassObject& type, const Krel::ClassObject& pkg)> extra;
        const char* expected;
    };
    const auto none = [](ArModel&, const Krel::ClassObject&, const Krel::ClassObject&) {};
    // A type that refers to another one is a TYPE_REFERENCE, whatever its own class; the same
    // integer class without a reference gives VALUE in the application row.
    const auto referring = [](ArModel& m, const Krel::ClassObject& type, const Krel::ClassObject& pkg) {
        type.set("ReferencedType", m.element(pkg, "types.Integer", "Base"));
    };
    // Creates a parameter that uses the type. The axis type then takes over the parameter's
    // category, here CURVE_AXIS; an empty string means that the parameter has none, and the result
    // is VAL_BLK.
    const auto usedBy = [](const char* category) {
        return [category](ArModel& m, const Krel::ClassObject& type, const Krel::ClassObject& pkg) {
            const Krel::ClassObject data = m.element(pkg, "arplatform.interface.ParameterData", "P");
            data.set("Type", type);
            if (*category) data.setFromText("category", category);
        };
    };
    // Makes the type the shared axis of a lookup table. That use alone turns it into COM_AXIS,
    // without a parameter or a stored category.
    const auto withAxis = [](ArModel& m, const Krel::ClassObject& type, const Krel::ClassObject& pkg) {
        const Krel::ClassObject table = m.element(pkg, "types.LookupTableType", "Table");
        m.make("types.Axis", table, "Axes", "X").set("SharedAxis", type);
    };
    // The two Boolean rows differ only in the application flag: BOOLEAN as an application type,
    // VALUE as an implementation type. The three axis rows differ only in how the type is used.
    const Case cases[] = {
        {"types.Boolean", true, none, "BOOLEAN"},
        {"types.Integer", true, none, "VALUE"},
        {"types.Boolean", false, none, "VALUE"},
        {"types.Integer", false, referring, "TYPE_REFERENCE"},
        {"types.Matrix", false, none, "ARRAY"},
        {"types.Structure", false, none, "STRUCTURE"},
        {"types.SharedAxisType", false, usedBy("CURVE_AXIS"), "CURVE_AXIS"},
        {"types.SharedAxisType", false, usedBy(""), "VAL_BLK"},
        {"types.SharedAxisType", false, withAxis, "COM_AXIS"},
        {"types.VoidPointer", false, none, "DATA_REFERENCE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + (c.application ? " (application)" : "") + " " + c.expected);
        ArModel m;
        const Krel::ClassObject pkg = m.package(m.root, "Pkg");
        const Krel::ClassObject type = m.element(pkg, c.cls, "T");
        c.extra(m, type, pkg);
        if (c.application) {
            // What makes a type an application type here is a data type map that names it as
            // ApplicationType, not a property set on the type.
            const Krel::ClassObject map = m.make("arplatform.common.DataTypeMap",
                                                 m.element(pkg, "arplatform.common.DataTypeMappingSet", "Maps"),
                                                 "dataTypeMap");
            map.set("ApplicationType", type);
        }
        ArxmlWriteTransformer4p0 writer;
        // The category is asked for without an export, so the cache of application types has to be
        // filled by hand. This must come after the map is complete and before the question, or the
        // application rows would be answered as implementation types.
        writer.getImpl().cacheApplicationTypeness(m.autosar());
        EXPECT_EQ(writer.getTypeCategory(mm::foundation::Type(type)), c.expected);
    }
    ArModel m;
    // A category stored on the type itself is returned as it is. This case needs no cache and no
    // surrounding elements, so it stands outside the table.
    const Krel::ClassObject table = m.element(m.package(m.root, "Pkg"), "types.LookupTableType", "Curve");
    table.setFromText("category", "CURVE");
    EXPECT_EQ(ArxmlWriteTransformer4p0().getTypeCategory(mm::foundation::Type(table)), "CURVE");
}

TEST(Categories, InvalidValueOnlyWhenTheTypeHasOne) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject with = m.element(pkg, "types.Integer", "With");
    // The literal's name becomes the SHORT-LABEL and its value is written as the text it was
    // given, "0".
    m.make("types.LiteralReal", with, "InvalidValue", "Invalid").setFromText("Value", "0");
    const Krel::ClassObject without = m.element(pkg, "types.Integer", "Without");
    // Both types are written to the same parent, the one without an invalid value first. The
    // single element in the result shows that it left nothing behind, not even an empty
    // INVALID-VALUE.
    EXPECT_EQ(writeOne(m.model,
                       [&](ScriptedWriter4& w, const Context& parent) {
                           w.writeInvalidValue(mm::foundation::ValueType(without), parent);
                           w.writeInvalidValue(mm::foundation::ValueType(with), parent);
                       }),
              "  <INVALID-VALUE>\n"
              "    <NUMERICAL-VALUE-SPECIFICATION>\n"
              "      <SHORT-LABEL>Invalid</SHORT-LABEL>\n"
              "      <VALUE>0</VALUE>\n"
              "    </NUMERICAL-VALUE-SPECIFICATION>\n"
              "  </INVALID-VALUE>\n");
}

} // namespace
} // namespace writer4test
