// The AUTOSAR 4.0 samples exported as release 3.1.4: every output validates against the 3.2.1
// schema once its differences are replaced (an output holding an element that 3.2.1 lacks is listed
// apart), and the constants of the samples are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Writer3TestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer3test {
namespace {

TEST(Samples, EveryAutosar4SampleWrittenAsRelease314IsValid) {
    FixedHost host;
    Krel::testing::LogCapture log;  // the kinds release 3.1.4 cannot hold are logged
    TempDir dir;
    std::vector<std::string> outputs;
    std::map<std::string, std::string> sampleOf;  // output file -> sample file name
    std::map<std::string, bool> beyond321;        // output file -> holds an element 3.2.1 lacks
    std::size_t constants = 0;
    std::vector<std::string> withoutComponentKind;
    for (const Sample& sample : autosar4Samples()) {
        if (arxmlhost::chooseSchema(sample.path) != arxmlhost::Schema::Autosar4) continue;
        SCOPED_TRACE(sample.path);
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({sample.path}, domain, true);
        mmArplatform::ArxmlExporter exporter(false);
        Krel::Serializer::XmiWriterFactory factory;
        const std::string out = dir.path("out" + std::to_string(outputs.size()) + ".arxml");
        // Release 3.1.4 has no NV block and no service proxy component: such a file ends the export.
        bool written = false;
        const std::string assertion = assertionMessage(
            [&] { written = exporter.write(domain.getModel(), bx::i18n::to_ustring(out), factory); });
        if (assertion == "Invalid component type") {
            withoutComponentKind.push_back(sample.path.substr(sample.path.rfind('/') + 1));
            continue;
        }
        ASSERT_TRUE(written) << assertion;
        const std::string text = readFile(out);
        constants += count(text, "<CONSTANT-SPECIFICATION ");
        writeFile(out, asRelease321(text));
        outputs.push_back(out);
        sampleOf[out] = sample.path.substr(sample.path.rfind('/') + 1);
        beyond321[out] = beyondRelease321(text) != nullptr;
    }
    EXPECT_GT(outputs.size(), 150u);
    EXPECT_EQ(withoutComponentKind, std::vector<std::string>({"ar4_nvblock_swc.arxml"}));
    // The constants of the samples (cogu-autosar's value builders and constants among them).
    EXPECT_GT(constants, 20u);
    if (!haveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::vector<std::string> invalid, apart;
    for (const auto& [file, valid] : xmllint(outputs, kSchema321, dir))
        if (!valid) (beyond321[file] ? apart : invalid).push_back(sampleOf[file]);
    EXPECT_EQ(invalid, std::vector<std::string>());
    std::sort(apart.begin(), apart.end());
    EXPECT_EQ(apart, std::vector<std::string>({"ar4_nv_data_interface_multiple_elements_explicit.arxml",
                                               "ar4_nv_data_interface_single_element.arxml",
                                               "nv_data_interface.arxml"}));
}

} // namespace
} // namespace writer3test
