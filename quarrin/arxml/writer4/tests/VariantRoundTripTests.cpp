// Round trip of the package-level variant elements through arxml-host: system constants, value sets
// with numeric and formula values (SYSC-REF markup and escaped text among them) and predefined
// variants come back with every text and attribute value at its place, the output validates against
// the 4.0.3 schema, and a second import of the output gives the same model.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

TEST(VariantRoundTrip, PackageLevelVariantElementsKeepTheirLeavesAndValidate) {
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    const std::string input = QUARRIN_FIXTURES_DIR "/variants.arxml";
    TempDir dir;
    const std::string output = dir.path("out.arxml");
    const std::string log = dir.path("log.txt");
    const auto run = [&](const std::string& arguments) {
        return std::system(("'" ARXML_HOST_BIN "' " + arguments + " > '" + log + "' 2>&1").c_str());
    };
    ASSERT_EQ(run("roundtrip '" + input + "' -o '" + output + "'"), 0) << readFile(log);
    EXPECT_EQ(std::system(("python3 '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" + input + "' '" + output +
                           "' > '" + log + "' 2>&1")
                              .c_str()),
              0)
        << readFile(log) << readFile(output);
    if (haveXmllint()) { EXPECT_TRUE(xmllint({output}, kSchema403, dir).at(output)) << readFile(output); }
    ASSERT_EQ(run("dump '" + input + "'"), 0) << readFile(log);
    const std::string first = readFile(log);
    ASSERT_EQ(run("dump '" + output + "'"), 0) << readFile(log);
    EXPECT_EQ(readFile(log), first);
}

} // namespace
} // namespace writer4test
