// What the import says about the elements it does not read: one warning per file that names their
// kinds in the order first seen, with a count where each such subtree starts.
#include "ReaderTestSupport.hpp"

#include <string>
#include <vector>

namespace {

using readertest::importText;
using readertest::inPackage;

struct NotReadCase {
    const char* name;
    std::string elements;
    // The text of the warning after the count; empty: no warning.
    std::string kinds;
    long long count;
    // The line of the warning: the first element not read.
    unsigned line;
};

std::string kinds(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "<KIND-" + std::to_string(i) + "><SHORT-NAME>K</SHORT-NAME></KIND-" + std::to_string(i) + ">\n";
    return text;
}

// An element not read that is larger than what the reader holds at once, so that its content is
// offered element by element.
std::string largeSystem() {
    std::string text = "<SYSTEM><SHORT-NAME>S</SHORT-NAME><FIBEX-ELEMENTS>\n";
    for (int i = 0; i < 3000; ++i) text += "<FIBEX-ELEMENT-REF-CONDITIONAL><FIBEX-ELEMENT-REF DEST=\"I-SIGNAL\">/S/x" +
                                           std::to_string(i) + "</FIBEX-ELEMENT-REF></FIBEX-ELEMENT-REF-CONDITIONAL>\n";
    return text + "</FIBEX-ELEMENTS></SYSTEM>\n";
}

const std::string kBaseType = "<SW-BASE-TYPE><SHORT-NAME>u8</SHORT-NAME><BASE-TYPE-SIZE>8</BASE-TYPE-SIZE></SW-BASE-TYPE>\n";

std::vector<NotReadCase> notReadCases() {
    return {
        {"OneKind", "<SYSTEM><SHORT-NAME>S</SHORT-NAME></SYSTEM>\n", "SYSTEM \u00D71", 1, 5},
        {"KindsInTheOrderFirstSeen",
         kBaseType + "<SYSTEM><SHORT-NAME>S</SHORT-NAME></SYSTEM>\n"
                     "<SW-BASE-TYPE><SHORT-NAME>u16</SHORT-NAME><X-UNKNOWN>1</X-UNKNOWN></SW-BASE-TYPE>\n"
                     "<ECUC-MODULE-CONFIGURATION-VALUES><SHORT-NAME>M</SHORT-NAME></ECUC-MODULE-CONFIGURATION-VALUES>\n"
                     "<SYSTEM><SHORT-NAME>S2</SHORT-NAME></SYSTEM>\n",
         "SYSTEM \u00D72, X-UNKNOWN \u00D71, ECUC-MODULE-CONFIGURATION-VALUES \u00D71", 4, 6},
        {"TenKindsNamedThenHowManyMore", kinds(12),
         "KIND-1 \u00D71, KIND-2 \u00D71, KIND-3 \u00D71, KIND-4 \u00D71, KIND-5 \u00D71, KIND-6 \u00D71, KIND-7 \u00D71, "
         "KIND-8 \u00D71, KIND-9 \u00D71, KIND-10 \u00D71 and 2 more kinds",
         12, 5},
        {"NestedSubtreeCountedOnce",
         "<ECUC-VALUE-COLLECTION><SHORT-NAME>C</SHORT-NAME><ECUC-VALUES><ECUC-MODULE-CONFIGURATION-VALUES-REF-CONDITIONAL>"
         "<ECUC-MODULE-CONFIGURATION-VALUES-REF DEST=\"ECUC-MODULE-CONFIGURATION-VALUES\">/P/M"
         "</ECUC-MODULE-CONFIGURATION-VALUES-REF></ECUC-MODULE-CONFIGURATION-VALUES-REF-CONDITIONAL></ECUC-VALUES>"
         "</ECUC-VALUE-COLLECTION>\n",
         "ECUC-VALUE-COLLECTION \u00D71", 1, 5},
        // Its DESC meets the rule of the package around it; the element is still one not read.
        {"WithIdentifiableTextsCountedOnce",
         "<SYSTEM><SHORT-NAME>S</SHORT-NAME><DESC><L-2 L=\"EN\">d</L-2></DESC><MAPPINGS><X/></MAPPINGS></SYSTEM>\n" +
             kBaseType,
         "SYSTEM \u00D71", 1, 5},
        {"LargerThanWhatIsHeldAtOnce", largeSystem() + kBaseType + "<SYSTEM><SHORT-NAME>T</SHORT-NAME></SYSTEM>\n",
         "SYSTEM \u00D72", 2, 5},
        {"AnAttributeIsContent", "<SW-BASE-TYPE><SHORT-NAME>u16</SHORT-NAME><X-FLAG ON=\"1\"/></SW-BASE-TYPE>\n",
         "X-FLAG \u00D71", 1, 5},
        // Empty holders lose nothing.
        {"NothingNotRead",
         kBaseType + "<SW-BASE-TYPE><SHORT-NAME>u16</SHORT-NAME><X-EMPTY>\n</X-EMPTY><X-HOLDER><X-EMPTY/></X-HOLDER>"
                     "</SW-BASE-TYPE>\n",
         "", 0, 0},
    };
}

TEST(NotRead, OneWarningPerFileNamesTheKindsNotRead) {
    for (const NotReadCase& c : notReadCases()) {
        SCOPED_TRACE(c.name);
        const readertest::Import import = importText(inPackage(c.elements));
        std::vector<const Krel::UserMessage*> warnings;
        for (const Krel::UserMessage& m : import.messages)
            if (m.getClassifier().find("xmlReaderElementsNotRead") != std::string::npos) warnings.push_back(&m);
        if (c.kinds.empty()) {
            EXPECT_TRUE(warnings.empty()) << arxmlhost::formatMessage(*warnings.front());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        const std::string text = arxmlhost::formatMessage(*warnings.front());
        EXPECT_EQ(text.substr(text.find(':') + 1),
                  std::to_string(c.line) + ": warning: QDK:autosar:xmlReaderElementsNotRead: " + std::to_string(c.count) +
                      " elements were not read and will not be exported: " + c.kinds);
        EXPECT_EQ(warnings.front()->getType(), Krel::UserMessage::Warning);
    }
}

// The elements read around one not read keep what they hold.
TEST(NotRead, WhatIsReadAroundIsRead) {
    const readertest::Import import = importText(inPackage(largeSystem() + kBaseType));
    EXPECT_NE(import.dump().find("\"u8\""), std::string::npos);
}

TEST(NotRead, EachFileGetsItsOwnWarning) {
    readertest::TempFile first(inPackage("<SYSTEM><SHORT-NAME>S</SHORT-NAME></SYSTEM>\n"));
    readertest::TempFile second(readertest::arxml(
        "<AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME><ELEMENTS>\n<I-SIGNAL><SHORT-NAME>I</SHORT-NAME></I-SIGNAL>\n"
        "</ELEMENTS></AR-PACKAGE>\n"));
    const readertest::Import import = readertest::importFiles({first.path(), second.path()});
    std::vector<std::string> texts;
    for (const Krel::UserMessage& m : import.messages) texts.push_back(arxmlhost::formatMessage(m));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], first.path() + ":5: warning: QDK:autosar:xmlReaderElementsNotRead: 1 elements were not read "
                                       "and will not be exported: SYSTEM \u00D71");
    EXPECT_EQ(texts[1], second.path() + ":5: warning: QDK:autosar:xmlReaderElementsNotRead: 1 elements were not "
                                        "read and will not be exported: I-SIGNAL \u00D71");
}

} // namespace
