// Round trips of the type-side samples: every text and attribute value of the input comes back at
// the same SHORT-NAME path and tag path, apart from packages that hold nothing (not exported) and
// the subtrees each sample names. Samples whose content a reader does not import yet name it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

struct TypeSample {
    const char* path;                  // below the samples folder
    std::vector<const char*> ignored;  // tags whose subtrees may be lost; "@T" the packages' T attribute
    const char* waitsFor;              // the reader part it waits for; null when it runs now
};

const TypeSample kTypeSamples[] = {
    {"cogu-autosar-master/examples/xml/unit/data/unit_example.arxml", {}, nullptr},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_unit.arxml", {}, nullptr},
    {"cogu-autosar-master/examples/xml/data_types/data/sw_base_type_example.arxml", {},
     "the stored SW base-type information of the type-side reader's post-model pass"},
    {"cogu-autosar-master/examples/xml/data_types/data/compu_method_value_table_example.arxml",
     {"SHORT-LABEL", "COMPU-DEFAULT-VALUE"}, "the import of compu methods"},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_u8_adt.arxml", {"SW-CALIBRATION-ACCESS"},
     "data types becoming host types on import"},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_linear_compu_method.arxml",
     {"SHORT-LABEL", "LOWER-LIMIT", "UPPER-LIMIT"}, "the import of compu methods"},
    {"py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_Unit_Standard.arxml",
     {"INTRODUCTION", "REFERENCE-BASES", "PHYSICAL-DIMENSION-REF", "@T"},
     "the long names and descriptions the type-side reader stores (IDENTIFIABLE_INFO)"},
};

// The leaves of IN that OUT lacks, outside the ignored subtrees and the packages of IN that hold
// no element, one line each.
const char kLossScript[] =
    "import importlib.util, sys, xml.etree.ElementTree as ET\n"
    "spec = importlib.util.spec_from_file_location('fidelity', sys.argv[1])\n"
    "tool = importlib.util.module_from_spec(spec)\n"
    "spec.loader.exec_module(tool)\n"
    "src, dst, ignored = sys.argv[2], sys.argv[3], set(sys.argv[4:])\n"
    "tags = {t for t in ignored if not t.startswith('@')}\n"
    "def local(n): return n.rsplit('}', 1)[-1]\n"
    "empty = set()\n"
    "def walk(el, path):\n"
    "    holds = False\n"
    "    for child in el:\n"
    "        if local(child.tag) == 'ELEMENTS' and len(child): holds = True\n"
    "        if local(child.tag) == 'AR-PACKAGES':\n"
    "            for p in child:\n"
    "                name = next((c.text for c in p if local(c.tag) == 'SHORT-NAME'), '')\n"
    "                holds = walk(p, path + '/' + name) or holds\n"
    "    if not holds and path: empty.add(path)\n"
    "    return holds\n"
    "walk(ET.parse(src).getroot(), '')\n"
    "missing = tool.leaves(src, tags) - tool.leaves(dst, tags)\n"
    "for (ident, rel, kind, value) in sorted(missing):\n"
    "    if ident in empty or (kind in ignored and (rel == '' or rel.endswith('AR-PACKAGE'))): continue\n"
    "    print(ident, '::', rel, kind, repr(value))\n";

class TypeSampleRoundTrip : public ::testing::TestWithParam<TypeSample> {};

TEST_P(TypeSampleRoundTrip, LosesNothingButItsNamedSubtrees) {
    const TypeSample& sample = GetParam();
    if (sample.waitsFor) GTEST_SKIP() << sample.path << " waits for " << sample.waitsFor;
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    TempDir dir;
    const std::string input = std::string(QUARRIN_SHARED_DIR "/samples/") + sample.path;
    const std::string output = dir.path("out.arxml");
    const std::string log = dir.path("log.txt");
    ASSERT_EQ(std::system(("'" ARXML_HOST_BIN "' roundtrip '" + input + "' -o '" + output + "' > '" + log + "' 2>&1").c_str()), 0)
        << readFile(log);
    writeFile(dir.path("losses.py"), kLossScript);
    std::string command = "python3 '" + dir.path("losses.py") + "' '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" +
                          input + "' '" + output + "'";
    for (const char* tag : sample.ignored) command += std::string(" '") + tag + "'";
    command += " > '" + log + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(log);
    EXPECT_EQ(readFile(log), "");
    if (haveXmllint() && xmllint({input}, kSchema403, dir).at(input))
        EXPECT_TRUE(xmllint({output}, kSchema403, dir).at(output)) << readFile(output);
}

INSTANTIATE_TEST_SUITE_P(Samples, TypeSampleRoundTrip, ::testing::ValuesIn(kTypeSamples),
                         [](const ::testing::TestParamInfo<TypeSample>& info) {
                             std::string name = std::to_string(info.index) + "_";
                             const std::string path = info.param.path;
                             for (char c : path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace writer4test
