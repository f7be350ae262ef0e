// Round trips of internal behaviours through arxml-host: the access points of a runnable with their
// long names, descriptions, categories and admin data, and mode access points in both forms mixed,
// come back with every text and attribute value at its place and in their order, the output validates
// against the 4.0.3 schema, and a second import of the output gives the same model.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

int host(const std::string& arguments, const std::string& out, const std::string& err) {
    return std::system(("'" ARXML_HOST_BIN "' " + arguments + " > '" + out + "' 2> '" + err + "'").c_str());
}

TEST(BehaviourRoundTrip, AccessPointsKeepTheirContentAndTheirOrder) {
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    const std::string input = QUARRIN_FIXTURES_DIR "/accesses.arxml";
    TempDir dir;
    const std::string output = dir.path("out.arxml"), log = dir.path("log.txt"), messages = dir.path("messages.txt");
    ASSERT_EQ(host("roundtrip '" + input + "' -o '" + output + "'", log, messages), 0) << readFile(messages);
    EXPECT_EQ(std::system(("python3 '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" + input + "' '" + output +
                           "' > '" + log + "' 2>&1")
                              .c_str()),
              0)
        << readFile(log) << readFile(output);
    // The mode access points in the provided, the required and the provided form again, as in the file.
    const std::string text = readFile(output);
    std::string forms;
    for (std::size_t at = text.find("-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>"); at != std::string::npos;
         at = text.find("-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>", at + 1))
        if (text[at - 2] == '<') forms += text[at - 1];
    EXPECT_EQ(forms, "PRP") << text;
    if (haveXmllint()) { EXPECT_TRUE(xmllint({output}, kSchema403, dir).at(output)) << text; }
    // The component's instance references and behaviour (the interfaces come back with the values
    // the writer adds to them).
    const auto behaviourOf = [&](const std::string& file) {
        EXPECT_EQ(host("dump '" + file + "'", log, messages), 0) << readFile(messages);
        const std::string dump = readFile(log);
        const std::size_t from = dump.find("        instanceMapping:");
        if (from == std::string::npos) return dump;
        return dump.substr(from, dump.find("\n      packagedElement:", from) - from);
    };
    const std::string first = behaviourOf(input);
    EXPECT_NE(first.find("Runnables: "), std::string::npos) << first;
    EXPECT_EQ(behaviourOf(output), first);
}

} // namespace
} // namespace writer4test
