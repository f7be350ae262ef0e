// The AUTOSAR 4.0 samples exported as release 3.1.4: every output validates against the 3.2.1
// schema once its differences are replaced, and the constants of the samples are written.
#include <gtest/gtest.h>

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
    std::size_t constants = 0;
    for (const Sample& sample : autosar4Samples()) {
        if (arxmlhost::chooseSchema(sample.path) != arxmlhost::Schema::Autosar4) continue;
        SCOPED_TRACE(sample.path);
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({sample.path}, domain, true);
        mmArplatform::ArxmlExporter exporter(false);
        Krel::Serializer::XmiWriterFactory factory;
        const std::string out = dir.path("out" + std::to_string(outputs.size()) + ".arxml");
        ASSERT_TRUE(exporter.write(domain.getModel(), bx::i18n::to_ustring(out), factory));
        const std::string text = readFile(out);
        constants += count(text, "<CONSTANT-SPECIFICATION ");
        writeFile(out, asRelease321(text));
        outputs.push_back(out);
    }
    EXPECT_GT(outputs.size(), 150u);
    // The constants of the samples (cogu-autosar's value builders and constants among them).
    EXPECT_GT(constants, 20u);
    if (!haveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::vector<std::string> invalid;
    for (const auto& [file, valid] : xmllint(outputs, kSchema321, dir))
        if (!valid) invalid.push_back(file);
    EXPECT_EQ(invalid, std::vector<std::string>());
}

} // namespace
} // namespace writer3test
