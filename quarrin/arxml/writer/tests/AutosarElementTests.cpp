// The element builder: what each kind of event produces in the file, the failure flag, and the
// sequence and reference-list templates.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Velmora/metamodel/foundation/Comment.hpp"
#include "WriterTestSupport.hpp"

namespace writertest {
namespace {

using mmArplatform::Transforms::ScopedContextSequence;

// run() cuts this off the front of the file, so the expected texts in the tests start at the first
// element or comment.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Each test gets a fixture of its own, and with it a fresh model. A test hands run() a script of
// builder calls and compares the resulting file text as a whole, so indentation and line ends
// count too.
class Builder : public ::testing::Test {
protected:
    // The file written by the script, without the XML declaration.
    std::string run(ScriptedWriter::Script script, bool* result = nullptr) {
        const std::string text = runScript(m.model, std::move(script), result);
        // A text that does not begin with the declaration is returned uncut, so substr never
        // removes characters of the content.
        return text.compare(0, kDeclaration.size(), kDeclaration) == 0 ? text.substr(kDeclaration.size()) : text;
    }
    ArModel m;
};

TEST_F(Builder, Leaves_LateAttributesValueElementsReferencesAndChains) {
    const std::string text = run([](ScriptedWriter& w) {
        // A builder ends its element when it goes out of scope. Builders declared later are
        // destroyed first, which closes inner elements before outer ones.
        AutosarElement root = w.addElement(u"ROOT");
        root.addAttribute(u"xmlns", u"urn:x");  // after the start, before the first child
        root.addAttribute(u"b", u"1 & 2 < \"3\"");
        root.addValueElement(u"V", u"a<b");
        root.addValueElementWithAttribute(u"L-4", u"Text", u"L", u"EN");
        // An empty value leaves no text node: the element is written in the short form, with its
        // two attributes in the order of the arguments.
        root.addValueElementWithAttributes(u"X", u"", u"P", u"1", u"Q", u"2");
        root.addReference(u"TYPE-TREF", u"INTEGER-TYPE", Krel::String(u"/Pkg/Int"));
        // A chain with a value is complete at once; without one it stays open on the builder.
        const Context bits = root.addElement(u"SW-BIT-REPRESENTATION//NUMBER-OF-BITS", u"8");
        EXPECT_EQ(bits.roleName(), "NUMBER-OF-BITS");
        const Context conditional = root.addElement(u"A/B");
        EXPECT_EQ(conditional.roleName(), "B");
        // This builder works on the context the chain left open, so C lands inside B and not
        // directly under ROOT.
        AutosarElement inside(&w, conditional);
        inside.addValueElement(u"C", u"in B");
    });
    // The doubled slash in the chain above counts as one separator, so no unnamed level appears
    // between SW-BIT-REPRESENTATION and NUMBER-OF-BITS.
    EXPECT_EQ(text,
              "<ROOT xmlns=\"urn:x\" b=\"1 &amp; 2 &lt; &quot;3&quot;\">\n"
              "  <V>a&lt;b</V>\n"
              "  <L-4 L=\"EN\">Text</L-4>\n"
              "  <X P=\"1\" Q=\"2\"/>\n"
              "  <TYPE-TREF DEST=\"INTEGER-TYPE\">/Pkg/Int</TYPE-TREF>\n"
              "  <SW-BIT-REPRESENTATION>\n"
              "    <NUMBER-OF-BITS>8</NUMBER-OF-BITS>\n"
              "  </SW-BIT-REPRESENTATION>\n"
              "  <A>\n"
              "    <B>\n"
              "      <C>in B</C>\n"
              "    </B>\n"
              "  </A>\n"
              "</ROOT>\n");
}

// The escaping of the output writer, by hand, for the characters the test below uses.
std::string escaped(const std::u16string& text, bool attribute) {
    // The text is converted one UTF-16 unit at a time, which is right for characters of a single
    // unit such as U+00E9 and U+20AC. A surrogate pair would be torn apart, so the test texts must
    // not contain one.
    std::string out;
    for (const char16_t c : text) {
        if (c == u'&') out += "&amp;";
        else if (c == u'<') out += "&lt;";
        else if (c == u'>') out += "&gt;";
        else if (c == u'"' && attribute) out += "&quot;";
        else out += narrow(std::u16string(1, c));
    }
    return out;
}

TEST_F(Builder, Texts_EscapedWhereverTheSpecialCharacterStands) {
    // Plain texts are copied in runs of several characters: a character that needs escaping or
    // converting must be found at every position of a long text, in values and in attributes.
    const std::u16string specials = u"&<>\"\u00e9\u20ac";
    // The lengths add up to 82 positions, and each position is tried with 6 special characters:
    // 492 texts, plus the plain one added after the loops.
    std::vector<std::u16string> texts;
    for (std::size_t length : {7u, 8u, 9u, 16u, 17u, 25u})
        for (std::size_t at = 0; at < length; ++at)
            for (const char16_t special : specials) {
                std::u16string text;
                // The filler is plain lower-case letters, which need neither escaping nor
                // converting, so the character put in at `at` is the single special one in the
                // text.
                for (std::size_t i = 0; i < length; ++i) text += static_cast<char16_t>(u'a' + i % 26);
                text[at] = special;
                texts.push_back(text);
            }
    texts.push_back(u"plain text, long enough for several runs");
    const std::string text = run([&](ScriptedWriter& w) {
        AutosarElement root = w.addElement(u"ROOT");
        // The same text goes out as attribute and as value, because the two differ for the
        // quotation mark: it is escaped in the attribute and left as it is in the value.
        for (const std::u16string& t : texts) root.addValueElementWithAttribute(u"V", t, u"A", t);
    });
    std::string expected = "<ROOT>\n";
    for (const std::u16string& t : texts)
        expected += "  <V A=\"" + escaped(t, true) + "\">" + escaped(t, false) + "</V>\n";
    expected += "</ROOT>\n";
    EXPECT_EQ(text, expected);
}

TEST_F(Builder, Names_EachTextWrittenAsItIsNow) {
    // Tags are written from what was written before for the same text; a tag whose text is new
    // (also one whose memory an earlier, dropped tag had) is written as it is.
    const std::string text = run([](ScriptedWriter& w) {
        AutosarElement root = w.addElement(u"ROOT");
        for (const char16_t* tag : {u"FIRST-TAG-NAME", u"OTHER-TAG-NAME", u"THIRD-TAG-NAME"}) {
            // The string dies at the end of each round, so the next tag may get the same memory
            // with other characters. Recognising a tag by its address alone would then write the
            // previous name.
            const Krel::String name(tag);
            root.addValueElement(name, u"1");
        }
        Krel::String grown(u"SHORT");
        root.addValueElement(grown, u"2");
        // The same string object now holds another text: the tag must follow the content,
        // SHORT-LONGER, and not what was written for this object before.
        grown += u"-LONGER";
        root.addValueElement(grown, u"3");
        // The first tag comes back after other names were written and must still be found
        // correctly. With an empty short name and an empty UUID the element has no content and
        // ends at once.
        AutosarElement open = w.addElement(root.getTop(), Krel::String(u"FIRST-TAG-NAME"), u"", u"");
    });
    EXPECT_EQ(text,
              "<ROOT>\n"
              "  <FIRST-TAG-NAME>1</FIRST-TAG-NAME>\n"
              "  <OTHER-TAG-NAME>1</OTHER-TAG-NAME>\n"
              "  <THIRD-TAG-NAME>1</THIRD-TAG-NAME>\n"
              "  <SHORT>2</SHORT>\n"
              "  <SHORT-LONGER>3</SHORT-LONGER>\n"
              "  <FIRST-TAG-NAME/>\n"
              "</ROOT>\n");
}

TEST_F(Builder, NamedElements_UuidShortNameAndComments) {
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject plain = m.element(pkg, "types.Integer", "Plain");
    const Krel::ClassObject commented = m.element(pkg, "types.Integer", "Commented");
    // Two comments on one element show that they share a single DESC, one L-2 each in the order
    // they were made. The second body also needs escaping.
    for (const char* body : {"first", "second <2>"}) {
        const Krel::ClassObject comment = m.make("foundation.Comment", commented, "ownedComment");
        comment.setFromText("body", body);
    }
    // The second argument of the tool information is what appears as the UUID attribute in the
    // file.
    plain.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"uuid-plain"));
    commented.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"uuid-commented"));
    const std::string text = run([&](ScriptedWriter& w) {
        AutosarElement root = w.addElement(u"ROOT");
        { AutosarElement e = w.addElement(root.getTop(), u"INTEGER-TYPE", mm::foundation::NamedElement(plain)); }
        { AutosarElement e = w.addElement(root.getTop(), u"INTEGER-TYPE", mm::foundation::NamedElement(commented)); }
        // The short-name form: no UUID attribute for an empty UUID, no SHORT-NAME for an empty name.
        { AutosarElement e = w.addElement(root.getTop(), u"AR-PACKAGE", u"Named", u""); }
        { AutosarElement e = w.addElement(root.getTop(), u"ELEMENTS", u"", u"u-1"); }
    });
    EXPECT_EQ(text,
              "<ROOT>\n"
              "  <INTEGER-TYPE UUID=\"uuid-plain\">\n"
              "    <SHORT-NAME>Plain</SHORT-NAME>\n"
              "  </INTEGER-TYPE>\n"
              "  <INTEGER-TYPE UUID=\"uuid-commented\">\n"
              "    <SHORT-NAME>Commented</SHORT-NAME>\n"
              "    <DESC>\n"
              "      <L-2 L=\"FOR-ALL\">first</L-2>\n"
              "      <L-2 L=\"FOR-ALL\">second &lt;2&gt;</L-2>\n"
              "    </DESC>\n"
              "  </INTEGER-TYPE>\n"
              "  <AR-PACKAGE>\n"
              "    <SHORT-NAME>Named</SHORT-NAME>\n"
              "  </AR-PACKAGE>\n"
              "  <ELEMENTS UUID=\"u-1\"/>\n"
              "</ROOT>\n");
}

TEST_F(Builder, NamedElement_CommentsLeftToIdentifiableContentWhenElementHasOwnTexts) {
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject type = m.element(pkg, "types.Integer", "T");
    m.make("foundation.Comment", type, "ownedComment").setFromText("body", "note");
    // Information of this kind carries texts of the element's own, here a LONG-NAME. The builder
    // then leaves the comments out, and writeIdentifiable puts them after those texts. If both
    // wrote them, there would be two DESC elements.
    type.setExternalToolInfo(Krel::ExternalToolInfo(
        u"ARXML_IDENTIFIABLE_INFO", u"<ROOT><LONG-NAME><L-4 L=\"EN\">Long</L-4></LONG-NAME></ROOT>"));
    const std::string text = run([&](ScriptedWriter& w) {
        // The empty context as parent makes this the top element of the file, so no ROOT is needed
        // around it.
        AutosarElement e = w.addElement(Context(), u"INTEGER-TYPE", mm::foundation::NamedElement(type));
        w.writeIdentifiable(mm::foundation::NamedElement(type), e);
    });
    // One DESC, after LONG-NAME, holding the comment.
    EXPECT_EQ(count(text, "<DESC>"), 1u) << text;
    // If LONG-NAME were missing, find would give npos, the largest value, and the comparison would
    // fail as well.
    EXPECT_LT(text.find("<LONG-NAME>"), text.find("<DESC>")) << text;
    EXPECT_NE(text.find("<L-2 L=\"FOR-ALL\">note</L-2>"), std::string::npos) << text;
}

TEST_F(Builder, MixedContent_RawOnlyForWellFormedSysCondMarkup) {
    // `text` is what the model holds; `written` is what must stand between the tags of the
    // element.
    struct Case {
        const char* text;
        const char* written;
    };
    // The markup kept here is a SYSC-REF whose one attribute is an unprefixed DEST and whose
    // content is text or CDATA. In the rejected cases the whole text is escaped, not just the
    // offending part. Quotation marks stay as they are, since this is element content.
    const Case cases[] = {
        {"1 + <SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/C</SYSC-REF> &gt; 2",
         "1 + <SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/C</SYSC-REF> &gt; 2"},
        {"plain &amp; text", "plain &amp; text"},
        {"a < b & c", "a &lt; b &amp; c"},  // not well-formed: escaped
        {"<B>bold</B>", "&lt;B&gt;bold&lt;/B&gt;"},  // an element AUTOSAR does not allow here
        {"<SYSC-REF DEST=\"X\" BASE=\"Y\">/S</SYSC-REF>", "&lt;SYSC-REF DEST=\"X\" BASE=\"Y\"&gt;/S&lt;/SYSC-REF&gt;"},
        {"<SYSC-REF DEST=\"X\"><I/></SYSC-REF>", "&lt;SYSC-REF DEST=\"X\"&gt;&lt;I/&gt;&lt;/SYSC-REF&gt;"},
        {"<SYSC-REF DEST=\"X\">/S", "&lt;SYSC-REF DEST=\"X\"&gt;/S"},
        // A namespace of its own, a prefixed attribute, or anything but text inside.
        {"<SYSC-REF xmlns=\"urn:x\" DEST=\"X\">/S</SYSC-REF>",
         "&lt;SYSC-REF xmlns=\"urn:x\" DEST=\"X\"&gt;/S&lt;/SYSC-REF&gt;"},
        {"<SYSC-REF xmlns:p=\"urn:x\" p:DEST=\"X\">/S</SYSC-REF>",
         "&lt;SYSC-REF xmlns:p=\"urn:x\" p:DEST=\"X\"&gt;/S&lt;/SYSC-REF&gt;"},
        {"<SYSC-REF DEST=\"X\">/S<!--c--></SYSC-REF>", "&lt;SYSC-REF DEST=\"X\"&gt;/S&lt;!--c--&gt;&lt;/SYSC-REF&gt;"},
        {"<SYSC-REF DEST=\"X\">/S<?pi x?></SYSC-REF>", "&lt;SYSC-REF DEST=\"X\"&gt;/S&lt;?pi x?&gt;&lt;/SYSC-REF&gt;"},
        {"<SYSC-REF xml:DEST=\"X\">/S</SYSC-REF>", "&lt;SYSC-REF xml:DEST=\"X\"&gt;/S&lt;/SYSC-REF&gt;"},
        // Comments and processing instructions directly in the text are kept.
        {"a <!--c--><?pi x?><SYSC-REF DEST=\"X\">/S</SYSC-REF>", "a <!--c--><?pi x?><SYSC-REF DEST=\"X\">/S</SYSC-REF>"},
        {"<SYSC-REF DEST=\"X\"><![CDATA[/S]]></SYSC-REF>", "<SYSC-REF DEST=\"X\"><![CDATA[/S]]></SYSC-REF>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Krel::testing::LogCapture log;
        const std::string text = run([&](ScriptedWriter& w) {
            AutosarElement root = w.addElement(u"SW-SYSCOND");
            root.setMixedContent(Krel::String(c.text));
        });
        // No line break or indentation may be added around mixed content, because white space
        // there would become part of the text.
        EXPECT_EQ(text, std::string("<SW-SYSCOND>") + c.written + "</SW-SYSCOND>\n");
    }
}

TEST_F(Builder, CommentContextAndInvalidTags) {
    // The capture stands outside run(), so it collects the messages of both passes of the script.
    Krel::testing::LogCapture log;
    const std::string text = run([](ScriptedWriter& w) {
        Krel::Serializer::ContextSequence comment;
        // This only fills the sequence; the comment is written by the scope that follows, which
        // ends before ROOT starts, so the comment stands in front of the root element.
        ArxmlWriteTransformerBase::createCommentContext(comment, Context(), u"\nfile comment\n");
        { ScopedContextSequence scope(w.getTransformingWriter(), comment); }
        AutosarElement root = w.addElement(u"ROOT");
        // Neither tag has a non-empty segment, so no element can be opened. The call returns the
        // parent's context instead, which lets the caller go on writing in a valid place.
        for (const char16_t* tag : {u"", u"//"}) {
            const Context returned = root.addElement(Krel::String(tag));
            EXPECT_EQ(returned.roleName(), "ROOT");  // the parent
        }
    });
    EXPECT_EQ(text, "<!--\nfile comment\n-->\n<ROOT/>\n");
    const std::vector<std::string> errors = log.texts(Krel::LogError);
    ASSERT_EQ(errors.size(), 4u);  // two tags, two passes
    // Errors come in the order of the calls, so the first two belong to one pass and name the two
    // tags in turn.
    EXPECT_EQ(errors[0], "QDK:autosar:xmlWriterInvalidName: autosarElement '' is invalid");
    EXPECT_EQ(errors[1], "QDK:autosar:xmlWriterInvalidName: autosarElement '//' is invalid");
}

TEST_F(Builder, FailureFlag_StopsAllOutputAndTheExportFails) {
    TempDir dir;
    // The target exists beforehand, so the test can tell an untouched file from one that was
    // replaced or deleted.
    writeFile(dir.path("out.arxml"), "previous");
    bool afterFailure = false;
    Harness harness(new ScriptedWriter([&](ScriptedWriter& w) {
        AutosarElement root = w.addElement(u"ROOT");
        root.addValueElement(u"BEFORE", u"1");
        // The script runs in more than one pass, and the failure is to happen in the one with
        // multiFileMode set; the other ends normally here.
        if (!w.multiFileMode) return;
        w.getTransformingWriter()->failed = true;
        EXPECT_TRUE(root.failed());
        // With the flag set, opening an element and adding a value must neither throw nor stop the
        // script. Reaching the assignment to afterFailure proves that.
        AutosarElement child = w.addElement(root.getTop(), u"CHILD", u"c", u"u");
        child.addValueElement(u"AFTER", u"2");
        afterFailure = true;
    }));
    EXPECT_FALSE(harness.write(m.model, dir.path("out.arxml")));
    EXPECT_TRUE(afterFailure);
    // The failed export replaced nothing and left no partial file behind.
    EXPECT_EQ(readFile(dir.path("out.arxml")), "previous");
    // The directory holds the target and nothing else, so a temporary file left by the export
    // would fail this comparison.
    EXPECT_EQ(dir.files(), std::vector<std::string>{"out.arxml"});
}

TEST_F(Builder, ExceptionDuringTheWrite_LeavesTheTargetAsItWas) {
    TempDir dir;
    writeFile(dir.path("out.arxml"), "previous");
    Harness harness(new ScriptedWriter([](ScriptedWriter& w) {
        AutosarElement root = w.addElement(u"ROOT");
        // Two elements are open when the assertion throws, so both builders are destroyed during
        // unwinding. An exception leaving one of those destructors would end the program.
        AutosarElement child = w.addElement(root.getTop(), u"CHILD", u"c", u"u");
        if (w.multiFileMode) KREL_ASSERT(false, "stop in the middle");
    }));
    // Unlike the failure flag, which makes write return false, an assertion in the script leaves
    // write as an exception with its message unchanged.
    EXPECT_EQ(assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); }), "stop in the middle");
    EXPECT_EQ(readFile(dir.path("out.arxml")), "previous");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"out.arxml"});
}

TEST_F(Builder, FailureWhileClosing_BecomesTheFlagNotAnException) {
    // Starting from true shows that the false checked below was really set by run().
    bool result = true;
    Krel::testing::LogCapture log;
    run(
        [](ScriptedWriter& w) {
            AutosarElement root = w.addElement(u"ROOT");
            AutosarElement child = w.addElement(root.getTop(), u"CHILD", u"", u"");
            // Someone else closes CHILD: the builder's own end of CHILD then meets ROOT and fails.
            Krel::Serializer::ContextSequence end;
            // A copy of the builder's context, marked as an end, closes CHILD behind the builder's
            // back; the builder itself still takes the element for open.
            Context childEnd = child.getTop();
            childEnd.setIsEndElement(true);
            end.addContext(childEnd);
            w.getTransformingWriter()->serializeContextsPost(end);
        },
        &result);
    EXPECT_FALSE(result);
    const std::vector<std::string> errors = log.texts(Krel::LogError);
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 can match at the start only, so this tests the beginning of the
    // message and leaves its details free.
    EXPECT_EQ(errors.front().rfind("Closing an ARXML element failed", 0), 0u) << errors.front();
}

TEST_F(Builder, Sequences_WrapperOnlyForMembersAndNoneForNullOrEmpty) {
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    // Data constraints: a kind release 3.1.4 has no writer for.
    const Krel::ClassObject first = m.element(pkg, "types.DataConstr", "First");
    const Krel::ClassObject second = m.element(pkg, "types.DataConstr", "Second");
    using Seq = Krel::Sequence<mm::foundation::NamedElement>;
    // Null and empty are different states of a sequence, and both must lead to no wrapper: null
    // goes through addSequence below, empty through addReferences.
    const Seq null;
    const Seq empty = Krel::MakeSequence<mm::foundation::NamedElement>();
    Seq both = Krel::MakeSequence<mm::foundation::NamedElement>();
    both.append(mm::foundation::NamedElement(first));
    both.append(mm::foundation::NamedElement(second));

    const std::string text = run([&](ScriptedWriter& w) {
        ArxmlWriteTransformerImpl& state = w.getImpl();
        // The script sets up the path state by hand. With /Pkg/ on top of the stack, the element
        // First gets the path /Pkg/First, which the references further down write out.
        state.fPathStack.assign({u"/", u"/Pkg/"});
        state.setQName(first, Krel::String());
        state.setQName(second, Krel::String());
        AutosarElement root = w.addElement(u"ROOT");
        // The returned empty context tells the caller that no wrapper was opened.
        EXPECT_TRUE(root.addSequence(u"S-NULL", null, Krel::String()).isEmpty());
        EXPECT_TRUE(root.addReferences(u"R-EMPTY", empty, u"R", u"D").isEmpty());
        // Members without a writer are logged and skipped: the wrapper stays, empty.
        Krel::testing::LogCapture log;
        EXPECT_EQ(root.addSequence(u"SEQ", both, Krel::String()).roleName(), "SEQ");
        // One error for each of the two members. This capture is inside the script, so it counts a
        // single pass.
        EXPECT_EQ(log.texts(Krel::LogError).size(), 2u);
        // References need only the paths of the members and no writer for their kind, so the same
        // two objects that addSequence skipped are written here.
        root.addReferences(u"REFS", both, u"REF", u"INTEGER-TYPE");
    });
    EXPECT_EQ(text,
              "<ROOT>\n"
              "  <SEQ/>\n"
              "  <REFS>\n"
              "    <REF DEST=\"INTEGER-TYPE\">/Pkg/First</REF>\n"
              "    <REF DEST=\"INTEGER-TYPE\">/Pkg/Second</REF>\n"
              "  </REFS>\n"
              "</ROOT>\n");
}

TEST(ConcatSequences, ReturnsTheNonEmptySideOrJoinsEachMemberOnce) {
    ArModel m;
    const Krel::ClassObject a = m.package(m.root, "A");
    const Krel::ClassObject b = m.package(m.root, "B");
    using Seq = Krel::Sequence<Krel::ClassObject>;
    // Builds a new sequence at each call, so two results never share an identity, even with equal
    // members.
    const auto make = [](std::initializer_list<Krel::ClassObject> members) {
        Seq s = Krel::MakeSequence<Krel::ClassObject>();
        for (const auto& x : members) s.append(x);
        return s;
    };
    const Seq null;
    const Seq empty = make({});
    const Seq x = make({a, b});
    // The shared members stand in the opposite order to those in x, so the result shows which side
    // decides the order.
    const Seq y = make({b, a, m.root});
    using mmArplatform::Transforms::concatSequences;
    EXPECT_TRUE(concatSequences(null, null).isNull());
    // Comparing identities and not members checks that the non-empty side itself comes back,
    // without a copy.
    EXPECT_EQ(concatSequences(empty, x).identity(), x.identity());
    EXPECT_EQ(concatSequences(x, null).identity(), x.identity());
    const Seq joined = concatSequences(x, y);
    // Two and three members give three: a and b keep their places from x, their repeats in y are
    // dropped, and the root follows.
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0], a);
    EXPECT_EQ(joined[1], b);
    EXPECT_EQ(joined[2], m.root);
    // The joined sequence is a new one: appending y's members to x itself would have made x three
    // long.
    EXPECT_EQ(x.size(), 2u);
    EXPECT_EQ(y.size(), 3u);
}

} // namespace
} // namespace writertest
