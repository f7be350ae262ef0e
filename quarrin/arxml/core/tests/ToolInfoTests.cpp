/*
 * Checks how texts attached to model elements under a tool name are stored, and how the
 * ExternalInfo classes read and write them. ToolInfoHelper turns a kind into a tool name and a
 * view class; the view parses the stored text, and its str() gives the text to store back. The
 * tests go from this dispatch to the single formats: two-part options, counted pairs, qualified
 * names and a small XML document. Documents the view writes itself must be read back without an
 * XML parser, and unreadable ones must end in one logged error, not an exception.
 */
#include "arxml/core/ExternalInfo.hpp"
#include "arxml/core/ToolInfoHelper.hpp"

#include "ArModel.hpp"

#include "Krel/Log.hpp"
#include "Tamsk/XmlReader.hpp"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace mmArplatform;
using testsupport::ArModel;
using Pairs = ExternalInfo_Generic::Pairs;

// Keeps only the low byte of each UTF-16 unit and does not produce UTF-8. Since describe()
// compares through it, expected maps there should stay within ASCII.
std::string narrow(const std::u16string& t) { return std::string(t.begin(), t.end()); }

TEST(ToolInfo, ToolInfoNameOfKind) {
    // A null object is accepted here, as the name is built from the kind alone: "ARXML" for an
    // empty kind, otherwise "ARXML_" and the kind.
    EXPECT_EQ(ToolInfoHelper::getToolInfoName(Krel::ClassObject(), u""), u"ARXML");
    EXPECT_EQ(ToolInfoHelper::getToolInfoName(Krel::ClassObject(), u"CompuMethodInfo"), u"ARXML_CompuMethodInfo");
    EXPECT_EQ(ToolInfoHelper::getToolInfoName(Krel::ClassObject(), u"IDENTIFIABLE_INFO"), u"ARXML_IDENTIFIABLE_INFO");
}

TEST(ToolInfo, KindPicksTheClassOfBothFactories) {
    ArModel m;
    struct Case {
        const char* kind;
        // References, because std::type_info cannot be copied; the objects typeid yields live
        // until the program ends.
        const std::type_info& fromObject;
        const std::type_info& fromKind;
    };
    // The two factories disagree for three kinds: DataConstraintPackage, DataTypeMappingPackage
    // and InternalDataConstraintExport are options when made from an object but plain when made
    // from the kind alone. Code that needs the option methods for them must go through the object.
    const Case cases[] = {
        {"IB_INFO", typeid(ExternalInfo_ib), typeid(ExternalInfo_ib)},
        {"IDENTIFIABLE_INFO", typeid(ExternalInfo_identifiable), typeid(ExternalInfo_identifiable)},
        {"SwCalibrationAccessDefault", typeid(ExternalInfo_XmlOptions), typeid(ExternalInfo_XmlOptions)},
        {"CompuMethodDirection", typeid(ExternalInfo_XmlOptions), typeid(ExternalInfo_XmlOptions)},
        {"SwBaseTypePackage", typeid(ExternalInfo_XmlOptions), typeid(ExternalInfo_XmlOptions)},
        {"DataConstraintPackage", typeid(ExternalInfo_XmlOptions), typeid(ExternalInfo)},
        {"DataTypeMappingPackage", typeid(ExternalInfo_XmlOptions), typeid(ExternalInfo)},
        {"InternalDataConstraintExport", typeid(ExternalInfo_XmlOptions), typeid(ExternalInfo)},
        {"CompuMethodInfo", typeid(ExternalInfo_Generic), typeid(ExternalInfo_Generic)},
        {"SwBaseTypeInfo", typeid(ExternalInfo_Generic), typeid(ExternalInfo_Generic)},
        {"HandleInvalidInfo", typeid(ExternalInfo_Generic), typeid(ExternalInfo_Generic)},
        {"", typeid(ExternalInfo), typeid(ExternalInfo)},
        {"ORGPATH", typeid(ExternalInfo), typeid(ExternalInfo)},
        {"ib_info", typeid(ExternalInfo), typeid(ExternalInfo)}, // exact, case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto fromObject = ToolInfoHelper::getExternalInfo(m.root, Krel::String(c.kind));
        const auto fromKind = ToolInfoHelper::getExternalInfo(Krel::String(c.kind));
        // Has to come first: typeid of a dereferenced null pointer throws std::bad_typeid. With a
        // valid pointer it names the dynamic class, not the declared base.
        ASSERT_TRUE(fromObject && fromKind);
        EXPECT_EQ(typeid(*fromObject), c.fromObject);
        EXPECT_EQ(typeid(*fromKind), c.fromKind);
    }
    // The kind-only plain object of an option kind stores an empty text, not "#".
    EXPECT_EQ(ToolInfoHelper::getExternalInfo(Krel::String("DataConstraintPackage"))->str(), u"");
    // Nothing is stored on the root, so value and type are both empty and only the separator
    // between them remains.
    EXPECT_EQ(ToolInfoHelper::getExternalInfo(m.root, Krel::String("DataConstraintPackage"))->str(), u"#");
}

TEST(ToolInfo, StoredTextsRoundTripUnderTheirToolName) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    // The empty kind is the element's main entry, stored under the bare "ARXML". Each other kind
    // has a tool name of its own, so the two texts set here do not overwrite each other.
    ToolInfoHelper::setExternalInfo(pkg, Krel::String(""), u"uuid-1");
    ToolInfoHelper::setExternalInfo(pkg, Krel::String("ORGPATH"), u"/Org/Path");
    EXPECT_EQ(pkg.getExternalToolInfo(Krel::String("ARXML")).getExternalId(), u"uuid-1");
    EXPECT_EQ(pkg.getExternalToolInfo(Krel::String("ARXML_ORGPATH")).getExternalId(), u"/Org/Path");
    EXPECT_EQ(ToolInfoHelper::getUuid(pkg, Krel::String("")), u"uuid-1");
    EXPECT_EQ(ToolInfoHelper::getToolInfo(pkg, u"ORGPATH").getExternalId(), u"/Org/Path");
    ToolInfoHelper::setExternalInfo(pkg, Krel::String(""), u"uuid-2"); // replaces
    EXPECT_EQ(ToolInfoHelper::getUuid(pkg, Krel::String("")), u"uuid-2");
    // Nothing stored: empty texts everywhere.
    EXPECT_EQ(ToolInfoHelper::getUuid(m.root, Krel::String("")), u"");
    EXPECT_EQ(ToolInfoHelper::getExternalInfo(m.root, Krel::String("ORGPATH"))->str(), u"");
}

TEST(ToolInfo, SetUuidStoresWhatTheViewGives) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    // after is the raw text found on the element once setUuid has run over stored.
    struct Case {
        const char* kind;
        const char16_t* stored;
        const char16_t* after;
    };
    // setUuid goes through the view of the kind and writes back what that view's text is
    // afterwards. Plain and generic views take over the new UUID. Options and internal behaviours
    // ignore it, but their text is still rewritten from the parsed state: "a#b#c" has three parts,
    // parses to nothing and is stored as "#", so the old text is lost.
    const Case cases[] = {
        {"", u"old", u"new-uuid"},
        {"myRole", u"", u"new-uuid"},
        {"SwCalibrationAccessDefault", u"ReadOnly#Type", u"ReadOnly#Type"}, // the option as parsed
        {"CompuMethodDirection", u"a#b#c", u"#"},
        {"IB_INFO", u"/P/Ib", u"/P/Ib"},
        {"CompuMethodInfo", u"1#Slope#2", u"new-uuid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ToolInfoHelper::setExternalInfo(pkg, Krel::String(c.kind), c.stored);
        ToolInfoHelper::setUuid(pkg, Krel::String(c.kind), u"new-uuid");
        EXPECT_EQ(ToolInfoHelper::getToolInfo(pkg, std::u16string(Krel::String(c.kind))).getExternalId(), c.after);
    }
    // An internal behaviour's qualified name is no UUID.
    EXPECT_EQ(ToolInfoHelper::getUuid(pkg, Krel::String("IB_INFO")), u"");
}

TEST(ToolInfo, NullObjectRaisesTheNullHandleAssertion) {
    const char* expected = "Cannot access NULL ref. Use isValid() before calling methods";
    // A default-constructed handle refers to no object. Reading and storing both assert on it,
    // whereas getToolInfoName accepts it.
    const Krel::ClassObject none;
    EXPECT_EQ(testsupport::assertionMessage([&] { ToolInfoHelper::getToolInfo(none, u""); }), expected);
    EXPECT_EQ(testsupport::assertionMessage([&] { ToolInfoHelper::getExternalInfo(none, Krel::String("")); }),
              expected);
    EXPECT_EQ(testsupport::assertionMessage([&] { ToolInfoHelper::setExternalInfo(none, Krel::String(""), u"x"); }),
              expected);
}

// ---- options ------------------------------------------------------------------------------------

TEST(ToolInfo, OptionTextsAndDefaultValues) {
    struct Case {
        const char16_t* stored;
        const char16_t* value; // getDefaultValue
        const char16_t* type;
        const char16_t* str;
    };
    // Three spellings are translated to their AUTOSAR form, by exact case, and other values pass
    // through as they are. The translation is made only in getDefaultValue: str() keeps
    // "ReadOnly", so writing a view back does not change the stored spelling. A text that does not
    // split into exactly two parts leaves both empty.
    const Case cases[] = {
        {u"ReadOnly#any", u"READ-ONLY", u"any", u"ReadOnly#any"},
        {u"ReadWrite#", u"READ-WRITE", u"", u"ReadWrite#"},
        {u"NotAccessible#x", u"NOT-ACCESSIBLE", u"x", u"NotAccessible#x"},
        {u"readonly#x", u"readonly", u"x", u"readonly#x"},
        {u"Custom#x", u"Custom", u"x", u"Custom#x"},
        {u"a#b#c", u"", u"", u"#"},            // more than two parts: nothing taken
        {u"ReadOnly", u"", u"", u"#"},         // one part
        {u"", u"", u"", u"#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.stored));
        ExternalInfo_XmlOptions options{Krel::String(c.stored)};
        EXPECT_EQ(options.getDefaultValue(), c.value);
        EXPECT_EQ(options.getType(), c.type);
        EXPECT_EQ(options.str(), c.str);
        EXPECT_EQ(options.getUuid(), c.stored); // the UUID view sees the stored text only
    }
}

// ---- generic pairs ------------------------------------------------------------------------------

TEST(ToolInfo, GenericPairsFormat) {
    ExternalInfo_Generic info;
    info.SetData({{u"a", u"1"}, {u"b", u"2"}});
    // The number of pairs comes first, then name and value in turn, all joined with "#". An empty
    // list is therefore "0" and not an empty text.
    EXPECT_EQ(info.str(), u"2#a#1#b#2");
    info.SetData({});
    EXPECT_EQ(info.str(), u"0");
    info.SetData({{u"Size", u"8"}, {u"Encoding", u"2C"}, {u"Category", u"FIXED_LENGTH"},
                  {u"NativeDeclaration", u"unsigned char"}});
    EXPECT_EQ(info.str(), u"4#Size#8#Encoding#2C#Category#FIXED_LENGTH#NativeDeclaration#unsigned char");
}

TEST(ToolInfo, GenericPairsParse) {
    struct Case {
        const char16_t* stored;
        Pairs pairs;
    };
    // The first part is skipped as the count, and the rest is taken two by two. "1#a#x#y" gives a
    // with x, then y without a partner, which gets an empty value. An empty part between two "#"
    // is kept as an empty value and does not shift the pairs.
    const Case cases[] = {
        {u"2#a#1#b#2", {{u"a", u"1"}, {u"b", u"2"}}},
        {u"0", {}},
        {u"", {}},
        {u"2#a##b#", {{u"a", u""}, {u"b", u""}}},
        {u"9#a#1", {{u"a", u"1"}}},                        // the count is not checked
        {u"1#a#x#y", {{u"a", u"x"}, {u"y", u""}}},          // "#" inside a value shifts the pairing
        {u"1#LiteralText#\u00e9t\u00e9", {{u"LiteralText", u"\u00e9t\u00e9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.stored));
        ExternalInfo_Generic info{Krel::String(c.stored)};
        // Starts with an entry to prove that GetData replaces the list, even when the stored text
        // is empty.
        Pairs pairs{{u"stale", u"entry"}};
        info.GetData(pairs);
        EXPECT_EQ(pairs, c.pairs);
    }
    ExternalInfo_Generic withHash;
    // Stored as "2#Text#a#b#Next#v". Read back two by two, the "#" inside the value moves each
    // later name into a value's place, so values containing "#" do not survive this format.
    withHash.SetData({{u"Text", u"a#b"}, {u"Next", u"v"}});
    Pairs pairs;
    withHash.GetData(pairs);
    EXPECT_EQ(pairs, (Pairs{{u"Text", u"a"}, {u"b", u"Next"}, {u"v", u""}})); // as stored, not escaped
}

// ---- internal behaviour -------------------------------------------------------------------------

TEST(ToolInfo, InternalBehaviourInfoKeepsItsQualifiedName) {
    ExternalInfo_ib info;
    info.setQname(Krel::String("/Pkg/Comp/Ib"));
    EXPECT_EQ(info.getQname(), u"/Pkg/Comp/Ib");
    EXPECT_EQ(info.str(), u"/Pkg/Comp/Ib");
    EXPECT_EQ(info.getUuid(), u"");
    // Setting a UUID leaves the text alone; otherwise the qualified name, the only thing this kind
    // stores, would be overwritten.
    info.setUuid(Krel::String("uuid"));
    EXPECT_EQ(info.str(), u"/Pkg/Comp/Ib");
}

// ---- identifiable document ----------------------------------------------------------------------

TEST(ToolInfo, IdentifiableDocumentWriting) {
    struct Case {
        const char* what;
        IdentifiableMap map;
        const char16_t* body; // after the XML declaration
    };
    // L-4 texts go into LONG-NAME and L-2 texts into DESC, with LONG-NAME first. A key with an
    // empty list still writes its group element. Quotes are escaped in attributes but not in text.
    // A carriage return, and a tab in an attribute, are written as references because XML parsers
    // normalise the bare characters, which would alter the text on reading.
    const Case cases[] = {
        {"long names and descriptions",
         {{u"L-4", {{u"EN", u"Speed"}, {u"DE", u"Geschwindigkeit"}}}, {u"L-2", {{u"", u"a < b & c"}}}},
         u"<ROOT><LONG-NAME><L-4 L=\"EN\">Speed</L-4><L-4 L=\"DE\">Geschwindigkeit</L-4></LONG-NAME>"
         u"<DESC><L-2>a &lt; b &amp; c</L-2></DESC></ROOT>"},
        {"other keys ignored", {{u"L-10", {{u"EN", u"x"}}}}, u"<ROOT/>"},
        {"empty vector", {{u"L-4", {}}}, u"<ROOT><LONG-NAME/></ROOT>"},
        {"empty text, with and without a language",
         {{u"L-2", {{u"EN", u""}, {u"", u""}}}},
         u"<ROOT><DESC><L-2 L=\"EN\"/><L-2/></DESC></ROOT>"},
        {"language and text escaped", {{u"L-4", {{u"a\"<&", u"x > \"y\""}}}},
         u"<ROOT><LONG-NAME><L-4 L=\"a&quot;&lt;&amp;\">x &gt; \"y\"</L-4></LONG-NAME></ROOT>"},
        {"line ends, tabs and letters beyond ASCII",
         {{u"L-2", {{u"E\tN", u"Gr\u00f6\u00dfe\r\n\tin \u20ac"}}}},
         u"<ROOT><DESC><L-2 L=\"E&#9;N\">Gr\u00f6\u00dfe&#13;\n\tin \u20ac</L-2></DESC></ROOT>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExternalInfo_identifiable info;
        info.SetData(c.map);
        const std::u16string text = info.str().str();
        const std::size_t root = text.find(u"<ROOT");
        ASSERT_NE(root, std::u16string::npos);
        // Compared exactly, since the reading without a parser depends on this declaration at the
        // start.
        EXPECT_EQ(text.substr(0, root), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        EXPECT_EQ(text.substr(root), c.body);
        // The document as it is written is read back without an XML parser.
        const std::uint64_t readers = Tamsk::XmlReader::readersMade();
        IdentifiableMap back;
        info.GetData(back);
        EXPECT_EQ(Tamsk::XmlReader::readersMade(), readers);
        // Not every map comes back as it went in: other keys are not written, and a group without
        // entries leaves no key behind.
        IdentifiableMap expected;
        for (const auto& entry : c.map)
            if ((entry.first == u"L-4" || entry.first == u"L-2") && !entry.second.empty())
                expected[entry.first] = entry.second;
        // Must precede the loop, because back[...] inserts a key that is not there and would
        // change the size being compared.
        EXPECT_EQ(back.size(), expected.size());
        for (const auto& entry : expected) {
            // Stops the test on a difference, as the loop below indexes both lists by the same i.
            ASSERT_EQ(back[entry.first].size(), entry.second.size());
            for (std::size_t i = 0; i < entry.second.size(); ++i) {
                EXPECT_EQ(back[entry.first][i].language, entry.second[i].language);
                EXPECT_EQ(back[entry.first][i].text, entry.second[i].text);
            }
        }
    }
}

// "EN:Speed|:x" per key, for comparing maps.
std::string describe(const IdentifiableMap& map) {
    std::string out;
    for (const auto& entry : map) {
        out += narrow(entry.first) + "=";
        // Each entry ends in "|" and each key in ";", so an empty text still shows up as "EN:|",
        // and an empty map gives an empty string.
        for (const IdentifiableInfo& info : entry.second) out += narrow(info.language) + ":" + narrow(info.text) + "|";
        out += ";";
    }
    return out;
}

TEST(ToolInfo, IdentifiableDocumentReading) {
    struct Case {
        const char* what;
        const char16_t* document;
        const char* map;
        // True where exactly one error entry is expected. The map can still be filled in that
        // case.
        bool logged;
    };
    // Entries read before an error are kept: with FOO after one long name the map holds that name
    // and the error is logged. The key comes from the text element's own tag, so an L-2 inside
    // LONG-NAME stays L-2. A language is taken only from a single attribute named L. Content of
    // nothing but blanks and line ends becomes empty, but the same characters around a letter are
    // kept.
    const Case cases[] = {
        {"one long name", u"<ROOT><LONG-NAME><L-4 L=\"EN\">Speed</L-4></LONG-NAME></ROOT>", "L-4=EN:Speed|;", false},
        {"declaration and blanks",
         u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n  <DESC>\n    <L-2 L=\"DE\">Text &amp; mehr</L-2>\n"
         u"  </DESC>\n</ROOT>\n",
         "L-2=DE:Text & mehr|;", false},
        {"second attribute: no language", u"<ROOT><LONG-NAME><L-4 L=\"EN\" X=\"1\">Speed</L-4></LONG-NAME></ROOT>",
         "L-4=:Speed|;", false},
        {"other attribute name", u"<ROOT><LONG-NAME><L-4 lang=\"EN\">Speed</L-4></LONG-NAME></ROOT>", "L-4=:Speed|;",
         false},
        {"blank content", u"<ROOT><LONG-NAME><L-4 L=\"EN\">   </L-4></LONG-NAME></ROOT>", "L-4=EN:|;", false},
        {"empty element", u"<ROOT><LONG-NAME><L-4 L=\"EN\"/></LONG-NAME></ROOT>", "L-4=EN:|;", false},
        {"L-2 inside LONG-NAME", u"<ROOT><LONG-NAME><L-2>d</L-2></LONG-NAME></ROOT>", "L-2=:d|;", false},
        {"a text element first", u"<L-4 L=\"EN\">Alone</L-4>", "L-4=EN:Alone|;", false},
        {"unknown element after one entry",
         u"<ROOT><LONG-NAME><L-4 L=\"EN\">Speed</L-4><FOO/></LONG-NAME></ROOT>", "L-4=EN:Speed|;", true},
        {"text outside text elements", u"<ROOT>stray<LONG-NAME/></ROOT>", "", true},
        {"element inside a text element", u"<ROOT><LONG-NAME><L-4><B/></L-4></LONG-NAME></ROOT>", "", true},
        {"not well-formed", u"<ROOT><LONG-NAME><L-4>x</L-4>", "L-4=:x|;", true},
        {"empty text", u"", "", false},
        {"blanks and line ends as references",
         u"<ROOT><DESC><L-2> &#13;&#10; </L-2><L-2 L=\"&#9;\">&#13;x&#9;</L-2></DESC></ROOT>", "L-2=:|\t:\rx\t|;",
         false},
        {"an end tag that closes another element", u"<ROOT><DESC><L-2>d</L-2></LONG-NAME></ROOT>", "L-2=:d|;",
         true},
        {"an empty root and groups", u"<ROOT><LONG-NAME/><DESC></DESC></ROOT>", "", false},
        {"a quote in the text, an apostrophe as a reference", u"<ROOT><DESC><L-2>\"it&apos;s\"</L-2></DESC></ROOT>",
         "L-2=:\"it's\"|;", false},
        {"single quotes", u"<ROOT><DESC><L-2 L='EN'>d</L-2></DESC></ROOT>", "L-2=EN:d|;", false},
        {"a character reference beyond the five entities", u"<ROOT><DESC><L-2>&#x41;</L-2></DESC></ROOT>",
         "L-2=:A|;", false},
        {"a comment", u"<ROOT><!-- c --><DESC><L-2>d</L-2></DESC></ROOT>", "L-2=:d|;", false},
    };
    // Each document as it is and after the declaration that the stored documents begin with, which
    // the reading without a parser requires: both give the same.
    static const std::u16string kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    for (const Case& c : cases) {
        for (const bool declared : {false, true}) {
            const std::u16string document(c.document);
            // The declaration in front of an empty text would no longer be the empty case, and a
            // second declaration would make a well-formed document invalid.
            if (declared && (document.empty() || document.compare(0, 5, u"<?xml") == 0)) continue;
            SCOPED_TRACE(std::string(c.what) + (declared ? ", declared" : ""));
            Krel::testing::LogCapture log;
            ExternalInfo_identifiable info{Krel::String(declared ? kDeclaration + document : document)};
            // The view made from a text knows no element, so the name that the error message
            // should show is given by hand.
            info.setOwnerName(Krel::String("Speed"));
            // The stale entry must be gone afterwards in each case, including the empty text and
            // the documents that fail.
            IdentifiableMap map{{u"stale", {{u"x", u"y"}}}};
            // A broken document must not abort its reader: the failure goes to the log and the
            // entries found so far are returned.
            EXPECT_NO_THROW(info.GetData(map));
            EXPECT_EQ(describe(map), c.map);
            const auto errors = log.texts(Krel::LogError);
            if (c.logged) {
                // One error for each document, however much of it is unreadable; errors[0] below
                // also relies on the list not being empty.
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_NE(errors[0].find("'Speed'"), std::string::npos) << errors[0];
            } else {
                EXPECT_TRUE(errors.empty());
            }
        }
    }
}

TEST(ToolInfo, IdentifiableInfoOfAnObjectNamesItInTheLog) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Types");
    // BAD is neither a group nor a text element, so reading stops at it with "Invalid tag".
    ToolInfoHelper::setExternalInfo(pkg, Krel::String("IDENTIFIABLE_INFO"), u"<ROOT><BAD/></ROOT>");
    // The factory returns a pointer to the base class. The cast gives null if the kind led to
    // another class, which the assertion below catches before info is used. No owner name is set
    // in this test: the factory takes it from the object.
    const auto info = boost::dynamic_pointer_cast<ExternalInfo_identifiable>(
        ToolInfoHelper::getExternalInfo(pkg, Krel::String("IDENTIFIABLE_INFO")));
    ASSERT_TRUE(info);
    // Created only now, so that it holds nothing but what GetData logs.
    Krel::testing::LogCapture log;
    IdentifiableMap map;
    info->GetData(map);
    ASSERT_EQ(log.texts(Krel::LogError).size(), 1u);
    EXPECT_EQ(log.texts(Krel::LogError)[0],
              "Cannot read the long names and descriptions stored on 'Types': Invalid tag");

    // The readers' way: an empty view filled and stored.
    auto fresh = boost::dynamic_pointer_cast<ExternalInfo_identifiable>(
        ToolInfoHelper::getExternalInfo(Krel::String("IDENTIFIABLE_INFO")));
    // The view from the kind alone is tied to no element; its document reaches the package only
    // through setExternalInfoObject, where it replaces the unreadable one stored above.
    fresh->SetData({{u"L-4", {{u"EN", u"Types"}}}});
    ToolInfoHelper::setExternalInfoObject(pkg, Krel::String("IDENTIFIABLE_INFO"), fresh);
    const auto stored = boost::dynamic_pointer_cast<ExternalInfo_identifiable>(
        ToolInfoHelper::getExternalInfo(pkg, Krel::String("IDENTIFIABLE_INFO")));
    // The map of the failed reading is used again, which works because GetData discards earlier
    // contents.
    stored->GetData(map);
    EXPECT_EQ(describe(map), "L-4=EN:Types|;");
}

} // namespace
