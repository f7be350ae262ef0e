#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "SerializerTestModel.hpp"
#include "Tamsk/Uri.hpp"
#include "Tamsk/XmlReader.hpp"

using Krel::ClassObject;
using Krel::String;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::LinkedElement;
using Krel::Serializer::Reference;
using Krel::Serializer::Resolver;
using Krel::Serializer::Transformer;
using Krel::Serializer::TransformingXmiReader;
using Krel::Serializer::XmiReader;
using Krel::Serializer::XmiReaderFactory;
using Krel::Serializer::XmiReaderSettings;
using namespace sertest;

namespace {

std::u16string uriOf(const std::string& file) {
    return String(Tamsk::Uri::fromLocalFileOrUri(file).toString()).str();
}

ContextSequence none() { return ContextSequence(); }

// A read through the factory, as the importer wires it: one resolver and one merger for every file.
class ReadTest : public ::testing::Test {
protected:
    Krel::Object read(const std::vector<std::string>& files) {
        XmiReaderFactory factory;
        for (const std::string& f : files) {
            factory.addResolver(uriOf(f), resolver);
            factory.addMerger(uriOf(f), merger);
        }
        factory.appendTransformer(transformer.release());
        factory.setReaderCreator([this](const XmiReaderSettings& s) {
            auto* r = new TransformingXmiReader(s);
            r->setInitialModel(model);
            return r;
        });
        std::unique_ptr<XmiReader> reader(factory.createXmiReader(XmiReaderSettings()));
        Krel::Sequence<String> list = Krel::MakeSequence<String>(Krel::Model(), Krel::SequenceKind::Indexed, false);
        for (const std::string& f : files) list.append(String(f));
        transformer.reset(new Transformer);  // the next read needs a fresh one
        return reader->read(list);
    }

    // The tree rules: <root> maps onto the top object, <item> makes an Item ("items" under the root,
    // "parts" deeper) whose XML attributes become property values ("name" -> "Name", "id" -> the id).
    void addTreeRules(Transformer& t) {
        t.addPreTransform(pattern("root"), [](const Context&) {
            return sequence({element(kRootType, "", "ROOT"), attribute("Name", "R")});
        });
        t.addPostTransform(pattern("root"), [](const Context&) { return sequence({end()}); });
        t.addPreTransform(pattern("item"), [](const Context& ctx) {
            ContextSequence s;
            s.addContext(element(kItemType, ctx.parentRoleName() == "root" ? "items" : "parts", ctx.attribute("id")));
            for (const auto& a : ctx.attributes()) {
                if (a.name == "id") continue;
                s.addContext(attribute(a.name == "name" ? "Name" : a.name.c_str(), a.value));
            }
            return s;
        });
        t.addPostTransform(pattern("item"), [](const Context&) { return sequence({end()}); });
        t.addPreTransform(pattern("link"),
                          [](const Context& ctx) { return sequence({reference("ref", ctx.attribute("to"))}); });
    }

    ClassObject item(const std::string& name) {
        std::vector<ClassObject> stack{model.getTopObject()};
        while (!stack.empty()) {
            ClassObject o = stack.back();
            stack.pop_back();
            if (Krel::getName(o) == name.c_str() && o.getMetaClass().getQualifiedName() != kRootType) return o;
            for (const ClassObject& c : o.getContent()) stack.push_back(c);
        }
        return ClassObject();
    }

    TempDir dir;
    Krel::Model model = newModel();
    boost::shared_ptr<Resolver> resolver{new Resolver};
    boost::shared_ptr<RootMerger> merger{new RootMerger(model)};
    std::unique_ptr<Transformer> transformer{new Transformer};
};

} // namespace

TEST_F(ReadTest, Rules_LastMatchingRuleWinsOnePerEventCatchAllLast) {
    std::vector<std::string> log;
    Transformer& t = *transformer;
    t.addPreTransform(Context(), [&](const Context& c) { log.push_back("*" + c.roleName().to_string()); return none(); });
    t.addPreTransform(pattern("a"), [&](const Context&) { log.push_back("a1"); return none(); });
    t.addPreTransform(pattern("b"), [&t, &log](const Context&) {
        log.push_back("b");
        // An inner registration of an equal pattern overrides the outer one from the next event on.
        t.addPreTransform(pattern("a"), [&log](const Context&) { log.push_back("a2"); return none(); });
        return none();
    });
    t.addPostTransform(Context(), [&](const Context& c) { log.push_back("/" + c.roleName().to_string()); return none(); });
    t.addPostTransform(pattern("", "root"), [&](const Context& c) {
        log.push_back("child-of-root:" + c.roleName().to_string());
        return none();
    });
    Context namespaced = pattern("a");
    namespaced.setUri("urn:other");
    t.addPreTransform(namespaced, [&](const Context&) { log.push_back("wrong namespace"); return none(); });
    read({dir.file("f.xml", "<root><a/><b/><a/></root>")});
    EXPECT_EQ(log, (std::vector<std::string>{"*root", "a1", "child-of-root:a", "b", "child-of-root:b", "a2",
                                             "child-of-root:a", "/root"}));
}

TEST_F(ReadTest, Rules_HandlerMayRemoveRulesIncludingItsOwn) {
    std::vector<std::string> log;
    Transformer& t = *transformer;
    t.addPreTransform(Context(), [&](const Context& c) { log.push_back("*" + c.roleName().to_string()); return none(); });
    // A one-shot rule: removes itself; the second <a> falls back to the catch-all.
    t.addPreTransform(pattern("a"), [&t, &log](const Context&) {
        log.push_back("once");
        t.removeLastPreTransform(pattern("a"));
        return none();
    });
    // An enter handler registers the leave rule of its own tag, which then serves this element's end.
    t.addPreTransform(pattern("b"), [&t, &log](const Context&) {
        t.addPostTransform(pattern("b"), [&t, &log](const Context&) {
            log.push_back("end-b");
            t.removeLastPostTransform(pattern("b"));
            return none();
        });
        return none();
    });
    // A handler that empties the whole list while it runs: the framework called a copy, so the
    // captured text below is still alive.
    const std::string captured = "cleared";
    t.addPreTransform(pattern("c"), [&t, &log, captured](const Context&) {
        t.preTransforms.clear();
        log.push_back(captured);
        return none();
    });
    read({dir.file("f.xml", "<root><a/><a/><b/><b/><c/><a/></root>")});
    EXPECT_EQ(log, (std::vector<std::string>{"*root", "once", "*a", "end-b", "end-b", "cleared"}));
}

TEST_F(ReadTest, Events_StartEndAndTextNodesCarryTheirFields) {
    std::vector<Context> starts, ends, pieces;
    Transformer& t = *transformer;
    t.addPreTransform(Context(), [&](const Context& c) { starts.push_back(c); return none(); });
    t.addPostTransform(Context(), [&](const Context& c) { ends.push_back(c); return none(); });
    t.addPostTransform(pattern("", "item"), [&](const Context& c) { pieces.push_back(c); return none(); });
    const std::string file = dir.file("events.xml",
                                      "<?xml version=\"1.0\"?>\n"
                                      "<r:root xmlns:r=\"urn:r\" xmlns=\"urn:d\">\n"
                                      "  <item a=\"1\" r:b=\"&lt;2&gt;\" c=\"3\">one &amp; <sub>inner</sub>\n"
                                      "two<![CDATA[ <three> ]]><!-- dropped -->four</item>\n"
                                      "</r:root>\n");
    read({file});
    ASSERT_EQ(starts.size(), 3u);
    const Context& item = starts[1];
    EXPECT_TRUE(item.isElement());
    EXPECT_FALSE(item.isEndElement());
    EXPECT_EQ(item.roleName(), "item");
    EXPECT_EQ(item.uri(), "urn:d");
    EXPECT_EQ(item.parentRoleName(), "root");
    EXPECT_EQ(item.parentUri(), "urn:r");
    EXPECT_TRUE(item.value().empty() && item.typeName().empty() && item.parentTypeName().empty());
    ASSERT_EQ(item.attributes().size(), 3u);  // namespace declarations are not attributes
    EXPECT_EQ(item.attributes()[0].name, "a");
    EXPECT_EQ(item.attributes()[1].name, "b");
    EXPECT_EQ(item.attributes()[1].uri, "urn:r");
    EXPECT_EQ(item.attributes()[1].value, "<2>");
    EXPECT_EQ(item.attributes()[2].name, "c");
    EXPECT_EQ(item.location().getFileName(), file);
    EXPECT_EQ(item.location().getLine(), 3u);
    EXPECT_TRUE(starts[0].parentRoleName().empty() && starts[0].parentUri().empty());

    // Ends: root's end goes to the catch-all; sub's and the text pieces to the parent rule.
    ASSERT_EQ(ends.size(), 2u);
    const Context& itemEnd = ends[0];
    EXPECT_TRUE(itemEnd.isElement() && itemEnd.isEndElement());
    EXPECT_EQ(itemEnd.roleName(), "item");
    EXPECT_EQ(itemEnd.parentRoleName(), "root");
    EXPECT_EQ(itemEnd.attributes().size(), 3u);
    EXPECT_EQ(itemEnd.value(), "one & \ntwo <three> four");  // direct text only, not trimmed
    EXPECT_EQ(itemEnd.location().getLine(), 4u);
    EXPECT_EQ(ends[1].value(), "\n  \n");
    // The start event handed out earlier is unchanged.
    EXPECT_FALSE(item.isEndElement());

    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(pieces[0].isTextNode());
    EXPECT_EQ(pieces[0].kinds(), Context::TextNodeKind);
    EXPECT_EQ(pieces[0].value(), "one & ");
    EXPECT_TRUE(pieces[0].roleName().empty());
    EXPECT_EQ(pieces[0].uri(), "urn:d");
    EXPECT_EQ(pieces[0].parentRoleName(), "item");
    EXPECT_EQ(pieces[0].location().getLine(), 3u);
    EXPECT_TRUE(pieces[1].isEndElement());
    EXPECT_EQ(pieces[1].roleName(), "sub");
    EXPECT_EQ(pieces[1].value(), "inner");
    EXPECT_EQ(pieces[2].value(), "\ntwo <three> four");  // CDATA joins the run, a comment does not split it
}

TEST_F(ReadTest, Events_EndTextOfSiblingsIsTheirOwn) {
    std::vector<std::string> texts;
    transformer->addPostTransform(pattern("a"), [&](const Context& c) {
        texts.push_back(c.value().to_string());  // read at once, the event not kept
        return none();
    });
    read({dir.file("f.xml", "<r><a>one</a><a>t\xc3\xa9\xe2\x82\xac</a><a/><a><b>x</b></a></r>")});
    // The last <a> has only a child, no text of its own.
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "t\xc3\xa9\xe2\x82\xac", "", ""}));
}

// An element's text is held as runs while it is white space only (the indentation between
// elements): the texts handed out are the file's all the same, with runs longer than a count
// holds, and with a text that turns out not to be white space in a later piece of character data
// (after a character reference), mid-run, or in the same piece after a run longer than a count.
TEST_F(ReadTest, Events_WhiteSpaceTextsAreTheFilesAsRead) {
    std::vector<std::string> ends, pieces;
    Transformer& t = *transformer;
    t.addPostTransform(pattern("a"), [&](const Context& c) {
        ends.push_back(c.value().to_string());
        return none();
    });
    t.addPostTransform(pattern("", "a"), [&](const Context& c) {
        if (c.isTextNode()) pieces.push_back(c.value().to_string());
        return none();
    });
    const std::string wide(600, ' ');
    read({dir.file("blank.xml", "<r>\n\t<a>\n" + wide + "<b/>\n\t\t<b/>\n  &#x20;\tx <b/> </a>\n\t<a>  &#13;\n" + wide +
                                    "</a><a>\t</a><a/><a>\t" + wide + "y</a>\n</r>")});
    EXPECT_EQ(ends, (std::vector<std::string>{"\n" + wide + "\n\t\t\n   \tx  ", "  \r\n" + wide, "\t", "", "\t" + wide + "y"}));
    EXPECT_EQ(pieces,
              (std::vector<std::string>{"\n" + wide, "\n\t\t", "\n   \tx ", " ", "  \r\n" + wide, "\t", "\t" + wide + "y"}));
}

TEST_F(ReadTest, Events_AttributeValuesOfSiblingsAreTheirOwn) {
    // Short values that agree in length, first, middle and last byte; values at and past the length
    // up to which repeated values share one text; non-ASCII; empty.
    const std::vector<std::string> values = {"aXcYe", "aZcWe", "aXcYe", "EN", "",
                                             std::string(24, 'x'), std::string(23, 'x') + "y",
                                             std::string(25, 'x'), "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"};
    std::string xml = "<r>";
    for (const std::string& v : values) xml += "<a v=\"" + v + "\"/>";
    xml += "</r>";
    std::vector<std::string> seen;
    transformer->addPreTransform(pattern("a"), [&](const Context& c) {
        seen.push_back(c.attribute("v").to_string());
        return none();
    });
    read({dir.file("f.xml", xml)});
    EXPECT_EQ(seen, values);
}

TEST(Resolver, LaterRegistrationWinsAndDeadObjectsAreNotAnswered) {
    Krel::Model model = newModel();
    Resolver r;
    const ClassObject a = model.createObject(cls(kItemType)), b = model.createObject(cls(kItemType));
    r.registerElement("x", a);
    r.registerElement("x", b);
    EXPECT_TRUE(r.resolveReference("x") == b);
    EXPECT_FALSE(r.resolveReference("X").isValid());  // exact text, no normalisation
    b.destroy();
    EXPECT_FALSE(r.resolveReference("x").isValid());
    EXPECT_EQ(r.registeredCount(), 1u);
}

TEST(Resolver, RegistrationNumbersFollowReplacementsAndDeaths) {
    // A number found before later registrations still names the id's object: a new id adds a
    // registration of its own, the same id again replaces the object in place.
    Krel::Model model = newModel();
    Resolver r;
    const ClassObject a = model.createObject(cls(kItemType)), b = model.createObject(cls(kItemType));
    r.registerElement("x", a);
    const std::size_t x = r.registrationOf("x");
    ASSERT_NE(x, Resolver::kNoRegistration);
    EXPECT_EQ(r.registrationOf("y"), Resolver::kNoRegistration);
    for (int i = 0; i < 200; ++i) r.registerElement(String("filler" + std::to_string(i)), a);  // the index grows
    r.registerElement("x", b);
    EXPECT_EQ(r.registrationOf("x"), x);
    r.prefetchRegistration(x);
    r.prefetchRegisteredObject(x);
    EXPECT_TRUE(r.registeredAt(x) == b);
    b.destroy();
    EXPECT_FALSE(r.registeredAt(x).isValid());
    EXPECT_EQ(r.registrationOf("x"), x);  // the registration stays, without a live object
}

class ManyIds : public ::testing::TestWithParam<int> {};

TEST_P(ManyIds, StayFindableAsTheIndexesGrowOrAreSizedAhead) {
    // Enough ids for the resolver's and the merger's indexes to grow several times; ids that share
    // long prefixes and differ late, as UUIDs and paths do. With a parameter of 0 or more, both
    // indexes are told of 20000 ids to come after that many are in (sized ahead, then rebuilt with
    // the entries they hold).
    const int sizedAfter = GetParam();
    Krel::Model model = newModel();
    Resolver r;
    Krel::Merger merger(model, model.getTopObject(), "T");
    merger.initializeImpl();
    std::vector<ClassObject> objects;
    const auto id = [](int i) { return String("/Pkg/Sub/Element_" + std::to_string(i)); };
    for (int i = 0; i < 5000; ++i) {
        if (i == sizedAfter) {
            merger.expectObjects(20000);
            r.expectElements(20000);
            merger.expectObjects(10);  // never shrinks
        }
        objects.push_back(merger.createObject(model, "", kItemType, id(i)));
        r.registerElement(id(i), objects.back());
    }
    EXPECT_EQ(r.registeredCount(), 5000u);
    for (int i = 0; i < 5000; i += 7) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(r.resolveReference(id(i)) == objects[i]);
        // Matched again by the merger, by exact class only.
        ASSERT_TRUE(merger.createObject(model, "", kItemType, id(i)) == objects[i]);
        ASSERT_FALSE(merger.createObject(model, "", kSpecialType, id(i)) == objects[i]);
    }
    EXPECT_FALSE(r.resolveReference("/Pkg/Sub/Element_5000").isValid());
    EXPECT_FALSE(r.resolveReference("").isValid());
    // A dead object is not answered; its id takes a new registration and, in the merger, a new object.
    objects[42].destroy();
    EXPECT_FALSE(r.resolveReference(id(42)).isValid());
    const ClassObject again = merger.createObject(model, "", kItemType, id(42));
    EXPECT_TRUE(again.isValid());
    r.registerElement(id(42), again);
    EXPECT_TRUE(r.resolveReference(id(42)) == again);
    EXPECT_EQ(r.registeredCount(), 5000u);
    // After teardown the merger no longer matches.
    merger.teardownImpl();
    EXPECT_FALSE(merger.createObject(model, "", kItemType, id(1)) == objects[1]);
}

INSTANTIATE_TEST_SUITE_P(Resolver, ManyIds, ::testing::Values(-1, 0, 3000));

TEST(Resolver, IdsAskedForInRegistrationOrderAreFoundAsAnyOther) {
    // Asked for from a cursor: in order, with gaps, backwards, by an equal text held elsewhere, for
    // an id never registered, and for one whose object was replaced or died.
    Krel::Model model = newModel();
    Resolver r;
    std::vector<String> ids;
    std::vector<ClassObject> objects;
    for (int i = 0; i < 100; ++i) {
        ids.emplace_back("/Pkg/E" + std::to_string(i));
        objects.push_back(model.createObject(cls(kItemType)));
        r.registerElement(ids.back(), objects.back());
    }
    const ClassObject replacement = model.createObject(cls(kItemType));
    r.registerElement(ids[30], replacement);
    objects[40].destroy();
    std::size_t cursor = 0;
    const int order[] = {0, 1, 2, 5, 11, 30, 31, 90, 3, 4, 40, 41, 99, 98};
    for (const int i : order) {
        SCOPED_TRACE(i);
        const ClassObject found = r.findRegisteredFrom(ids[i], cursor);
        if (i == 30) {
            EXPECT_TRUE(found == replacement);
        } else if (i == 40) {
            EXPECT_FALSE(found.isValid());
        } else {
            EXPECT_TRUE(found == objects[i]);
        }
        EXPECT_TRUE(r.findRegisteredFrom(String("/Pkg/E" + std::to_string(i)), cursor) == found);
    }
    EXPECT_FALSE(r.findRegisteredFrom(String("/Pkg/E100"), cursor).isValid());
    EXPECT_TRUE(r.findRegisteredFrom(ids[12], cursor) == objects[12]);
}

TEST(Resolver, IdsSaidAheadAreFoundAsAnyOther) {
    // The reader says which id comes next: the same text, an equal text elsewhere, another text,
    // or nothing at all may follow, and every look-up still answers by the text alone.
    Krel::Model model = newModel();
    Resolver r;
    Krel::Merger merger(model, model.getTopObject(), "T");
    merger.initializeImpl();
    const String a("/Pkg/A"), b("/Pkg/B");
    r.expectElement(a);
    merger.expectExternalId(a);
    const ClassObject objectA = merger.createObject(model, "", kItemType, a);
    r.registerElement(a, objectA);
    r.expectElement(a);  // said, then another id comes
    merger.expectExternalId(a);
    const ClassObject objectB = merger.createObject(model, "", kItemType, b);
    r.registerElement(b, objectB);
    ASSERT_TRUE(objectA.isValid() && objectB.isValid() && !(objectA == objectB));
    r.expectElement(b);  // said, and equal texts of other records are asked
    merger.expectExternalId(b);
    EXPECT_TRUE(r.findRegistered(String(u"/Pkg/A")) == objectA);
    EXPECT_TRUE(r.findRegistered(String(u"/Pkg/B")) == objectB);
    EXPECT_TRUE(merger.createObject(model, "", kItemType, String(u"/Pkg/A")) == objectA);
    EXPECT_TRUE(merger.createObject(model, "", kItemType, String(u"/Pkg/B")) == objectB);
    EXPECT_FALSE(r.findRegistered(String(u"/Pkg/C")).isValid());
    EXPECT_EQ(r.registeredCount(), 2u);
    // Many ids said in a row, more than are kept, then made in another order.
    std::vector<String> ids;
    for (int i = 0; i < 20; ++i) ids.emplace_back("/Pkg/Many/E" + std::to_string(i));
    for (const String& id : ids) {
        r.expectElement(id);
        merger.expectExternalId(id);
    }
    std::vector<ClassObject> made(ids.size());
    for (std::size_t i = ids.size(); i-- > 0;) {
        made[i] = merger.createObject(model, "", kItemType, ids[i]);
        r.registerElement(ids[i], made[i]);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.findRegistered(String("/Pkg/Many/E" + std::to_string(i))) == made[i]);
        EXPECT_TRUE(merger.createObject(model, "", kItemType, ids[i]) == made[i]);
    }
    EXPECT_EQ(r.registeredCount(), 22u);
}

TEST_F(ReadTest, Materialise_NestsAcrossResultsAndConvertsAttributesByPropertyType) {
    addTreeRules(*transformer);
    Krel::testing::LogCapture log;
    const Krel::Object result = read({dir.file("f.xml",
                                               "<root><item name=\"A\" count=\"7\" ratio=\"2.5e1\" flag=\"1\" tags=\"x\">"
                                               "<item name=\"B\" tags=\"y\"/></item>"
                                               "<item name=\"C\" count=\"seven\" flag=\"true\"/></root>")});
    const ClassObject top = model.getTopObject();
    EXPECT_TRUE(Krel::ClassObject(result) == top);
    EXPECT_EQ(Krel::getName(top), "R");
    EXPECT_EQ(names(top, "items"), (std::vector<std::string>{"A", "C"}));
    const ClassObject a = item("A");
    EXPECT_EQ(names(a, "parts"), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Krel::ValueObject(a.get("count")).asInteger(), 7);
    EXPECT_DOUBLE_EQ(Krel::ValueObject(a.get("ratio")).asReal(), 25.0);
    EXPECT_TRUE(Krel::ValueObject(a.get("flag")).asBoolean());
    EXPECT_EQ(a.getValues("tags").size(), 1u);
    const ClassObject c = item("C");
    EXPECT_FALSE(c.isSet("count"));
    EXPECT_EQ(log.texts(Krel::LogWarning).size(), 1u);
    EXPECT_NE(log.texts(Krel::LogWarning)[0].find("Cannot convert 'seven'"), std::string::npos);
}

// A handler may keep an end event, whose text is converted only when first read, and hand it on
// later as an attribute: the attribute's value is that text, also when the kept Context is the
// event's only holder by then.
TEST_F(ReadTest, Materialise_KeptEndEventHandedOnAsAttributeKeepsItsText) {
    addTreeRules(*transformer);
    auto kept = std::make_shared<Context>();
    transformer->addPostTransform(pattern("label"), [kept](const Context& ctx) {
        *kept = ctx;
        return ContextSequence();
    });
    transformer->addPreTransform(pattern("next"), [kept](const Context&) {
        Context c = std::move(*kept);
        c.setRoleName("Name");
        c.setKinds(Context::AttributeKind);
        return sequence({c});
    });
    read({dir.file("f.xml", "<root><item id=\"i\"><label>Kept text</label><next/></item></root>")});
    const ClassObject top = model.getTopObject();
    const auto items = top.getValues("items");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(Krel::getName(ClassObject(items[0])), "Kept text");
}

TEST_F(ReadTest, Materialise_ReferencesAfterAllFilesProxiesFirstPostModelOnce) {
    std::vector<std::string> log;
    Transformer& t = *transformer;
    addTreeRules(t);
    t.addPreTransform(pattern("proxy"), [](const Context& ctx) {
        return sequence({proxy(ctx.attribute("kind").c_str(), "refs", ctx.attribute("v"))});
    });
    t.setCreator([&](const Context& ctx, ClassObject o) {
        // At the close of its element: its attributes are set.
        log.push_back("create:" + Krel::getName(o).to_string() + ":" + ctx.typeName().to_string());
    });
    Resolver* r = resolver.get();
    t.setProxyResolver([&, r](const String& text, const Reference& ref) {
        log.push_back("proxy:" + ref.typeName.to_string() + ":" + text.to_string());
        EXPECT_FALSE(item("A").isSet("ref"));  // plain references come after every proxy
        return LinkedElement(ref.object, ref.object.getMetaClass().getProperty("refs"), r->resolveReference(ref.value));
    });
    t.setPostModelTransform([&](Krel::Model m) {
        log.push_back("post");
        EXPECT_TRUE(m == model);
        EXPECT_TRUE(item("A").isSet("ref"));
    });
    // A refers forward into the second file.
    const std::string f1 =
        dir.file("one.xml", "<root><item name=\"A\" id=\"a\"><link to=\"b\"/><proxy kind=\"P1\" v=\"a\"/></item></root>");
    const std::string f2 = dir.file(
        "two.xml", "<root><item name=\"B\" id=\"b\"><link to=\"a\"/><proxy kind=\"P2\" v=\"b\"/></item></root>");
    read({f1, f2});
    EXPECT_EQ(log, (std::vector<std::string>{"create:A:" + std::string(kItemType), "create:R:" + std::string(kRootType),
                                             "create:B:" + std::string(kItemType), "proxy:P1:a", "proxy:P2:b", "post"}));
    const ClassObject a = item("A"), b = item("B");
    EXPECT_TRUE(ClassObject(a.get("ref")) == b);
    EXPECT_TRUE(ClassObject(b.get("ref")) == a);
    EXPECT_TRUE(a.getValues("refs").contains(a));
    EXPECT_TRUE(b.getValues("refs").contains(b));
    EXPECT_EQ(merger->calls, (std::vector<std::string>{"initialize", "teardown"}));
    // The resolver kept the objects under their ids.
    EXPECT_TRUE(resolver->findRegistered("a") == a);
}

TEST_F(ReadTest, Materialise_EmptyFileListStillRunsThePostModelTransformOnce) {
    int post = 0;
    transformer->setPostModelTransform([&](Krel::Model) { ++post; });
    const Krel::Object result = read({});
    EXPECT_EQ(post, 1);
    EXPECT_TRUE(ClassObject(result) == model.getTopObject());
}

TEST_F(ReadTest, Materialise_DanglingReferenceIsAWarningWithFileAndLine) {
    addTreeRules(*transformer);
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scoped(&stream);
    const std::string f = dir.file("f.xml", "<root>\n<item name=\"A\">\n<link to=\"/nowhere\"/><link to=\"\"/>\n</item></root>");
    read({f});
    ASSERT_EQ(stream.messages.size(), 1u);
    const Krel::UserMessage& m = stream.messages[0];
    EXPECT_EQ(m.getType(), Krel::UserMessage::Warning);
    EXPECT_EQ(m.getClassifier(), "Krel serializer unresolvedReference");
    EXPECT_EQ(m.getCatalog(), "Krel:serializer");
    EXPECT_NE(m.getText().to_string().find("/nowhere"), std::string::npos);
    EXPECT_EQ(m.getFile(), f);
    EXPECT_EQ(m.getLine(), 3);
}

TEST_F(ReadTest, Materialise_RowsForPlaceholdersValuePropertiesAndIgnoredContexts) {
    Transformer& t = *transformer;
    t.addPreTransform(pattern("root"), [](const Context&) {
        Context linkEnd = reference("ref", "x");
        linkEnd.setIsEndElement(true);
        Context multi;
        multi.setIsMultiValued(true);
        return sequence({element(kRootType, "", "ROOT"),
                         Context(),  // empty: ignored
                         linkEnd,    // a link marked as element end: ignored, closes nothing
                         multi,      // ignored
                         element(kItemType, "items", "i1"), attribute("Name", "one"),
                         // An element on a value property sets the text and opens a placeholder...
                         element("Krel.String", "Name", "renamed"),
                         // ...under which attributes are dropped and objects stay unplaced.
                         attribute("Name", "dropped"), element(kItemType, "parts", "loose"), end(), end(),
                         // An element without type name: a placeholder as well.
                         element("", "parts"), end(),
                         // A class-typed attribute is a reference.
                         attribute("ref", "i1"), end()});
    });
    t.addPostTransform(pattern("root"), [](const Context&) { return sequence({end(), end(), attribute("Name", "late")}); });
    Krel::testing::LogCapture log;
    read({dir.file("f.xml", "<root/>")});
    const ClassObject top = model.getTopObject();
    ASSERT_EQ(top.getValues("items").size(), 1u);
    const ClassObject one(top.getValues("items").at(0));
    EXPECT_EQ(Krel::getName(one), "renamed");
    EXPECT_TRUE(one.getValues("parts").empty());
    EXPECT_TRUE(ClassObject(one.get("ref")) == one);
    EXPECT_TRUE(resolver->findRegistered("loose").isValid());
    EXPECT_FALSE(resolver->findRegistered("loose").getContainer().isValid());
    EXPECT_FALSE(Krel::getName(top) == "late");  // nothing open any more: dropped
    EXPECT_EQ(log.texts(Krel::LogError).size(), 1u);    // the element without type name
    EXPECT_EQ(log.texts(Krel::LogWarning).size(), 1u);  // the second end with nothing open
}

TEST_F(ReadTest, Materialise_UnknownPropertyIsTheFrameworkAssertion) {
    transformer->addPreTransform(pattern("root"), [](const Context&) {
        return sequence({element(kRootType, "", "ROOT"), attribute("noSuchRole", "x")});
    });
    try {
        read({dir.file("f.xml", "<root/>")});
        FAIL() << "no exception";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Invalid property noSuchRole for class Ser.model.core.Root");
    }
    EXPECT_EQ(merger->calls, (std::vector<std::string>{"initialize", "abort"}));
}

TEST_F(ReadTest, Materialise_OpenEntriesAtEndOfFileAreClosedWithAWarning) {
    int created = 0;
    transformer->addPreTransform(pattern("root"), [](const Context&) {
        return sequence({element(kRootType, "", "ROOT"), element(kItemType, "items", "x")});
    });
    transformer->setCreator([&](const Context&, ClassObject) { ++created; });
    Krel::testing::LogCapture log;
    read({dir.file("f.xml", "<root/>")});
    EXPECT_EQ(created, 2);
    ASSERT_EQ(log.texts(Krel::LogWarning).size(), 1u);
    EXPECT_NE(log.texts(Krel::LogWarning)[0].find("Unbalanced context sequence at end of"), std::string::npos);
}

TEST_F(ReadTest, Failures_BadInputNamesFileAndLineAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::string content;  // empty: the file does not exist
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"malformed.xml", "<root>\n<item>\n</root>\n", ":3: mismatched tag"},
        {"missing.xml", "", ":0: cannot open file"},
        {"encoding.xml", "<?xml version=\"1.0\" encoding=\"EBCDIC-XY\"?>\n<root/>", ":1: unknown encoding"},
        {"bytes.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\xff\xfe</root>", ":2: not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        merger.reset(new RootMerger(model));
        addTreeRules(*transformer);
        const std::string path = c.content.empty() ? dir.path(c.name) : dir.file(c.name, c.content);
        try {
            read({path});
            FAIL() << "no exception";
        } catch (const Tamsk::Exception& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.find(path + c.expected), 0u) << what;
        }
        EXPECT_EQ(merger->calls.back(), "abort");
    }
    // The next import with a fresh factory works normally.
    merger.reset(new RootMerger(model));
    addTreeRules(*transformer);
    read({dir.file("good.xml", "<root><item name=\"G\"/></root>")});
    EXPECT_TRUE(item("G").isValid());
    EXPECT_EQ(merger->calls, (std::vector<std::string>{"initialize", "teardown"}));
}

TEST_F(ReadTest, Failures_ExceptionsOfHandlersAndHooksPassUnchanged) {
    struct Boom {
        int code;
    };
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        merger.reset(new RootMerger(model));
        addTreeRules(*transformer);
        if (where == 0)
            transformer->addPreTransform(pattern("item"), [](const Context&) -> ContextSequence { throw Boom{0}; });
        if (where == 1) transformer->setCreator([](const Context&, ClassObject) { throw Boom{1}; });
        if (where == 2) transformer->setPostModelTransform([](Krel::Model) { throw Boom{2}; });
        try {
            read({dir.file("f.xml", "<root><item name=\"A\"/></root>")});
            FAIL() << "no exception";
        } catch (const Boom& b) {
            EXPECT_EQ(b.code, where);
        }
        EXPECT_EQ(merger->calls.back(), "abort");
    }
}

TEST_F(ReadTest, Wiring_PerFileResolversAndMergersTheLastTransformerDriven) {
    const std::string f1 = dir.file("one.xml", "<root><item id=\"x\"/></root>");
    const std::string f2 = dir.file("two.xml", "<root><item id=\"y\"/></root>");
    const std::string f3 = dir.file("three.xml", "<root><item id=\"z\"/></root>");
    auto r1 = boost::shared_ptr<Resolver>(new Resolver), r2 = boost::shared_ptr<Resolver>(new Resolver),
         stale = boost::shared_ptr<Resolver>(new Resolver);
    bool oldDeleted = false;
    struct Watched : Transformer {
        bool* deleted;
        explicit Watched(bool* d) : deleted(d) {}
        ~Watched() override { *deleted = true; }
    };
    {
        XmiReaderFactory factory;
        factory.addResolver(uriOf(f1), r1);
        factory.addResolver(uriOf(f2), stale);
        factory.addResolver(uriOf(f2), r2);  // the later registration wins
        factory.addMerger(uriOf(f1), merger);
        // An older transformer is not driven.
        auto* old = new Watched(&oldDeleted);
        old->addPreTransform(Context(), [](const Context&) -> ContextSequence { throw std::logic_error("old"); });
        factory.appendTransformer(old);
        auto* t = new Transformer;
        addTreeRules(*t);
        factory.appendTransformer(t);
        std::unique_ptr<XmiReader> reader(factory.createXmiReader(XmiReaderSettings()));
        static_cast<TransformingXmiReader*>(reader.get())->setInitialModel(model);
        Krel::Sequence<String> files = Krel::MakeSequence<String>(Krel::Model());
        files.append(String(f1));
        files.append(String(f2));
        files.append(String(f3));
        Krel::testing::LogCapture log;
        EXPECT_EQ(reader->getReader(), nullptr);
        reader->read(files);
        EXPECT_EQ(log.texts(Krel::LogWarning).size(), 1u);
        EXPECT_FALSE(oldDeleted);
    }
    EXPECT_TRUE(oldDeleted);  // the factory deletes its transformers
    EXPECT_TRUE(r1->findRegistered("x").isValid());
    EXPECT_TRUE(r2->findRegistered("y").isValid());
    EXPECT_TRUE(r1->findRegistered("z").isValid());  // unregistered file: the first registered
    EXPECT_EQ(stale->registeredCount(), 0u);
}

TEST_F(ReadTest, Reader_GetReaderIsTheCurrentParserDuringAParseOnly) {
    TransformingXmiReader* current = nullptr;
    unsigned line = 0;
    struct CapturingReader : TransformingXmiReader {
        using TransformingXmiReader::TransformingXmiReader;
        Krel::Model m;
        Krel::Model createInitialModel() override { return m; }
    };
    CapturingReader reader{XmiReaderSettings()};
    reader.m = model;
    Transformer t;
    t.addPreTransform(pattern("item"), [&](const Context&) {
        line = reader.getReader()->getLocation().getLine();
        current = &reader;
        return none();
    });
    reader.addTransformer(&t);
    Krel::Sequence<String> files = Krel::MakeSequence<String>(Krel::Model());
    files.append(String(dir.file("f.xml", "<root>\n\n<item/></root>")));
    reader.read(files);
    EXPECT_EQ(current, &reader);
    EXPECT_EQ(line, 3u);
    EXPECT_EQ(reader.getReader(), nullptr);

    CapturingReader noModel{XmiReaderSettings()};
    EXPECT_THROW(noModel.read(files), Krel::Exception);
}

TEST(Merger, BaseMatchesByExactClassAndIdAndStoresUuidLikeIds) {
    Krel::Model model = newModel();
    const ClassObject existing = model.createObject(cls(kItemType));
    model.getTopObject().set("items", existing);
    existing.setExternalToolInfo(Krel::ExternalToolInfo("T", "u-old"));
    Krel::Merger merger(model, model.getTopObject(), "T");
    merger.initializeImpl();
    EXPECT_EQ(merger.getToolId(), "T");
    // A tool id that UTF-8 cannot carry is kept unit for unit.
    const char16_t lone[] = {u'T', 0xD800, 0};
    EXPECT_EQ(Krel::Merger(model, model.getTopObject(), String(lone)).getToolId(), String(lone));
    // Objects already in the model are matched by the id stored under the tool id.
    EXPECT_TRUE(merger.createObject(model, "", kItemType, "u-old") == existing);
    // New objects: matched within the read by (class, id), exact class only.
    const ClassObject a = merger.createObject(model, "", kItemType, "u1");
    EXPECT_TRUE(merger.createObject(model, "", kItemType, "u1") == a);
    EXPECT_FALSE(merger.createObject(model, "", kSpecialType, "u1") == a);
    EXPECT_FALSE(merger.createObject(model, "", kItemType, "") == merger.createObject(model, "", kItemType, ""));
    EXPECT_FALSE(merger.createObject(model, "", "Ser.model.core.Nothing", "u1").isValid());
    // Only ids that look like UUIDs are stored: not paths, not generated ids.
    EXPECT_EQ(a.getExternalToolInfo("T").getExternalId(), "u1");
    EXPECT_EQ(merger.getExternalId(a), "u1");
    EXPECT_TRUE(merger.createObject(model, "", kItemType, "/A/B").getExternalToolInfo("T").getExternalId().empty());
    // A path is an id with a '/' anywhere; a unit that only has the byte of '/' in it is no '/'.
    const struct {
        const char16_t* id;
        bool stored;
    } kIds[] = {{u"A/B", false}, {u"u-9/", false}, {u"\u012F\u2F41/", false}, {u"u\u012F", true}, {u"\u2F41u", true}};
    for (const auto& c : kIds) {
        const String id(c.id);
        EXPECT_EQ(merger.createObject(model, "", kItemType, id).getExternalToolInfo("T").getExternalId() == id, c.stored)
            << id.to_string();
    }
    const ClassObject generated = merger.createObject(model, "", kItemType, "_A_B_Info3");
    EXPECT_TRUE(generated.getExternalToolInfo("T").getExternalId().empty());
    EXPECT_TRUE(merger.createObject(model, "", kItemType, "_A_B_Info3") == generated);
    EXPECT_EQ(merger.getMultiValuedExternalId(a).size(), 1u);
    EXPECT_TRUE(merger.getMultiValuedExternalId(generated).empty());
    // Values through the merger.
    merger.setProperty(a, cls(kItemType).getProperty("count"), String("12"));
    EXPECT_EQ(Krel::ValueObject(a.get("count")).asInteger(), 12);
    merger.setProperty(a, cls(kItemType).getProperty("ref"), generated);
    EXPECT_TRUE(ClassObject(a.get("ref")) == generated);
    merger.setProperty(a, cls(kItemType).getProperty("ref"), Krel::Object());
    EXPECT_FALSE(a.isSet("ref"));
    merger.teardownImpl();
    // Without a tool id nothing is stored.
    Krel::Merger plain(model, model.getTopObject(), "");
    EXPECT_TRUE(plain.getExternalId(existing).empty());
    EXPECT_TRUE(plain.createObject(model, "", kItemType, "u2").getExternalToolInfos().empty());
}

// The index grows from its smallest table many times over while an import adds ids; each id
// still gives its object afterwards. Taken at the end, it leaves the merger matching nothing and the
// objects in the model, and what it hands back may be freed on another thread.
class TakingMerger : public Krel::Merger {
public:
    using Krel::Merger::Merger;
    using Krel::Merger::lastCreatedFresh;
    using Krel::Merger::takeIndex;
};

// A subclass learns whether the object it was given was made just now (it has no tool information
// yet) or matched: by its id in the read, by the id stored in the model, or not made at all.
TEST(Merger, TellsWhetherTheLastObjectWasMadeOrMatched) {
    Krel::Model model = newModel();
    const ClassObject existing = model.createObject(cls(kItemType));
    model.getTopObject().set("items", existing);
    existing.setExternalToolInfo(Krel::ExternalToolInfo("T", "u-old"));
    TakingMerger merger(model, model.getTopObject(), "T");
    merger.initializeImpl();
    const struct {
        const char* id;
        const char* type;
        bool fresh;
    } kCases[] = {{"u1", kItemType, true},       {"u1", kItemType, false}, {"/A/B", kItemType, true},
                  {"/A/B", kItemType, false},    {"", kItemType, true},    {"u-old", kItemType, false},
                  {"u1", "Ser.model.core.Nothing", false}};
    for (const auto& c : kCases) {
        merger.createObject(model, "", c.type, c.id);
        EXPECT_EQ(merger.lastCreatedFresh(), c.fresh) << c.id << " " << c.type;
    }
    merger.teardownImpl();
}

TEST(Merger, IndexKeepsEveryIdAcrossGrowthAndIsTakenWithoutItsObjects) {
    Krel::Model model = newModel();
    TakingMerger merger(model, model.getTopObject(), "T");
    merger.initializeImpl();
    constexpr int kIds = 20000;
    std::vector<ClassObject> made;
    for (int i = 0; i < kIds; ++i) made.push_back(merger.createObject(model, "", kItemType, "u" + std::to_string(i)));
    for (int i = 0; i < kIds; ++i)
        ASSERT_TRUE(merger.createObject(model, "", kItemType, "u" + std::to_string(i)) == made[i]) << i;
    std::shared_ptr<void> index = merger.takeIndex();
    ASSERT_TRUE(index != nullptr);
    EXPECT_FALSE(merger.createObject(model, "", kItemType, "u7") == made[7]);
    EXPECT_TRUE(made[7].isValid());
    std::thread([held = std::move(index)]() mutable { held.reset(); }).join();
    EXPECT_TRUE(merger.createObject(model, "", kItemType, "u8").isValid());
    merger.teardownImpl();
}

// The registry, taken after a read, leaves the resolver answering nothing and the objects in the
// model; what it hands back may be freed on another thread, and the resolver registers again.
TEST(Resolver, RegistryIsTakenWithoutItsObjects) {
    Krel::Model model = newModel();
    Resolver resolver;
    std::vector<ClassObject> made;
    for (int i = 0; i < 1000; ++i) {
        made.push_back(model.createObject(cls(kItemType)));
        resolver.registerElement("u" + std::to_string(i), made.back());
    }
    ASSERT_TRUE(resolver.findRegistered("u7") == made[7]);
    std::shared_ptr<void> registry = resolver.takeRegistered();
    ASSERT_TRUE(registry != nullptr);
    EXPECT_EQ(resolver.registeredCount(), 0u);
    EXPECT_FALSE(resolver.findRegistered("u7").isValid());
    EXPECT_TRUE(made[7].isValid());
    std::thread([held = std::move(registry)]() mutable { held.reset(); }).join();
    resolver.registerElement("u7", made[7]);
    EXPECT_TRUE(resolver.findRegistered("u7") == made[7]);
}

TEST_F(ReadTest, Resolver_FallsBackToObjectsOfEarlierImports) {
    merger.reset(new RootMerger(model, "T"));
    addTreeRules(*transformer);
    read({dir.file("first.xml",
                   "<root><item name=\"Pkg\"><item name=\"A\" id=\"uuid-a\"/><item name=\"B.C\"/></item></root>")});
    // A second import with fresh resolver and merger refers to both by UUID and by qualified name
    // (the names below the top object's children; a "." in a name is a level).
    resolver.reset(new Resolver);
    merger.reset(new RootMerger(model, "T"));
    addTreeRules(*transformer);
    transformer->addPreTransform(pattern("links"), [](const Context&) {
        return sequence({reference("refs", "uuid-a"), reference("refs", "/B/C"), reference("refs", "/Pkg/A")});
    });
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scoped(&stream);
    read({dir.file("second.xml", "<root><item name=\"Pkg\"><item name=\"D\"><links/></item></item></root>")});
    const ClassObject d = item("D");
    ASSERT_TRUE(d.isValid());
    EXPECT_EQ(d.getValues("refs").size(), 2u);
    EXPECT_TRUE(d.getValues("refs").contains(item("A")));
    EXPECT_TRUE(d.getValues("refs").contains(item("B.C")));
    // Pkg stands where the AUTOSAR root stands in a domain: qualified names start below it.
    ASSERT_EQ(stream.messages.size(), 1u);
    EXPECT_NE(stream.messages[0].getText().to_string().find("'/Pkg/A'"), std::string::npos);
    // After the read the domain is no longer consulted.
    EXPECT_FALSE(resolver->resolveReference("uuid-a").isValid());
}

TEST_F(ReadTest, Resolver_DomainHoldsOnlyTheObjectsOfEarlierImports) {
    merger.reset(new RootMerger(model, "T"));
    addTreeRules(*transformer);
    read({dir.file("first.xml", "<root><item name=\"Pkg\"><item name=\"A\"/></item></root>")});
    // The second read makes D and E without ids: they are registered under nothing, and the domain
    // does not hold them, however late the first miss comes.
    resolver.reset(new Resolver);
    merger.reset(new RootMerger(model, "T"));
    addTreeRules(*transformer);
    transformer->addPreTransform(pattern("links"), [](const Context&) {
        return sequence({reference("refs", "/A"), reference("refs", "/D/E"), reference("refs", "/D")});
    });
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scoped(&stream);
    read({dir.file("second.xml",
                   "<root><item name=\"Pkg\"><item name=\"D\"><item name=\"E\"/><links/></item></item></root>")});
    const ClassObject d = item("D");
    ASSERT_TRUE(d.isValid());
    const auto refs = d.getValues("refs");
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_TRUE(refs.contains(item("A")));
    EXPECT_EQ(stream.messages.size(), 2u);
}

TEST_F(ReadTest, Resolver_QualifiedNameOfEarlierImportsIsTheFirstInContainmentOrder) {
    merger.reset(new RootMerger(model, "T"));
    addTreeRules(*transformer);
    // "/A/B" is the path of two objects: "A.B" and B inside A; an unnamed object adds no level.
    read({dir.file("first.xml", "<root><item name=\"Pkg\"><item name=\"A.B\"/><item name=\"A\"><item name=\"B\"/>"
                                "<item name=\"Bx\"/></item><item name=\"X\"><item><item name=\"Y\"/></item></item>"
                                "</item></root>")});
    resolver.reset(new Resolver);
    merger.reset(new RootMerger(model, "T"));
    addTreeRules(*transformer);
    transformer->addPreTransform(pattern("links"), [](const Context&) {
        return sequence({reference("refs", "/A/B"), reference("refs", "/A/Bx"), reference("refs", "/X/Y"),
                         reference("refs", "/A"), reference("refs", "/A/B/Bx"), reference("refs", "/A/"),
                         reference("refs", "A/B"), reference("refs", "/X//Y")});
    });
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scoped(&stream);
    read({dir.file("second.xml", "<root><item name=\"Pkg\"><item name=\"D\"><links/></item></item></root>")});
    const ClassObject d = item("D");
    ASSERT_TRUE(d.isValid());
    const auto refs = d.getValues("refs");
    EXPECT_EQ(refs.size(), 4u);
    for (const char* name : {"A.B", "Bx", "Y", "A"}) EXPECT_TRUE(refs.contains(item(name))) << name;
    EXPECT_FALSE(refs.contains(item("B")));
    EXPECT_EQ(stream.messages.size(), 4u);  // the four paths no object has
}
