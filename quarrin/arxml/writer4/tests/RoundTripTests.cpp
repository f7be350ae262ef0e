// Round trip of the real AUTOSAR 4.0 samples: import, export, and check that the output is
// well-formed, validates against the 4.0.3 schema whenever the input did, and imports again to the
// same content; and the round trip of arxml-host.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Identifiable.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/documentation/LLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/LanguageSpecific.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer4test {
namespace {

namespace common = mm::arplatform::common;
namespace doc = mm::arplatform::documentation;

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

struct Sample {
    std::string path;
    std::string manifestXmllint;  // the MANIFEST.tsv column, "OK …" or "FAIL(n) …"
};

std::vector<Sample> autosar4Samples() {
    std::vector<Sample> samples;
    std::ifstream manifest(kSamples + "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, size, ns, location, xmllint;
        std::getline(fields, file, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, ns, '\t');
        std::getline(fields, location, '\t');
        std::getline(fields, xmllint, '\t');
        if (ns == "http://autosar.org/schema/r4.0") samples.push_back({kSamples + file, xmllint});
    }
    return samples;
}

// --- What a round trip keeps ----------------------------------------------------------------------
// Packages are written when something in them is (a package without members, or with only data
// constraints no application type uses, is left out), with their identifiable content; of the root,
// its admin data. The descriptions below list exactly that, one line per object.

bool holdsElements(const mm::foundation::Package& package) {
    for (const mm::foundation::PackageableElement& member : package.packagedElement()) {
        const mm::foundation::Package sub(member);
        if (!sub.isValid() || holdsElements(sub)) return true;
    }
    return false;
}

bool hasExportableMember(const mm::foundation::Package& package) {
    for (const mm::foundation::PackageableElement& member : package.packagedElement()) {
        const mm::types::DataConstr constraint(member);
        if (!constraint.isValid()) return true;
        for (const mm::types::PrimitiveType& type : constraint.Types())
            if (type.isValid() && type.IsApplication()) return true;
    }
    return false;
}

bool isWritten(const mm::foundation::Package& package) { return holdsElements(package) && hasExportableMember(package); }

// "tag[language]=text" per entry; a text without language is written with "EN".
void describeTexts(std::string& out, const char* tag, const Krel::Sequence<doc::LanguageSpecific>& texts) {
    for (const doc::LanguageSpecific& text : texts)
        out += std::string(" ") + tag + "[" + (text.hasLanguage() ? text.language().to_string() : "EN") +
               "]=" + text.body().to_string();
}

std::string describeIdentifiable(const Krel::ClassObject& object) {
    std::string line = arxmlhost::autosarPath(object) + " " + object.getMetaClass().getName().to_string();
    const common::Identifiable identifiable(object);
    if (!identifiable.isValid()) return line;
    if (identifiable.hasLongName()) describeTexts(line, "L-4", identifiable.longName().L4());
    if (identifiable.hasDesc()) describeTexts(line, "L-2", identifiable.desc().L2());
    if (identifiable.hasCategory()) line += " CATEGORY=" + identifiable.category().to_string();
    return line;
}

// The object and everything below it, values and children in property order; the languages of
// multilanguage texts as written.
void describeTree(std::string& out, const Krel::ClassObject& object, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += object.getMetaClass().getName().to_string();
    const Krel::ImmutableClass cls = object.getMetaClass();
    if (doc::LanguageSpecific(object).isValid() && !doc::LanguageSpecific(object).hasLanguage()) out += " language=EN";
    for (std::size_t i = 0, n = cls.propertyCount(); i < n; ++i) {
        const Krel::ImmutableProperty property = cls.propertyAt(i);
        if (property.isDerived() || property.isComposite() || !object.isSet(property)) continue;
        if (!Krel::isDataType(property.getType())) continue;
        for (const Krel::Object& value : object.getValues(property))
            out += " " + property.name() + "=" + Krel::ValueObject(value).toString().to_string();
    }
    out += "\n";
    for (const Krel::ClassObject& child : object.getContent()) describeTree(out, child, depth + 1);
}

struct Content {
    std::vector<std::string> lines;
    std::map<std::string, std::string> uuids;  // path -> UUID, for the objects that have one
    std::size_t packages = 0;
    std::size_t adminData = 0;
};

// Packages only, or packages and their elements.
enum class Scope { Packages, Elements };
// The packages the writer writes of a model, or every package of a model read back.
enum class Which { Written, All };

void addUuid(Content& content, const Krel::ClassObject& object) {
    const std::string uuid = object.getExternalToolInfo(u"ARXML").getExternalId().to_string();
    if (!uuid.empty()) content.uuids[arxmlhost::autosarPath(object)] = uuid;
}

void collect(Content& content, const mm::foundation::Package& package, Scope scope, Which which) {
    if (which == Which::Written && !isWritten(package)) return;
    ++content.packages;
    content.lines.push_back(describeIdentifiable(package));
    addUuid(content, package);
    for (const mm::foundation::PackageableElement& member : package.packagedElement()) {
        const mm::foundation::Package sub(member);
        if (sub.isValid()) {
            collect(content, sub, scope, which);
        } else if (scope == Scope::Elements) {
            content.lines.push_back(describeIdentifiable(member));
            addUuid(content, member);
        }
    }
}

Content contentOf(const Krel::ClassObject& domain, Scope scope, Which which) {
    Content content;
    for (const mm::foundation::DomainRoot& root : mm::foundation::Domain(domain).RootPackage()) {
        const common::AUTOSAR autosar(root);
        if (autosar.hasAdminData()) {
            std::string tree;
            describeTree(tree, autosar.adminData(), 0);
            content.lines.push_back("root admin data:\n" + tree);
            ++content.adminData;
        }
        for (const mm::foundation::Package& package : autosar.nestedPackage())
            collect(content, package, scope, which);
    }
    return content;
}

// Gives every package without an element of its own a system constant, so that it is written.
void markPackages(const Krel::ClassObject& domain) {
    const Krel::FactoryObject factory =
        Krel::createFactory(Krel::getPackageUri(mm::foundation::Domain::MetaClass()), domain.getModel());
    std::vector<mm::foundation::Package> packages;
    for (const mm::foundation::DomainRoot& root : mm::foundation::Domain(domain).RootPackage())
        for (const mm::foundation::Package& package : root.nestedPackage()) packages.push_back(package);
    while (!packages.empty()) {
        const mm::foundation::Package package = packages.back();
        packages.pop_back();
        bool hasElement = false;
        for (const mm::foundation::PackageableElement& member : package.packagedElement()) {
            const mm::foundation::Package sub(member);
            if (sub.isValid())
                packages.push_back(sub);
            else
                hasElement = true;
        }
        if (hasElement) continue;
        const Krel::ClassObject marker = factory.create("Velmora.metamodel.arplatform.variant.SystemConst");
        package.set("packagedElement", marker);
        marker.setFromText("Name", "RoundTripMarker");
    }
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

bool exportTo(const Krel::ClassObject& domain, const std::string& path) {
    mmArplatform::ArxmlExporter exporter;
    // The SHORT-NAMEs of AUTOSAR 4.0 may be 128 characters long (the writer cuts at 32 by default).
    exporter.setMaxShortNameLength(128);
    Krel::Serializer::XmiWriterFactory factory;
    return exporter.write(domain.getModel(), bx::i18n::to_ustring(path), factory);
}

// Imports every AUTOSAR 4.0 sample (through `prepare`), exports it twice, checks both exports are
// the same file, checks the outputs with xmllint (well-formed; valid against the 4.0.3 schema
// whenever the input is), imports them again and compares what the writer keeps (`scope`) and the
// UUIDs of the input.
void roundTripSamples(const std::function<void(const Krel::ClassObject&)>& prepare, Scope scope) {
    FixedHost host;  // the same file comment in every export
    Krel::testing::LogCapture log;
    TempDir dir;
    const std::vector<Sample> samples = autosar4Samples();
    ASSERT_GT(samples.size(), 100u);

    struct Run {
        const Sample* sample;
        std::string output;
        Content input;
    };
    std::vector<Run> runs;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.path);
        // The files in the AUTOSAR 4.0 namespace whose root is not an AUTOSAR root are not imported.
        if (arxmlhost::chooseSchema(sample.path) != arxmlhost::Schema::Autosar4) continue;
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles({sample.path}, domain, true);
        if (prepare) prepare(domain);
        Run run{&sample, dir.path("out" + std::to_string(runs.size()) + ".arxml"), contentOf(domain, scope, Which::Written)};
        ASSERT_TRUE(exportTo(domain, run.output));
        // A second export of the same model gives the same file: the UUIDs the writer adds are
        // stored on the model and used again.
        const std::string again = dir.path("again.arxml");
        ASSERT_TRUE(exportTo(domain, again));
        EXPECT_EQ(readFile(again), readFile(run.output));
        std::remove(again.c_str());
        runs.push_back(std::move(run));
    }

    std::vector<std::string> inputs, outputs;
    for (const Run& run : runs) {
        inputs.push_back(run.sample->path);
        outputs.push_back(run.output);
    }
    std::size_t inputsValid = 0, outputsValid = 0, packages = 0, uuids = 0, adminData = 0;
    // Without xmllint the re-import is still checked; the test then ends as skipped, not passed.
    const bool lint = haveXmllint();
    if (lint) {
        const std::map<std::string, bool> wellFormed = xmllint(outputs, std::string(), dir);
        const std::map<std::string, bool> inputValid = xmllint(inputs, kSchema403, dir);
        const std::map<std::string, bool> outputValid = xmllint(outputs, kSchema403, dir);
        for (const Run& run : runs) {
            SCOPED_TRACE(run.sample->path);
            EXPECT_TRUE(wellFormed.at(run.output));
            const bool inputOk = inputValid.at(run.sample->path);
            // The validity recorded in the manifest, checked again here.
            EXPECT_EQ(inputOk, run.sample->manifestXmllint.compare(0, 2, "OK") == 0);
            if (inputOk) {
                ++inputsValid;
                EXPECT_TRUE(outputValid.at(run.output)) << readFile(run.output);
            }
            outputsValid += outputValid.at(run.output) ? 1 : 0;
        }
    }

    for (const Run& run : runs) {
        SCOPED_TRACE(run.sample->path);
        const Krel::ClassObject domain = arxmlhost::createDomain();
        arxmlhost::MessageCollector messages;
        ASSERT_NO_THROW(arxmlhost::importFiles({run.output}, domain, true));
        const Content back = contentOf(domain, scope, Which::All);
        EXPECT_EQ(joined(back.lines), joined(run.input.lines));
        for (const auto& uuid : run.input.uuids) {
            const auto found = back.uuids.find(uuid.first);
            EXPECT_TRUE(found != back.uuids.end() && found->second == uuid.second) << uuid.first;
        }
        packages += run.input.packages;
        uuids += run.input.uuids.size();
        adminData += run.input.adminData;
        std::remove(run.output.c_str());
    }
    std::cout << "round trip: " << runs.size() << " samples; inputs valid " << inputsValid << ", outputs valid "
              << outputsValid << "; compared: " << packages << " packages, " << uuids << " UUIDs, " << adminData
              << " root admin data\n";
    if (!lint) GTEST_SKIP() << kNoXmllint;
}

TEST(RoundTrip, EveryAutosar4SampleIsWrittenValidAndReadsBackTheSame) {
    // What the readers read of a package's elements is written back; a package whose elements are
    // all left out on reading holds nothing and is not written.
    roundTripSamples(nullptr, Scope::Elements);
}

TEST(RoundTrip, PackagesOfEverySampleSurviveWhenTheyHoldAnElement) {
    // With an element the writer writes in every package, every package of the input is written:
    // packages, long names, descriptions, categories and UUIDs come back.
    roundTripSamples(&markPackages, Scope::Packages);
}

// --- arxml-host ------------------------------------------------------------------------------------

int runHost(const std::string& arguments, std::string& output) {
    const std::string command = std::string(ARXML_HOST_BIN) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    output.clear();
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kWithAdminData = kSamples +
    "py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_PortPrototypeBlueprint_Blueprint.arxml";

TEST(HostRoundTrip, WritesTheFilesAndSaysWhereTheyWent) {
    TempDir dir;
    std::string output;
    const std::string out = dir.path("out.arxml");
    const std::string parts = dir.path("parts.arxml");
    ASSERT_EQ(runHost("roundtrip " + kWithAdminData + " -o " + out + " --split /AUTOSAR/AISpecification=" + parts, output), 0)
        << output;
    EXPECT_NE(output.find("wrote " + out + "\nwrote " + parts + "\n"), std::string::npos) << output;
    const std::string text = readFile(out);
    EXPECT_NE(text.find(kRootStart + ">\n  <ADMIN-DATA>\n    <LANGUAGE>EN</LANGUAGE>\n"), std::string::npos) << text;
    EXPECT_NE(readFile(parts).find(kRootStart), std::string::npos);

    ASSERT_EQ(runHost("roundtrip " + kWithAdminData + " --schema 3.1.4 -o " + out, output), 0) << output;
    EXPECT_NE(readFile(out).find("<AUTOSAR xmlns=\"http://autosar.org/3.1.4\""), std::string::npos);
}

TEST(HostRoundTrip, PrintsTheMessagesOfTheExport) {
    // The caption of group B is not written as an element of its own: the export reports the
    // reference, and the command line prints the report beside the import's warnings.
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    writeFile(input, kXmlDeclaration + kRootStart +
                         ">\n"
                         "  <ADMIN-DATA>\n"
                         "    <SDGS>\n"
                         "      <SDG GID=\"A\"><SDG-CAPTION><SHORT-NAME>Cap</SHORT-NAME></SDG-CAPTION></SDG>\n"
                         "      <SDG GID=\"B\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Cap</SDG-CAPTION-REF></SDG>\n"
                         "      <SDG GID=\"C\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Gone</SDG-CAPTION-REF></SDG>\n"
                         "    </SDGS>\n"
                         "  </ADMIN-DATA>\n"
                         "</AUTOSAR>\n");
    std::string output;
    ASSERT_EQ(runHost("roundtrip " + input + " -o " + dir.path("out.arxml"), output), 0) << output;
    EXPECT_NE(output.find(input + ":7: warning: Krel:serializer:unresolvedReference: Unresolved reference '/Gone'"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("\nerror: QDK:autosar:xmlWriterCannotReference: Cannot write a reference to 'AUTOSAR.Cap'"),
              std::string::npos)
        << output;
}

TEST(HostRoundTrip, UsageErrorsAndAModelWithoutRoot) {
    std::string output;
    for (const char* arguments : {"", " -o", " -o x.arxml --schema 4.2", " -o x.arxml --split /A", " --split =f -o x"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runHost("roundtrip " + (std::string(arguments).empty() ? kWithAdminData
                                                                          : kWithAdminData + arguments),
                          output),
                  2)
            << output;
    }
    // Without an AUTOSAR root nothing is written and the command line says why.
    TempDir dir;
    arxmlhost::ExportRequest request;
    request.output = dir.path("none.arxml");
    const arxmlhost::ExportResult result = arxmlhost::exportModel(arxmlhost::createDomain(), request);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.noRoot);
    EXPECT_TRUE(dir.files().empty());
}

} // namespace
} // namespace writer4test
