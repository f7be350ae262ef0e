// The reader's rule index against the plain walk from the back of the list, through every kind of
// list edit; and the cost of a look-up in a read with many rules, counted.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "RuleIndex.hpp"
#include "SerializerTestModel.hpp"
#include "Tamsk/Uri.hpp"

using Krel::String;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Transformer;
using namespace sertest;

namespace {

namespace in = Krel::Serializer::internal;

Context event(const char* role, const char* parentRole) {
    Context c;
    c.setRoleName(role);
    c.setParentRoleName(parentRole);
    return c;
}

long indexed(Transformer& t, bool enter, const Context& e) {
    const in::ContextData* d = in::ContextAccess::data(e);
    return in::findIndexedRule(t, enter, in::eventKey(d ? *d : in::emptyContextData()));
}

// Patterns of every shape: catch-all, tag, tag under a parent, child of a parent, and a namespaced
// tag; events of the same names, text nodes among them.
std::vector<Context> patterns() {
    Context namespaced = pattern("a");
    namespaced.setUri("urn:x");
    return {Context(), pattern("a"), pattern("b"), pattern("c"), pattern("a", "p"), pattern("", "p"),
            pattern("", "q"), pattern("b", "q"), namespaced};
}
std::vector<Context> events() {
    return {event("a", ""), event("a", "p"), event("b", "q"), event("c", "p"), event("", "p"), event("", "q"),
            event("d", ""), event("", "")};
}

ContextSequence none(const Context&) { return ContextSequence(); }

TEST(RuleIndex, FindsWhatTheWalkFromTheBackFindsThroughEveryKindOfEdit) {
    const std::vector<Context> ps = patterns();
    const std::vector<Context> es = events();
    std::mt19937 random(20261217);
    for (const bool enter : {true, false}) {
        Transformer t;
        Transformer::RuleList& list = enter ? t.preTransforms : t.postTransforms;
        Transformer::RuleList kept{{pattern("a"), none}, {pattern("", "p"), none}};
        for (int step = 0; step < 3000; ++step) {
            const Context& p = ps[random() % ps.size()];
            switch (random() % 9) {
            case 0:
            case 1:
            case 2:
                enter ? t.addPreTransform(p, none) : t.addPostTransform(p, none);
                break;
            case 3: {
                Transformer::RuleList table{{p, none}, {ps[random() % ps.size()], none}, {Context(), none}};
                enter ? t.addPreTransforms(table) : t.addPostTransforms(table);
                // A scope's own table, appended again and again, and now and then changed in place
                // between two appends: its first pattern renamed, or the table made longer.
                if (random() % 3 == 0) kept[0].first.setRoleName(random() % 2 ? "a" : "b");
                if (random() % 5 == 0) kept.emplace_back(ps[random() % ps.size()], none);
                if (kept.size() > 6) kept.resize(2);
                enter ? t.addPreTransforms(kept) : t.addPostTransforms(kept);
                break;
            }
            case 4:
            case 5:
                enter ? t.removeLastPreTransform(p) : t.removeLastPostTransform(p);
                break;
            case 6:  // edits of the list itself
                if (!list.empty() && random() % 2) list.erase(list.begin() + static_cast<long>(random() % list.size()));
                else list.emplace_back(p, none);
                break;
            case 7: {  // a scope closed: the rules added since the list was shorter
                const std::size_t keep = list.empty() ? 0 : random() % (list.size() + 1);
                enter ? t.truncatePreTransforms(keep) : t.truncatePostTransforms(keep);
                ASSERT_EQ(list.size(), keep);
                break;
            }
            default:
                if (list.size() > 40) list.clear();
                break;
            }
            for (const Context& e : es)
                ASSERT_EQ(indexed(t, enter, e), Transformer::findRule(list, e))
                    << "step " << step << " event " << e.roleName().to_string() << "/"
                    << e.parentRoleName().to_string() << ", " << list.size() << " rules";
        }
    }
}

// Scopes as the reader opens them: a rule of its own before a table of rules of many tags, taken off
// mid-list before the scope ends, the table then newest first; and removals by equal patterns that
// are other records. The list keeps what the plain walk from the back removes, the index finds what
// that walk finds, while the tag table grows past its first size.
TEST(RuleIndex, ScopesOfManyTagsEditTheListAsTheWalkFromTheBackDoes) {
    std::vector<std::string> tags;
    for (int i = 0; i < 300; ++i) tags.push_back("T" + std::to_string(i));
    std::mt19937 random(20261219);
    Transformer t;
    t.addPostTransform(Context(), none);
    std::vector<Context> model{Context()};  // the patterns the list must hold, in order
    const auto removeFromModel = [&model](const Context& p) {
        for (std::size_t i = model.size(); i-- > 0;)
            if (model[i] == p) {
                model.erase(model.begin() + static_cast<long>(i));
                return;
            }
    };
    struct Scope {
        Context own;
        std::vector<Context> table;
    };
    std::vector<Scope> open;
    for (int step = 0; step < 1500; ++step) {
        const unsigned what = random() % 6;
        if (what < 2 || open.empty()) {
            Scope scope;
            scope.own = pattern(tags[random() % 8].c_str());
            t.addPostTransform(scope.own, none);
            model.push_back(scope.own);
            Transformer::RuleList table;
            for (unsigned n = 1 + random() % 12; n-- > 0;) {
                const std::string& tag = tags[random() % tags.size()];
                scope.table.push_back(random() % 4 ? pattern(tag.c_str()) : pattern(tag.c_str(), "P"));
                table.emplace_back(scope.table.back(), none);
                model.push_back(scope.table.back());
            }
            t.addPostTransforms(table);
            open.push_back(scope);
        } else if (what == 2 && !open.back().own.roleName().empty()) {
            t.removeLastPostTransform(open.back().own);
            removeFromModel(open.back().own);
            open.back().own = Context();
        } else if (what == 3) {
            // An equal pattern of a record of its own, of a tag that may be anywhere in the list.
            const Context p = pattern(tags[random() % tags.size()].c_str());
            t.removeLastPostTransform(p);
            removeFromModel(p);
        } else {
            const Scope& scope = open.back();
            for (auto it = scope.table.rbegin(); it != scope.table.rend(); ++it) {
                t.removeLastPostTransform(*it);
                removeFromModel(*it);
            }
            if (!scope.own.roleName().empty()) {
                t.removeLastPostTransform(scope.own);
                removeFromModel(scope.own);
            }
            open.pop_back();
        }
        const Transformer::RuleList& list = t.postTransforms;
        ASSERT_EQ(list.size(), model.size()) << "step " << step;
        for (std::size_t i = 0; i < list.size(); ++i) ASSERT_TRUE(list[i].first == model[i]) << "step " << step;
        for (int n = 0; n < 8; ++n) {
            const Context e = event(tags[random() % tags.size()].c_str(), random() % 2 ? "P" : "Q");
            ASSERT_EQ(indexed(t, false, e), Transformer::findRule(list, e)) << "step " << step;
        }
    }
}

// The claim the reader passes elements over by: where the index says only the first rule (the
// catch-all) can match, the walk from the back finds just that one, through adds and removes.
TEST(RuleIndex, OnlyTheFirstRuleIsClaimedWhereOnlyItMatches) {
    const std::vector<Context> ps = patterns();
    const std::vector<Context> es = events();
    std::mt19937 random(20261218);
    int claimed = 0;
    for (const bool enter : {true, false}) {
        Transformer t;
        enter ? t.addPreTransform(Context(), none) : t.addPostTransform(Context(), none);
        const Transformer::RuleList& list = enter ? t.preTransforms : t.postTransforms;
        for (int step = 0; step < 2000; ++step) {
            const Context& p = ps[random() % ps.size()];
            if (random() % 3 == 0)
                enter ? t.removeLastPreTransform(p) : t.removeLastPostTransform(p);
            else if (list.size() < 10)
                enter ? t.addPreTransform(p, none) : t.addPostTransform(p, none);
            for (const Context& e : es) {
                const in::ContextData* d = in::ContextAccess::data(e);
                const in::EventKey key = in::eventKey(d ? *d : in::emptyContextData());
                if (!in::reachesOnlyFirstRule(t, enter, key.roleKey, key.parentKey)) continue;
                ++claimed;
                ASSERT_EQ(Transformer::findRule(list, e), 0) << "step " << step << " event " << e.roleName().to_string()
                                                              << "/" << e.parentRoleName().to_string();
            }
        }
    }
    EXPECT_GT(claimed, 100);
}

TEST(RuleIndex, TextNodesAreLookedUpOnlyWhenARuleNamesAParent) {
    Transformer t;
    t.addPostTransform(Context(), none);
    t.addPostTransform(pattern("a"), none);
    EXPECT_FALSE(in::offersTextNodes(t));
    t.addPostTransform(pattern("", "p"), none);
    EXPECT_TRUE(in::offersTextNodes(t));
    t.removeLastPostTransform(pattern("", "p"));
    EXPECT_FALSE(in::offersTextNodes(t));
    // A tag under a parent takes no text: text nodes have no tag.
    t.addPostTransform(pattern("a", "p"), none);
    EXPECT_FALSE(in::offersTextNodes(t));
}

std::u16string uriOf(const std::string& file) { return String(Tamsk::Uri::fromLocalFileOrUri(file).toString()).str(); }

// Reads the file into the model with the transformer, which the reader takes over.
void readWith(Transformer* t, const std::string& file, Krel::Model& model) {
    Krel::Serializer::XmiReaderFactory factory;
    factory.addResolver(uriOf(file), boost::shared_ptr<Krel::Serializer::Resolver>(new Krel::Serializer::Resolver));
    factory.addMerger(uriOf(file), boost::shared_ptr<RootMerger>(new RootMerger(model)));
    factory.appendTransformer(t);
    factory.setReaderCreator([&model](const Krel::Serializer::XmiReaderSettings& s) {
        auto* r = new Krel::Serializer::TransformingXmiReader(s);
        r->setInitialModel(model);
        return r;
    });
    std::unique_ptr<Krel::Serializer::XmiReader> reader(factory.createXmiReader(Krel::Serializer::XmiReaderSettings()));
    Krel::Sequence<String> files = Krel::MakeSequence<String>(Krel::Model(), Krel::SequenceKind::Indexed, false);
    files.append(String(file));
    reader->read(files);
}

// A read with a catch-all and 80 tag rules on either side, as the readers' scopes stack them: one
// pattern or two are tested per event, not every rule.
TEST(RuleIndex, ALookUpTestsAboutOnePatternHoweverManyRules) {
    TempDir dir;
    std::string xml = "<root>";
    for (int i = 0; i < 500; ++i) xml += "<t" + std::to_string(i % 100) + ">text</t" + std::to_string(i % 100) + ">\n";
    xml += "</root>";
    const std::string file = dir.file("many.xml", xml);

    Krel::Model model = newModel();
    auto* t = new Transformer;
    t->addPreTransform(Context(), none);
    t->addPostTransform(Context(), none);
    for (int i = 0; i < 80; ++i) {
        const std::string tag = "t" + std::to_string(i);
        t->addPreTransform(pattern(tag.c_str()), none);
        t->addPostTransform(pattern(tag.c_str()), none);
    }
    Transformer::LookupCounts counts;
    t->setPostModelTransform([t, &counts](Krel::Model) { counts = t->lookupCounts(); });
    readWith(t, file, model);

    // A start and an end per element; text runs find no rule naming a parent and are not looked up.
    EXPECT_EQ(counts.lookups, 2u * 501u);
    EXPECT_LE(counts.patternsTested, 2u * counts.lookups);
}

// The pass-over catch-alls: an element whose start, end, text and content reach only them is passed
// over without running them; everything that reaches another rule runs as before, in the same order,
// with the same text nodes.
TEST(RuleIndex, AnElementReachingOnlyPassOverCatchAllsIsPassedOver) {
    TempDir dir;
    const std::string file =
        dir.file("pass.xml", "<root><x a='1'><y>t</y></x><x><keep/></x><p>one<z><q/>in</z>two</p></root>");
    struct Log {
        std::vector<std::string> enters, leaves, kept, texts;
    };
    auto read = [&](bool passOver) {
        Log log;
        Krel::Model model = newModel();
        auto* t = new Transformer;
        t->passOverCatchAlls = passOver;
        t->addPreTransform(Context(), [&log](const Context& c) {
            log.enters.push_back(c.roleName().to_string());
            return ContextSequence();
        });
        t->addPostTransform(Context(), [&log](const Context& c) {
            log.leaves.push_back(c.roleName().to_string());
            return ContextSequence();
        });
        t->addPreTransform(pattern("keep"), [&log](const Context& c) {
            log.kept.push_back(c.parentRoleName().to_string());
            return ContextSequence();
        });
        t->addPostTransform(pattern("", "p"), [&log](const Context& c) {
            log.texts.push_back(c.value().to_string());
            return ContextSequence();
        });
        readWith(t, file, model);
        return log;
    };
    using V = std::vector<std::string>;
    const Log all = read(false);
    EXPECT_EQ(all.enters, (V{"root", "x", "y", "x", "p", "z", "q"}));
    // The end of <z> is the child of <p> the text rule takes.
    EXPECT_EQ(all.leaves, (V{"y", "x", "keep", "x", "q", "p", "root"}));
    const Log passed = read(true);
    // The first <x> and the <q> inside <z> reach only the catch-alls.
    EXPECT_EQ(passed.enters, (V{"root", "x", "p", "z"}));
    EXPECT_EQ(passed.leaves, (V{"keep", "x", "p", "root"}));
    for (const Log* log : {&all, &passed}) {
        EXPECT_EQ(log->kept, (V{"x"}));
        EXPECT_EQ(log->texts, (V{"one", "in", "two"}));
    }
}

} // namespace
