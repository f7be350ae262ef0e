/*
 * Drives the streaming XML writer with hand-made events and checks the bytes of the file it
 * leaves, the log and the writer's state. In the fixture tests the writer holds a creator, and a
 * write that runs through calls it twice: with the transformer's multiFileMode false, then true,
 * and only the second pass reaches the file. The creator usually streams through an Out, which
 * turns opening and closing into the writer's pre and post sequences. The cases go from layout and
 * escaping through mixed content, failures and a nested write of a split file to a factory without
 * a transformer.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Krel/Serializer/Transformer.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Tamsk/XmlReader.hpp"
#include "SerializerTestModel.hpp"

using Krel::String;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::MixedContentElement;
using Krel::Serializer::Transformer;
using Krel::Serializer::TransformingXmiWriter;
using Krel::Serializer::VisitableContext;
using Krel::Serializer::XmiWriter;
using Krel::Serializer::XmiWriterFactory;
using Krel::Serializer::XmiWriterSettings;
using namespace sertest;

namespace {

// Streams events the way the element builder does: every start through serializeContextsPre, every
// end through serializeContextsPost, each as a sequence of its own.
class Out {
public:
    explicit Out(TransformingXmiWriter& w) : fWriter(w) {}

    // The Context returned is what close() needs later, so a body keeps it for as long as the
    // element is open.
    Context open(const char* tag, std::initializer_list<std::pair<const char*, const char*>> triples = {}) {
        Context c;
        c.setRoleName(tag);
        c.setIsElement(true);
        for (const auto& t : triples) c.addAttribute("", t.first, t.second);
        fWriter.serializeContextsPre(sequence({c}));
        return c;
    }
    void close(const Context& start) {
        // The end event is a copy of the start with the end flag added, so it still carries the
        // tag. Ends must come innermost first: closing R while A is open throws, as the failure
        // test shows.
        Context e = start;
        e.setIsEndElement(true);
        fWriter.serializeContextsPost(sequence({e}));
    }
    // A value element: its start, then (after `between`) its end.
    void value(const char* tag, const String& text, std::initializer_list<std::pair<const char*, const char*>> triples = {},
               const std::function<void()>& between = {}) {
        Context c;
        c.setRoleName(tag);
        c.setValue(text);
        c.setIsElement(true);
        c.setIsValueElement(true);
        for (const auto& t : triples) c.addAttribute("", t.first, t.second);
        fWriter.serializeContextsPre(sequence({c}));
        if (between) between();
        close(c);
    }
    // The qualification is needed: inside the class the member named attribute hides the free
    // function.
    void attribute(const char* name, const String& v) { leaf(sertest::attribute(name, v)); }
    void comment(const String& text) {
        Context c;
        c.setValue(text);
        c.setIsComment(true);
        leaf(c);
    }
    void mixed(const String& text) {
        Context c;
        c.setValue(text);
        c.setIsMixedContent(true);
        leaf(c);
    }

private:
    void leaf(const Context& c) {
        fWriter.serializeContextsPre(sequence({c}));
        fWriter.serializeContextsPost(ContextSequence());  // the end sequence of a leaf scope is empty
    }
    TransformingXmiWriter& fWriter;
};

class WriteTest : public ::testing::Test {
protected:
    WriteTest() {
        // The transformer goes in before the writer is made, since a writer from a factory without
        // one fails to write, as the last test shows.
        factory.prependTransformer(transformer);
        writer.reset(static_cast<TransformingXmiWriter*>(factory.createXmiWriter(XmiWriterSettings())));
    }

    // Installs a creator that streams through `body` and records the flag of each pass.
    void onWrite(std::function<void(Out&)> body) {
        // body is copied into the creator, so a temporary lambda may be passed in. Whatever that
        // lambda captures by reference must still live when write() is called.
        writer->setContextSequenceCreator([this, body](const Krel::ImmutableClassObject& o, VisitableContext&) {
            offered.push_back(o);
            // The flag is noted before the body runs, because a body may change it, as the
            // split-file test does.
            flags.push_back(transformer->multiFileMode);
            Out out(*writer);
            body(out);
            // The events have already gone out through Out, so nothing is left for the writer to
            // serialise from the returned sequence.
            return ContextSequence();
        });
    }

    std::vector<std::string> filesInDir() const {
        // Names come in the order readdir gives them, which is not fixed, so the result suits a
        // comparison with a single name. It shows whether a write left another file beside its
        // target.
        std::vector<std::string> out;
        if (DIR* d = ::opendir(dir.path().c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') out.push_back(e->d_name);
            ::closedir(d);
        }
        return out;
    }

    // Members are destroyed in reverse order: the writer goes before the factory and the model,
    // and the folder is removed last.
    TempDir dir;
    Krel::Model model = newModel();
    XmiWriterFactory factory;
    Transformer* transformer = new Transformer;
    std::unique_ptr<TransformingXmiWriter> writer;
    // One entry per call of the creator; neither this list nor flags is cleared between two writes
    // of a test.
    std::vector<Krel::ImmutableClassObject> offered;
    std::vector<bool> flags;
};

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

TEST_F(WriteTest, TwoPasses_FirstIsDiscardedTheSecondWritesTheFile) {
    onWrite([this](Out& out) {
        const Context a = out.open("A");
        if (!transformer->multiFileMode) {
            // Only the first pass writes after its root (additional elements): never seen.
            out.value("FIRST", "pass");
            out.close(a);
            // In the second pass a further element after the root is an error; the first pass
            // takes it without failing the write.
            out.open("AFTER-ROOT");
            return;
        }
        out.value("B", "x");
        out.close(a);
    });
    const std::string path = dir.path("out.arxml");
    EXPECT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) + "<A>\n  <B>x</B>\n</A>\n");
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].identity(), model.getTopObject().identity());
    EXPECT_EQ(offered[1].identity(), model.getTopObject().identity());
    EXPECT_FALSE(writer->failed);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"out.arxml"});
}

TEST_F(WriteTest, Streaming_LateAttributesValueElementsCommentsAndLayout) {
    onWrite([](Out& out) {
        // XML forbids two hyphens in a row inside a comment, so they are written with a space
        // between them. The single hyphen near the end stays as it is, because a line break
        // separates it from the closing mark.
        out.comment("\nFile comment -- with dashes-\n");
        const Context root = out.open("AUTOSAR", {{"T", "1"}});
        out.attribute("xmlns", "http://autosar.org/schema/r4.0");
        // The quote would end the attribute value, and a parser would read a literal tab back as a
        // space, so the tab is written as &#9;.
        out.attribute("xsi:schemaLocation", "a \"b\"\tc");
        const Context pkgs = out.open("AR-PACKAGES");
        const Context pkg = out.open("AR-PACKAGE");
        // An attribute sent after its element's start still lands in the start tag, as long as no
        // content has come in between.
        out.attribute("UUID", "u-1");
        // DESC's events arrive between SHORT-NAME's start and end, yet DESC is its sibling.
        out.value("SHORT-NAME", "Pkg", {}, [&] {
            const Context desc = out.open("DESC");
            // The carriage return is written as &#13; because a parser turns a literal one into a
            // line feed.
            out.value("L-2", "a < b & c > d\r", {{"L", "FOR-ALL"}});
            out.close(desc);
        });
        out.value("EMPTY-VALUE", "");
        const Context empty = out.open("ELEMENTS");
        out.close(empty);
        const Context attrsOnly = out.open("REF-BASE", {{"BASE", "x&y"}});
        out.close(attrsOnly);
        out.comment("inner");
        out.close(pkg);
        out.close(pkgs);
        out.close(root);
    });
    Krel::testing::LogCapture log;
    const std::string path = dir.path("layout.arxml");
    ASSERT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) +
                                  "<!--\nFile comment - - with dashes-\n-->\n"
                                  "<AUTOSAR T=\"1\" xmlns=\"http://autosar.org/schema/r4.0\" "
                                  "xsi:schemaLocation=\"a &quot;b&quot;&#9;c\">\n"
                                  "  <AR-PACKAGES>\n"
                                  "    <AR-PACKAGE UUID=\"u-1\">\n"
                                  "      <SHORT-NAME>Pkg</SHORT-NAME>\n"
                                  "      <DESC>\n"
                                  "        <L-2 L=\"FOR-ALL\">a &lt; b &amp; c &gt; d&#13;</L-2>\n"
                                  "      </DESC>\n"
                                  "      <EMPTY-VALUE/>\n"
                                  "      <ELEMENTS/>\n"
                                  "      <REF-BASE BASE=\"x&amp;y\"/>\n"
                                  "      <!--inner-->\n"
                                  "    </AR-PACKAGE>\n"
                                  "  </AR-PACKAGES>\n"
                                  "</AUTOSAR>\n");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WriteTest, Streaming_AttributeAfterTheStartTagClosedIsDroppedWithAnError) {
    onWrite([](Out& out) {
        const Context root = out.open("R");
        out.value("V", "1");
        // The child V has already forced the start tag of R to be completed, so the attribute has
        // no place left. The write itself still succeeds.
        out.attribute("LATE", "x");
        out.close(root);
    });
    Krel::testing::LogCapture log;
    const std::string path = dir.path("late.xml");
    ASSERT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) + "<R>\n  <V>1</V>\n</R>\n");
    // The body runs in both passes, yet only one error is logged in all.
    EXPECT_EQ(log.texts(Krel::LogError).size(), 1u);
}

TEST_F(WriteTest, MixedContent_RawOnlyWhenWellFormedAndAllowed) {
    writer->setMixedContentFilter([](const MixedContentElement& e) {
        // The outermost element of the mixed text has depth 1, so this allows a SYSC-REF that is
        // not nested in another element and has DEST as its only attribute.
        return e.name == "SYSC-REF" && e.depth == 1 && e.attributes.size() == 1 && e.attributes[0].first == "DEST";
    });
    onWrite([](Out& out) {
        const Context root = out.open("R");
        const Context f1 = out.open("FORMULA");
        out.mixed("a + <SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/C</SYSC-REF> &amp; b");
        out.value("AFTER", "x");  // no whitespace is added inside mixed content
        out.close(f1);
        const Context f2 = out.open("FORMULA");
        // One refusal escapes the whole text, not just the part at fault: both ampersands and the
        // unclosed tag become plain characters.
        out.mixed("a < b && <c");  // not well-formed: escaped
        out.close(f2);
        const Context f3 = out.open("FORMULA");
        out.mixed("<B>bold</B>");  // well-formed but not allowed: escaped
        out.close(f3);
        out.close(root);
    });
    Krel::testing::LogCapture log;
    const std::string path = dir.path("mixed.xml");
    ASSERT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) +
                                  "<R>\n"
                                  "  <FORMULA>a + <SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/C</SYSC-REF> &amp; b<AFTER>x</AFTER></FORMULA>\n"
                                  "  <FORMULA>a &lt; b &amp;&amp; &lt;c</FORMULA>\n"
                                  "  <FORMULA>&lt;B&gt;bold&lt;/B&gt;</FORMULA>\n"
                                  "</R>\n");
    EXPECT_EQ(log.texts(Krel::LogWarning).size(), 2u);
    std::string why;
    // An empty filter refuses no element, so only well-formedness counts here. The last text has
    // as many end tags as start tags, but in the wrong order.
    EXPECT_TRUE(Krel::Serializer::isWritableMixedContent(u"x <i>y</i>", {}, &why));
    EXPECT_FALSE(Krel::Serializer::isWritableMixedContent(u"&undefined;", {}, &why));
    EXPECT_FALSE(Krel::Serializer::isWritableMixedContent(u"</x><x>", {}, &why));

    // Character data without markup is writable without a parser; other texts go to one, which
    // the filter then judges.
    const Krel::Serializer::MixedContentFilter refuseAll([](const Krel::Serializer::MixedContentElement&) { return false; });
    // The filter refuses every element but is asked about elements only, so "a &amp; b" passes
    // although it is parsed. U+0001 and "]]>" contain no markup, yet XML does not allow them in
    // character data, so they too must reach the parser and are refused.
    const struct {
        const char16_t* text;
        bool writable;
        bool parsed;
    } cases[] = {
        {u"", true, false},
        {u"2 * x + 1\t\r\n\u00e9\u20ac", true, false},
        {u"x <i>y</i>", false, true},
        {u"a &amp; b", true, true},
        {u"a\u0001b", false, true},
        {u"a ]]> b", false, true},
    };
    for (const auto& c : cases) {
        // Each UTF-16 unit is cut down to one char, which is enough for a label in a failure
        // message.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        // The counter is read right before the call, so that any change in it comes from a reader
        // made for this text.
        const std::uint64_t readers = Tamsk::XmlReader::readersMade();
        EXPECT_EQ(Krel::Serializer::isWritableMixedContent(c.text, refuseAll, &why), c.writable);
        EXPECT_EQ(Tamsk::XmlReader::readersMade() != readers, c.parsed);
    }
}

TEST_F(WriteTest, Failure_StopsOutputAndLeavesTheOldTargetIntact) {
    const std::string path = dir.file("target.arxml", "old content");
    struct Case {
        const char* name;
        std::function<void(Out&, TransformingXmiWriter&)> body;
        bool throws;
    };
    // Not derived from Krel::Exception, so the handlers below can tell the test's own throw from
    // one made by the writer.
    struct Boom {};
    const std::vector<Case> cases = {
        {"unbalanced end",
         [](Out& out, TransformingXmiWriter& w) {
             const Context r = out.open("R");
             out.open("A");
             // Closing R while A is the innermost open element throws at once and sets failed.
             EXPECT_THROW(out.close(r), Krel::Exception);
             EXPECT_TRUE(w.failed);
             // A failed writer writes nothing more and throws nothing more.
             out.close(r);
             out.open("MORE");
             // Reaching this throw proves that the two calls after the failure were silent: the
             // case expects Boom, and an exception from the writer would land in the other handler
             // and fail its text check.
             throw Boom();
         },
         true},
        {"content after the document element",
         [](Out& out, TransformingXmiWriter&) {
             out.close(out.open("R"));
             // A comment is allowed after the document element; only the second element brings the
             // exception.
             out.comment("a comment may follow");
             out.open("SECOND");
         },
         true},
        {"creator exception",
         [](Out& out, TransformingXmiWriter&) {
             out.open("R");
             throw Boom();
         },
         true},
        {"failure set by the caller",
         [](Out& out, TransformingXmiWriter& w) {
             const Context r = out.open("R");
             // With failed set from outside, the output ends without an exception, and write()
             // reports the failure by its result.
             w.failed = true;
             out.close(r);
         },
         false},
        {"element left open", [](Out& out, TransformingXmiWriter&) { out.open("R"); }, false},
        {"no document element", [](Out& out, TransformingXmiWriter&) { out.comment("only a comment"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onWrite([&](Out& out) {
            // The first pass sends nothing, so each case meets the writer in the pass whose output
            // counts.
            if (transformer->multiFileMode) c.body(out, *writer);
        });
        Krel::testing::LogCapture log;
        bool threw = false;
        try {
            // The result is checked only in the cases that do not throw; in the others the
            // exception leaves write() before there is a result.
            EXPECT_FALSE(writer->write(path, model));
        } catch (const Boom&) {
            threw = true;
        } catch (const Krel::Exception& e) {
            threw = true;
            EXPECT_EQ(std::string(e.what()), "Content after the document element");
        }
        EXPECT_EQ(threw, c.throws);
        // These checks hold after an exception as well: the old bytes are untouched, no second
        // file is left in the folder and the writer is no longer writing.
        EXPECT_EQ(readFile(path), "old content");
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"target.arxml"});
        EXPECT_FALSE(writer->isWriting());
    }
    // Nothing written, no target before: no file afterwards.
    onWrite([](Out& out) { out.comment("nothing else"); });
    EXPECT_FALSE(writer->write(dir.path("new.arxml"), model));
    EXPECT_FALSE(fileExists(dir.path("new.arxml")));
    // The writer works again afterwards.
    onWrite([](Out& out) { out.close(out.open("R")); });
    // The same writer succeeds here after all the failed writes above, so a failure must not
    // outlast the write it happened in.
    EXPECT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) + "<R/>\n");
}

TEST_F(WriteTest, SplitFiles_NestedWriteObjectRunsItsOwnTwoPasses) {
    // Both writers come from one factory and share its transformer, so multiFileMode is common to
    // them, and the inner write changes the flag that the outer one uses.
    std::unique_ptr<TransformingXmiWriter> split(
        static_cast<TransformingXmiWriter*>(factory.createXmiWriter(XmiWriterSettings())));
    EXPECT_EQ(split->getTransformer(), transformer);
    const Krel::ClassObject part = model.createObject(cls(kItemType));
    model.getTopObject().set("items", part);
    std::vector<bool> splitFlags;
    split->setContextSequenceCreator([&](const Krel::ImmutableClassObject& o, VisitableContext&) {
        splitFlags.push_back(transformer->multiFileMode);
        EXPECT_EQ(o.identity(), part.identity());
        // Out holds nothing but the writer, so two temporary ones serve as well as one; the inner
        // open() has to run first to supply the argument of close().
        if (transformer->multiFileMode) Out(*split).close(Out(*split).open("SPLIT"));
        return ContextSequence();
    });
    const std::string splitPath = dir.path("split.arxml");
    bool flagAfterSplit = false;
    onWrite([&](Out& out) {
        const Context r = out.open("MAIN");
        out.close(r);
        if (transformer->multiFileMode) {
            transformer->multiFileMode = false;  // as the library clears it before each split file
            split->writeObject(splitPath, part);
            // The inner write has to leave the flag true again, since the outer write is still in
            // its second pass.
            flagAfterSplit = transformer->multiFileMode;
        }
    });
    const std::string mainPath = dir.path("main.arxml");
    ASSERT_TRUE(writer->write(mainPath, model));
    // One pair only: the split file is written from the second pass of the main file and not from
    // its first.
    EXPECT_EQ(splitFlags, (std::vector<bool>{false, true}));
    EXPECT_TRUE(flagAfterSplit);
    EXPECT_EQ(readFile(mainPath), std::string(kDeclaration) + "<MAIN/>\n");
    EXPECT_EQ(readFile(splitPath), std::string(kDeclaration) + "<SPLIT/>\n");
}

TEST_F(WriteTest, Text_InvalidCodeUnitsBecomeReplacementCharactersWithOneWarning) {
    onWrite([](Out& out) {
        const Context r = out.open("R");
        out.attribute("X", String(u"\u0002"));
        // U+0001 and U+FFFE are not XML characters. Each is replaced on its own, so the text
        // becomes a, U+FFFD, b, U+FFFD.
        out.value("V", String(u"a\u0001b\xFFFE"));
        out.close(r);
    });
    Krel::testing::LogCapture log;
    const std::string path = dir.path("chars.xml");
    ASSERT_TRUE(writer->write(path, model));
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b is one.
    EXPECT_EQ(readFile(path), std::string(kDeclaration) + "<R X=\"\xEF\xBF\xBD\">\n  <V>a\xEF\xBF\xBD" "b\xEF\xBF\xBD</V>\n</R>\n");
    // Three bad units in two texts, met in two passes, still give one warning in all.
    EXPECT_EQ(log.texts(Krel::LogWarning).size(), 1u);
}

TEST_F(WriteTest, Names_OtherThanAsciiAreWrittenInUtf8AndInvalidOnesFail) {
    onWrite([](Out& out) {
        const Context r = out.open("\xC3\x84R", {{"A\xC3\xA9", "\xC3\xBC&\""}});
        out.attribute("B", String(u"plain then \u00E9 \"q\""));
        // The last character before the "<" lies outside the 16-bit range: two units in UTF-16,
        // and the four bytes F0 9F 98 80 in the file. Escaping goes on as usual after it.
        out.value("V", String(u"\u00E4\u20AC\U0001F600<x"));
        out.value("W", String(u"ascii only, then \u00E4 & more"));
        out.close(r);
    });
    const std::string path = dir.path("names.xml");
    ASSERT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) +
                                  "<\xC3\x84R A\xC3\xA9=\"\xC3\xBC&amp;&quot;\" B=\"plain then \xC3\xA9 &quot;q&quot;\">\n"
                                  "  <V>\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80&lt;x</V>\n"
                                  "  <W>ascii only, then \xC3\xA4 &amp; more</W>\n"
                                  "</\xC3\x84R>\n");
    // Each breaks the XML name rules in its own way: a digit first, a space, nothing at all, a
    // space after a non-ASCII letter, a hyphen first.
    for (const char* name : {"1A", "A B", "", "\xC3\x84 B", "-A"}) {
        SCOPED_TRACE(name);
        onWrite([&](Out& out) {
            // The first pass returns without an event, so the exception must come from the second.
            if (!transformer->multiFileMode) return;
            const Context r = out.open("R");
            out.value(name, "v");
            out.close(r);
        });
        try {
            writer->write(path, model);
            ADD_FAILURE() << "no exception";
        } catch (const Krel::Exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid XML name '") + name + "'");
        }
        EXPECT_TRUE(writer->failed);
    }
}

TEST_F(WriteTest, Creator_ReturnedSequenceIsSerialisedAndClosed) {
    writer->setContextSequenceCreator([](const Krel::ImmutableClassObject&, VisitableContext&) {
        Context root;
        root.setRoleName("ROOT");
        root.setIsElement(true);
        Context child = root;
        child.setRoleName("CHILD");
        // No end events are given: the writer closes both elements itself. CHILD follows a ROOT
        // that is still open and so becomes its child, while the attribute between them goes to
        // ROOT.
        return sequence({root, attribute("A", "1"), child});
    });
    const std::string path = dir.path("returned.xml");
    ASSERT_TRUE(writer->write(path, model));
    EXPECT_EQ(readFile(path), std::string(kDeclaration) + "<ROOT A=\"1\">\n  <CHILD/>\n</ROOT>\n");
}

TEST(XmiWriterFactory, WithoutTransformerOrModelWriteFails) {
    XmiWriterFactory factory;
    std::unique_ptr<XmiWriter> w(factory.createXmiWriter(XmiWriterSettings()));
    Krel::testing::LogCapture log;
    EXPECT_FALSE(w->write("/tmp/never-written.xml", newModel()));
    EXPECT_EQ(log.texts(Krel::LogError).size(), 1u);
    auto* front = new Transformer;
    auto* back = new Transformer;
    factory.prependTransformer(back);
    // Prepending puts the later transformer in front, so the writer takes this one and not the one
    // added before it.
    factory.prependTransformer(front);
    std::unique_ptr<XmiWriter> w2(factory.createXmiWriter(XmiWriterSettings()));
    EXPECT_EQ(static_cast<TransformingXmiWriter*>(w2.get())->getTransformer(), front);
    // This writer has a transformer, so it is the empty model that makes the write fail.
    EXPECT_FALSE(w2->write("/tmp/never-written.xml", Krel::Model()));
}
