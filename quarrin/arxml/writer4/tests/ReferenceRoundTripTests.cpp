// What a round trip keeps of references: the path of a target in the model, and the path and DEST
// that the import kept of a target no file defined (absolute, through a reference base, relative),
// for files imported together and alone; and on the samples whose references name missing packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace writer4test {
namespace {

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

struct RoundTrip {
    std::vector<std::string> importMessages;
    std::vector<std::string> exportMessages;
    std::string output;
};

// Imports the files together into one domain and exports the model to one file.
RoundTrip roundTrip(const std::vector<std::string>& files, const TempDir& dir) {
    RoundTrip result;
    Krel::testing::LogCapture log;  // element families without a writer are logged
    const Krel::ClassObject domain = arxmlhost::createDomain();
    {
        arxmlhost::MessageCollector messages;
        arxmlhost::importFiles(files, domain, true);
        for (const Krel::UserMessage& message : messages.messages())
            result.importMessages.push_back(arxmlhost::formatMessage(message));
    }
    arxmlhost::ExportRequest request;
    request.output = dir.path("out.arxml");
    const arxmlhost::ExportResult exported = arxmlhost::exportModel(domain, request);
    EXPECT_TRUE(exported.written);
    for (const Krel::UserMessage& message : exported.messages)
        result.exportMessages.push_back(arxmlhost::formatMessage(message));
    result.output = readFile(request.output);
    return result;
}

std::string unresolved(const std::string& file, int line, const std::string& path, const char* role) {
    return file + ":" + std::to_string(line) + ": warning: Krel:serializer:unresolvedReference: Unresolved reference '" +
           path + "' (" + role + ")";
}

// The text of the SDG-CAPTION-REF of the group with that GID ("" when none).
std::string captionReference(const std::string& output, const std::string& gid) {
    const std::size_t group = output.find("<SDG GID=\"" + gid + "\">");
    if (group == std::string::npos) return std::string();
    const std::string open = "<SDG-CAPTION-REF DEST=\"SDG-CAPTION\">";
    const std::size_t at = output.find(open, group);
    const std::size_t end = output.find("</SDG>", group);
    if (at == std::string::npos || at > end) return std::string();
    const std::size_t text = at + open.size();
    return output.substr(text, output.find('<', text) - text);
}

// An AUTOSAR 4.0 file of the lines given (line 1 is the XML declaration, line 2 the root).
std::string arxmlFile(const TempDir& dir, const std::string& name, std::initializer_list<const char*> lines) {
    std::string text = kXmlDeclaration + kRootStart + ">\n";
    for (const char* line : lines) text += std::string(line) + "\n";
    text += "</AUTOSAR>\n";
    const std::string path = dir.path(name);
    writeFile(path, text);
    return path;
}

TEST(ReferenceRoundTrip, EachKindOfReferenceComesBackAsAnAbsolutePathToTheSameElement) {
    TempDir dir;
    const std::string file = arxmlFile(dir, "refs.arxml", {
        /* 3 */ "<ADMIN-DATA><SDGS>",
        /* 4 */ "  <SDG GID=\"inModel\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/Pkg/Sub/Cap</SDG-CAPTION-REF></SDG>",
        /* 5 */ "  <SDG GID=\"absolute\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/AUTOSAR_Platform/Cap</SDG-CAPTION-REF></SDG>",
        /* 6 */ "  <SDG GID=\"relative\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">Nowhere/Cap</SDG-CAPTION-REF></SDG>",
        /* 7 */ "</SDGS></ADMIN-DATA>",
        /* 8 */ "<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>Pkg</SHORT-NAME>",
        /* 9 */ "  <REFERENCE-BASES>",
        /* 10 */ "    <REFERENCE-BASE><SHORT-LABEL>Lib</SHORT-LABEL><IS-DEFAULT>false</IS-DEFAULT>"
                  "<PACKAGE-REF DEST=\"AR-PACKAGE\">/Library</PACKAGE-REF></REFERENCE-BASE>",
        /* 11 */ "    <REFERENCE-BASE><SHORT-LABEL>Here</SHORT-LABEL><IS-DEFAULT>true</IS-DEFAULT>"
                  "<PACKAGE-REF DEST=\"AR-PACKAGE\">/Pkg</PACKAGE-REF></REFERENCE-BASE>",
        /* 12 */ "  </REFERENCE-BASES>",
        /* 13 */ "  <AR-PACKAGES><AR-PACKAGE><SHORT-NAME>Sub</SHORT-NAME>",
        /* 14 */ "    <ADMIN-DATA><SDGS>",
        /* 15 */ "      <SDG GID=\"caption\"><SDG-CAPTION><SHORT-NAME>Cap</SHORT-NAME></SDG-CAPTION></SDG>",
        /* 16 */ "      <SDG GID=\"byLabel\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\" BASE=\"Lib\">Cap</SDG-CAPTION-REF></SDG>",
        /* 17 */ "      <SDG GID=\"byDefault\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">Sub/Cap</SDG-CAPTION-REF></SDG>",
        /* 18 */ "    </SDGS></ADMIN-DATA>",
        /* 19 */ "    <ELEMENTS><SW-ADDR-METHOD><SHORT-NAME>Code</SHORT-NAME></SW-ADDR-METHOD></ELEMENTS>",
        /* 20 */ "  </AR-PACKAGE></AR-PACKAGES>",
        /* 21 */ "</AR-PACKAGE></AR-PACKAGES>",
    });
    const RoundTrip trip = roundTrip({file}, dir);
    struct Case {
        const char* gid;
        const char* text;
    };
    const Case cases[] = {
        {"inModel", "/Pkg/Sub/Cap"},           // a caption of the model, which the export does not name
        {"absolute", "/AUTOSAR_Platform/Cap"}, // defined by no file: the path as read
        {"relative", "Nowhere/Cap"},           // no reference base applies: the text as read
        {"byLabel", "/Library/Cap"},           // through the base "Lib", defined by no file
        {"byDefault", "/Pkg/Sub/Cap"},         // through the default base, to the caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gid);
        EXPECT_EQ(captionReference(trip.output, c.gid), c.text) << trip.output;
    }
    EXPECT_EQ(trip.output.find("NO REF FOUND"), std::string::npos);
    // The import reports what no file defined, with file and line, as before; the export has
    // nothing to report.
    std::vector<std::string> expected = {unresolved(file, 5, "/AUTOSAR_Platform/Cap", "sdgCaptionRef"),
                                         unresolved(file, 6, "Nowhere/Cap", "sdgCaptionRef"),
                                         unresolved(file, 10, "/Library", "Package"),
                                         unresolved(file, 16, "/Library/Cap", "sdgCaptionRef")};
    std::vector<std::string> got = trip.importMessages;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(trip.exportMessages.empty());
}

TEST(ReferenceRoundTrip, TwoFilesReferringToEachOtherTogetherAndAlone) {
    TempDir dir;
    const auto file = [&dir](const char* name, const char* own, const char* other) {
        const std::string ownPackage = std::string("<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>") + own +
                                       "</SHORT-NAME><ADMIN-DATA><SDGS><SDG GID=\"c\"><SDG-CAPTION><SHORT-NAME>Cap" +
                                       "</SHORT-NAME></SDG-CAPTION></SDG><SDG GID=\"to" + other +
                                       "\"><SDG-CAPTION-REF DEST=\"SDG-CAPTION\">/" + other +
                                       "/Cap</SDG-CAPTION-REF></SDG></SDGS></ADMIN-DATA><ELEMENTS><SW-ADDR-METHOD>"
                                       "<SHORT-NAME>Code</SHORT-NAME></SW-ADDR-METHOD></ELEMENTS></AR-PACKAGE>"
                                       "</AR-PACKAGES>";
        return arxmlFile(dir, name, {ownPackage.c_str()});
    };
    const std::string first = file("first.arxml", "First", "Second");
    const std::string second = file("second.arxml", "Second", "First");

    const RoundTrip together = roundTrip({first, second}, dir);
    EXPECT_TRUE(together.importMessages.empty());
    EXPECT_EQ(captionReference(together.output, "toSecond"), "/Second/Cap") << together.output;
    EXPECT_EQ(captionReference(together.output, "toFirst"), "/First/Cap") << together.output;

    const RoundTrip alone = roundTrip({first}, dir);
    EXPECT_EQ(alone.importMessages,
              std::vector<std::string>{unresolved(first, 3, "/Second/Cap", "sdgCaptionRef")});
    EXPECT_EQ(captionReference(alone.output, "toSecond"), "/Second/Cap") << alone.output;
    EXPECT_TRUE(together.exportMessages.empty());
    EXPECT_TRUE(alone.exportMessages.empty());
}

// The reference texts of an ARXML text: the contents of the elements with a DEST attribute.
std::multiset<std::string> referenceTexts(const std::string& text) {
    std::multiset<std::string> texts;
    for (std::size_t at = text.find(" DEST=\""); at != std::string::npos; at = text.find(" DEST=\"", at + 1)) {
        const std::size_t start = text.find('>', at);
        if (start == std::string::npos || text[start - 1] == '/') continue;
        texts.insert(text.substr(start + 1, text.find('<', start) - start - 1));
    }
    return texts;
}

// The paths kept for targets no file defined, over the whole model: the stand-ins that references
// of contained objects hold.
std::set<std::string> keptPaths(const Krel::ClassObject& domain) {
    std::set<std::string> paths;
    std::vector<Krel::ClassObject> stack{domain};
    while (!stack.empty()) {
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        const Krel::ImmutableClass cls = object.getMetaClass();
        for (std::size_t i = 0, n = cls.propertyCount(); i < n; ++i) {
            const Krel::ImmutableProperty property = cls.propertyAt(i);
            if (property.isDerived() || property.isComposite() || Krel::isDataType(property.getType()) ||
                !object.isSet(property))
                continue;
            for (const Krel::Object& target : object.getValues(property)) {
                if (!target.isClassObject() || Krel::ClassObject(target).getContainer().isValid()) continue;
                paths.insert(Krel::ClassObject(target).getExternalToolInfo(u"ARXML_ORGPATH").getExternalId().to_string());
            }
        }
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
    return paths;
}

TEST(ReferenceRoundTrip, SamplesWhoseReferencesNameMissingPackages) {
    QUARRIN_REQUIRE_SAMPLES();
    // Every reference that the import cannot resolve is kept in the model with the path it was read
    // with, and every reference the export writes is one of the input's texts: none is lost to
    // "NO REF FOUND".
    std::vector<std::string> files = {kSamples + "py-armodel/tests/integration_tests/test_files/AUTOSAR_Datatypes.arxml"};
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen"))
        if (entry.path().extension() == ".arxml" &&
            arxmlhost::chooseSchema(entry.path().string()) == arxmlhost::Schema::Autosar4)
            files.push_back(entry.path().string());
    std::sort(files.begin() + 1, files.end());
    ASSERT_GT(files.size(), 50u);
    std::size_t unresolvedCount = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        TempDir dir;
        Krel::testing::LogCapture log;
        const Krel::ClassObject domain = arxmlhost::createDomain();
        std::set<std::string> reported;
        {
            arxmlhost::MessageCollector messages;
            arxmlhost::importFiles({file}, domain, true);
            for (const Krel::UserMessage& message : messages.messages()) {
                const std::string text = message.getText().to_string();
                if (message.getClassifier() != "Krel serializer unresolvedReference") continue;
                EXPECT_FALSE(message.getFile().empty());
                EXPECT_GT(message.getLine(), 0);
                reported.insert(text.substr(text.find('\'') + 1, text.rfind('\'') - text.find('\'') - 1));
            }
        }
        unresolvedCount += reported.size();
        EXPECT_EQ(keptPaths(domain), reported);
        arxmlhost::ExportRequest request;
        request.output = dir.path("out.arxml");
        const arxmlhost::ExportResult exported = arxmlhost::exportModel(domain, request);
        ASSERT_TRUE(exported.written);
        EXPECT_TRUE(exported.messages.empty());
        const std::multiset<std::string> input = referenceTexts(readFile(file));
        for (const std::string& text : referenceTexts(readFile(request.output)))
            EXPECT_TRUE(input.count(text) != 0) << text;
    }
    // Their references to missing packages are kept as the element readers come to read them.
    std::cout << "references to targets no file defined, kept: " << unresolvedCount << " in " << files.size()
              << " files\n";
}

} // namespace
} // namespace writer4test
