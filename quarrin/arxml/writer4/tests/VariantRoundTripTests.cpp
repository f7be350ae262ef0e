// Round trip of the variant elements through arxml-host: system constants, value sets with numeric
// and formula values (SYSC-REF markup and escaped text among them) and an entry without value,
// predefined variants, a port's variation point whose condition has no BINDING-TIME and a proxy whose
// value access is a formula with text around and between two SYSC-REFs come back with every text and
// attribute value at its place (and nothing added where the input had no value or binding time), the
// output validates against the 4.0.3 schema, and a second import of the output gives the same model.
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
    // The dumps without the messages, which name their file; the condition without BINDING-TIME is
    // reported by both imports.
    const std::string messages = dir.path("messages.txt");
    const auto dump = [&](const std::string& file) {
        return std::system(("'" ARXML_HOST_BIN "' dump '" + file + "' > '" + log + "' 2> '" + messages + "'").c_str());
    };
    ASSERT_EQ(dump(input), 0) << readFile(messages);
    const std::string first = readFile(log);
    EXPECT_NE(readFile(messages).find("it has no BINDING-TIME"), std::string::npos) << readFile(messages);
    ASSERT_EQ(dump(output), 0) << readFile(messages);
    EXPECT_EQ(readFile(log), first);
    EXPECT_NE(readFile(messages).find("it has no BINDING-TIME"), std::string::npos) << readFile(messages);
}

} // namespace
} // namespace writer4test
