// Application data types of an AUTOSAR 4.0 import: record types with their elements, array types
// with their element, and what a primitive application type becomes after reading.
#include "ReaderTestSupport.hpp"

namespace {

using readertest::importText;
using readertest::inPackage;

bool has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

std::string recordElement(const std::string& name, const std::string& type) {
    return "<APPLICATION-RECORD-ELEMENT><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>VALUE</CATEGORY>" +
           (type.empty() ? "" : "<TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">" + type + "</TYPE-TREF>") +
           "</APPLICATION-RECORD-ELEMENT>";
}

TEST(ApplicationRecord, RecordIsAnApplicationStructureWithItsElementsInOrder) {
    const readertest::Import import = importText(inPackage(
        "<APPLICATION-RECORD-DATA-TYPE><SHORT-NAME>R</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><ELEMENTS>" +
        recordElement("b", "/P/R") + recordElement("a", "/P/R") + recordElement("untyped", "") +
        "</ELEMENTS></APPLICATION-RECORD-DATA-TYPE>"));
    const std::string dump = import.dump();
    EXPECT_TRUE(has(dump, "      packagedElement: types.Structure \"R\" IsApplication=true")) << dump;
    const std::size_t b = dump.find("Elements: types.StructElement \"b\" Type->/P/R");
    const std::size_t a = dump.find("Elements: types.StructElement \"a\" Type->/P/R");
    EXPECT_NE(b, std::string::npos) << dump;
    EXPECT_NE(a, std::string::npos) << dump;
    EXPECT_LT(b, a);
    EXPECT_TRUE(has(dump, "        Elements: types.StructElement \"untyped\"")) << dump;
    EXPECT_TRUE(import.keys().empty());
}

} // namespace
