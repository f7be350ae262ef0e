// The data types and compu methods of the AUTOSAR 2.x/3.x reader: the six type kinds with their
// limits, widths, compu methods and base types, the records an integer type with a compu method
// leaves for the types built after reading, the compu methods with their category and scales, the
// messages at their positions, and real files.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <fstream>
#include <limits>
#include <sstream>

#include "Krel/Exception.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

namespace {

using Impl3 = mmArplatform::Transforms::ArxmlReadTransformer::ArxmlReadTransformerImpl;

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// A 3.2.1 file with the elements in the package /P (the package's ELEMENTS on the file's fourth line).
std::string inPackage3(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.2.1\">\n"
           "<TOP-LEVEL-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME>\n<ELEMENTS>\n" +
           elements + "</ELEMENTS></AR-PACKAGE></TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

mmArplatform::ArxmlImporterOptions options3(bool useUuid = false) {
    return mmArplatform::ArxmlImporterOptions(false, useUuid);
}

readertest::Import import3(const std::string& text, bool useUuid = false) {
    return readertest::importText(text, options3(useUuid));
}

// An import through the 2.x/3.x reader that keeps the reader, so that its records can be looked at.
struct Inspected3 {
    explicit Inspected3(const std::vector<std::string>& paths, bool useUuid = false) {
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
        for (const std::string& path : paths) files.append(Krel::String(path));
        arxmlhost::MessageCollector collector;
        mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()),
                                           factory, options3(useUuid));
        messages = collector.messages();
    }
    Impl3& state() const {
        return dynamic_cast<mmArplatform::Transforms::ArxmlReadTransformer&>(*factory.getTransformers().back())
            .implementation();
    }
    std::string dump() const { return arxmlhost::dump(model.getTopObject()); }
    std::vector<std::string> keys() const {
        readertest::Import import;
        import.messages = messages;
        return import.keys();
    }
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
    std::vector<Krel::UserMessage> messages;
};

// The message keys of an import but the unresolved references, which a fixture naming types in no
// file has.
std::vector<std::string> keysBut(const readertest::Import& import, const std::string& left) {
    std::vector<std::string> keys;
    for (const std::string& key : import.keys())
        if (key != left) keys.push_back(key);
    return keys;
}

// Reading the file ends with the assertion whose text holds `message`.
void expectImportEnds(const std::string& file, const std::string& message) {
    const readertest::TempFile temp(file);
    try {
        const Inspected3 import({temp.path()});
        FAIL() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
}

// --- The type kinds ----------------------------------------------------------------------------------

TEST(Ar3DataTypes, TypeKindsWithTheirLimitsAndWidths) {
    struct Case {
        const char* what;
        std::string element;
        std::string dumpLines;  // below the package, indented by packageDumpLines
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"closed integer limits, unsigned",
         "<INTEGER-TYPE><SHORT-NAME>I</SHORT-NAME><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>255</UPPER-LIMIT>"
         "</INTEGER-TYPE>",
         "packagedElement: types.Integer \"I\" minValue=0 maxValue=255 isMinOpen=false isMaxOpen=false size=8 "
         "IsSigned=false",
         {}},
        {"a negative lower limit is signed, an open one is open",
         "<INTEGER-TYPE><SHORT-NAME>I</SHORT-NAME><LOWER-LIMIT INTERVAL-TYPE=\"OPEN\">-5</LOWER-LIMIT>"
         "<UPPER-LIMIT>5</UPPER-LIMIT></INTEGER-TYPE>",
         "packagedElement: types.Integer \"I\" minValue=-5 maxValue=5 isMinOpen=true isMaxOpen=false size=4 "
         "IsSigned=true",
         {}},
        // The creator hook signs an Integer by its minimum only: without one it is unsigned.
        {"minus infinity has no minimum and no width",
         "<INTEGER-TYPE><SHORT-NAME>I</SHORT-NAME><LOWER-LIMIT>-INF</LOWER-LIMIT><UPPER-LIMIT>5</UPPER-LIMIT>"
         "</INTEGER-TYPE>",
         "packagedElement: types.Integer \"I\" maxValue=5 isMinOpen=false isMaxOpen=false IsSigned=false",
         {"xmlReaderIntegerUnknownWidth"}},
        {"NUMBER-OF-BITS gives the width the limits cannot",
         "<INTEGER-TYPE><SHORT-NAME>I</SHORT-NAME><LOWER-LIMIT>-INF</LOWER-LIMIT><UPPER-LIMIT>5</UPPER-LIMIT>"
         "<SW-DATA-DEF-PROPS><NUMBER-OF-BITS>16</NUMBER-OF-BITS></SW-DATA-DEF-PROPS></INTEGER-TYPE>",
         "packagedElement: types.Integer \"I\" maxValue=5 isMinOpen=false isMaxOpen=false size=16 IsSigned=false",
         {}},
        {"an opaque type is an Integer of its NUMBER-OF-BITS",
         "<OPAQUE-TYPE><SHORT-NAME>O</SHORT-NAME><NUMBER-OF-BITS>24</NUMBER-OF-BITS></OPAQUE-TYPE>",
         "packagedElement: types.Integer \"O\" size=24 IsSigned=false", {}},
        {"a real type keeps its limits and encoding",
         "<REAL-TYPE><SHORT-NAME>R</SHORT-NAME><LOWER-LIMIT INTERVAL-TYPE=\"OPEN\">-1.5</LOWER-LIMIT>"
         "<UPPER-LIMIT>INF</UPPER-LIMIT><ENCODING>SINGLE</ENCODING></REAL-TYPE>",
         "packagedElement: types.FloatingPoint \"R\" minValue=-1.5 isMinOpen=true isMaxOpen=false Kind=IEEE_Single",
         {}},
        {"a real type's limit that is no number is reported and left unset",
         "<REAL-TYPE><SHORT-NAME>R</SHORT-NAME><LOWER-LIMIT></LOWER-LIMIT><UPPER-LIMIT>x</UPPER-LIMIT>"
         "<ENCODING>DOUBLE</ENCODING></REAL-TYPE>",
         "packagedElement: types.FloatingPoint \"R\" isMinOpen=false isMaxOpen=false Kind=IEEE_Double",
         {"xmlReaderBadRealNumber", "xmlReaderBadRealNumber"}},
        {"an integer type's INVALID-VALUE is its invalid value",
         "<INTEGER-TYPE><SHORT-NAME>I</SHORT-NAME><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>255</UPPER-LIMIT>"
         "<SW-DATA-DEF-PROPS><INVALID-VALUE><INTEGER-LITERAL><SHORT-NAME>Invalid</SHORT-NAME><VALUE>255</VALUE>"
         "</INTEGER-LITERAL></INVALID-VALUE></SW-DATA-DEF-PROPS></INTEGER-TYPE>",
         "packagedElement: types.Integer \"I\" minValue=0 maxValue=255 isMinOpen=false isMaxOpen=false size=8 "
         "IsSigned=false\n"
         "  InvalidValue: types.LiteralReal \"Invalid\" Value=255",
         {}},
        {"a real type's INVALID-VALUE is its invalid value",
         "<REAL-TYPE><SHORT-NAME>R</SHORT-NAME><ENCODING>DOUBLE</ENCODING><SW-DATA-DEF-PROPS><INVALID-VALUE>"
         "<REAL-LITERAL><SHORT-NAME>NaN</SHORT-NAME><VALUE>-1.5</VALUE></REAL-LITERAL></INVALID-VALUE>"
         "</SW-DATA-DEF-PROPS></REAL-TYPE>",
         "packagedElement: types.FloatingPoint \"R\" Kind=IEEE_Double\n"
         "  InvalidValue: types.LiteralReal \"NaN\" Value=-1.5",
         {}},
        {"a boolean type", "<BOOLEAN-TYPE><SHORT-NAME>B</SHORT-NAME></BOOLEAN-TYPE>",
         "packagedElement: types.Boolean \"B\"", {}},
        {"a record type of two elements",
         "<RECORD-TYPE><SHORT-NAME>S</SHORT-NAME><ELEMENTS>"
         "<RECORD-ELEMENT><SHORT-NAME>a</SHORT-NAME><TYPE-TREF DEST=\"BOOLEAN-TYPE\">/P/B</TYPE-TREF></RECORD-ELEMENT>"
         "<RECORD-ELEMENT><SHORT-NAME>b</SHORT-NAME><TYPE-TREF DEST=\"BOOLEAN-TYPE\">/P/B</TYPE-TREF></RECORD-ELEMENT>"
         "</ELEMENTS></RECORD-TYPE><BOOLEAN-TYPE><SHORT-NAME>B</SHORT-NAME></BOOLEAN-TYPE>",
         "packagedElement: types.Structure \"S\"\n"
         "  Elements: types.StructElement \"a\" Type->/P/B\n"
         "  Elements: types.StructElement \"b\" Type->/P/B\n"
         "packagedElement: types.Boolean \"B\"",
         {}},
        {"an array type, its element's SHORT-NAME naming nothing",
         "<ARRAY-TYPE><SHORT-NAME>A</SHORT-NAME><ELEMENT><SHORT-NAME>A</SHORT-NAME>"
         "<TYPE-TREF DEST=\"BOOLEAN-TYPE\">/P/B</TYPE-TREF><MAX-NUMBER-OF-ELEMENTS>4</MAX-NUMBER-OF-ELEMENTS>"
         "</ELEMENT></ARRAY-TYPE><BOOLEAN-TYPE><SHORT-NAME>B</SHORT-NAME></BOOLEAN-TYPE>",
         "packagedElement: types.Matrix \"A\" BaseType->/P/B Dimensions=4\n"
         "packagedElement: types.Boolean \"B\"",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const readertest::Import import = import3(inPackage3(c.element));
        EXPECT_NE(import.dump().find(readertest::packageDumpLines(c.dumpLines)), std::string::npos) << import.dump();
        EXPECT_EQ(import.keys(), c.keys);
    }
}

// An event of the element `tag` in `parent` as the framework hands it to a rule: its start, or its
// end with its text.
Krel::Serializer::Context event3(readertest::Reader3& r, const char16_t* tag, const char16_t* parent, bool end,
                                 const char16_t* text = u"") {
    Krel::Serializer::Context c = r.impl.createAutosarContext(tag, Krel::String(), parent, Krel::String());
    c.setKinds(Krel::Serializer::Context::ElementKind | (end ? Krel::Serializer::Context::EndElementKind : 0));
    c.setValue(text);
    return c;
}

// An integer type with a compu method hands on only its proxies, both valued with its path; the
// base type's proxy of one type is not handed on by the next.
TEST(Ar3DataTypes, IntegerTypeWithCompuMethodHandsOnItsProxiesOnly) {
    readertest::Reader3 r(false);
    const auto readType = [&](const char16_t* name, bool withBaseType) {
        r.impl.processIntegerType(event3(r, u"INTEGER-TYPE", u"ELEMENTS", false));
        r.impl.postProcessShortName(event3(r, u"SHORT-NAME", u"INTEGER-TYPE", true, name));
        if (withBaseType) r.impl.postProcessBaseTypeRef(event3(r, u"BASE-TYPE-REF", u"SW-DATA-DEF-PROPS", true, u"/B"));
        r.impl.postProcessCompuMethodRef(event3(r, u"COMPU-METHOD-REF", u"SW-DATA-DEF-PROPS", true, u"/CM"));
        return r.impl.postProcessIntegerType(event3(r, u"INTEGER-TYPE", u"ELEMENTS", true));
    };
    const Krel::Serializer::ContextSequence first = readType(u"I", true);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].typeName(), u"BaseTypeProxy");
    EXPECT_EQ(first[1].typeName(), u"CompuMethodProxy");
    for (const Krel::Serializer::Context& proxy : first) {
        EXPECT_TRUE(proxy.isProxy());
        EXPECT_EQ(proxy.roleName(), u"packagedElement");
        EXPECT_EQ(proxy.value(), u"/I");
    }
    const Krel::Serializer::ContextSequence second = readType(u"J", false);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].typeName(), u"CompuMethodProxy");
    EXPECT_EQ(second[0].value(), u"/J");
    // What each recorded: its Integer element, its name and its compu method reference, no end.
    const auto* recorded = &r.impl.typeContents.find(std::u16string(u"/I"))->second;
    ASSERT_EQ(recorded->size(), 3u);
    EXPECT_EQ((*recorded)[0].typeName(), u"Velmora.metamodel.types.Integer");
    EXPECT_FALSE((*recorded)[0].isEndElement());
    EXPECT_EQ((*recorded)[2].roleName(), u"CompuMethod");
    EXPECT_EQ((*recorded)[2].value(), u"/CM");
    EXPECT_EQ(r.impl.typeCompuMethodRefs.at(std::u16string(u"/J")), u"/CM");
    EXPECT_EQ(r.impl.typeBaseTypeRefs.at(std::u16string(u"/I")), u"/B");
    EXPECT_EQ(r.impl.typeBaseTypeRefs.find(std::u16string(u"/J")), r.impl.typeBaseTypeRefs.end());
    EXPECT_FALSE(r.impl.recording);
    EXPECT_TRUE(r.impl.compuMethodProxyContext.isEmpty());
}

// The records of a file: types with a compu method wait under their paths, their texts are kept
// by path, widths by the Integer's id (its UUID with UUIDs in use), and the compu method's scales
// by its path.
TEST(Ar3DataTypes, RecordsOfAFileForTheTypesBuiltAfterReading) {
    const std::string file = inPackage3(R"(<INTEGER-TYPE UUID="u-i"><SHORT-NAME>I</SHORT-NAME>
<LONG-NAME><L-4 L="EN">Speed</L-4></LONG-NAME><DESC><L-2 L="EN">Vehicle speed</L-2></DESC><CATEGORY>X</CATEGORY>
<SW-DATA-DEF-PROPS><COMPU-METHOD-REF DEST="COMPU-METHOD">/P/CM</COMPU-METHOD-REF></SW-DATA-DEF-PROPS>
<LOWER-LIMIT>1</LOWER-LIMIT><LOWER-LIMIT>-1</LOWER-LIMIT><UPPER-LIMIT>2</UPPER-LIMIT></INTEGER-TYPE>
<OPAQUE-TYPE UUID="u-o"><SHORT-NAME>O</SHORT-NAME><NUMBER-OF-BITS>12</NUMBER-OF-BITS></OPAQUE-TYPE>
<INTEGER-TYPE><SHORT-NAME>W</SHORT-NAME>
<SW-DATA-DEF-PROPS><NUMBER-OF-BITS>99999999999</NUMBER-OF-BITS></SW-DATA-DEF-PROPS></INTEGER-TYPE>
<COMPU-METHOD><SHORT-NAME>CM</SHORT-NAME><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>
<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>2</V></COMPU-NUMERATOR>
<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>
</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>
)");
    const readertest::TempFile temp(file);
    const Inspected3 import({temp.path()}, true);
    Impl3& state = import.state();
    const std::string dump = import.dump();
    EXPECT_EQ(dump.find("types.Integer \"I\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("types.Integer \"O\" size=12"), std::string::npos) << dump;
    // Read without CATEGORY, the method takes the one its fixed-point type implies after reading.
    EXPECT_NE(dump.find("packagedElement: types.CompuMethod \"CM\" Category=Linear\n"), std::string::npos) << dump;
    // Only the first lower limit counts; no width is missing for I, whose limits give it.
    const auto recorded = state.typeContents.find(std::u16string(u"/P/I"));
    ASSERT_NE(recorded, state.typeContents.end());
    std::vector<std::string> roles;
    for (const Krel::Serializer::Context& c : recorded->second) {
        roles.push_back(c.roleName().to_string() + (c.value().empty() ? "" : "=" + c.value().to_string()));
    }
    EXPECT_EQ(roles, (std::vector<std::string>{"packagedElement=u-i", "Name=I", "CompuMethod=/P/CM", "isMinOpen=false",
                                               "IsSigned=false", "minValue=1", "isMaxOpen=false", "maxValue=2"}));
    const auto texts = state.identifiableInfos.find(u"/P/I");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->size(), 2u);
    EXPECT_EQ(state.integerTypeNames.at(u"u-o"), 12);
    // A width beyond the integers the reader holds is reported and left unset (W's limits give
    // none either).
    EXPECT_EQ(state.integerTypeNames.count(u"/P/W"), 0u);
    // The second LOWER-LIMIT is not read.
    EXPECT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderUnreadableInteger", "xmlReaderIntegerUnknownWidth",
                                                       "xmlReaderElementsNotRead"}));
    EXPECT_NE(import.messages.back().getText().to_string().find("LOWER-LIMIT \u00D71"), std::string::npos)
        << import.messages.back().getText().to_string();
    const auto scales = state.compuMethodSemantics.find(std::u16string(u"/P/CM"));
    ASSERT_NE(scales, state.compuMethodSemantics.end());
    ASSERT_EQ(scales->second.size(), 1u);
    EXPECT_EQ(scales->second[0].numerator, (std::vector<double>{0, 2}));
    EXPECT_EQ(scales->second[0].denominator, (std::vector<double>{1}));
    EXPECT_EQ(scales->second[0].direction, u"COMPU-INTERNAL-TO-PHYS");
}

// A type without SHORT-NAME (which the schema requires) has no object and leaves no records; the
// names of the types after it are whole.
TEST(Ar3DataTypes, TypeWithoutNameLeavesNothing) {
    const readertest::TempFile temp(inPackage3(
        "<INTEGER-TYPE><LOWER-LIMIT>0</LOWER-LIMIT><SW-DATA-DEF-PROPS><COMPU-METHOD-REF>/P/CM</COMPU-METHOD-REF>"
        "<NUMBER-OF-BITS>8</NUMBER-OF-BITS></SW-DATA-DEF-PROPS></INTEGER-TYPE>\n"
        "<RECORD-TYPE><ELEMENTS><RECORD-ELEMENT><SHORT-NAME>e</SHORT-NAME></RECORD-ELEMENT></ELEMENTS></RECORD-TYPE>\n"
        "<BOOLEAN-TYPE><SHORT-NAME>B</SHORT-NAME></BOOLEAN-TYPE>\n"));
    Inspected3 import({temp.path()});
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain \"AUTOSAR\"\n"
                             "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                             "    packagedElement: arplatform.common.Package \"P\"\n"
                             "      packagedElement: types.Boolean \"B\"\n");
    // The element of the record that has no object of its own lands nowhere, reported.
    EXPECT_EQ(import.keys(), std::vector<std::string>{"xmlReaderMisplacedElement"});
    EXPECT_EQ(import.state().typeContents.size(), 0u);
    EXPECT_EQ(import.state().integerTypeNames.size(), 0u);
    EXPECT_TRUE(readertest::findByPath(import.model.getTopObject(), "/P/B").isValid());
}

// --- Compu methods ------------------------------------------------------------------------------------

TEST(Ar3CompuMethods, CategoryTextsGiveTheirLiterals) {
    const std::pair<const char*, const char*> cases[] = {
        {"IDENTICAL", "Identical"},       {"LINEAR", "Linear"},
        {"RAT_FUNC", "RatFunc"},          {"RATFUNC", "RatFunc"},
        {"TEXTTABLE", "TextTable"},       {"SCALE_LINEAR_AND_TEXTTABLE", "LinearAndTextTable"},
        {"BITFIELD_TEXTTABLE", "LinearAndTextTable"},
        {"ratfunc", nullptr},  // any other text is reported and reads as Identical
    };
    for (const auto& [text, literal] : cases) {
        SCOPED_TRACE(text);
        const std::string file = inPackage3(std::string("<COMPU-METHOD><SHORT-NAME>CM</SHORT-NAME><CATEGORY>") + text +
                                            "</CATEGORY></COMPU-METHOD>\n");
        const readertest::Import import = import3(file);
        const std::string line = std::string("types.CompuMethod \"CM\" Category=") + (literal ? literal : "Identical");
        EXPECT_NE(import.dump().find(line), std::string::npos) << import.dump();
        EXPECT_EQ(import.keys(), literal ? std::vector<std::string>{}
                                         : std::vector<std::string>{"UnSupportedElementCategory"});
    }
    // Without CATEGORY the method has none.
    const readertest::Import none =
        import3(inPackage3("<COMPU-METHOD><SHORT-NAME>CM</SHORT-NAME><DISPLAY-FORMAT>%d</DISPLAY-FORMAT>"
                           "<UNIT-REF DEST=\"UNIT\">/U/u</UNIT-REF></COMPU-METHOD>\n"));
    EXPECT_NE(none.dump().find("packagedElement: types.CompuMethod \"CM\" DisplayFormat=\"%d\" Unit->?/U/u\n"),
              std::string::npos)
        << none.dump();
}

// The scales of a text table are named by their SYMBOL, else by a VT that is a C identifier, else by
// their SHORT-LABEL; each carries its own block's direction and the method's category.
TEST(Ar3CompuMethods, ScalesOfATextTable) {
    const std::string file = inPackage3(R"(<COMPU-METHOD><SHORT-NAME>CM</SHORT-NAME><CATEGORY>TEXTTABLE</CATEGORY>
<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>
<COMPU-SCALE><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>0</UPPER-LIMIT><COMPU-CONST><VT>OFF</VT></COMPU-CONST></COMPU-SCALE>
<COMPU-SCALE><SHORT-LABEL>First</SHORT-LABEL><LOWER-LIMIT>-INF</LOWER-LIMIT><COMPU-CONST><VT>1st</VT></COMPU-CONST></COMPU-SCALE>
</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>
<COMPU-PHYS-TO-INTERNAL><COMPU-SCALES>
<COMPU-SCALE><SYMBOL>Sym</SYMBOL><LOWER-LIMIT>0x10</LOWER-LIMIT><COMPU-CONST><VT>9 x</VT></COMPU-CONST></COMPU-SCALE>
<COMPU-SCALE><LOWER-LIMIT>2</LOWER-LIMIT><COMPU-CONST><VT>9 y</VT></COMPU-CONST></COMPU-SCALE>
</COMPU-SCALES></COMPU-PHYS-TO-INTERNAL></COMPU-METHOD>
)");
    const readertest::TempFile temp(file);
    const Inspected3 import({temp.path()});
    const auto scales = import.state().compuMethodSemantics.find(std::u16string(u"/P/CM"));
    ASSERT_NE(scales, import.state().compuMethodSemantics.end());
    const double inf = std::numeric_limits<double>::infinity();
    struct Expected {
        const char16_t* text;
        double lowerLimit;
        const char16_t* direction;
    };
    const Expected expected[] = {{u"OFF", 0, u"COMPU-INTERNAL-TO-PHYS"},
                                 {u"First", inf, u"COMPU-INTERNAL-TO-PHYS"},
                                 {u"Sym", 16, u"COMPU-PHYS-TO-INTERNAL"},
                                 {u"9 y", 2, u"COMPU-PHYS-TO-INTERNAL"}};
    ASSERT_EQ(scales->second.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scales->second[i].text, expected[i].text);
        EXPECT_EQ(scales->second[i].lowerLimit, expected[i].lowerLimit);
        EXPECT_EQ(scales->second[i].direction, expected[i].direction);
        EXPECT_EQ(scales->second[i].category, u"TEXTTABLE");
    }
    // The last scale has no name: reported at its position, its VT kept.
    ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderBadTextTableCompuScale"});
    EXPECT_EQ(import.messages[0].getLine(), readertest::lineOfMarker(file, "9 y"));
}

// A text-table SYMBOL that is no C identifier cannot pass the schema's validation: it ends the
// import, its text given as the assertion's argument only.
TEST(Ar3CompuMethods, SymbolThatIsNoIdentifierEndsTheImport) {
    const std::string file = inPackage3(R"(<COMPU-METHOD><SHORT-NAME>CM</SHORT-NAME><CATEGORY>TEXTTABLE</CATEGORY>
<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><SYMBOL>%s%n</SYMBOL><COMPU-CONST><VT>A</VT></COMPU-CONST>
</COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>
)");
    expectImportEnds(file, "TextTable SYMBOL did not fail CIdentifier schema validation check");
}

// --- Messages -------------------------------------------------------------------------------------------

// Each message at the line of its element, and reading goes on.
TEST(Ar3DataTypes, MessagesNameTheirPosition) {
    const std::string file = inPackage3(R"(<ARRAY-TYPE><SHORT-NAME>A1</SHORT-NAME>
<ELEMENT><TYPE-TREF DEST="INTEGER-TYPE">/P/</TYPE-TREF><MAX-NUMBER-OF-ELEMENTS>2</MAX-NUMBER-OF-ELEMENTS></ELEMENT>
</ARRAY-TYPE><!-- badArrayBaseType -->
<ARRAY-TYPE><SHORT-NAME>A2</SHORT-NAME><ELEMENT><TYPE-TREF DEST="INTEGER-TYPE">/P/I</TYPE-TREF></ELEMENT>
</ARRAY-TYPE><!-- xmlReaderNotObtained -->
<INTEGER-TYPE><SHORT-NAME>I</SHORT-NAME><UPPER-LIMIT>3</UPPER-LIMIT>
</INTEGER-TYPE><!-- xmlReaderIntegerUnknownWidth -->
<INTEGER-TYPE><SHORT-NAME>J</SHORT-NAME><LOWER-LIMIT>low</LOWER-LIMIT><!-- xmlReaderBadRealNumber -->
<UPPER-LIMIT>3</UPPER-LIMIT></INTEGER-TYPE><!-- J ends -->
<COMPU-METHOD><SHORT-NAME>CM</SHORT-NAME><CATEGORY>CURVE</CATEGORY><!-- UnSupportedElementCategory -->
<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><COMPU-RATIONAL-COEFFS>
<COMPU-NUMERATOR><V>one</V></COMPU-NUMERATOR><!-- xmlReaderBadRealNumber V -->
</COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>
)");
    const readertest::Import import = import3(file);
    const std::pair<const char*, const char*> expected[] = {
        {"badArrayBaseType", "<!-- badArrayBaseType"},
        {"xmlReaderNotObtained", "<!-- xmlReaderNotObtained"},
        {"xmlReaderIntegerUnknownWidth", "<!-- xmlReaderIntegerUnknownWidth"},
        // The limit's text still goes to the Integer, made at the type's end, where it is no value.
        {"xmlReaderBadRealNumber", "<!-- xmlReaderBadRealNumber -->"},
        {"xmlReaderBadValueText", "<!-- J ends"},
        {"UnSupportedElementCategory", "<!-- UnSupportedElementCategory"},
        {"xmlReaderBadRealNumber", "<!-- xmlReaderBadRealNumber V"},
    };
    const std::vector<std::string> keys = keysBut(import, "unresolvedReference");
    ASSERT_EQ(keys.size(), std::size(expected)) << ::testing::PrintToString(keys);
    std::size_t i = 0;
    for (const Krel::UserMessage& message : import.messages) {
        if (message.getClassifier().find("unresolvedReference") != std::string::npos) continue;
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(keys[i], expected[i].first);
        EXPECT_EQ(message.getLine(), readertest::lineOfMarker(file, expected[i].second));
        EXPECT_NE(message.getFile().find("reader_test_"), std::string::npos);
        ++i;
    }
    // Both matrices are made all the same, and the integers.
    EXPECT_EQ(readertest::linesWith(import.dump(), "types.Matrix \"A"), 2u) << import.dump();
    EXPECT_EQ(readertest::linesWith(import.dump(), "types.Integer \""), 2u) << import.dump();
}

// ENCODING is SINGLE or DOUBLE in the schema: another text ends the import, given as the assertion's
// argument only.
TEST(Ar3DataTypes, EncodingOutsideTheSchemaEndsTheImport) {
    const std::string file =
        inPackage3("<REAL-TYPE><SHORT-NAME>R</SHORT-NAME><ENCODING>single%s</ENCODING></REAL-TYPE>\n");
    expectImportEnds(file, "Invalid ENCODING value: single%s should be SINGLE or DOUBLE");
}

// --- Real files -----------------------------------------------------------------------------------------

TEST(Ar3DataTypeSamples, RecordOfIntegersAndItsArray) {
    QUARRIN_REQUIRE_SAMPLES();
    const Inspected3 import(
        {kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar3_record_type_array.arxml"});
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain \"AUTOSAR\"\n"
                             "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                             "    packagedElement: arplatform.common.Package \"DataType\"\n" +
                                 readertest::packageDumpLines(
                                     "packagedElement: types.Integer \"UInt8\" minValue=0 maxValue=255 "
                                     "isMinOpen=false isMaxOpen=false size=8 IsSigned=false\n"
                                     "packagedElement: types.Integer \"UInt16\" minValue=0 maxValue=65535 "
                                     "isMinOpen=false isMaxOpen=false size=16 IsSigned=false\n"
                                     "packagedElement: types.Integer \"UInt32\" minValue=0 maxValue=4294967295 "
                                     "isMinOpen=false isMaxOpen=false size=32 IsSigned=false\n"
                                     "packagedElement: types.Structure \"MyRecord_T\"\n"
                                     "  Elements: types.StructElement \"Setting1\" Type->/DataType/UInt8\n"
                                     "  Elements: types.StructElement \"Setting2\" Type->/DataType/UInt16\n"
                                     "  Elements: types.StructElement \"Setting3\" Type->/DataType/UInt32\n"
                                     "packagedElement: types.Matrix \"MyArray_T\" BaseType->/DataType/MyRecord_T "
                                     "Dimensions=8\n"
                                     "packagedElement: arplatform.common.Package \"CompuMethod\"\n"
                                     "packagedElement: arplatform.common.Package \"Units\"\n"));
    EXPECT_TRUE(import.keys().empty()) << ::testing::PrintToString(import.keys());
}

// The three files of the example together: six compu methods without category, four with a unit,
// and six integer types waiting for them; the methods take the categories their types imply.
TEST(Ar3DataTypeSamples, ExampleCompuMethodsAndTheIntegerTypesThatNameThem) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string dir = kSamples + "cogu-autosar-0.4/examples/autosar3/";
    const Inspected3 import({dir + "datatypes/DataTypes.arxml", dir + "constants/Constants.arxml",
                             dir + "portinterfaces/PortInterfaces.arxml"});
    const std::string dump = import.dump();
    EXPECT_EQ(readertest::linesWith(dump, "types.CompuMethod \""), 6u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, "Category=Linear"), 4u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, "Category=TextTable"), 2u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, " Unit->"), 4u);
    Impl3& state = import.state();
    EXPECT_EQ(state.typeContents.size(), 6u);
    EXPECT_EQ(state.typeCompuMethodRefs.size(), 6u);
    EXPECT_EQ(state.typeCompuMethodRefs.at(std::u16string(u"/DataType/OnOff_T")),
              u"/DataType/DataTypeSemantics/OnOff_T");
    // Four rational methods of one scale each, two text tables of four.
    int rational = 0, textTables = 0;
    for (const auto& [path, scales] : state.compuMethodSemantics) {
        rational += scales.size() == 1 && !scales[0].numerator.empty();
        textTables += scales.size() == 4 && !scales[0].text.empty();
    }
    EXPECT_EQ(rational, 4);
    EXPECT_EQ(textTables, 2);
}

// A release-3.1.5 file, read from a copy in release 3.1.4: its real type's limits are empty.
TEST(Ar3DataTypeSamples, EmptyRealLimitsAreReportedAtTheirLines) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string file =
        readertest::rewrittenTo314(kSamples + "openAUTOSAR-classic-platform/examples/rte_simple/rte_simple_lib.arxml");
    const readertest::TempFile copy(file);
    const Inspected3 import({copy.path()});
    const std::string dump = import.dump();
    EXPECT_EQ(readertest::linesWith(dump, "types.Integer \""), 6u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, "types.Boolean \""), 1u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, "types.FloatingPoint \"Float\" isMinOpen=false isMaxOpen=false"), 1u) << dump;
    std::vector<unsigned> lines;
    for (const Krel::UserMessage& m : import.messages)
        if (m.getClassifier().find("xmlReaderBadRealNumber") != std::string::npos) lines.push_back(m.getLine());
    const std::size_t lower = readertest::lineOfMarker(file, "<LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\" />");
    EXPECT_EQ(lines, (std::vector<unsigned>{unsigned(lower), unsigned(lower + 1)}));
}

TEST(Ar3DataTypeSamples, SwitchNodeIntegers) {
    QUARRIN_REQUIRE_SAMPLES();
    const Inspected3 import({kSamples + "openAUTOSAR-classic-platform/examples/switch_node/switch_node_mpc551x.arxml"});
    const std::string dump = import.dump();
    EXPECT_EQ(readertest::linesWith(dump, "types.Integer \""), 6u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, "IsSigned=true"), 3u) << dump;
}

} // namespace
