// Round trips of component samples through arxml-host: each folder imported whole (with its type,
// constant and interface files), or a behaviour sample alone, and exported as one file, which keeps
// every text and attribute value of the component files at the same place (their events included),
// apart from what the export does not write (the content of port API options, SWC implementations,
// CAN-ENTERS and mode switch receiver communication settings). A folder whose files are all valid
// against the 4.0.3 schema gives a valid file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

const std::string kSamples = QUARRIN_SHARED_DIR "/samples/";
const char* const kBehaviourSamples = "cogu-autosar-0.4/tests/arxml/expected_gen/behavior/";

struct Case {
    const char* what;
    std::string folder;                // below the samples folder, with a trailing "/"
    std::vector<std::string> imported;  // in the folder
    std::vector<std::string> checked;   // in the folder
};

// Tags whose content the export does not write from a file's model.
const char* const kNotWritten[] = {"SWC-IMPLEMENTATION", "CAN-ENTERS", "MODE-SWITCH-RECEIVER-COM-SPEC",
                                   "PORT-API-OPTIONS"};

TEST(ComponentRoundTrip, ComponentFilesKeepTheirLeaves) {
    QUARRIN_REQUIRE_SAMPLES();
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    const Case cases[] = {
        {"component data folder", "cogu-autosar-master/examples/xml/component/data/",
         {"platform.arxml", "constants.arxml", "portinterfaces.arxml", "SenderComponent.arxml",
          "ReceiverComponent.arxml", "TimerComponent.arxml", "CompositionComponent.arxml"},
         {"SenderComponent.arxml", "ReceiverComponent.arxml", "TimerComponent.arxml", "CompositionComponent.arxml"}},
        {"generated template folder", "cogu-autosar-master/examples/template/generated/",
         {"AUTOSAR_Platform.arxml", "DataTypes.arxml", "Constants.arxml", "PortInterfaces.arxml",
          "ReceiverComponent.arxml", "TimerComponent.arxml", "CompositionComponent.arxml"},
         {"ReceiverComponent.arxml", "TimerComponent.arxml", "CompositionComponent.arxml"}},
        {"component type blueprint", "py-armodel/tests/integration_tests/test_files/",
         {"AUTOSAR_MOD_AISpecification_SwComponentTypes_Blueprint.arxml"},
         {"AUTOSAR_MOD_AISpecification_SwComponentTypes_Blueprint.arxml"}},
        // A behaviour without runnables, and one whose runnable an init event starts.
        {"empty behaviour", kBehaviourSamples, {"ar4_behavior_empty_from_swc.arxml"}, {"ar4_behavior_empty_from_swc.arxml"}},
        {"init event", kBehaviourSamples, {"ar4_runnable_with_init_event.arxml"}, {"ar4_runnable_with_init_event.arxml"}},
    };
    std::string ignored;
    for (const char* tag : kNotWritten) ignored += std::string(" --ignore ") + tag;
    const bool lint = haveXmllint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string output = dir.path("out.arxml");
        const std::string log = dir.path("log.txt");
        std::string inputs;
        std::vector<std::string> inputPaths;
        for (const std::string& file : c.imported) {
            inputPaths.push_back(kSamples + c.folder + file);
            inputs += " '" + inputPaths.back() + "'";
        }
        ASSERT_EQ(std::system(("'" ARXML_HOST_BIN "' roundtrip" + inputs + " -o '" + output + "' > '" + log +
                               "' 2>&1").c_str()),
                  0)
            << readFile(log);
        for (const std::string& file : c.checked) {
            SCOPED_TRACE(file);
            const std::string command = "python3 '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" + kSamples +
                                        c.folder + file + "' '" + output + "'" + ignored + " > '" + log + "' 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << readFile(log);
        }
        if (lint) {
            const std::map<std::string, bool> valid = xmllint(inputPaths, kSchema403, dir);
            bool allValid = true;
            for (const auto& input : valid) allValid = allValid && input.second;
            if (allValid) { EXPECT_TRUE(xmllint({output}, kSchema403, dir).at(output)) << readFile(output); }
        }
    }
    if (!lint) GTEST_SKIP() << kNoXmllint;
}

} // namespace
} // namespace writer4test
