// Constants, value specifications, units, physical dimensions and address methods of an AUTOSAR
// 2.x/3.x import: what each literal kind becomes, how array elements and record fields are wrapped,
// numbered and named by their SHORT-NAME, the aliases from the paths the file writes, the messages
// with their positions, and the samples.
#include "ReaderReplaySupport.hpp"
#include "ReaderTestSupport.hpp"

#include <map>
#include <regex>
#include <sstream>

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

namespace {

using readertest::lineOfMarker;

// The trailing slash lets the sample tests append a relative path directly. Wrapping the directory
// in a std::string first makes the plus a string concatenation.
const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

std::string arxml3(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES>\n<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n" +
           elements + "</ELEMENTS></AR-PACKAGE>\n</TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// An empty uuid leaves the attribute out altogether instead of writing an empty one. The value
// goes in as raw XML, so the caller can nest arrays, records or references. Because literal() ends
// with a line break, a constant holding one literal spans two lines of the file.
std::string constant(const std::string& name, const std::string& value, const std::string& uuid = "") {
    return "<CONSTANT-SPECIFICATION" + (uuid.empty() ? std::string() : " UUID=\"" + uuid + "\"") +
           "><SHORT-NAME>" + name + "</SHORT-NAME><VALUE>" + value + "</VALUE></CONSTANT-SPECIFICATION>\n";
}

// A literal, with a TYPE-TREF when a type path is given.
std::string literal(const std::string& tag, const std::string& name, const std::string& value,
                    const std::string& type = "") {
    // The tag, name and value share one line, so a marker on any of them finds the same position.
    // An empty value still writes the VALUE element, which is what the empty-value cases depend
    // on. Nothing is escaped, so texts must be valid XML as given.
    return "<" + tag + "><SHORT-NAME>" + name + "</SHORT-NAME>" +
           (type.empty() ? std::string() : "<TYPE-TREF DEST=\"INTEGER-TYPE\">" + type + "</TYPE-TREF>") + "<VALUE>" +
           value + "</VALUE></" + tag + ">\n";
}

// UUID handling is on by default because the test of two constants sharing a UUID needs it to get
// its message.
readertest::Import importText(const std::string& text, bool useUuid = true) {
    return readertest::importText(text, mmArplatform::ArxmlImporterOptions(false, useUuid));
}

readertest::Import importFiles(const std::vector<std::string>& paths) {
    readertest::Import result;
    result.domain = arxmlhost::createDomain();
    // The collector is not handed to the import, so it has to exist before the call and be read
    // before it goes out of scope at the return.
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(paths, result.domain, mmArplatform::ArxmlImporterOptions(false, true));
    result.messages = messages.messages();
    return result;
}

// The dump below package P, each line without the six spaces of its depth.
std::string below(const readertest::Import& import) {
    const std::string dump = import.dump();
    // The match covers the whole line including its four-space indent, so a package printed with
    // anything after its name is not found.
    const std::string package = "    packagedElement: arplatform.common.Package \"P\"\n";
    const std::size_t at = dump.find(package);
    // Without the package the full dump is returned, so a failing comparison shows what was
    // imported instead of an empty string.
    if (at == std::string::npos) return dump;
    std::string out;
    std::istringstream lines(dump.substr(at + package.size()));
    // The minimum matters for lines shorter than six characters: substr throws when its start lies
    // beyond the end of the string. Such a line becomes empty here. Everything after the package's
    // line is kept up to the end of the dump.
    for (std::string line; std::getline(lines, line);) out += line.substr(std::min<std::size_t>(6, line.size())) + "\n";
    return out;
}

// The import's messages but unresolved references, each as "line key".
std::vector<std::string> messageLines(const readertest::Import& import) {
    std::vector<std::string> out;
    // Two captures are used: the digits after the file name are the line, and the letters after
    // the fixed prefix are the message key.
    const std::regex form(R"(\.arxml:([0-9]+): [a-z]+: QDK:autosar:([A-Za-z]+):)");
    for (const std::string& text : readertest::formattedMessages(import)) {
        std::smatch m;
        // A message of another form is kept as its full text, not dropped, so an unexpected one
        // still makes the comparison fail and shows itself in the output.
        out.push_back(std::regex_search(text, m, form) ? m[1].str() + " " + m[2].str() : text);
    }
    return out;
}

std::string at(const std::string& file, const std::string& marker, const std::string& key) {
    return std::to_string(lineOfMarker(file, marker)) + " " + key;
}

// A 2.x/3.x import whose reader state a test may look at afterwards.
struct InspectedImport3 {
    // Reads the text through the importer directly instead of importText(), because the factory
    // has to outlive the read for state() to reach its transformer. UUIDs are off here, unlike in
    // importText().
    explicit InspectedImport3(const std::string& text) : file(text) {
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
        files.append(Krel::String(file.path()));
        mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()), factory,
                                           mmArplatform::ArxmlImporterOptions(false, false));
    }
    const mmArplatform::Transforms::ArxmlReadTransformer::ArxmlReadTransformerImpl& state() const {
        // Takes the last transformer the factory holds, so it may be called only after the read
        // has added one. The cast to a reference throws std::bad_cast if that transformer is of
        // another type. The result belongs to the factory and must not outlive this object.
        return dynamic_cast<mmArplatform::Transforms::ArxmlReadTransformer&>(*factory.getTransformers().back())
            .implementation();
    }
    // Members are built in this order before the constructor body runs, so the file exists when
    // its path is read. The factory is destroyed first, while the model it was used with still
    // exists.
    readertest::TempFile file;
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
};

TEST(Ar3Literals, EveryKindIsALiteralRealOfItsValue) {
    struct Case {
        const char* tag;
        const char* text;
        const char* value;  // the dump's Value, "" for none
        const char* key;    // the message, "" for none
    };
    // Booleans become 0 for "false" in either case, with or without blanks around it, and for "0";
    // "yes" shows that another text gives 1. Numbers may carry a base prefix: 0x1F is 16 + 15 = 31
    // and 0b101 is 4 + 1 = 5. The value 4294967295 lies beyond a signed 32-bit integer and must
    // come out with all its digits, not in exponent form.
    const Case cases[] = {
        {"BOOLEAN-LITERAL", "false", "0", ""},
        {"BOOLEAN-LITERAL", "FALSE", "0", ""},
        // "0" is false as the schema's boolean writes it.
        {"BOOLEAN-LITERAL", "0", "0", ""},
        {"BOOLEAN-LITERAL", " false ", "0", ""},
        {"BOOLEAN-LITERAL", "true", "1", ""},
        {"BOOLEAN-LITERAL", "1", "1", ""},
        {"BOOLEAN-LITERAL", "yes", "1", ""},
        {"INTEGER-LITERAL", "42", "42", ""},
        {"INTEGER-LITERAL", "-7", "-7", ""},
        {"INTEGER-LITERAL", "0x1F", "31", ""},
        {"INTEGER-LITERAL", "4294967295", "4294967295", ""},
        {"REAL-LITERAL", "1.5", "1.5", ""},
        {"REAL-LITERAL", "-2.5e3", "-2500", ""},
        // No finite number: the creator hook gives the value.
        {"REAL-LITERAL", "-INF", "-inf", ""},
        {"REAL-LITERAL", "NaN", "nan", ""},
        {"CHAR-LITERAL", "65", "65", ""},
        {"OPAQUE-LITERAL", "0b101", "5", ""},
        {"STRING-LITERAL", "3", "3", ""},
        // A text that is no number has no real value: it is reported and left out.
        {"STRING-LITERAL", "abc", "", "xmlReaderBadValueText"},
        {"CHAR-LITERAL", "a", "", "xmlReaderBadValueText"},
        {"INTEGER-LITERAL", "", "", "xmlReaderEmptyValueElement"},
    };
    for (const Case& c : cases) {
        // Names the tag and text of the current case in a failure, since all cases share the same
        // assertions.
        SCOPED_TRACE(std::string(c.tag) + " '" + c.text + "'");
        // The type named by TYPE-TREF is in no file read: the reference keeps its path.
        const std::string file = arxml3(constant("C", literal(c.tag, "L", c.text, "/Types/U8")));
        const readertest::Import import = importText(file);
        // The question mark after the arrow marks a reference that found no target. The Value part
        // is added only when the case expects one, so a rejected text must leave the literal in
        // place with its name and type but no Value.
        const std::string expected = std::string("packagedElement: types.ConstantSpecification \"C\"\n"
                                                 "  ConstantValue: types.LiteralReal \"L\" Type->?/Types/U8") +
                                     (*c.value ? std::string(" Value=") + c.value : "") + "\n";
        EXPECT_EQ(below(import), expected);
        // For the empty text the marker is just the VALUE tag, which also matches the constant's
        // own VALUE. Both are on the same line, so the expected position is the same either way.
        if (*c.key)
            EXPECT_EQ(messageLines(import), std::vector<std::string>{at(file, "<VALUE>" + std::string(c.text), c.key)});
        else
            EXPECT_TRUE(messageLines(import).empty()) << messageLines(import).front();
    }
}

// An array of a literal, a record of two literals, an array of two literals and a literal.
const std::string kNested = arxml3(constant(
    "C", "<ARRAY-SPECIFICATION><SHORT-NAME>A</SHORT-NAME><TYPE-TREF DEST=\"ARRAY-TYPE\">/Types/Arr</TYPE-TREF>"
         "<ELEMENTS>\n" + literal("INTEGER-LITERAL", "L0", "1") +
             "<RECORD-SPECIFICATION><SHORT-NAME>R</SHORT-NAME><ELEMENTS>\n" + literal("REAL-LITERAL", "F0", "2") +
             literal("BOOLEAN-LITERAL", "F1", "true") +
             "</ELEMENTS></RECORD-SPECIFICATION>\n<ARRAY-SPECIFICATION><SHORT-NAME>In</SHORT-NAME><ELEMENTS>\n" +
             literal("INTEGER-LITERAL", "X", "3") + literal("INTEGER-LITERAL", "Y", "4") +
             "</ELEMENTS></ARRAY-SPECIFICATION>\n" + literal("INTEGER-LITERAL", "L3", "5") +
             "</ELEMENTS></ARRAY-SPECIFICATION>") +
    constant("D", "<CONSTANT-REFERENCE><SHORT-NAME>Ref</SHORT-NAME>"
                  "<CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/P/C</CONSTANT-REF></CONSTANT-REFERENCE>"));

// Numbering restarts in each nested value and resumes afterwards: the array In has its own Cell0
// and Cell1 while it sits in Cell2 of A, and L3 after it still gets Cell3. A reader keeping one
// shared counter would fail here. Cells carry an index as well as a numbered name, slots only the
// name.
TEST(Ar3Values, CellsAndSlotsAreNumberedPerValueAroundValuesNamedByShortName) {
    const readertest::Import import = importText(kNested);
    const std::string values = below(import);
    EXPECT_EQ(values, "packagedElement: types.ConstantSpecification \"C\"\n"
                             "  ConstantValue: types.MatrixValueSpecification \"A\" Type->?/Types/Arr\n"
                             "    ownedCell: types.Cell \"Cell0\" index=0\n"
                             "      Value: types.LiteralReal \"L0\" Value=1\n"
                             "    ownedCell: types.Cell \"Cell1\" index=1\n"
                             "      Value: types.StructureValueSpecification \"R\"\n"
                             "        OwnedSlot: types.Slot \"Slot0\"\n"
                             "          Value: types.LiteralReal \"F0\" Value=2\n"
                             "        OwnedSlot: types.Slot \"Slot1\"\n"
                             "          Value: types.LiteralReal \"F1\" Value=1\n"
                             "    ownedCell: types.Cell \"Cell2\" index=2\n"
                             "      Value: types.MatrixValueSpecification \"In\"\n"
                             "        ownedCell: types.Cell \"Cell0\" index=0\n"
                             "          Value: types.LiteralReal \"X\" Value=3\n"
                             "        ownedCell: types.Cell \"Cell1\" index=1\n"
                             "          Value: types.LiteralReal \"Y\" Value=4\n"
                             "    ownedCell: types.Cell \"Cell3\" index=3\n"
                             "      Value: types.LiteralReal \"L3\" Value=5\n"
                             "packagedElement: types.ConstantSpecification \"D\"\n"
                             "  ConstantValue: types.ConstantReference \"Ref\" Value->/P/C\n");
    // The streamed front() is evaluated only when the expectation fails, and then the list has at
    // least one entry, so it is not called on an empty vector.
    EXPECT_TRUE(messageLines(import).empty()) << messageLines(import).front();
}

TEST(Ar3Values, EachPathInTheFileLeadsToItsPathInTheModel) {
    // Uses the same text as the dump test, so each alias can be checked against the tree expected
    // there. Every wrapper adds one segment: /P/C/A/In/X gains Cell2 before In and Cell0 before X.
    const InspectedImport3 import(kNested);
    // A value whose path in the file is its path in the model (A, Ref) needs no alias.
    const std::map<std::u16string, std::u16string> expected = {
        {u"/P/C/A/L0", u"/P/C/A/Cell0/L0"},
        {u"/P/C/A/R", u"/P/C/A/Cell1/R"},
        {u"/P/C/A/R/F0", u"/P/C/A/Cell1/R/Slot0/F0"},
        {u"/P/C/A/R/F1", u"/P/C/A/Cell1/R/Slot1/F1"},
        {u"/P/C/A/In", u"/P/C/A/Cell2/In"},
        {u"/P/C/A/In/X", u"/P/C/A/Cell2/In/Cell0/X"},
        {u"/P/C/A/In/Y", u"/P/C/A/Cell2/In/Cell1/Y"},
        {u"/P/C/A/L3", u"/P/C/A/Cell3/L3"},
    };
    // Comparing the whole map also catches surplus aliases, such as one for a value whose two
    // paths are equal.
    EXPECT_EQ(import.state().referenceAliases.entries(), expected);
    // A reference by the path the file writes goes to the value's path in the model.
    for (const auto& [filePath, modelPath] : expected) EXPECT_EQ(import.state().updateReference(filePath), modelPath);
    // A path without an alias comes back unchanged.
    EXPECT_EQ(import.state().updateReference(u"/P/C/A"), u"/P/C/A");
    // Each value that is entered must be left again, however deeply it is nested. An entry
    // remaining on one of these after the import would mean a start without its matching end.
    EXPECT_TRUE(import.state().constantSpecModeStack.empty());
    EXPECT_TRUE(import.state().contextInfoStack.empty());
    EXPECT_TRUE(import.state().shortNamePath.empty());
    EXPECT_TRUE(import.state().shortNamePath2.empty());
}

TEST(Ar3Values, InvalidValueAndPortArgValuesHoldLiteralsOnly) {
    for (const char* holder : {"INVALID-VALUE", "PORT-ARG-VALUES"}) {
        SCOPED_TRACE(holder);
        // A new reader for each holder keeps stacks and recorded entries of the first round out of
        // the second.
        readertest::Reader3 r;
        // The holder's start, as the element around it registers it, in the role the values take.
        r.impl.registerPreTransform(Krel::String::fromUtf8(holder), &mmArplatform::Transforms::ReaderCore::processValueSpecification);
        // Recording has to be on before the replay, since the assertions read what was recorded in
        // pendingSequence.
        r.impl.recording = true;
        // The same role is set for both holders, which is why the expected entries say
        // InvalidValue for PORT-ARG-VALUES too.
        r.impl.valueSpecRole = u"InvalidValue";
        const std::string text = arxml3(std::string("<") + holder + ">" + literal("INTEGER-LITERAL", "I", "7") +
                                        "<CONSTANT-REFERENCE><SHORT-NAME>R</SHORT-NAME><CONSTANT-REF "
                                        "DEST=\"CONSTANT-SPECIFICATION\">/P/K</CONSTANT-REF></CONSTANT-REFERENCE>" +
                                        literal("BOOLEAN-LITERAL", "B", "0") + "</" + holder + ">\n");
        // The namespace given here has to be the one arxml3() writes into the text.
        readertest::replay(r, text, u"http://autosar.org/3.1.4");
        // The literals, each with its name and value, after the package's name; the constant
        // reference is none of them and is not read.
        std::vector<std::string> lines = readertest::contextLines(r.impl.pendingSequence);
        // An assertion, not an expectation, because front() and erase() below need an element. A
        // failure ends the whole test, including the round for the other holder.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "attr Name=P");
        lines.erase(lines.begin());
        // The literal B stands after the constant reference in the text, so its presence shows
        // that skipping the reference does not stop the reading of later literals.
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"start InvalidValue", "attr Name=I", "attr Value=7", "end InvalidValue",
                                            "start InvalidValue", "attr Name=B", "attr Value=0", "end InvalidValue"}));
        // The skipped constant reference must not leave an entry on the stacks either.
        EXPECT_TRUE(r.impl.constantSpecModeStack.empty());
        EXPECT_TRUE(r.impl.contextInfoStack.empty());
    }
}

TEST(Ar3Values, ValueMessagesPointAtTheirElementAndReadingGoesOn) {
    const std::string file = arxml3(
        constant("Empty", literal("REAL-LITERAL", "E", "")) +
        constant("Text", literal("STRING-LITERAL", "S", "not a number")) +
        // A second VALUE of a literal is not read, and leaves the constant's holder alone.
        constant("Twice", "<INTEGER-LITERAL><SHORT-NAME>T</SHORT-NAME><VALUE>1</VALUE><VALUE>2</VALUE>"
                          "</INTEGER-LITERAL>") +
        constant("First", literal("INTEGER-LITERAL", "V", "1"), "u-1") +
        constant("Second", literal("INTEGER-LITERAL", "W", "2"), "u-1") + constant("Later", literal("INTEGER-LITERAL", "Z", "9")));
    const readertest::Import import = importText(file);
    // The shared UUID is reported at the second constant that uses it, not at the first. The
    // repeated VALUE in Twice adds no message, as the full comparison shows.
    EXPECT_EQ(messageLines(import),
              (std::vector<std::string>{at(file, "<SHORT-NAME>E<", "xmlReaderEmptyValueElement"),
                                        at(file, "not a number", "xmlReaderBadValueText"),
                                        at(file, "<SHORT-NAME>Second<", "xmlReaderSameUuidForDifferentElements")}));
    const std::string values = below(import);
    // T keeps the first of its two values. Z comes after all the reported elements, so finding it
    // shows that reading went on to the end.
    EXPECT_NE(values.find("\"T\" Value=1\n"), std::string::npos) << values;
    EXPECT_NE(values.find("\"Z\" Value=9\n"), std::string::npos) << values;
    // A repeated UUID costs the constant nothing: Second is still created, with its own value.
    EXPECT_NE(values.find("\"Second\"\n  ConstantValue: types.LiteralReal \"W\" Value=2\n"), std::string::npos) << values;
}

TEST(Ar3Units, UnitsDimensionsAndAddressMethods) {
    // Each element is written on one line, so a marker on its name also gives the position of its
    // children. The unit Kmh refers to Speed, which is defined after it, so the reference has to
    // be resolved once the target has been read.
    const std::string file = arxml3(
        "<UNIT><SHORT-NAME>Kmh</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">km per hour</L-4></LONG-NAME>"
        "<DISPLAY-NAME></DISPLAY-NAME><DISPLAY-NAME>km/h</DISPLAY-NAME><DISPLAY-NAME>kph</DISPLAY-NAME>"
        "<FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT><FACTOR-SI-TO-UNIT>9</FACTOR-SI-TO-UNIT>"
        "<OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>"
        "<PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">/P/Speed</PHYSICAL-DIMENSION-REF></UNIT>\n"
        "<UNIT><SHORT-NAME>NoFactor</SHORT-NAME><FACTOR-SI-TO-UNIT></FACTOR-SI-TO-UNIT>"
        "<PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">/Other/Dim</PHYSICAL-DIMENSION-REF></UNIT>\n"
        "<PHYSICAL-DIMENSION><SHORT-NAME>Speed</SHORT-NAME><TIME-EXP>-1</TIME-EXP><LENGTH-EXP>1</LENGTH-EXP>"
        "</PHYSICAL-DIMENSION>\n"
        "<PHYSICAL-DIMENSION><SHORT-NAME>None</SHORT-NAME></PHYSICAL-DIMENSION>\n"
        "<PHYSICAL-DIMENSION><SHORT-NAME>Bad</SHORT-NAME><MASS-EXP></MASS-EXP></PHYSICAL-DIMENSION>\n"
        "<SW-ADDR-METHOD><SHORT-NAME>Fast</SHORT-NAME><DESC><L-2 L=\"EN\">fast</L-2></DESC><CATEGORY>RAM</CATEGORY>"
        "</SW-ADDR-METHOD>\n");
    // An offset of 0 is printed, whereas NoFactor, which has no offset element, shows none: zero
    // and absent stay distinct. Speed takes its exponents and symbol letters in the order of the
    // file, time before length, hence -1, 1 and "tl".
    const readertest::Import import = importText(file);
    // The first DISPLAY-NAME with a text gives the symbol; a dimension in no file read keeps its path.
    EXPECT_EQ(below(import),
              "packagedElement: types.Unit \"Kmh\" Symbol=\"km/h\" ConvFactor=3.6 ConvOffset=0 Dimension->/P/Speed\n"
              "packagedElement: types.Unit \"NoFactor\" Dimension->?/Other/Dim\n"
              "packagedElement: types.Dimension \"Speed\" BaseExponent=-1 BaseExponent=1 Symbol=\"tl\"\n"
              "packagedElement: types.Dimension \"None\"\n"
              // An empty exponent is reported; its letter still counts, as in AUTOSAR 4.0.
              "packagedElement: types.Dimension \"Bad\" Symbol=\"m\"\n"
              "packagedElement: arplatform.common.SwAddrMethod \"Fast\" category=\"RAM\"\n"
              "  desc: arplatform.documentation.MultiLanguageOverviewParagraph\n"
              "    L2: arplatform.documentation.LOverviewParagraph language=\"EN\" body=\"fast\"\n");
    // The second FACTOR-SI-TO-UNIT and DISPLAY-NAME with a text are not read, and counted so.
    EXPECT_EQ(messageLines(import),
              (std::vector<std::string>{at(file, "<SHORT-NAME>NoFactor", "xmlReaderEmptyValueElement"),
                                        at(file, "<SHORT-NAME>Bad", "xmlReaderEmptyValueElement"),
                                        at(file, "<SHORT-NAME>Kmh", "xmlReaderElementsNotRead")}));
}

// The class of each object below the domain, counted, and the Value texts of the literals in order.
struct Tally {
    // Keyed by the full dotted name, such as types.Cell. Looking up a class that did not occur
    // with the index operator yields 0, so a missing class fails as a wrong count.
    std::map<std::string, int> classes;
    std::vector<std::string> literalValues;
    int unitsWithSymbol = 0;
};

Tally tally(const readertest::Import& import) {
    Tally t;
    std::istringstream lines(import.dump());
    // Expects a colon and a space, a lowercase package, a dot and the class name, followed by a
    // space or the line's end. Lines of the dump without this form are skipped.
    const std::regex cls(R"(: ([a-z]+\.[A-Za-z.]+)( |$))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, cls)) continue;
        ++t.classes[m[1].str()];
        const std::size_t value = line.find(" Value=");
        // The rest of the line after the seven characters of " Value=" is taken, so this relies on
        // Value being the last attribute printed. A line ending in Value=42 gives "42". A literal
        // without a value adds an empty text, which keeps the list in step with the literals.
        if (m[1].str() == "types.LiteralReal") t.literalValues.push_back(value == std::string::npos ? "" : line.substr(value + 7));
        if (m[1].str() == "types.Unit" && line.find(" Symbol=\"") != std::string::npos) ++t.unitsWithSymbol;
    }
    return t;
}

TEST(Ar3ValueSamples, ConstantsAndUnitsOfTheSamples) {
    // Stands before the first import because the blocks below read files from the samples
    // directory.
    QUARRIN_REQUIRE_SAMPLES();
    {
        Tally t = tally(importFiles(
            {kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar3_array_record_constant.arxml"}));
        // The counts fit together as one array of three records with three fields each: 3 cells, 3
        // structures and 3 * 3 = 9 slots, with the nine literal values listed in dump order.
        EXPECT_EQ(t.classes["types.MatrixValueSpecification"], 1);
        EXPECT_EQ(t.classes["types.Cell"], 3);
        EXPECT_EQ(t.classes["types.StructureValueSpecification"], 3);
        EXPECT_EQ(t.classes["types.Slot"], 9);
        EXPECT_EQ(t.literalValues, (std::vector<std::string>{"255", "65535", "4294967295", "0", "0", "0", "255",
                                                             "65535", "4294967295"}));
    }
    {
        const std::string dir = kSamples + "cogu-autosar-0.4/examples/autosar3/";
        // The three files go into one import, so the counts below cover all of them together.
        const readertest::Import import = importFiles({dir + "constants/Constants.arxml",
                                                                   dir + "datatypes/DataTypes.arxml",
                                                                   dir + "portinterfaces/PortInterfaces.arxml"});
        Tally t = tally(import);
        EXPECT_EQ(t.classes["types.ConstantSpecification"], 6);
        EXPECT_EQ(t.literalValues, (std::vector<std::string>{"0", "0", "0", "0", "3", "3"}));
        EXPECT_EQ(t.classes["types.Unit"], 4);
        // Matching the unit count above means that no unit was left without a symbol.
        EXPECT_EQ(t.unitsWithSymbol, 4);
    }
    {
        Tally t = tally(importFiles(
            {kSamples + "openAUTOSAR-classic-platform/examples/switch_node/switch_node_mpc551x.arxml"}));
        EXPECT_EQ(t.classes["types.ConstantSpecification"], 1);
    }
}

} // namespace
