// End-to-end exports through ArxmlExporter, and through release-3.1.4 writers driven the same way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Tamsk/UUID.hpp"
#include "WriterTestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writertest {
namespace {

using mmArplatform::ArxmlExporter;

// A model of packages and identifiables with fixed UUIDs:
//   /Types            Speed (integer, long name and description, compu method Kmh), Kmh (linear)
//   /Types/Sub        Raw (integer)
//   /Types/Nothing    empty: not written
//   /OnlyV4           a data constraint and a base type: kinds release 3.1.4 cannot hold, not written
struct TypesModel : ArModel {
    // Each initialiser uses a member declared above it, so the order must stay. Speed is also
    // created before Kmh, which is the order the expected files list them in.
    Krel::ClassObject types = package(root, "Types");
    Krel::ClassObject speed = element(types, "types.Integer", "Speed");
    Krel::ClassObject kmh = element(types, "types.CompuMethod", "Kmh");
    Krel::ClassObject sub = package(types, "Sub");
    Krel::ClassObject raw = element(sub, "types.Integer", "Raw");
    Krel::ClassObject nothing = package(types, "Nothing");
    Krel::ClassObject onlyV4 = package(root, "OnlyV4");

    // Passing false leaves out the stored UUIDs, for tests that watch the writer make them itself.
    explicit TypesModel(bool fixedUuids = true) {
        element(onlyV4, "types.DataConstr", "Limits");
        element(onlyV4, "types.SwBaseType", "uint8");
        // This reference is what becomes COMPU-METHOD-REF with the path /Types/Kmh in the output.
        speed.set("CompuMethod", kmh);
        kmh.setFromText("Category", "Linear");
        // The linear factor comes out as a fraction. Bias 0 and slope 0.5 are expected as
        // numerator 0 and 1 over denominator 2, that is (0 + 1 * x) / 2.
        kmh.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", u"2#Bias#0#Slope#0.5"));
        // The stored text is XML in a ROOT element. ROOT itself does not reach the output; its
        // LONG-NAME and DESC children are written into the element, with their language attributes
        // kept.
        speed.setExternalToolInfo(Krel::ExternalToolInfo(
            u"ARXML_IDENTIFIABLE_INFO",
            u"<ROOT><LONG-NAME><L-4 L=\"EN\">Vehicle speed</L-4></LONG-NAME><DESC><L-2>the speed</L-2></DESC></ROOT>"));
        if (!fixedUuids) return;
        // The UUID of the model has a key of its own, separate from the ARXML key used for the
        // packages and elements below.
        root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_META_MODEL_UUID", u"model-uuid"));
        // Each UUID is "u-" plus the name, so Speed gets u-Speed and the expected text can be read
        // without a lookup. Nothing and OnlyV4 get none, since a plain export does not write them.
        for (const Krel::ClassObject& o : {types, speed, kmh, sub, raw})
            o.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"u-" + Krel::getName(o).str()));
    }
};

// The version and time here are fixed values, so a test that compares against this text needs a
// FixedHost in place before it writes.
const std::string kShortComment =
    "<!--\n"
    "Auto generated XML Component Description\n"
    "Pellucor version             : Pellucor 9.1 (R1) 01-Jan-2025\n"
    "XML source code generated on : Fri May 05 06:00:00 2023\n"
    "-->\n";
// The text ends in ">" and a line break. Tests for a root without content cut off those two
// characters and append "/>" to get the self-closed form.
const std::string kRoot =
    "<AUTOSAR xmlns=\"http://autosar.org/3.1.4\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://autosar.org/3.1.4 autosar.xsd\">\n";

// Every error line of the log, each ended by a line break.
std::string errorLines(const Krel::testing::LogCapture& log) {
    // Joining the lines lets a test search or count a fragment over the whole log at once.
    std::string all;
    for (const std::string& text : log.texts(Krel::LogError)) all += text + "\n";
    return all;
}

// Validates a release-3.1.4 file against the 3.2.1 schema (the closest public one), when xmllint is
// there: the file is brought to 3.2.1 first (asRelease321).
void expectValidRelease314(const TempDir& dir, const std::string& file) {
    // GTEST_SKIP returns from this helper alone. The calling test goes on with its next statement
    // and is reported as skipped unless something in it fails.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not available";
    // The converted text goes into a second file, so the exported one stays as it was written.
    writeFile(dir.path("validate.xml"), asRelease321(readFile(dir.path(file))));
    // The messages of xmllint are sent to a log file, whose text is then shown if the validation
    // fails.
    const std::string command = "xmllint --noout --schema " QUARRIN_SHARED_DIR "/schemas/3.2.1/AUTOSAR_3-2-1.xsd " +
                                dir.path("validate.xml") + " 2>" + dir.path("validate.log");
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dir.path("validate.log"));
    // Both helper files are removed again, leaving the folder with just what the export wrote.
    std::remove(dir.path("validate.xml").c_str());
    std::remove(dir.path("validate.log").c_str());
}

// The whole file is compared, so this test also fixes what must be absent (Nothing and OnlyV4) and
// the order inside a package: SHORT-NAME, then ELEMENTS, then SUB-PACKAGES.
TEST(Export, Release314_CommentRootPackagesElementsAndSubPackages) {
    // The expected comment holds one fixed version and time, so the host has to be set up before
    // the write.
    FixedHost host;
    TypesModel m;
    TempDir dir;
    Harness harness(new ElementWriter);
    ASSERT_TRUE(harness.write(m.model, dir.path("out.arxml")));
    EXPECT_EQ(readFile(dir.path("out.arxml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kShortComment + kRoot +
                  "  <TOP-LEVEL-PACKAGES>\n"
                  "    <AR-PACKAGE UUID=\"u-Types\">\n"
                  "      <SHORT-NAME>Types</SHORT-NAME>\n"
                  "      <ELEMENTS>\n"
                  "        <INTEGER-TYPE UUID=\"u-Speed\">\n"
                  "          <SHORT-NAME>Speed</SHORT-NAME>\n"
                  "          <LONG-NAME>\n"
                  "            <L-4 L=\"EN\">Vehicle speed</L-4>\n"
                  "          </LONG-NAME>\n"
                  "          <DESC>\n"
                  "            <L-2>the speed</L-2>\n"
                  "          </DESC>\n"
                  "          <SW-DATA-DEF-PROPS>\n"
                  "            <COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/Types/Kmh</COMPU-METHOD-REF>\n"
                  "          </SW-DATA-DEF-PROPS>\n"
                  "        </INTEGER-TYPE>\n"
                  "        <COMPU-METHOD UUID=\"u-Kmh\">\n"
                  "          <SHORT-NAME>Kmh</SHORT-NAME>\n"
                  "          <CATEGORY>LINEAR</CATEGORY>\n"
                  "          <COMPU-INTERNAL-TO-PHYS>\n"
                  "            <COMPU-SCALES>\n"
                  "              <COMPU-SCALE>\n"
                  "                <COMPU-RATIONAL-COEFFS>\n"
                  "                  <COMPU-NUMERATOR>\n"
                  "                    <V>0</V>\n"
                  "                    <V>1</V>\n"
                  "                  </COMPU-NUMERATOR>\n"
                  "                  <COMPU-DENOMINATOR>\n"
                  "                    <V>2</V>\n"
                  "                  </COMPU-DENOMINATOR>\n"
                  "                </COMPU-RATIONAL-COEFFS>\n"
                  "              </COMPU-SCALE>\n"
                  "            </COMPU-SCALES>\n"
                  "          </COMPU-INTERNAL-TO-PHYS>\n"
                  "        </COMPU-METHOD>\n"
                  "      </ELEMENTS>\n"
                  "      <SUB-PACKAGES>\n"
                  "        <AR-PACKAGE UUID=\"u-Sub\">\n"
                  "          <SHORT-NAME>Sub</SHORT-NAME>\n"
                  "          <ELEMENTS>\n"
                  "            <INTEGER-TYPE UUID=\"u-Raw\">\n"
                  "              <SHORT-NAME>Raw</SHORT-NAME>\n"
                  "            </INTEGER-TYPE>\n"
                  "          </ELEMENTS>\n"
                  "        </AR-PACKAGE>\n"
                  "      </SUB-PACKAGES>\n"
                  "    </AR-PACKAGE>\n"
                  "  </TOP-LEVEL-PACKAGES>\n"
                  "</AUTOSAR>\n");
}

TEST(Export, Release314_PackagesOnlyWithWhatTheReleaseCanHold) {
    // /Mixed holds a kind release 3.1.4 cannot hold next to one it can: written, and both are
    // dispatched (the data constraint has no writer and is logged). /Outer holds only a package.
    FixedHost host;
    ArModel m;
    // Limits comes before Speed in the package, so this also shows that an element without a
    // writer does not stop the ones after it.
    const Krel::ClassObject mixed = m.package(m.root, "Mixed");
    m.element(mixed, "types.DataConstr", "Limits");
    const Krel::ClassObject speed = m.element(mixed, "types.Integer", "Speed");
    const Krel::ClassObject outer = m.package(m.root, "Outer");
    const Krel::ClassObject in = m.package(outer, "In");
    const Krel::ClassObject raw = m.element(in, "types.Integer", "Raw");
    // Fixed UUIDs are needed for what appears in the expected text. Limits gets none, as it is not
    // written.
    for (const Krel::ClassObject& o : {mixed, speed, outer, in, raw})
        o.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"u-" + Krel::getName(o).str()));
    TempDir dir;
    Harness harness(new ElementWriter);
    // The capture must exist before the write starts, because the skipped element is logged during
    // it.
    Krel::testing::LogCapture log;
    ASSERT_TRUE(harness.write(m.model, dir.path("out.arxml")));
    EXPECT_EQ(between(readFile(dir.path("out.arxml")), "<TOP-LEVEL-PACKAGES>", "</TOP-LEVEL-PACKAGES>"),
              "  <TOP-LEVEL-PACKAGES>\n"
              "    <AR-PACKAGE UUID=\"u-Mixed\">\n"
              "      <SHORT-NAME>Mixed</SHORT-NAME>\n"
              "      <ELEMENTS>\n"
              "        <INTEGER-TYPE UUID=\"u-Speed\">\n"
              "          <SHORT-NAME>Speed</SHORT-NAME>\n"
              "        </INTEGER-TYPE>\n"
              "      </ELEMENTS>\n"
              "    </AR-PACKAGE>\n"
              "    <AR-PACKAGE UUID=\"u-Outer\">\n"
              "      <SHORT-NAME>Outer</SHORT-NAME>\n"
              "      <SUB-PACKAGES>\n"
              "        <AR-PACKAGE UUID=\"u-In\">\n"
              "          <SHORT-NAME>In</SHORT-NAME>\n"
              "          <ELEMENTS>\n"
              "            <INTEGER-TYPE UUID=\"u-Raw\">\n"
              "              <SHORT-NAME>Raw</SHORT-NAME>\n"
              "            </INTEGER-TYPE>\n"
              "          </ELEMENTS>\n"
              "        </AR-PACKAGE>\n"
              "      </SUB-PACKAGES>\n"
              "    </AR-PACKAGE>\n"
              "  </TOP-LEVEL-PACKAGES>\n");
    // The data constraint is dispatched once in each of the two passes and logged each time, which
    // gives 2. A count of 1 would mean that one pass left it out.
    EXPECT_EQ(count(errorLines(log), "skipping element of meta-class: DataConstr"), 2u);  // both passes

    // A root whose packages are all left out gets no wrapper, as a root without packages: an empty
    // one would not come back from its import.
    ArModel onlyV4;
    onlyV4.element(onlyV4.package(onlyV4.root, "OnlyV4"), "types.SwBaseType", "uint8");
    Harness second(new ElementWriter);
    ASSERT_TRUE(second.write(onlyV4.model, dir.path("empty.arxml")));
    // Searching for the bare name catches an opening tag as well as a self-closed one.
    EXPECT_EQ(readFile(dir.path("empty.arxml")).find("TOP-LEVEL-PACKAGES"), std::string::npos)
        << readFile(dir.path("empty.arxml"));
}

TEST(Export, Release314_IdentifiableContent) {
    // Element writers call writeIdentifiable right after opening their element.
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "P");
    // The three helpers keep the cases short. This one makes an element that has both a category
    // and a type, which the first cases need.
    const auto flowData = [&](const char* name) { return m.element(pkg, "arplatform.interface.FlowData", name); };
    const auto comment = [&](const Krel::ClassObject& o, const char* body) {
        m.make("foundation.Comment", o, "ownedComment").setFromText("body", body);
    };
    // One paragraph has a language and the other has none, so the expected text shows L=\"EN\" on
    // the first and no attribute on the second.
    const auto paragraphs = [&](const Krel::ClassObject& o) {
        const Krel::ClassObject desc = m.make("arplatform.documentation.MultiLanguageOverviewParagraph", o, "desc");
        const Krel::ClassObject first = m.make("arplatform.documentation.LOverviewParagraph", desc, "L2");
        first.setFromText("language", "EN");
        first.setFromText("body", "first");
        m.make("arplatform.documentation.LOverviewParagraph", desc, "L2").setFromText("body", "second");
    };
    const Krel::ClassObject boolean = m.element(pkg, "types.Boolean", "Flag");

    const Krel::ClassObject categorized = flowData("Categorized");
    // This element has both a category and a type. The expected OWN shows that its own category
    // wins over the BOOLEAN the type would give.
    categorized.setFromText("category", "OWN");
    categorized.set("Type", boolean);
    const Krel::ClassObject typed = flowData("Typed");
    // With no category set, BOOLEAN is expected. It follows the kind of the type, not its name,
    // which is Flag.
    typed.set("Type", boolean);
    const Krel::ClassObject untyped = flowData("Untyped");
    const Krel::ClassObject described = flowData("Described");
    // The paragraphs and the comment are expected in one DESC, paragraphs first. The comment,
    // which has no language of its own, is marked FOR-ALL.
    paragraphs(described);
    comment(described, "note");
    // The package gets the same kind of content as Described, so the different result is down to
    // its being a package.
    const Krel::ClassObject package = m.package(pkg, "Documented");
    paragraphs(package);
    comment(package, "package note");
    // Two long names, one with a language and one without, check that a stored list is written in
    // full and in its order.
    const Krel::ClassObject stored = m.element(pkg, "types.Integer", "Stored");
    stored.setExternalToolInfo(Krel::ExternalToolInfo(
        u"ARXML_IDENTIFIABLE_INFO", u"<ROOT><LONG-NAME><L-4 L=\"EN\">a</L-4><L-4>b</L-4></LONG-NAME></ROOT>"));
    const Krel::ClassObject bare = m.element(pkg, "types.Integer", "Bare");

    // The compared text has no SHORT-NAME and no UUID in it, which shows that writeIdentifiable
    // leaves both to its caller.
    struct Case {
        const char* what;
        Krel::ClassObject element;
        const char* content;  // what follows SHORT-NAME
    };
    const Case cases[] = {
        {"own category", categorized, "  <CATEGORY>OWN</CATEGORY>\n"},
        {"category from the type", typed, "  <CATEGORY>BOOLEAN</CATEGORY>\n"},
        {"data without type", untyped, ""},
        // The description's paragraphs and the comments share one DESC.
        {"description and comments", described,
         "  <DESC>\n"
         "    <L-2 L=\"EN\">first</L-2>\n"
         "    <L-2>second</L-2>\n"
         "    <L-2 L=\"FOR-ALL\">note</L-2>\n"
         "  </DESC>\n"},
        // A package's comments are not written; its description goes to the description writer
        // (none in release 3.1.4 yet: logged).
        {"package", package, ""},
        {"stored long names", stored, "  <LONG-NAME>\n    <L-4 L=\"EN\">a</L-4>\n    <L-4>b</L-4>\n  </LONG-NAME>\n"},
        {"nothing", bare, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The package case logs its description, so the capture takes up that line; the log itself
        // is not checked here.
        Krel::testing::LogCapture log;
        const std::string text = runScript(m.model, [&](ScriptedWriter& w) {
            // The element must be open before the call, since writeIdentifiable adds its content
            // to the element it is given.
            AutosarElement e = w.addElement(u"ELEMENT");
            w.writeIdentifiable(mm::foundation::NamedElement(c.element), e);
        });
        // An empty content string selects the self-closed <ELEMENT/>. Any other content is placed
        // between an opening and a closing tag.
        EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                            (*c.content ? "<ELEMENT>\n" + std::string(c.content) + "</ELEMENT>\n" : "<ELEMENT/>\n"));
    }
}

// Here the real exporter chooses the writer instead of the Harness. Some element kinds have no
// writer in that one, so the test checks fragments and the schema rather than the full text.
TEST(Export, Exporter_Release314FrameIsValidArxml) {
    FixedHost host;
    TypesModel m;
    TempDir dir;
    // The argument false selects release 3.1.4; an exporter made without an argument writes
    // AUTOSAR 4.0.
    ArxmlExporter exporter(false);
    Krel::Serializer::XmiWriterFactory factory;
    Krel::testing::LogCapture log;  // the element kinds without a release-3.1.4 writer yet are logged
    ASSERT_TRUE(exporter.write(m.model, dir.upath("out.arxml"), factory));
    const std::string text = readFile(dir.path("out.arxml"));
    // A find result of 0 means that the file starts with exactly this text.
    EXPECT_EQ(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kShortComment + kRoot), 0u) << text;
    EXPECT_NE(text.find("<SHORT-NAME>Sub</SHORT-NAME>"), std::string::npos);
    // The plain names are searched, so a left-out package may not turn up in a reference path
    // either.
    EXPECT_EQ(text.find("OnlyV4"), std::string::npos);
    EXPECT_EQ(text.find("Nothing"), std::string::npos);
    expectValidRelease314(dir, "out.arxml");
}

TEST(Export, FileComment_LongFormForALoadedModel) {
    // The argument true selects the long form, which adds the model version and checksum to the
    // comment.
    FixedHost host(true);
    ArModel m;
    TempDir dir;
    ArxmlExporter exporter(false);
    // The name has to be set before the write, since an exporter that has written rejects this
    // call.
    exporter.setModelName(u"Demo");
    Krel::Serializer::XmiWriterFactory factory;
    ASSERT_TRUE(exporter.write(m.model, dir.upath("out.arxml"), factory));
    // The model has no packages, so the root is expected self-closed, made from kRoot without its
    // last two characters.
    EXPECT_EQ(readFile(dir.path("out.arxml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!--\n"
              "Auto generated XML Component Description for model Demo\n"
              "Model version                : 1.7\n"
              "Pellucor version             : Pellucor 9.1 (R1) 01-Jan-2025\n"
              "XML source code generated on : Fri May 05 06:00:00 2023\n"
              "Model Checksum               : 1 2 3 4\n"
              "-->\n" +
                  kRoot.substr(0, kRoot.size() - 2) + "/>\n");
}

TEST(Export, Uuids_StoredOnTheModelAndStableAcrossExports) {
    FixedHost host;
    // No UUIDs are stored beforehand. The first export has to make them and the second has to find
    // them.
    TypesModel m(false);
    TempDir dir;
    for (const char* file : {"first.arxml", "second.arxml"}) {
        // Each export gets a new writer, so the model is the one place where the UUIDs can carry
        // over.
        Harness harness(new ElementWriter);
        ASSERT_TRUE(harness.write(m.model, dir.path(file)));
    }
    // The files can be equal to the byte because the time in the comment is fixed as well.
    EXPECT_EQ(readFile(dir.path("first.arxml")), readFile(dir.path("second.arxml")));
    // The model UUID and the element UUIDs are kept as tool information.
    const std::u16string modelUuid = m.root.getExternalToolInfo(u"ARXML_META_MODEL_UUID").getExternalId().str();
    // A UUID in its usual text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(modelUuid.size(), 36u);
    const std::string speedUuid = m.speed.getExternalToolInfo(u"ARXML").getExternalId().to_string();
    // This ties the stored value to the written one: the id kept on Speed must be the one in its
    // UUID attribute.
    EXPECT_NE(readFile(dir.path("first.arxml")).find("<INTEGER-TYPE UUID=\"" + speedUuid + "\">"), std::string::npos);
}

TEST(Export, Uuids_OnePerRoleAndNoneStoredOutsideTheWrittenModel) {
    TypesModel m(false);
    // A second model supplies an object that is not part of the one being written.
    ArModel other;
    const Krel::ClassObject foreign = other.package(other.root, "Foreign");
    // These are declared outside the script because they are compared with the stored values after
    // it has run.
    Krel::String plain, impl;
    ScriptedWriter::Script script = [&](ScriptedWriter& w) {
        w.setModelUUID(m.autosar());
        plain = w.getUuid(m.speed, Krel::String());
        impl = w.getUuid(m.speed, Krel::String(u"IMPL"));
        // An object of another model gets an empty UUID. The last check of the test confirms that
        // asking left nothing stored on it.
        EXPECT_TRUE(w.getUuid(foreign, Krel::String()).empty());
    };
    runScript(m.model, script);
    EXPECT_NE(plain, impl);
    // The role becomes part of the key. An empty role is stored under ARXML and the role IMPL
    // under ARXML_IMPL, so the two values do not overwrite each other.
    EXPECT_EQ(m.speed.getExternalToolInfo(u"ARXML").getExternalId(), plain);
    EXPECT_EQ(m.speed.getExternalToolInfo(u"ARXML_IMPL").getExternalId(), impl);
    EXPECT_TRUE(foreign.getExternalToolInfo(u"ARXML").getExternalId().empty());
}

TEST(Export, RootOptions_NonEmptyValuesReplaceTheDefaults) {
    struct Case {
        const char16_t* access;
        const char* expected;
    };
    // The part before the # is the value. ReadOnly#String is turned into READ-ONLY, while
    // Bidirectional#String below keeps its spelling and gives Bidirectional.
    const Case cases[] = {{u"ReadOnly#String", "READ-ONLY"}, {u"", "READ-WRITE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ArModel m;
        // For the empty case nothing is stored at all, so READ-WRITE is what the writer holds
        // without the option.
        if (*c.access) m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwCalibrationAccessDefault", c.access));
        m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodDirection", u"Bidirectional#String"));
        TempDir dir;
        Harness harness(new ElementWriter);
        harness.write(m.model, dir.path("out.arxml"));
        EXPECT_EQ(harness.writer().getImpl().fSwCalibrationAccessDefault, c.expected);
        EXPECT_EQ(harness.writer().getImpl().fCompuMethodDirection, "Bidirectional");
    }
}

TEST(Export, Placement_UserPathsCreatePackagesTheModelDoesNotHave) {
    FixedHost host;
    TypesModel m;
    TempDir dir;
    Harness harness(new ElementWriter);
    // The last part of the path is the new short name and the parts before it are packages. Raw is
    // therefore expected as Renamed in /New/Deep.
    harness.writer().mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.raw), u"/New/Deep/Renamed",
                                                  Krel::String());
    // The collector is declared before the scope that points to it. Locals are destroyed in
    // reverse order, so the scope ends while the collector still exists.
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    ASSERT_TRUE(harness.write(m.model, dir.path("out.arxml")));
    const std::string text = readFile(dir.path("out.arxml"));
    // Sub lost its only element; /New and /New/Deep are created with a SHORT-NAME only.
    EXPECT_EQ(text.find("<SHORT-NAME>Sub</SHORT-NAME>"), std::string::npos) << text;
    // The search starts at New, which proves that Deep comes below it. Deep has no UUID attribute,
    // while the moved element keeps u-Raw under its new name.
    EXPECT_NE(between(text, "<SHORT-NAME>New</SHORT-NAME>", "</AUTOSAR>")
                  .find("        <AR-PACKAGE>\n"
                        "          <SHORT-NAME>Deep</SHORT-NAME>\n"
                        "          <ELEMENTS>\n"
                        "            <INTEGER-TYPE UUID=\"u-Raw\">\n"
                        "              <SHORT-NAME>Renamed</SHORT-NAME>\n"),
              std::string::npos)
        << text;
    // New likewise has no UUID, and SUB-PACKAGES follows its name directly because it holds no
    // elements.
    EXPECT_NE(text.find("    <AR-PACKAGE>\n      <SHORT-NAME>New</SHORT-NAME>\n      <SUB-PACKAGES>\n"),
              std::string::npos)
        << text;
    // Creating missing packages is normal behaviour, so the user gets no message about it.
    EXPECT_TRUE(messages.messages.empty());
}

TEST(Export, Placement_MovedPackagesAreWrittenAtTheirNewPlace) {
    struct Case {
        const char16_t* path;
        const char* expected;
    };
    // The expected texts differ in depth by one package level, which is why their indentation
    // differs. Nothing has no fixed UUID, so its text starts at SHORT-NAME.
    const Case cases[] = {
        // Into a package the model does not have.
        {u"/New/Sub",
         "    <AR-PACKAGE>\n"
         "      <SHORT-NAME>New</SHORT-NAME>\n"
         "      <SUB-PACKAGES>\n"
         "        <AR-PACKAGE UUID=\"u-Sub\">\n"
         "          <SHORT-NAME>Sub</SHORT-NAME>\n"
         "          <ELEMENTS>\n"
         "            <INTEGER-TYPE UUID=\"u-Raw\">\n"},
        // Into a package that is empty in the model.
        {u"/Types/Nothing/Sub",
         "          <SHORT-NAME>Nothing</SHORT-NAME>\n"
         "          <SUB-PACKAGES>\n"
         "            <AR-PACKAGE UUID=\"u-Sub\">\n"
         "              <SHORT-NAME>Sub</SHORT-NAME>\n"
         "              <ELEMENTS>\n"
         "                <INTEGER-TYPE UUID=\"u-Raw\">\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        // Host, model and writer are made anew for each path, so the mapping of one case cannot
        // affect the next.
        FixedHost host;
        TypesModel m;
        TempDir dir;
        Harness harness(new ElementWriter);
        // The package alone is mapped. Raw has no mapping of its own and is expected to move along
        // with it.
        harness.writer().mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.sub), c.path, Krel::String());
        ASSERT_TRUE(harness.write(m.model, dir.path("out.arxml")));
        const std::string text = readFile(dir.path("out.arxml"));
        // A count of 1 rules out a second copy left at the old place in Types.
        EXPECT_EQ(count(text, "<SHORT-NAME>Sub</SHORT-NAME>"), 1u) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        expectValidRelease314(dir, "out.arxml");
    }
}

TEST(Export, Placement_RecordedPathMovesTheElement) {
    FixedHost host;
    TypesModel m;
    // In the model Raw is in /Types/Sub. The recorded path names /Types as its package, and that
    // place wins.
    m.raw.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_ORGPATH", u"/Types/Raw"));
    TempDir dir;
    Harness harness(new ElementWriter);
    ASSERT_TRUE(harness.write(m.model, dir.path("out.arxml")));
    const std::string text = readFile(dir.path("out.arxml"));
    // Written once, in the package of its recorded path, after the elements of that package.
    EXPECT_EQ(count(text, "<SHORT-NAME>Raw</SHORT-NAME>"), 1u) << text;
    // The closing ELEMENTS tag is part of the searched text, which proves that Raw is the last
    // element of the package.
    EXPECT_NE(text.find("        </COMPU-METHOD>\n"
                        "        <INTEGER-TYPE UUID=\"u-Raw\">\n"
                        "          <SHORT-NAME>Raw</SHORT-NAME>\n"
                        "        </INTEGER-TYPE>\n"
                        "      </ELEMENTS>\n"),
              std::string::npos)
        << text;
}

TEST(Export, SplitFiles_OneFilePerNameWrittenInAscendingOrder) {
    FixedHost host;
    TypesModel m;
    TempDir dir;
    // The pointer is kept because split and splitRoots are used directly on this writer, the
    // latter after the export.
    auto* writer = new ElementWriter;
    Harness harness(writer);
    // split takes either objects or paths. Speed is given as an object and Sub as a path, so both
    // forms are covered.
    Krel::Sequence<Krel::ClassObject> speed = Krel::MakeSequence<Krel::ClassObject>();
    speed.append(m.speed);
    Krel::Sequence<Krel::String> sub = Krel::MakeSequence<Krel::String>();
    sub.append(Krel::String(u"/Types/Sub"));
    // z.arxml is queued before a.arxml, so the ascending order expected below cannot come from the
    // order of these calls.
    writer->split(speed, u"z.arxml", Krel::String());
    writer->split(sub, u"a.arxml", Krel::String());
    // split sends content to a name; these calls give each name the path of the file to write.
    harness.addSplitFile(u"a.arxml", dir.upath("a.arxml"));
    harness.addSplitFile(u"z.arxml", dir.upath("z.arxml"));
    ASSERT_TRUE(harness.write(m.model, dir.path("main.arxml")));
    EXPECT_EQ(writer->splitRoots, (std::vector<std::u16string>{u"a.arxml", u"z.arxml"}));

    const std::string main = readFile(dir.path("main.arxml"));
    const std::string a = readFile(dir.path("a.arxml"));
    const std::string z = readFile(dir.path("z.arxml"));
    // What was split off must be gone from the main file, while Kmh, from the same package as
    // Speed, stays there.
    EXPECT_EQ(main.find("<SHORT-NAME>Speed"), std::string::npos) << main;
    EXPECT_EQ(main.find("<SHORT-NAME>Sub"), std::string::npos) << main;
    EXPECT_NE(main.find("<SHORT-NAME>Kmh"), std::string::npos) << main;
    // Each split file: the comment, the root with its attributes, and the queued packages only.
    EXPECT_EQ(z.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kShortComment + kRoot + "  <TOP-LEVEL-PACKAGES>\n"),
              0u)
        << z;
    // The package Types is repeated around Speed in the split file, so the element keeps its path
    // /Types/Speed.
    EXPECT_NE(between(z, "<SHORT-NAME>Types", "</AUTOSAR>").find("<SHORT-NAME>Speed</SHORT-NAME>"), std::string::npos) << z;
    // The reference across files uses the path recorded while writing.
    EXPECT_NE(z.find("<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/Types/Kmh</COMPU-METHOD-REF>"), std::string::npos) << z;
    // The reference ends in Kmh too, but with another closing tag. Searching for the SHORT-NAME
    // form therefore tests for the element itself.
    EXPECT_EQ(z.find("Kmh</SHORT-NAME>"), std::string::npos) << z;
    // Splitting off a package takes its content along: Raw is in this file although just
    // /Types/Sub was named.
    EXPECT_NE(between(a, "<SHORT-NAME>Types", "</AUTOSAR>").find("<SHORT-NAME>Raw</SHORT-NAME>"), std::string::npos) << a;
    expectValidRelease314(dir, "z.arxml");
}

TEST(Exporter, Split_TwoCallsWithOneNameGiveOneFile) {
    FixedHost host;
    TypesModel m;
    TempDir dir;
    ArxmlExporter exporter(false);
    Krel::Sequence<Krel::String> first = Krel::MakeSequence<Krel::String>();
    first.append(Krel::String(u"/Types/Sub"));
    Krel::Sequence<Krel::ClassObject> second = Krel::MakeSequence<Krel::ClassObject>();
    // The second call names an empty package by object, while the first names a path. What the
    // first one queued must still be in the file afterwards.
    second.append(m.nothing);
    exporter.split(first, dir.upath("parts.arxml"));
    exporter.split(second, dir.upath("parts.arxml"));
    Krel::Serializer::XmiWriterFactory factory;
    Krel::testing::LogCapture log;
    ASSERT_TRUE(exporter.write(m.model, dir.upath("main.arxml"), factory));
    // The exact list shows that the two calls did not lead to a second split file.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"main.arxml", "parts.arxml"}));
    EXPECT_NE(readFile(dir.path("parts.arxml")).find("<SHORT-NAME>Sub</SHORT-NAME>"), std::string::npos);
}

TEST(Exporter, SplitFiles_OneWriterPerNameWithItsAbsolutePath) {
    FixedHost host;
    TypesModel m;
    TempDir dir;
    // Relative names are made absolute against the current folder.
    char saved[4096];
    // The old folder is saved before the change. ASSERT stops the test here, because continuing in
    // the wrong folder would write files there.
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(dir.path("").c_str()), 0);
    // The destructor changes back even when an ASSERT leaves the test early. It runs before dir is
    // destroyed, so the process is no longer inside that folder by then.
    struct Back {
        const char* to;
        ~Back() { EXPECT_EQ(::chdir(to), 0); }
    } back{saved};

    const auto names = [](const char16_t* name) {
        Krel::Sequence<Krel::String> s = Krel::MakeSequence<Krel::String>();
        s.append(Krel::String(name));
        return s;
    };
    ArxmlExporter exporter(false);
    exporter.split(names(u"/Types/Sub"), u"b.arxml");
    // The name b.arxml is used twice, so the three calls name two files.
    exporter.split(names(u"/Types/Nothing"), u"b.arxml");
    exporter.split(names(u"/Nowhere"), u"a.arxml");  // nothing goes there
    Krel::Serializer::XmiWriterFactory factory;
    Krel::testing::LogCapture log;
    ASSERT_TRUE(exporter.write(m.model, u"main.arxml", factory));
    // After the write the writer is found in the factory. The cast to a reference throws if it is
    // of another type, so no null check is needed.
    const auto& writer = dynamic_cast<const ArxmlWriteTransformer&>(*factory.getTransformers().front());
    // The keys are the names as given and the values are the absolute paths, built from the folder
    // that is current during the test.
    EXPECT_EQ(writer.getImpl().fFilePaths, (std::map<std::u16string, std::u16string>{
                                               {u"a.arxml", dir.upath("a.arxml")}, {u"b.arxml", dir.upath("b.arxml")}}));
    EXPECT_EQ(writer.getImpl().fFileWriters.size(), 2u);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"a.arxml", "b.arxml", "main.arxml"}));
    // A split file that nothing was sent to: the comment and the root element only.
    EXPECT_EQ(readFile(dir.path("a.arxml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kShortComment +
                                                 kRoot.substr(0, kRoot.size() - 2) + "/>\n");

    // Without split files the exporter registers none.
    ArxmlExporter plain(false);
    Krel::Serializer::XmiWriterFactory plainFactory;
    // The working folder is still dir here, so the relative name lands there and not in the folder
    // the tests were started from.
    ASSERT_TRUE(plain.write(m.model, u"plain.arxml", plainFactory));
    EXPECT_TRUE(dynamic_cast<const ArxmlWriteTransformer&>(*plainFactory.getTransformers().front())
                    .getImpl()
                    .fFileWriters.empty());
}

TEST(Exporter, SplitFileThatCannotBeWritten_FailsTheExport) {
    FixedHost host;
    TypesModel m;
    TempDir dir;
    Krel::Sequence<Krel::String> sub = Krel::MakeSequence<Krel::String>();
    sub.append(Krel::String(u"/Types/Sub"));
    // Both schemas must report the failure in the same way.
    for (const bool schema4 : {false, true}) {
        SCOPED_TRACE(schema4);
        ArxmlExporter exporter(schema4);
        // The folder does not exist, so the file cannot be opened, which gives the system's reason
        // in the message checked below.
        exporter.split(sub, dir.upath("no-such-folder/sub.arxml"));
        Krel::Serializer::XmiWriterFactory factory;
        Krel::testing::LogCapture log;
        // As this is inside the loop, each schema starts with an empty collector and must produce
        // exactly one message.
        Krel::testing::CollectingMessageStream messages;
        Krel::testing::ScopedMessageStream scope(&messages);
        EXPECT_FALSE(exporter.write(m.model, dir.upath("main.arxml"), factory));
        // Raw and Sub are in no file, so the main file is not written either.
        EXPECT_TRUE(dir.files().empty());
        // The user's message names the file as given, with the system's reason; the framework's log
        // says nothing of it.
        ASSERT_EQ(messages.messages.size(), 1u);
        // The size check above is an ASSERT because reading the first message of an empty list
        // would be invalid.
        EXPECT_EQ(messages.messages[0].getType(), Krel::UserMessage::Error);
        EXPECT_EQ(messages.messages[0].getFile(), dir.path("no-such-folder/sub.arxml"));
        EXPECT_EQ(messages.messages[0].getText().to_string(), "The file cannot be written: No such file or directory");
        EXPECT_EQ(errorLines(log).find("could not be written"), std::string::npos) << errorLines(log);
        EXPECT_EQ(errorLines(log).find("Cannot write"), std::string::npos) << errorLines(log);
    }
}

TEST(Exporter, InvalidModel_FailsBeforeAnythingIsWritten) {
    TypesModel m;
    TempDir dir;
    ArxmlExporter exporter(false);
    Krel::Serializer::XmiWriterFactory factory;
    // A default-constructed model is the invalid one here.
    EXPECT_EQ(assertionMessage([&] { exporter.write(Krel::Model(), dir.upath("out.arxml"), factory); }),
              "Failed to serialize model: Model is invalid!");
    // An empty factory shows that the check comes before the exporter hands over its writer, which
    // is what makes the retry below possible.
    EXPECT_TRUE(factory.getTransformers().empty());
    EXPECT_TRUE(dir.files().empty());
    // The exporter still owns its writer and can write a valid model.
    FixedHost host;
    Krel::testing::LogCapture log;
    // The same exporter and factory are used again, so a write refused for an invalid model does
    // not count as the exporter's one write.
    EXPECT_TRUE(exporter.write(m.model, dir.upath("out.arxml"), factory));
}

TEST(Exporter, AfterWrite_EveryCallIsRejected) {
    FixedHost host;
    ArModel m;
    TempDir dir;
    ArxmlExporter exporter;  // AUTOSAR 4.0
    Krel::Serializer::XmiWriterFactory factory;
    Krel::testing::LogCapture log;
    // The result is not checked, since the test is about the state the exporter is left in.
    exporter.write(m.model, dir.upath("out.arxml"), factory);
    // The writer now belongs to the factory's list, so the exporter has none left for another
    // export.
    EXPECT_EQ(factory.getTransformers().size(), 1u);
    const std::string rejected = "ArxmlExporter has already written; use a new exporter";
    EXPECT_EQ(assertionMessage([&] { exporter.setModelName(u"x"); }), rejected);
    // Even an empty list of names is rejected, so the call does not pass just because it has
    // nothing to split.
    EXPECT_EQ(assertionMessage([&] { exporter.split(Krel::MakeSequence<Krel::String>(), u"f.arxml"); }), rejected);
    EXPECT_EQ(assertionMessage([&] { exporter.write(m.model, dir.upath("again.arxml"), factory); }), rejected);
    // A copy shares the state.
    ArxmlExporter copy = exporter;
    EXPECT_EQ(assertionMessage([&] { copy.mapQnameToAutosarPath(u"a.b", u"/A/B"); }), rejected);
}

} // namespace
} // namespace writertest
