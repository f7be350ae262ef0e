// The passes after all files of an AUTOSAR 4.0 import: the tool information kept for a later export
// (identifiable texts, SW base type data, compu method scales, with the category of a compu method
// read without one), the UUID check across files, and the invalidation policies of data elements.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include "Krel/Transaction.hpp"
#include "arxml/core/ToolInfoHelper.hpp"

namespace {

using readertest::arxml;
using readertest::findByPath;
using readertest::importFiles;
using readertest::importText;
using readertest::TempFile;
using Pairs = mmArplatform::ExternalInfo_Generic::Pairs;
namespace mm = Velmora::metamodel;

Pairs storedPairs(const Krel::ClassObject& object, const char16_t* kind) {
    Pairs pairs;
    const auto info = boost::dynamic_pointer_cast<mmArplatform::ExternalInfo_Generic>(
        mmArplatform::ToolInfoHelper::getExternalInfo(object, Krel::String(kind)));
    if (info) info->GetData(pairs);
    return pairs;
}

std::string rational(const std::string& numerator) {
    std::string v;
    std::size_t from = 0;
    for (std::size_t to; (to = numerator.find(' ', from)) != std::string::npos; from = to + 1)
        v += "<V>" + numerator.substr(from, to - from) + "</V>";
    v += "<V>" + numerator.substr(from) + "</V>";
    return "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR>" + v +
           "</COMPU-NUMERATOR><COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>";
}

std::string textScale(const std::string& label, const std::string& mask, int value, const std::string& text) {
    const std::string limit = std::to_string(value);
    return "<COMPU-SCALE><SHORT-LABEL>" + label + "</SHORT-LABEL>" + (mask.empty() ? "" : "<MASK>" + mask + "</MASK>") +
           "<LOWER-LIMIT>" + limit + "</LOWER-LIMIT><UPPER-LIMIT>" + limit + "</UPPER-LIMIT><COMPU-CONST><VT>" + text +
           "</VT></COMPU-CONST></COMPU-SCALE>";
}

std::string compuMethod(const std::string& name, const std::string& category, const std::string& scales) {
    return "<COMPU-METHOD><SHORT-NAME>" + name + "</SHORT-NAME>" +
           (category.empty() ? "" : "<CATEGORY>" + category + "</CATEGORY>") +
           "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + scales + "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
}

// An implementation type on the 16-bit signed base type /P/s16, with the compu method of /P.
std::string typeWith(const std::string& name, const std::string& method) {
    return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>" + name +
           "</SHORT-NAME><CATEGORY>VALUE</CATEGORY><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>"
           "<SW-DATA-DEF-PROPS-CONDITIONAL><BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/P/s16</BASE-TYPE-REF>"
           "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/P/" +
           method + "</COMPU-METHOD-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>"
                    "</SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE>";
}

const char* const kBaseType16 =
    "<SW-BASE-TYPE><SHORT-NAME>s16</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">Signed</L-4></LONG-NAME>"
    "<CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>16</BASE-TYPE-SIZE>"
    "<BASE-TYPE-ENCODING>2C</BASE-TYPE-ENCODING></SW-BASE-TYPE>";

struct ToolInfoCase {
    const char* name;
    std::string method;   // the compu method /P/C
    std::string user;     // what uses it, if anything
    const char* category; // the model's category afterwards
    Pairs pairs;
};

TEST(ToolInfo, ComputationMethodsKeepTheirScalesByCategory) {
    const ToolInfoCase cases[] = {
        {"RationalFunctionKeepsNothing", compuMethod("C", "RAT_FUNC", rational("0 1 2")), "", "RatFunc", {}},
        {"LinearGivesSlopeAndBias", compuMethod("C", "LINEAR", rational("3 0.5")), "", "Linear",
         {{u"Slope", u"0.5"}, {u"Bias", u"3"}}},
        {"BitfieldGivesLabelMaskValueAndTextPerScale",
         compuMethod("C", "BITFIELD_TEXTTABLE", textScale("A", "1", 1, "On") + textScale("B", "6", 2, "Mid")), "",
         "LinearAndTextTable",
         {{u"ShortLabel", u"A"},
          {u"Mask", u"1"},
          {u"LiteralValue", u"1"},
          {u"LiteralText", u"On"},
          {u"ShortLabel", u"B"},
          {u"Mask", u"6"},
          {u"LiteralValue", u"2"},
          {u"LiteralText", u"Mid"}}},
        {"TextTableGivesValueAndText", compuMethod("C", "TEXTTABLE", textScale("A", "", 0, "Off")), "", "TextTable",
         {{u"LiteralValue", u"0"}, {u"LiteralText", u"Off"}}},
        // Read without CATEGORY, the method takes the category its first deciding type implies.
        {"EnumerationUserMakesItATextTable", compuMethod("C", "", textScale("A", "", 1, "One")), typeWith("T", "C"),
         "TextTable", {{u"LiteralValue", u"1"}, {u"LiteralText", u"One"}}},
    };
    for (const ToolInfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const readertest::Import import = importText(readertest::inPackage(kBaseType16 + c.method + c.user));
        const mm::types::CompuMethod method(findByPath(import.domain, "/P/C"));
        ASSERT_TRUE(method.isValid()) << import.dump();
        EXPECT_EQ(method.Category().toString().to_string(), c.category);
        EXPECT_EQ(storedPairs(method, u"CompuMethodInfo"), c.pairs);
    }
}

TEST(ToolInfo, BaseTypesKeepWhatTheFileHeldAndIdentifiablesTheirTexts) {
    const readertest::Import import = importText(readertest::inPackage(kBaseType16));
    const Krel::ClassObject base = findByPath(import.domain, "/P/s16");
    // In file order; no NATIVE-DECLARATION in the file, none stored.
    EXPECT_EQ(storedPairs(base, u"SwBaseTypeInfo"),
              (Pairs{{u"Category", u"FIXED_LENGTH"}, {u"Size", u"16"}, {u"Encoding", u"2C"}}));
    const std::u16string texts =
        mmArplatform::ToolInfoHelper::getExternalInfo(base, Krel::String(u"IDENTIFIABLE_INFO"))->str().str();
    EXPECT_NE(texts.find(u"<L-4 L=\"EN\">Signed</L-4>"), std::u16string::npos) << Krel::String(texts).to_string();
}

// An array's element is part of its matrix and no object of its own: its texts stay off an object
// that an earlier import made at the same path.
TEST(ToolInfo, TextsOfAnArrayElementStayOffAnEarlierObjectOfItsPath) {
    const auto typeOf = [](const std::string& category, const std::string& desc) {
        return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>T</SHORT-NAME><CATEGORY>" + category +
               "</CATEGORY><SUB-ELEMENTS><IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>item</SHORT-NAME>"
               "<DESC><L-2 L=\"EN\">" + desc + "</L-2></DESC><CATEGORY>TYPE_REFERENCE</CATEGORY>"
               "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>"
               "<IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">/P/U</IMPLEMENTATION-DATA-TYPE-REF>"
               "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
               "</IMPLEMENTATION-DATA-TYPE-ELEMENT></SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>";
    };
    const std::string base = std::string(kBaseType16) + typeWith("U", "C") + compuMethod("C", "IDENTICAL", "");
    // The first import makes /P/T a structure, whose element "item" is an object; the second reads
    // /P/T as an array, whose element "item" is none.
    TempFile first(readertest::inPackage(base + typeOf("STRUCTURE", "Of the structure")));
    TempFile second(readertest::inPackage(base + typeOf("ARRAY", "Of the array")));
    const readertest::Import structure = importFiles({first.path()});
    importFiles({second.path()}, true, structure.domain);
    const Krel::ClassObject item = findByPath(structure.domain, "/P/T/item");
    ASSERT_TRUE(item.isValid());
    const auto info = mmArplatform::ToolInfoHelper::getExternalInfo(item, Krel::String(u"IDENTIFIABLE_INFO"));
    const std::string texts = info ? Krel::String(info->str().str()).to_string() : std::string();
    EXPECT_NE(texts.find("Of the structure"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("Of the array"), std::string::npos) << texts;
}

// Records texts under /A, `other` (its text "of " and the path) and /B: /B first or last.
void recordBothOrders(readertest::Reader& r, bool bFirst, const char16_t* other) {
    const auto record = [&](const char16_t* path, const std::u16string& text) {
        r.impl.identifiableInfos[path][u"L-2"].push_back({u"EN", text});
    };
    if (bFirst) record(u"/B", u"of B");
    record(u"/A", u"of A");
    record(other, u"of " + std::u16string(other));
    if (!bFirst) record(u"/B", u"of B");
}

// The identifiable texts an object keeps as tool information ("" without any).
std::string identifiableTexts(const Krel::ClassObject& object) {
    const auto info = mmArplatform::ToolInfoHelper::getExternalInfo(object, Krel::String(u"IDENTIFIABLE_INFO"));
    return info ? Krel::String(info->str().str()).to_string() : std::string();
}

// Texts read under two paths that lead to one object (here /B through an alias, and /A, read
// first, that is resolved to /C too): the object keeps the texts of the path last by its text,
// whichever was read first; an object reached by one path keeps its own.
TEST(ToolInfo, TextsOfTwoPathsOfOneObjectAreThoseOfTheLastPathByText) {
    for (const bool bFirst : {false, true}) {
        readertest::Reader r;
        const Krel::ClassObject c = r.make("Velmora.metamodel.arplatform.common.Package", "/C");
        const Krel::ClassObject d = r.make("Velmora.metamodel.arplatform.common.Package", "/D");
        r.impl.referenceAliases = {{u"/A", u"/C"}, {u"/B", u"/C"}};
        recordBothOrders(r, bFirst, u"/D");
        r.impl.SetIdentifiableToolInfo();
        EXPECT_NE(identifiableTexts(c).find("of B"), std::string::npos) << identifiableTexts(c);
        EXPECT_EQ(identifiableTexts(c).find("of A"), std::string::npos) << identifiableTexts(c);
        EXPECT_NE(identifiableTexts(d).find("of /D"), std::string::npos) << identifiableTexts(d);
    }
}

// One object reached by two paths, one through the UUID read under it and one by the path itself:
// it keeps the texts of the path last by its text, whichever was read first; another object found
// through its UUID keeps its own.
TEST(ToolInfo, TextsOfAPathFoundByUuidAndOfAPathFoundByItselfGoToTheLastPath) {
    for (const bool bFirst : {false, true}) {
        readertest::Reader r;
        const Krel::ClassObject x = r.make("Velmora.metamodel.arplatform.common.Package", "uuid-x");
        r.resolver.registerElement(Krel::String(u"/B"), x);
        const Krel::ClassObject y = r.make("Velmora.metamodel.arplatform.common.Package", "uuid-y");
        r.impl.pathToUuid.emplace(u"/A", Krel::String(u"uuid-x"));
        r.impl.pathToUuid.emplace(u"/Y", Krel::String(u"uuid-y"));
        recordBothOrders(r, bFirst, u"/Y");
        r.impl.SetIdentifiableToolInfo();
        EXPECT_NE(identifiableTexts(x).find("of B"), std::string::npos) << bFirst << " " << identifiableTexts(x);
        EXPECT_EQ(identifiableTexts(x).find("of A"), std::string::npos) << bFirst << " " << identifiableTexts(x);
        EXPECT_NE(identifiableTexts(y).find("of /Y"), std::string::npos) << bFirst << " " << identifiableTexts(y);
    }
}

// Enough base types and compu methods for the tool information to be stored in parts on several
// threads: each object keeps its own texts, also when a transaction open on the model journals
// every change (and the texts are stored in order on one thread).
TEST(ToolInfo, EachOfManyObjectsKeepsItsOwnTexts) {
    constexpr int kCount = 9000;
    std::string elements;
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        elements += "<SW-BASE-TYPE" + std::string(i % 2 ? "" : " UUID=\"b-" + n + "\"") + "><SHORT-NAME>B" + n +
                    "</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">Base " + n +
                    "</L-4></LONG-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>" + std::to_string(8 + i % 50) +
                    "</BASE-TYPE-SIZE></SW-BASE-TYPE>" +
                    compuMethod("C" + n, "TEXTTABLE", textScale("", "", i, "v" + n));
    }
    TempFile file(readertest::inPackage(elements));
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "without a transaction");
        const Krel::ClassObject domain = arxmlhost::createDomain();
        Krel::Transaction transaction(domain);
        if (!inTransaction) transaction.commit();
        const readertest::Import import = importFiles({file.path()}, true, domain);
        std::map<std::string, Krel::ClassObject> byName;
        for (const Krel::ClassObject& object : findByPath(import.domain, "/P").getContent())
            byName.emplace(Krel::getName(object).to_string(), object);
        for (int i = 0; i < kCount; ++i) {
            const std::string n = std::to_string(i);
            const Krel::ClassObject base = byName["B" + n];
            const Pairs data{{u"Category", u"FIXED_LENGTH"}, {u"Size", Krel::String(std::to_string(8 + i % 50)).str()}};
            ASSERT_EQ(storedPairs(base, u"SwBaseTypeInfo"), data) << n;
            const auto info = mmArplatform::ToolInfoHelper::getExternalInfo(base, Krel::String(u"IDENTIFIABLE_INFO"));
            const std::string texts = Krel::String(info->str().str()).to_string();
            ASSERT_NE(texts.find(">Base " + n + "<"), std::string::npos) << texts;
            const Pairs scale = storedPairs(byName["C" + n], u"CompuMethodInfo");
            ASSERT_FALSE(scale.empty()) << n;
            ASSERT_EQ(scale.back().second, Krel::String("v" + n).str()) << n;
        }
        if (inTransaction) transaction.commit();
    }
}

// Two files that each define /P/U, with the UUID given (none when empty).
struct UuidCase {
    const char* name;
    const char* first;
    const char* second;
    std::vector<std::string> texts;  // the messages' texts
};

std::string unitWithUuid(const std::string& uuid) {
    return readertest::inPackage("<UNIT" + (uuid.empty() ? std::string() : " UUID=\"" + uuid + "\"") +
                                 "><SHORT-NAME>U</SHORT-NAME></UNIT>");
}

TEST(UuidCheck, ConflictingUuidsOfOneElementAreReported) {
    const UuidCase cases[] = {
        {"DifferentUuids", "u-1", "u-2", {"Element '/P/U' is read with different UUIDs: 'u-1' and 'u-2'"}},
        {"SameUuid", "u-1", "u-1", {}},
        {"OnceWithoutUuid", "", "u-2", {"Element '/P/U' is read with different UUIDs: '' and 'u-2'"}},
        {"NeverAUuid", "", "", {}},
    };
    for (const UuidCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile first(unitWithUuid(c.first));
        TempFile second(unitWithUuid(c.second));
        const readertest::Import import = importFiles({first.path(), second.path()});
        std::vector<std::string> texts;
        for (const Krel::UserMessage& m : import.messages)
            if (m.getClassifier().find("xmlReaderTooManyUuids") != std::string::npos) {
                EXPECT_EQ(m.getType(), Krel::UserMessage::Error);
                texts.push_back(m.getText().to_string());
            }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(InvalidationPolicies, TextsSetTheDataElementsPolicy) {
    struct Case {
        const char* text;
        mm::arplatform::interface::InvalidationPolicyKind expected;
        bool reported;
    } const cases[] = {
        {"DONT-INVALIDATE", mm::arplatform::interface::InvalidationPolicyKind::DontInvalidate, false},
        {"KEEP", mm::arplatform::interface::InvalidationPolicyKind::Keep, false},
        {"REPLACE", mm::arplatform::interface::InvalidationPolicyKind::Replace, false},
        {"keep", mm::arplatform::interface::InvalidationPolicyKind::None, true},
        {"NONE", mm::arplatform::interface::InvalidationPolicyKind::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        readertest::Reader r;
        readertest::Messages messages;
        const mm::arplatform::interface::FlowData data(
            r.make("Velmora.metamodel.arplatform.interface.FlowData", "/I/D"));
        r.impl.invalidationPolicies[u"/I/D"] = Krel::String(c.text).str();
        r.impl.setDataElementFlowDataInvalidationPolicies();
        EXPECT_EQ(data.InvalidationPolicy().value(), c.expected.value());
        if (c.reported) {
            ASSERT_EQ(messages.keys(), std::vector<std::string>{"signalInvalidationUnsupportedInvalidationPolicy"});
            EXPECT_NE(messages.stream.messages[0].getText().to_string().find(c.text), std::string::npos);
        } else {
            EXPECT_TRUE(messages.keys().empty());
        }
    }
}

TEST(InvalidationPolicies, APathThatNamesNoDataElementChangesAndReportsNothing) {
    readertest::Reader r;
    readertest::Messages messages;
    r.make("Velmora.metamodel.arplatform.interface.ArgumentData", "/I/Op/Arg");
    r.impl.invalidationPolicies = {{u"/I/Op/Arg", u"KEEP"}, {u"/Nowhere", u"bad"}};
    r.impl.setDataElementFlowDataInvalidationPolicies();
    EXPECT_TRUE(messages.keys().empty());
}

// An application type without data type map on the compu method /P/C: a fixed-point type when the
// method scales.
const char* const kFixedPointUser =
    "<APPLICATION-PRIMITIVE-DATA-TYPE><SHORT-NAME>A</SHORT-NAME><CATEGORY>VALUE</CATEGORY><SW-DATA-DEF-PROPS>"
    "<SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL><COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/P/C"
    "</COMPU-METHOD-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
    "</APPLICATION-PRIMITIVE-DATA-TYPE>";

// A compu method read without CATEGORY whose only user is a fixed-point type: the type decides when
// its scaling differs from the identity by more than 1e-4 in slope or bias, and a text scale beside
// the rational one makes the category the combined one.
TEST(ToolInfo, FixedPointUserDecidesTheCategoryOutsideTheTolerance) {
    const struct {
        const char* name;
        std::string scales;
        const char* user;  // the class the application type becomes
        const char* category;
        Pairs pairs;
    } cases[] = {
        {"SlopeTwo", rational("0 2"), "FixedPoint", "Linear", {{u"Slope", u"2"}, {u"Bias", u"0"}}},
        {"BiasOnly", rational("0.5 1"), "FixedPoint", "Linear", {{u"Slope", u"1"}, {u"Bias", u"0.5"}}},
        // Within the tolerance the scaling is the identity: the type is no fixed-point type, and
        // nothing decides.
        {"WithinTheTolerance", rational("0.00005 1.00005"), "FloatingPoint", "Identical", {}},
        {"JustOutsideTheTolerance", rational("0.0002 1"), "FixedPoint", "Linear",
         {{u"Slope", u"1"}, {u"Bias", u"0.0002"}}},
        {"TextAndLinear", textScale("A", "", 0, "Off") + rational("0 2"), "FixedPoint", "LinearAndTextTable",
         {{u"LiteralValue", u"0"}, {u"LiteralText", u"Off"}, {u"Slope", u"2"}, {u"Bias", u"0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const readertest::Import import =
            importText(readertest::inPackage(compuMethod("C", "", c.scales) + kFixedPointUser));
        const std::string dump = import.dump();
        const mm::types::CompuMethod method(findByPath(import.domain, "/P/C"));
        ASSERT_TRUE(method.isValid()) << dump;
        EXPECT_NE(dump.find(std::string("packagedElement: types.") + c.user + " \"A\""), std::string::npos) << dump;
        EXPECT_EQ(method.Category().toString().to_string(), c.category) << dump;
        EXPECT_EQ(storedPairs(method, u"CompuMethodInfo"), c.pairs) << dump;
    }
}

// The invalidation policies of a whole import: read in the interface, applied to the data elements
// after all files.
TEST(InvalidationPolicies, ImportAppliesTheFirstPolicyOfEachDataElement) {
    const auto policy = [](const std::string& path, const std::string& text) {
        return "<INVALIDATION-POLICY><DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">" + path +
               "</DATA-ELEMENT-REF><HANDLE-INVALID>" + text + "</HANDLE-INVALID></INVALIDATION-POLICY>";
    };
    const readertest::Import import = importText(readertest::inPackage(
        "<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS>"
        "<VARIABLE-DATA-PROTOTYPE><SHORT-NAME>first</SHORT-NAME></VARIABLE-DATA-PROTOTYPE>"
        "<VARIABLE-DATA-PROTOTYPE><SHORT-NAME>lower</SHORT-NAME></VARIABLE-DATA-PROTOTYPE>"
        "<VARIABLE-DATA-PROTOTYPE><SHORT-NAME>none</SHORT-NAME></VARIABLE-DATA-PROTOTYPE>"
        "<VARIABLE-DATA-PROTOTYPE><SHORT-NAME>dont</SHORT-NAME></VARIABLE-DATA-PROTOTYPE>"
        "</DATA-ELEMENTS><INVALIDATION-POLICYS>" +
        policy("/P/Sr/first", "KEEP") + policy("/P/Sr/first", "REPLACE") + policy("/P/Sr/lower", "replace") +
        policy("/P/Sr/dont", "DONT-INVALIDATE") +
        // Neither the interface nor a path without an element is a data element.
        policy("/P/Sr", "bad-for-an-interface") + policy("/P/Sr/missing", "bad-for-nothing") +
        "</INVALIDATION-POLICYS></SENDER-RECEIVER-INTERFACE>"));
    const auto kindOf = [&](const char* path) {
        const mm::arplatform::interface::FlowData data(findByPath(import.domain, path));
        EXPECT_TRUE(data.isValid()) << path << "\n" << import.dump();
        return data.isValid() ? data.InvalidationPolicy().value() : -1;
    };
    namespace mi = mm::arplatform::interface;
    const auto value = [](mi::InvalidationPolicyKind kind) { return kind.value(); };
    EXPECT_EQ(kindOf("/P/Sr/first"), value(mi::InvalidationPolicyKind::Keep));
    EXPECT_EQ(kindOf("/P/Sr/lower"), value(mi::InvalidationPolicyKind::None));
    EXPECT_EQ(kindOf("/P/Sr/none"), value(mi::InvalidationPolicyKind::None));
    EXPECT_EQ(kindOf("/P/Sr/dont"), value(mi::InvalidationPolicyKind::DontInvalidate));
    std::vector<std::string> texts;
    for (const Krel::UserMessage& m : import.messages)
        if (m.getClassifier().find("signalInvalidationUnsupportedInvalidationPolicy") != std::string::npos) {
            EXPECT_EQ(m.getType(), Krel::UserMessage::Error);
            texts.push_back(m.getText().to_string());
        }
    ASSERT_EQ(texts.size(), 1u) << import.dump();
    EXPECT_NE(texts[0].find("replace"), std::string::npos) << texts[0];
}

} // namespace
