// Round trip of AUTOSAR 3 files: imported by the 2.x/3.x reader, exported as release 3.1.4, the
// output compared leaf by leaf with the input by the fidelity tool, validated against the 3.2.1
// schema once its differences are replaced, and read back by the 2.x/3.x reader to the same objects.
// What a sample loses is listed with it, each loss with the reason; a loss not listed fails, and so
// does a listed loss that no longer happens (the list shrinks as the readers and writers land).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Writer3TestSupport.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace writer3test {
namespace {

// Why a sample loses what it loses.
enum class Why {
    NotReadYet,       // the 2.x/3.x reader does not read it yet (being built)
    ReadByNobody,     // no reader of this library reads the element
    NotWrittenYet,    // the release-3.1.4 writer skips it (being built)
    ByDesign,         // the round trip is meant to lose it
};

// Leaves of the input the output lost: those of the identifiable at `path` (and, with `below`, of
// every identifiable under it) whose tag path and value begin with `what`; exactly `count` of them.
struct Loss {
    std::string path;
    bool below;
    const char* what;
    std::size_t count;
    Why why;
    const char* reason;
};

struct Case {
    const char* name;
    std::vector<std::string> files;  // below the samples folder, imported together
    std::vector<std::vector<Loss>> losses;  // per file
    // The objects by class the read-back import holds more (+) or fewer (-) than the first.
    std::map<std::string, int> readBackDifference;
    // Texts the output holds, and how often: what the writer adds of its own.
    std::vector<std::pair<std::string, std::size_t>> holds = {};
};

const std::string kCogu = "cogu-autosar-0.4/";
const std::string kGen = kCogu + "tests/arxml/expected_gen/";

// The reasons as a failure names them, in the order of Why.
const char* const kWhyTexts[] = {"not read yet", "read by nobody", "not written yet", "lost by design"};

// The losses every sample of one kind shares.
Loss emptyPackage(const char* path) {
    return {path, false, "SHORT-NAME", 1, Why::ByDesign, "a package without elements is not exported"};
}
Loss enumerationLimits(const char* path) {
    return {path, false, "", 2, Why::ByDesign,
            "an enumeration's limits are written as the 32-bit integer range"};
}
Loss linearScaleLimits(const char* path) {
    return {path, false, "COMPU-INTERNAL-TO-PHYS/COMPU-SCALES/COMPU-SCALE/", 2, Why::ByDesign,
            "a linear scale is written from its slope and bias, without limits"};
}
Loss normalisedScale(const char* path) {
    return {path, false, "COMPU-INTERNAL-TO-PHYS/COMPU-SCALES/COMPU-SCALE/COMPU-RATIONAL-COEFFS/", 2,
            Why::ByDesign, "the scale 0 + 0.4 x / 1 is written normalised as 0 + x / 2.5"};
}
// A component type whose port's interface is in no file read, with its internal behaviour and
// implementation. The behaviour keeps all but its port API option; one whose name is longer than a
// short name's 32 characters is written under a shortened name, so that all its leaves are lost at
// the path of the input.
std::vector<Loss> componentLosses(const std::string& component, std::size_t implementationLeaves) {
    const std::string port = "/ComponentTypes/" + component + "/VehicleSpeed",
                      behaviour = "/ComponentTypes/" + component + "_InternalBehavior",
                      implementation = "/ComponentTypes/" + component + "_Implementation";
    const Loss behaviourLoss =
        behaviour.size() - behaviour.rfind('/') - 1 > 32
            ? Loss{behaviour, false, "", 8, Why::ByDesign,
                   "a name longer than 32 characters is written shortened, with a checksum"}
            : Loss{behaviour, false, "PORT-API-OPTIONS/", 4, Why::ByDesign,
                   "a port API option is dropped without the import option portApiOptionContents"};
    return {{port, false, "", 8, Why::ByDesign, "the import makes no port whose interface no file defines"},
            behaviourLoss,
            {implementation, true, "", implementationLeaves, Why::ReadByNobody,
             "an SWC implementation is not read; the writer makes one for a component mapped to code only"}};
}

std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back(
        {"autosar3_examples",
         {kCogu + "examples/autosar3/datatypes/DataTypes.arxml", kCogu + "examples/autosar3/constants/Constants.arxml",
          kCogu + "examples/autosar3/portinterfaces/PortInterfaces.arxml"},
         {{enumerationLimits("/DataType/InactiveActive_T"), enumerationLimits("/DataType/OnOff_T"),
           normalisedScale("/DataType/DataTypeSemantics/Percent_T")},
          {},
          {}},
         {},
         {{"<INTEGER-TYPE ", 6}, {"<COMPU-METHOD ", 6}, {"<IS-QUEUED>false</IS-QUEUED>", 6}}});
    all.push_back({"ar3_enumeration_types",
                   {kGen + "datatype/ar3_enumeration_types.arxml"},
                   {{enumerationLimits("/DataType/InactiveActive_T"), emptyPackage("/DataType/Units")}},
                   {{"arplatform.common.Package", -1}}});
    all.push_back({"ar3_integer_types_with_unit",
                   {kGen + "datatype/ar3_integer_types_with_unit.arxml"},
                   {{normalisedScale("/DataType/CompuMethod/Percent_T"),
                     linearScaleLimits("/DataType/CompuMethod/Percent_T"),
                     linearScaleLimits("/DataType/CompuMethod/VehicleSpeed_T")}},
                   {}});
    for (const char* name : {"ar3_platform_integer_types", "ar3_record_type_array", "ar3_record_type_simple"})
        all.push_back({name,
                       {kGen + "datatype/" + name + ".arxml"},
                       {{emptyPackage("/DataType/CompuMethod"), emptyPackage("/DataType/Units")}},
                       {{"arplatform.common.Package", -2}}});
    // The widths of the integer types, and the array's size.
    all[all.size() - 2].holds = {{"<NUMBER-OF-BITS>8<", 1}, {"<NUMBER-OF-BITS>16<", 1}, {"<NUMBER-OF-BITS>32<", 1},
                                 {"<MAX-NUMBER-OF-ELEMENTS>8<", 1}};
    all.push_back({"ar3_sender_receiver_interface_single_element",
                   {kGen + "portinterface/ar3_sender_receiver_interface_single_element.arxml"},
                   {{enumerationLimits("/DataTypes/Boolean"), enumerationLimits("/DataTypes/OffOn_T"),
                     emptyPackage("/DataTypes/DataConstrs"), emptyPackage("/DataTypes/Units")}},
                   {{"arplatform.common.Package", -2}}});
    // The component types under their kind's tag, without ports, and the leaves of their
    // implementations (the second with its code file).
    const struct {
        const char* name;
        const char* component;
        const char* tag;
        std::size_t implementationLeaves;
    } kComponents[] = {{"ar3_application_component", "MyApplication", "<APPLICATION-SOFTWARE-COMPONENT-TYPE ", 3},
                       {"ar3_application_swc", "MyApplication", "<APPLICATION-SOFTWARE-COMPONENT-TYPE ", 5},
                       {"ar3_cdd_swc", "MyComplexDeviceDriver", "<COMPLEX-DEVICE-DRIVER-COMPONENT-TYPE ", 3},
                       {"ar3_service_swc", "MyService", "<SERVICE-COMPONENT-TYPE ", 3}};
    for (const auto& component : kComponents)
        all.push_back({component.name,
                       {kGen + "component/" + component.name + ".arxml"},
                       {componentLosses(component.component, component.implementationLeaves)},
                       {},
                       {{component.tag, 1}, {"<PORTS>", 0}}});
    {
        // An ECU configuration: of it the packages, the package's admin data and the integer types arrive.
        const Why nobody = Why::ReadByNobody;
        all.push_back(
            {"switch_node_mpc551x",
             {"openAUTOSAR-classic-platform/examples/switch_node/switch_node_mpc551x.arxml"},
             {{{"/switch_node_mpc551x", false, "ELEMENTS/ECU-CONFIGURATION @UUID=", 1, nobody,
                "the ECU configuration is not read"},
               {"/switch_node_mpc551x/switch_node_mpc551x", true, "", 28, nobody, "the ECU configuration is not read"},
               {"/switch_node_mpc551x", false, "ELEMENTS/MODULE-CONFIGURATION @UUID=", 8, nobody,
                "module configurations are not read"},
               {"/switch_node_mpc551x/Can", true, "", 78, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/CanIf", true, "", 165, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/Com", true, "", 130, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/EcuC", true, "", 19, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/EcuM", true, "", 41, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/Os", true, "", 211, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/PduR", true, "", 105, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x/Port", true, "", 94, nobody, "module configurations are not read"},
               {"/switch_node_mpc551x", false, "ELEMENTS/ECU-SW-COMPOSITION @UUID=", 1, nobody,
                "the ECU SW composition is not read"},
               {"/switch_node_mpc551x/SwComposition_switch_node_mpc551x", true, "", 1, nobody,
                "the ECU SW composition is not read"},
               {"/switch_node_mpc551x/GeneratedSystemSignals", false, "ELEMENTS/SYSTEM-SIGNAL @UUID=", 1, nobody,
                "system signals are not read"},
               {"/switch_node_mpc551x/GeneratedSystemSignals/SetLedLevelTx", true, "", 7, nobody,
                "system signals are not read"},
               // Every literal kind is read as a real literal; the INTEGER-LITERAL of the signal's
               // init value constant has no TYPE-TREF to tell its kind again, so it is written as a
               // REAL-LITERAL (the leaf lost is its UUID under the tag it had).
               {"/switch_node_mpc551x/GeneratedSystemSignals/Data/IntegerLiterals/SetLedLevelTxInitValue", false,
                "VALUE/INTEGER-LITERAL @UUID=", 1, Why::ByDesign,
                "an INTEGER-LITERAL without TYPE-TREF is written as a REAL-LITERAL"}}},
             {},
             {{"<CATEGORY>EcuConfiguration</CATEGORY>", 1}, {"<DOC-REVISION>", 1}, {"<ISSUED-BY/>", 1},
              {"<INTEGER-TYPE ", 6}}});
    }
    return all;
}

bool matches(const Loss& loss, const std::string& path, const std::string& what) {
    const std::string& at = loss.path;
    const bool pathMatches =
        path == at ||
        (loss.below && path.size() > at.size() && path.compare(0, at.size(), at) == 0 && path[at.size()] == '/');
    return pathMatches && what.compare(0, std::strlen(loss.what), loss.what) == 0;
}

// The leaves each input lost in its output, by the fidelity tool: per input, "path TAB what" ->
// count; empty when python3 is not there.
std::map<std::string, std::map<std::string, std::size_t>> leavesLost(
    const std::vector<std::pair<std::string, std::string>>& pairs, const TempDir& dir) {
    std::map<std::string, std::map<std::string, std::size_t>> result;
    std::map<std::string, std::size_t>* current = nullptr;
    for (const std::vector<std::string>& fields : leafLossLines(pairs, LEAF_LOSSES_SCRIPT, dir)) {
        if (fields.size() == 4 && fields[0] == "S")
            current = &result[fields[3]];
        else if (current && fields.size() == 4 && fields[0] == "L")
            (*current)[fields[1] + "\t" + fields[2]] += std::stoul(fields[3]);
    }
    return result;
}

// The objects of the model by class script name.
std::map<std::string, int> classCounts(const Krel::ClassObject& domain) {
    std::map<std::string, int> counts;
    std::vector<Krel::ClassObject> stack{domain};
    while (!stack.empty()) {
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        ++counts[arxmlhost::scriptClassName(object)];
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
    return counts;
}

// The text with the UUIDs of the array types' ELEMENTs left out.
std::string withoutArrayElementUuids(std::string text) {
    static const std::string kOpen = "<ELEMENT UUID=\"";
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at + 1)) {
        const std::size_t open = text.rfind("<ARRAY-TYPE ", at), close = text.rfind("</ARRAY-TYPE>", at);
        if (open == std::string::npos || (close != std::string::npos && close > open)) continue;
        text.erase(at + 8, text.find('>', at) - at - 8);
    }
    return text;
}

Krel::ClassObject importAutosar3(const std::vector<std::string>& files) {
    const Krel::ClassObject domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(files, domain, mmArplatform::ArxmlImporterOptions(false, true));
    return domain;
}

bool export314(const Krel::ClassObject& domain, const std::string& path) {
    mmArplatform::ArxmlExporter exporter(false);
    Krel::Serializer::XmiWriterFactory factory;
    return exporter.write(domain.getModel(), bx::i18n::to_ustring(path), factory);
}

// Each case's files imported together by the 2.x/3.x reader and exported as release 3.1.4: the first
// import and the output file, in the order of the cases.
class Ar3RoundTrip : public ::testing::Test {
protected:
    struct Exported {
        Krel::ClassObject first;
        std::string out;
    };

    void SetUp() override {
        QUARRIN_REQUIRE_SAMPLES();
        for (const Case& c : all) {
            SCOPED_TRACE(c.name);
            std::vector<std::string> files;
            for (const std::string& file : c.files) files.push_back(kSamples + file);
            Exported e{importAutosar3(files), dir.path(std::string(c.name) + ".arxml")};
            ASSERT_TRUE(export314(e.first, e.out));
            const std::string text = readFile(e.out);
            for (const auto& [what, n] : c.holds) EXPECT_EQ(count(text, what), n) << what;
            exported.push_back(std::move(e));
        }
    }

    FixedHost host;
    Krel::testing::LogCapture log;  // the port API options are logged as dropped
    TempDir dir;
    const std::vector<Case> all = cases();
    std::vector<Exported> exported;
};

TEST_F(Ar3RoundTrip, SamplesReadBackToTheObjectsOfTheFirstImport) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        // Read back, the output holds the objects of the first import, but for what the export lost.
        std::map<std::string, int> expected = classCounts(exported[i].first);
        for (const auto& [cls, n] : all[i].readBackDifference) expected[cls] += n;
        const Krel::ClassObject back = importAutosar3({exported[i].out});
        std::map<std::string, int> backCounts = classCounts(back);
        for (auto* counts : {&expected, &backCounts})
            for (auto it = counts->begin(); it != counts->end();) it = it->second == 0 ? counts->erase(it) : ++it;
        EXPECT_EQ(backCounts, expected);

        // Its export gives the same file: the first round trip is a fixed point, the UUIDs the first
        // export made kept (an INTERNAL-BEHAVIOR's by its behaviour). The UUID of an array type's
        // ELEMENT is not read, and the writer makes a new one.
        const std::string again = dir.path(std::string(all[i].name) + ".again.arxml");
        ASSERT_TRUE(export314(back, again));
        EXPECT_EQ(withoutArrayElementUuids(readFile(again)), withoutArrayElementUuids(readFile(exported[i].out)));
    }
}

TEST_F(Ar3RoundTrip, SamplesLoseOnlyTheirKnownLossesAndAreValid) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> outputs;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (const std::string& file : all[i].files) pairs.emplace_back(kSamples + file, exported[i].out);
        outputs.push_back(exported[i].out);
    }

    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
    const auto lost = leavesLost(pairs, dir);
    for (const Case& c : all) {
        for (std::size_t f = 0; f < c.files.size(); ++f) {
            SCOPED_TRACE(c.files[f]);
            const auto found = lost.find(kSamples + c.files[f]);
            ASSERT_NE(found, lost.end());
            const std::vector<Loss>& known = c.losses[f];
            std::vector<std::size_t> matched(known.size(), 0);
            std::string unknown;
            for (const auto& [key, n] : found->second) {
                const std::string path = key.substr(0, key.find('\t')), what = key.substr(key.find('\t') + 1);
                std::size_t i = 0;
                while (i < known.size() && !matches(known[i], path, what)) ++i;
                if (i < known.size())
                    matched[i] += n;
                else
                    unknown += "\n  " + path + " :: " + what + (n > 1 ? " x" + std::to_string(n) : "");
            }
            EXPECT_EQ(unknown, "") << "lost leaves no row names";
            for (std::size_t i = 0; i < known.size(); ++i)
                EXPECT_EQ(matched[i], known[i].count) << known[i].path << " " << known[i].what << ": "
                                                      << kWhyTexts[static_cast<int>(known[i].why)] << ", "
                                                      << known[i].reason;
        }
    }

    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    for (const std::string& out : outputs) writeFile(out, asRelease321(readFile(out)));
    std::vector<std::string> invalid;
    for (const auto& [file, valid] : xmllint(outputs, kSchema321, dir))
        if (!valid) invalid.push_back(file.substr(file.rfind('/') + 1));
    EXPECT_EQ(invalid, std::vector<std::string>());
}

// The samples the manifest lists in a namespace the 2.x/3.x reader accepts.
std::vector<std::string> autosar3Samples() {
    std::set<std::string> accepted;
    for (const Krel::String& ns : mmArplatform::tags::kAutosar3Namespaces) accepted.insert(ns.to_string());
    std::vector<std::string> samples;
    std::ifstream manifest(kSamples + "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream fields(line);
        std::string file, size, ns;
        std::getline(fields, file, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, ns, '\t');
        if (accepted.count(ns)) samples.push_back(kSamples + file);
    }
    return samples;
}

// Every sample the 2.x/3.x reader accepts exports as release 3.1.4, valid against the 3.2.1 schema
// but for the elements 3.2.1 lacks; read back, its export is the same file.
TEST(Ar3RoundTripSamples, EveryAutosar3SampleExportsValidAndReadsBackToTheSameFile) {
    QUARRIN_REQUIRE_SAMPLES();
    FixedHost host;
    Krel::testing::LogCapture log;
    TempDir dir;
    const std::vector<std::string> samples = autosar3Samples();
    ASSERT_EQ(samples.size(), 73u);
    std::vector<std::string> outputs;
    std::map<std::string, std::string> sampleOf;  // output file -> sample file name
    std::map<std::string, bool> beyond321;        // output file -> holds an element 3.2.1 lacks
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        const std::string out = dir.path("out" + std::to_string(outputs.size()) + ".arxml");
        ASSERT_TRUE(export314(importAutosar3({sample}), out));
        const std::string again = dir.path("again.arxml");
        ASSERT_TRUE(export314(importAutosar3({out}), again));
        const std::string text = readFile(out);
        EXPECT_EQ(withoutArrayElementUuids(readFile(again)), withoutArrayElementUuids(text));
        std::remove(again.c_str());
        writeFile(out, asRelease321(text));
        outputs.push_back(out);
        sampleOf[out] = sample.substr(sample.rfind('/') + 1);
        beyond321[out] = beyondRelease321(text) != nullptr;
    }
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    std::vector<std::string> invalid, apart;
    for (const auto& [file, valid] : xmllint(outputs, kSchema321, dir))
        if (!valid) (beyond321[file] ? apart : invalid).push_back(sampleOf[file]);
    EXPECT_EQ(invalid, std::vector<std::string>());
    EXPECT_EQ(apart, std::vector<std::string>());
}

} // namespace
} // namespace writer3test
