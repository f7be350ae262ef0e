// Round trip of the port-interface samples through arxml-host: the eight files imported together
// and exported as one give a file that validates against the 4.0.3 schema and keeps every text and
// attribute value of the interface and mode files at the same place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

const char kPortInterfaceDir[] = QUARRIN_SHARED_DIR "/samples/cogu-autosar-master/examples/xml/port_interface/data/";

TEST(InterfaceRoundTrip, PortInterfaceSamplesKeepTheirLeavesAndValidate) {
    QUARRIN_REQUIRE_SAMPLES();
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    const std::vector<std::string> checked = {"client_server_interface.arxml", "mode_declarations.arxml",
                                              "mode_switch_interface.arxml",   "nv_data_interface.arxml",
                                              "parameter_interface.arxml",     "sender_receiver_interface.arxml"};
    std::string inputs;
    for (const char* file : {"AUTOSAR_Platform.arxml", "datatypes.arxml"}) inputs += std::string(" '") + kPortInterfaceDir + file + "'";
    for (const std::string& file : checked) inputs += " '" + std::string(kPortInterfaceDir) + file + "'";
    TempDir dir;
    const std::string output = dir.path("out.arxml");
    const std::string log = dir.path("log.txt");
    ASSERT_EQ(std::system(("'" ARXML_HOST_BIN "' roundtrip" + inputs + " -o '" + output + "' > '" + log + "' 2>&1").c_str()),
              0)
        << readFile(log);
    for (const std::string& file : checked) {
        SCOPED_TRACE(file);
        // The server's argument implementation policy has no place in the model.
        const std::string command = "python3 '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" +
                                    std::string(kPortInterfaceDir) + file + "' '" + output +
                                    "' --ignore SERVER-ARGUMENT-IMPL-POLICY > '" + log + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(log);
    }
    if (haveXmllint()) { EXPECT_TRUE(xmllint({output}, kSchema403, dir).at(output)) << readFile(output); }
}

} // namespace
} // namespace writer4test
