// The AUTOSAR 4.0 writers of data type mapping sets, their maps and included data type sets, on
// models built in the test: the references each map writes and their DESTs, and the validity of a
// package that holds only a mapping set.
#include <gtest/gtest.h>

#include <algorithm>

#include "Krel/Log.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// A package "Types" with the application array A, the application record R, the application
// integer N and the implementation integer I; a package "Modes" with the mode declaration group
// G; a package "Maps" with the mapping set MS.
struct MapModel : ArModel {
    // Members are initialised in declaration order, so the three packages have to stay above the
    // elements made in them, and the set above nothing that needs it earlier.
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject modes = package(root, "Modes");
    Krel::ClassObject maps = package(root, "Maps");
    Krel::ClassObject array = application("types.Matrix", "A");
    Krel::ClassObject record = application("types.Structure", "R");
    Krel::ClassObject number = application("types.Integer", "N");
    Krel::ClassObject integer = element(typesPkg, "types.Integer", "I");
    Krel::ClassObject group = element(modes, "arplatform.common.ModeDeclarationGroup", "G");
    Krel::ClassObject set = element(maps, "arplatform.common.DataTypeMappingSet", "MS");
    // Runs from the initialisers of A, R and N, while the struct is still being built, so it may
    // use only members declared above them; here that is typesPkg.
    Krel::ClassObject application(const char* cls, const char* name) const {
        const Krel::ClassObject t = element(typesPkg, cls, name);
        t.setFromText("IsApplication", "true");
        return t;
    }
    // Adds one map to MS. An invalid handle leaves its reference unset, which is how the tests get
    // half-filled and empty maps. Maps come out in the order of these calls.
    void map(const Krel::ClassObject& applicationType, const Krel::ClassObject& implementationType) const {
        const Krel::ClassObject m = make("arplatform.common.DataTypeMap", set, "dataTypeMap");
        if (applicationType.isValid()) m.set("ApplicationType", applicationType);
        if (implementationType.isValid()) m.set("ImplementationType", implementationType);
    }
    // The same for a mode request map: each invalid argument leaves its reference out, but the map
    // itself is made in any case.
    void modeMap(const Krel::ClassObject& implementationType, const Krel::ClassObject& modeGroup) const {
        const Krel::ClassObject m = make("arplatform.common.ModeRequestTypeMap", set, "ModeRequestTypeMap");
        if (implementationType.isValid()) m.set("ImplementationType", implementationType);
        if (modeGroup.isValid()) m.set("ModeGroupType", modeGroup);
    }
};

// Exports the whole model and cuts out the one element that starts with this tag. It relies on
// exportFixed giving MS the fixed UUID u-MS. The log is captured for the duration of the export
// and not looked at.
std::string mappingSetOf(const MapModel& m) {
    Krel::testing::LogCapture log;
    return element(exportFixed(m), "<DATA-TYPE-MAPPING-SET UUID=\"u-MS\">");
}

// The eight spaces are the depth of the set in a full export. The content of a case therefore
// starts at ten spaces, a map at twelve and a reference at fourteen.
const std::string kSetHead = "        <DATA-TYPE-MAPPING-SET UUID=\"u-MS\">\n          <SHORT-NAME>MS</SHORT-NAME>\n";
const std::string kSetEnd = "        </DATA-TYPE-MAPPING-SET>\n";
// One reference line at the depth of a map's child, two spaces further in than the DATA-TYPE-MAP
// around it.
std::string ref(const std::string& tag, const std::string& dest, const std::string& path) {
    return "              <" + tag + " DEST=\"" + dest + "\">" + path + "</" + tag + ">\n";
}

TEST(MappingSets, TheMapsAndTheirReferences) {
    // A default-constructed handle is not valid, so map and modeMap treat it as a reference to
    // leave out.
    const Krel::ClassObject none;
    struct Case {
        const char* what;
        // Fills the set of a fresh model. The content below is all that is expected between the
        // set's short name and its end tag.
        std::function<void(const MapModel&)> build;
        std::string content;
    };
    const std::string app = "APPLICATION-DATA-TYPE-REF";
    const std::string impl = "IMPLEMENTATION-DATA-TYPE-REF";
    const Case cases[] = {
        {"no maps: neither wrapper", [](const MapModel&) {}, ""},
        {"the application DEST by the type's class, the implementation reference second",
         [&](const MapModel& m) {
             // All three maps share the implementation type I, so only the application DEST
             // differs: ARRAY for A, RECORD for R and PRIMITIVE for N.
             m.map(m.array, m.integer);
             m.map(m.record, m.integer);
             m.map(m.number, m.integer);
         },
         "          <DATA-TYPE-MAPS>\n"
         "            <DATA-TYPE-MAP>\n" +
             ref(app, "APPLICATION-ARRAY-DATA-TYPE", "/Types/A") + ref(impl, "IMPLEMENTATION-DATA-TYPE", "/Types/I") +
             "            </DATA-TYPE-MAP>\n"
             "            <DATA-TYPE-MAP>\n" +
             ref(app, "APPLICATION-RECORD-DATA-TYPE", "/Types/R") + ref(impl, "IMPLEMENTATION-DATA-TYPE", "/Types/I") +
             "            </DATA-TYPE-MAP>\n"
             "            <DATA-TYPE-MAP>\n" +
             ref(app, "APPLICATION-PRIMITIVE-DATA-TYPE", "/Types/N") +
             ref(impl, "IMPLEMENTATION-DATA-TYPE", "/Types/I") +
             "            </DATA-TYPE-MAP>\n"
             "          </DATA-TYPE-MAPS>\n"},
        {"one reference each, or none",
         [&](const MapModel& m) {
             m.map(none, m.integer);
             m.map(m.number, none);
             m.map(none, none);
         },
         "          <DATA-TYPE-MAPS>\n"
         "            <DATA-TYPE-MAP>\n" +
             ref(impl, "IMPLEMENTATION-DATA-TYPE", "/Types/I") +
             "            </DATA-TYPE-MAP>\n"
             "            <DATA-TYPE-MAP>\n" +
             ref(app, "APPLICATION-PRIMITIVE-DATA-TYPE", "/Types/N") +
             "            </DATA-TYPE-MAP>\n"
             "            <DATA-TYPE-MAP/>\n"
             "          </DATA-TYPE-MAPS>\n"},
        {"mode request maps: the implementation reference first",
         [&](const MapModel& m) {
             // A full map, one with the mode group alone and an empty one. The group lives in
             // another package, hence the path /Modes/G beside /Types/I.
             m.modeMap(m.integer, m.group);
             m.modeMap(none, m.group);
             m.modeMap(none, none);
         },
         "          <MODE-REQUEST-TYPE-MAPS>\n"
         "            <MODE-REQUEST-TYPE-MAP>\n" +
             ref(impl, "IMPLEMENTATION-DATA-TYPE", "/Types/I") + ref("MODE-GROUP-REF", "MODE-DECLARATION-GROUP", "/Modes/G") +
             "            </MODE-REQUEST-TYPE-MAP>\n"
             "            <MODE-REQUEST-TYPE-MAP>\n" +
             ref("MODE-GROUP-REF", "MODE-DECLARATION-GROUP", "/Modes/G") +
             "            </MODE-REQUEST-TYPE-MAP>\n"
             "            <MODE-REQUEST-TYPE-MAP/>\n"
             "          </MODE-REQUEST-TYPE-MAPS>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Maps pile up in the set, so each case needs a model of its own.
        MapModel m;
        c.build(m);
        // The whole element is compared, so a stray child or an empty wrapper fails the case as
        // well as a wrong reference.
        EXPECT_EQ(mappingSetOf(m), kSetHead + c.content + kSetEnd);
    }
}

TEST(MappingSets, APackageHoldingOnlyAMappingSetValidates) {
    // Only the schema check depends on the external xmllint tool; the text comparisons in the
    // other tests run without it.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    MapModel m;
    m.map(m.number, m.integer);
    m.modeMap(m.integer, m.group);
    TempDir dir;
    Krel::testing::LogCapture log;
    writeFile(dir.path("out.arxml"), exportFixed(m));
    // Checked before the validation, because a file from which the set had been dropped could
    // still be valid.
    EXPECT_NE(readFile(dir.path("out.arxml")).find("<DATA-TYPE-MAPPING-SET UUID=\"u-MS\">"), std::string::npos);
    // The results are kept per file and looked up by the same path that was passed in.
    EXPECT_TRUE(xmllint({dir.path("out.arxml")}, kSchema403, dir).at(dir.path("out.arxml")))
        << readFile(dir.path("out.arxml"));
}

TEST(IncludedDataTypeSets, TheReferencesByTheTypesRenderingAndThePrefix) {
    struct Case {
        const char* what;
        bool withTypes;
        const char* prefix;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {"an application type (mapped) and another type", true, "P_",
         "  <INCLUDED-DATA-TYPE-SET>\n"
         "    <DATA-TYPE-REFS>\n"
         "      <DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/Types/N</DATA-TYPE-REF>\n"
         "      <DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">/Types/I</DATA-TYPE-REF>\n"
         "    </DATA-TYPE-REFS>\n"
         "    <LITERAL-PREFIX>P_</LITERAL-PREFIX>\n"
         "  </INCLUDED-DATA-TYPE-SET>\n"},
        {"no types, an empty prefix: an empty set", false, "", "  <INCLUDED-DATA-TYPE-SET/>\n"},
        {"no types, a prefix", false, "P_",
         "  <INCLUDED-DATA-TYPE-SET>\n    <LITERAL-PREFIX>P_</LITERAL-PREFIX>\n  </INCLUDED-DATA-TYPE-SET>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapModel m;
        // N is mapped to I, yet the expected reference names N itself with an application DEST and
        // not the type it is mapped to.
        m.map(m.number, m.integer);
        // The set has no owner in the model and is handed straight to the writer below, so no
        // export walk would come across it.
        const Krel::ClassObject set = m.make("arplatform.behavior.IncludedDataTypeSet");
        if (c.withTypes) {
            set.set("DataTypes", m.number);
            set.set("DataTypes", m.integer);
        }
        // A prefix that is set but empty gives no LITERAL-PREFIX, so the second case ends as a
        // self-closing set.
        if (c.prefix) set.setFromText("LiteralPrefix", c.prefix);
        EXPECT_EQ(writeOne(m.model,
                           [&](ScriptedWriter4& w, const Context& parent) {
                               // The types are known and named as the root and package writers
                               // make them known and name them.
                               w.getImpl().cacheApplicationTypeness(m.autosar());
                               // With Types on the path stack, the two names set next become
                               // /Types/N and /Types/I. Both must be in place before the visit,
                               // which writes them as reference text.
                               PathScope scope(w.getImpl().fPathStack, u"Types");
                               w.getImpl().setQName(m.number, Krel::String());
                               w.getImpl().setQName(m.integer, Krel::String());
                               w.writeAutosarBhvVisit(set, parent, Krel::String());
                           }),
                  c.expected);
    }
}

// Members dispatched through one family: one that family has no writer for is skipped with the
// fallback's line, and the members after it are written.
TEST(FamilySequences, AMemberWithoutWriterInTheFamilyIsSkippedAndTheRestWritten) {
    MapModel m;
    // The first map holds only an implementation reference and the last only an application one,
    // so the output shows which of the two was written, and in which order.
    const Krel::ClassObject first = m.make("arplatform.common.DataTypeMap", m.set, "dataTypeMap");
    first.set("ImplementationType", m.integer);
    const Krel::ClassObject last = m.make("arplatform.common.DataTypeMap", m.set, "dataTypeMap");
    last.set("ApplicationType", m.number);
    // The writer walks this hand-made sequence and not the set's own maps, which lets an object of
    // an unrelated class stand between them.
    Krel::Sequence<Krel::ClassObject> members = Krel::MakeSequence<Krel::ClassObject>(Krel::SequenceKind::Indexed, true);
    members.append(first);
    members.append(m.make("types.Cell"));
    members.append(last);
    Krel::testing::LogCapture log;
    EXPECT_EQ(writeOne(m.model,
                       [&](ScriptedWriter4& w, const Context& parent) {
                           PathScope scope(w.getImpl().fPathStack, u"Types");
                           // Names have to be set before the sequence is written, as in the test
                           // above; otherwise the maps would have no path to refer to.
                           w.getImpl().setQName(m.number, Krel::String());
                           w.getImpl().setQName(m.integer, Krel::String());
                           AutosarElement wrapper(&w, parent);
                           // The member function passed here is the dispatcher used for every
                           // member, and MAPS is the wrapper written around what they produce.
                           wrapper.addSequence(Krel::String(u"MAPS"), members, Krel::String(),
                                               &ArxmlWriteTransformer4p0::writeAutosarBhvVisit);
                       }),
              "  <MAPS>\n"
              "    <DATA-TYPE-MAP>\n"
              "      <IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">/Types/I</IMPLEMENTATION-DATA-TYPE-REF>\n"
              "    </DATA-TYPE-MAP>\n"
              "    <DATA-TYPE-MAP>\n"
              "      <APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/Types/N</APPLICATION-DATA-TYPE-REF>\n"
              "    </DATA-TYPE-MAP>\n"
              "  </MAPS>\n");
    const std::vector<std::string> errors = log.texts(Krel::LogError);
    // The Cell is in the sequence once, but the writing runs in two passes and each logs its own
    // skip line, which makes two.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "writeAutosar skipping element of meta-class: Cell"), 2)
        << "one line per pass";
}

} // namespace
} // namespace writer4test
