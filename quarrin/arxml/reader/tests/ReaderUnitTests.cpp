// The reader's frame and helpers on their own: rule scopes, look-ahead, ids, reference bases,
// reference resolution, decimal values, proxies through their hook, and the model hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <set>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/core/AutosarMerger.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "arxml/reader/ReaderInParts.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"
#include "quarrin/arxml/DecimalValue.hpp"
#include "quarrin/arxml/LocationHandler.hpp"
#include "ReaderStateSupport.hpp"

namespace {

using mmArplatform::Transforms::ArxmlReadTransformer4p0;
using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace mm = Velmora::metamodel;
using readertest::Messages;
using readertest::Reader;

// Builds an element Context in the AUTOSAR 4.0 namespace, with a start tag by default and an end
// tag when `end` is set. It carries no text, no attributes and no stored position, so a test adds
// what its handler reads. The same helper serves both rule lists: start tags are looked up in
// preTransforms, end tags in postTransforms.
Context event(const char* tag, bool end = false) {
    Context c;
    c.setRoleName(Krel::String(tag));
    c.setUri(Krel::String(u"http://autosar.org/schema/r4.0"));
    c.setIsElement(true);
    c.setIsEndElement(end);
    return c;
}

// Takes the Context by value and returns the changed copy, so calls can be nested around event()
// and the argument keeps its own state.
Context withText(Context c, const char* text) {
    c.setValue(Krel::String(text));
    return c;
}

// Fixes the state the other tests count from: two enter rules and two leave rules before a root
// element is read. Code that adds a rule in the constructor has to change these numbers and the
// sizes expected further down.
TEST(ReaderFrame, FreshTransformerHasTheCatchAllAndRootRulesAndItsHooks) {
    Reader r;
    EXPECT_EQ(r.transformer->preTransforms.size(), 2u);
    EXPECT_EQ(r.transformer->postTransforms.size(), 2u);
    // The empty pattern has to stay at index 0. A later rule beats an earlier one, so a catch-all
    // placed after specific rules would take their elements; tests below also read a found index
    // of 0 as "no rule of its own".
    EXPECT_TRUE(r.transformer->preTransforms[0].first.isEmpty());
    EXPECT_EQ(r.transformer->preTransforms[1].first.roleName().to_string(), "AUTOSAR");
    EXPECT_TRUE(r.transformer->compositeHandler && r.transformer->referenceHandler &&
                r.transformer->proxyReferenceHandler && r.transformer->modelPostProcessor);
    // These two values hold before a file sets them, so an element that omits the setting is read
    // with them.
    EXPECT_EQ(r.impl.parameterKind, u"Other");
    EXPECT_EQ(r.impl.currentSwBaseType.category, u"FIXED_LENGTH");
}

// Rules live in one flat list, and a scope is the range added since it was pushed. The test gives
// the same tag a rule in two nested scopes and follows which index wins as the inner scope ends
// and the outer rule is removed.
TEST(ReaderFrame, InnerScopeOverridesOuterRuleAndItsEndUncoversIt) {
    Reader r;
    // Gives the index of the rule that would serve the start tag. Comparing indices tells which
    // registration wins without running the handler: a higher index was registered later.
    const auto winner = [&](const char* tag) {
        const long i = Krel::Serializer::Transformer::findRule(r.transformer->preTransforms, event(tag));
        return i;
    };
    r.impl.pushScope();
    r.impl.registerPreTransform(u"X", &Impl::processShortName);
    const long outer = winner("X");
    r.impl.pushScope();
    r.impl.registerPreTransform(u"X", &Impl::processLongName);
    EXPECT_GT(winner("X"), outer);
    // This is the scope-ending handler the reader uses for an element's end. With an empty Context
    // it serves here just to drop the inner scope's rules and return to the outer scope.
    r.impl.postProcessElement(Context());
    EXPECT_EQ(winner("X"), outer);
    // A one-shot removal takes only the current scope's rule; removing again changes nothing.
    r.impl.removeLastPreTransform(event("X"));
    EXPECT_EQ(winner("X"), 0);  // only the catch-all is left
    r.impl.removeLastPreTransform(event("X"));
    EXPECT_EQ(r.transformer->preTransforms.size(), 2u);
    // The outer scope is still open although its one rule is already gone, so its end has to cope
    // with an empty range of rules and still take the scope off the stack.
    r.impl.postProcessElement(Context());
    EXPECT_TRUE(r.impl.scopeStack.empty());
}

namespace table {
using namespace mmArplatform::Transforms;
// The table's rows take these named strings, so tag, type and role texts are defined ahead of the
// rows that use them.
const Krel::String kTagX = u"X";
const Krel::String kTagY = u"Y";
const Krel::String kString = u"Krel.String";
const Krel::String kRoleY = u"y";
// Two enter rows share the tag X to make row order visible, and one leaf row for Y lands in the
// leave list. Opening this table therefore adds two enter rules and one leave rule.
const Impl::ScopeRow kScope[] = {
    QZ_ENTER(kTagX, processShortName),
    QZ_ENTER(kTagX, processLongName),
    QZ_LEAF(kTagY, Text, kString, kRoleY, true, "postProcessY"),
};
} // namespace table

// A scope from a table: its rows register in order (a later row of the same tag wins), a leaf row
// serves its element and removes itself, and the scope's end removes what is left.
TEST(ReaderFrame, TableScopeRegistersInRowOrderAndLeafRowRemovesItself) {
    // Sizes are taken before the scope opens, so the expectations are relative to the rules a
    // fresh reader has.
    Reader r;
    const std::size_t pre = r.transformer->preTransforms.size();
    const std::size_t post = r.transformer->postTransforms.size();
    // Opening a table also pushes its scope: no pushScope() precedes it, and one end further down
    // empties the scope stack.
    r.impl.openScope(table::kScope);
    ASSERT_EQ(r.transformer->preTransforms.size(), pre + 2);
    ASSERT_EQ(r.transformer->postTransforms.size(), post + 1);
    // With two rules present beforehand, the X rows get indices 2 and 3, and the look-up answers
    // 3, the later row.
    EXPECT_EQ(Krel::Serializer::Transformer::findRule(r.transformer->preTransforms, event("X")), long(pre + 1));

    // A leaf is served at its end tag, when its text is complete, so the look-up uses an end event
    // and the leave list. The row is the first rule added there, hence index `post`.
    const long leaf = Krel::Serializer::Transformer::findRule(r.transformer->postTransforms, event("Y", true));
    ASSERT_EQ(leaf, long(post));
    // Calls the found rule as the framework would. The result is one Context whose role is the
    // row's "y" in place of the tag "Y", carrying the element's text "v".
    const ContextSequence out = r.transformer->postTransforms[leaf].second(withText(event("Y", true), "v"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].roleName().to_string(), "y");
    EXPECT_EQ(out[0].value().to_string(), "v");
    // The leaf rule is gone after one use, so a second Y in the same scope would no longer find
    // it.
    EXPECT_EQ(r.transformer->postTransforms.size(), post);

    // The scope ends with its leaf rule already removed; what remains to take away are the two X
    // rules.
    r.impl.postProcessElement(Context());
    EXPECT_EQ(r.transformer->preTransforms.size(), pre);
    EXPECT_TRUE(r.impl.scopeStack.empty());
}

// Each pop needs an earlier push. On an empty stack the reader raises an exception instead of
// reading past the stack, so an unbalanced handler shows up at once.
TEST(ReaderFrame, PopOnEmptyStacksRaisesTheAssertion) {
    Reader r;
    EXPECT_THROW(r.impl.popScope(), Krel::Exception);
    EXPECT_THROW(r.impl.popContextInfo(), Krel::Exception);
}

// Handlers return their result through handleContext, which decides where it goes. Normally the
// Contexts are returned to the framework; while `recording` is set they are appended to
// pendingSequence and the returned sequence is empty.
TEST(ReaderFrame, HandleContextRecordsWhileRecording) {
    Reader r;
    const Context attribute = r.impl.createAttribute(u"Krel.String", u"Name", u"N", Context());
    EXPECT_EQ(r.impl.handleContext(attribute, 0).size(), 1u);
    // The form with a count alone yields that many end elements, which closes several made
    // elements at once.
    const ContextSequence ends = r.impl.handleContext(2);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[0].isElement() && ends[0].isEndElement());
    // From here the same attribute is kept for a later replay. The empty return value matters:
    // returning it as well would apply it twice.
    r.impl.recording = true;
    EXPECT_TRUE(r.impl.handleContext(attribute, 0).empty());
    ASSERT_EQ(r.impl.pendingSequence.size(), 1u);
    EXPECT_TRUE(r.impl.pendingSequence.back() == attribute);
}

// pushContextInfo() sets aside the state of the element being looked ahead at, so that a nested
// element can use the same fields, and popContextInfo() brings it back. The test changes the
// fields in between to prove that the saved values return.
TEST(ReaderFrame, ContextInfoSavesAndRestoresTheLookAhead) {
    Reader r;
    r.impl.recording = true;
    r.impl.lookAheadContext = r.impl.createElement(u"Velmora.metamodel.arplatform.common.Package", u"packagedElement",
                                                   u"/P", Context());
    r.impl.valueSpecRole = u"InitValue";
    r.impl.pushContextInfo();
    // After the push the nested element starts with an empty look-ahead Context (no kind set),
    // while the recording flag carries over, so nested content goes on being recorded.
    EXPECT_EQ(r.impl.lookAheadContext.kinds(), 0);
    EXPECT_TRUE(r.impl.recording);
    r.impl.recording = false;
    r.impl.valueSpecRole = u"Other";
    r.impl.popContextInfo();
    EXPECT_TRUE(r.impl.recording);
    EXPECT_EQ(r.impl.lookAheadContext.value().to_string(), "/P");
    EXPECT_EQ(r.impl.valueSpecRole, u"InitValue");
}

// Qualified names join the open SHORT-NAMEs with slashes. Generated ids build on such a path but
// hold no slash, so they cannot be mistaken for a path.
TEST(ReaderFrame, QualifiedNamesAndGeneratedIds) {
    Reader r;
    // Without an open name and without an argument the result is the empty text, not a lone slash.
    EXPECT_EQ(r.impl.getQualifiedName(u""), u"");
    EXPECT_EQ(r.impl.getQualifiedName(u"X"), u"/X");
    r.impl.shortNamePath = {u"A", u"B"};
    EXPECT_EQ(r.impl.getQualifiedName(u""), u"/A/B");
    EXPECT_EQ(r.impl.getQualifiedName(u"X"), u"/A/B/X");
    // Both calls have the same arguments, so only the counter appended to the text can tell the
    // two ids apart.
    const std::u16string first = r.impl.getUniqueIdentifier(u"/A/B", u"Info");
    const std::u16string second = r.impl.getUniqueIdentifier(u"/A/B", u"Info");
    EXPECT_NE(first, second);
    // Ten units of the id are compared with the nine of "_A_B_Info": the common part is equal and
    // the id is one unit longer, which gives 1. The slashes of "/A/B" have become underscores.
    EXPECT_EQ(first.compare(0, 10, u"_A_B_Info"), 1);  // "_A_B_Info" followed by the counter
    EXPECT_EQ(first.find(u'/'), std::u16string::npos);
    // This number starts at 0 although two ids were generated just before, so it has a counter of
    // its own. It goes up by one with each call.
    EXPECT_EQ(r.impl.nextIdentifiableNumber(), u"0");
    EXPECT_EQ(r.impl.nextIdentifiableNumber(), u"1");
    // Set by hand above, the path is emptied by hand as well, leaving the reader as the end of a
    // balanced element would.
    r.impl.shortNamePath.clear();
}

// A destructor cannot usefully throw, so unbalanced stacks are reported through the log. The test
// leaves two stacks open and looks for the report about the scope stack.
TEST(ReaderFrame, DestructionReportsTheFirstUnbalancedStack) {
    Krel::testing::LogCapture log;
    {
        // The reader lives in a block of its own, because the report is written when it is
        // destroyed and the log is read right after.
        Reader r;
        r.impl.pushScope();
        r.impl.pushContextInfo();
    }
    bool reported = false;
    for (const auto& line : log.lines())
        if (line.text.find("Missing popScope().") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
    // Drops the first reader's lines, so that the check on the balanced reader sees just its own.
    log.clear();
    { Reader r; }
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("Assertion failed"), std::string::npos);
}

// Calls the root's start and end handlers directly, once with compositions imported and once
// without, and checks both the Contexts they make and the rules they add and remove.
TEST(ReaderRootRules, PackageLevelRulesLiveWhileTheRootIsOpen) {
    for (const bool compositions : {true, false}) {
        SCOPED_TRACE(compositions);
        mmArplatform::ArxmlImporterOptions options;
        options.importCompositions = compositions;
        Reader r(options);
        // Counts enter rules of exactly this tag. A count, not a look-up, is needed: it also
        // catches a tag registered twice, and the catch-all would answer any look-up.
        const auto rulesFor = [&](const char* tag) {
            int n = 0;
            for (const auto& rule : r.transformer->preTransforms)
                if (rule.first.roleName().to_string() == tag) ++n;
            return n;
        };
        // The root's start opens the package-level scope and returns the objects to make: the
        // domain at index 0 and the AUTOSAR root package at index 2, followed at index 3 by that
        // package's name.
        const ContextSequence start = r.impl.processAutosar(event("AUTOSAR"));
        ASSERT_EQ(start.size(), 4u);
        EXPECT_TRUE(start[0].isElement());
        EXPECT_EQ(start[0].typeName().to_string(), "Velmora.metamodel.foundation.Domain");
        EXPECT_EQ(start[2].typeName().to_string(), "Velmora.metamodel.arplatform.common.AUTOSAR");
        EXPECT_EQ(start[2].roleName().to_string(), "RootPackage");
        EXPECT_EQ(start[3].value().to_string(), "AUTOSAR");
        EXPECT_EQ(rulesFor("AR-PACKAGE"), 1);
        EXPECT_EQ(rulesFor("TRIGGER-INTERFACE"), 1);
        // The option works by leaving the rule out. Without it the element falls to the catch-all
        // instead of a handler that has to check the option.
        EXPECT_EQ(rulesFor("COMPOSITION-SW-COMPONENT-TYPE"), compositions ? 1 : 0);
        // The two rules of a fresh reader plus 34 package-level ones give 36; without compositions
        // there is one fewer, 35. Adding a package-level rule means changing both numbers.
        EXPECT_EQ(r.transformer->preTransforms.size(), 2u + (compositions ? 34u : 33u));
        // At this level the leave list grows as much as the enter list, so a new rule on one side
        // alone fails here.
        EXPECT_EQ(r.transformer->postTransforms.size(), r.transformer->preTransforms.size());

        // The root's end removes them again and closes the domain.
        const ContextSequence end = r.impl.postProcessAutosar(event("AUTOSAR", true));
        // Three Contexts come back, and the domain's end is the middle one.
        ASSERT_EQ(end.size(), 3u);
        EXPECT_TRUE(end[1].isElement() && end[1].isEndElement());
        EXPECT_EQ(end[1].typeName().to_string(), "Velmora.metamodel.foundation.Domain");
        EXPECT_EQ(r.transformer->preTransforms.size(), 2u);
        EXPECT_EQ(r.transformer->postTransforms.size(), 2u);
        EXPECT_TRUE(r.impl.scopeStack.empty());
    }
}

// Tables for the order of an identifiable's SHORT-NAME rules: one without rules of that tag, and
// one with a rule of it, which must keep its place after the identifiable's.
const Krel::String kTagPart = u"PART";
// The same tag as the identifiable's own rule, which makes the second table compete with it.
const Krel::String kTagShortName = u"SHORT-NAME";
// One enter row and one leave row for PART, so the table adds one rule to each list and none for
// SHORT-NAME.
const Impl::ScopeRow kPartTable[] = {QZ_CONSUME(kTagPart, Enter, "part"), QZ_CONSUME(kTagPart, Leave, "part")};
// Also one rule on each side, which keeps the counts equal to the first table's; the leave row has
// the SHORT-NAME tag.
const Impl::ScopeRow kPartAndNameTable[] = {QZ_CONSUME(kTagPart, Enter, "part"),
                                            QZ_CONSUME(kTagShortName, Leave, "name")};

// An identifiable adds its own rules for the common children beside those of the element's table.
// A SHORT-NAME rule at the end of the list is found and removed quickest, but it may go there only
// if it does not cover a rule of the same tag from the table. The three cases are no table, a
// table without such a rule, and a table with one.
TEST(ReaderIdentifiable, ShortNameRulesGoLastUnlessTheTableHasRulesOfTheirTag) {
    enum class Open { Plain, Table, TableWithName };
    for (const Open open : {Open::Plain, Open::Table, Open::TableWithName}) {
        SCOPED_TRACE(static_cast<int>(open));
        Reader r;
        const auto& pre = r.transformer->preTransforms;
        const auto& post = r.transformer->postTransforms;
        const std::size_t pre0 = pre.size(), post0 = post.size();
        // Counts the SHORT-NAME rules from a given index on, which leaves out the rules present
        // before the element was opened.
        const auto named = [](const auto& rules, std::size_t from) {
            int n = 0;
            for (std::size_t i = from; i < rules.size(); ++i) n += rules[i].first.roleName().to_string() == "SHORT-NAME";
            return n;
        };
        // No document is being read here, so the depth that the framework's events would produce
        // is set by hand.
        r.impl.nestingDepth = 2;
        // Without a table the scope is pushed by hand before the identifiable's rules are
        // registered. openIdentifiableElement does both, and the same end handler closes either
        // form.
        if (open == Open::Plain) {
            r.impl.pushScope();
            r.impl.registerIdentifiable(event("ELEMENT"), &Impl::processShortName);
        } else {
            r.impl.openIdentifiableElement(event("ELEMENT"), Krel::String(), Krel::String(),
                                           open == Open::Table ? Impl::ScopeTable(kPartTable)
                                                               : Impl::ScopeTable(kPartAndNameTable));
        }
        // Both tables have exactly one enter row and one leave row, so one number serves them
        // both.
        const std::size_t tableEnter = open == Open::Plain ? 0 : 1;
        const std::size_t tableLeave = open == Open::Plain ? 0 : 1;
        // LONG-NAME, DESC, ADMIN-DATA and SHORT-NAME; CATEGORY and SHORT-NAME; and the table's.
        ASSERT_EQ(pre.size(), pre0 + 4 + tableEnter);
        // For the leave list this is 2 + 2 = 4 without a table and 5 with one; the enter list has
        // 2 + 4 = 6 and 7.
        ASSERT_EQ(post.size(), post0 + 2 + tableLeave);
        // True when the identifiable's SHORT-NAME rule may stand last. Otherwise it goes to the
        // front of the scope's range, at index pre0 or post0, so that the table's later rule wins.
        const bool last = open != Open::TableWithName;
        EXPECT_EQ(pre.back().first.roleName().to_string() == "SHORT-NAME", last);
        // (The table's own SHORT-NAME rule is the last leave rule there.)
        EXPECT_TRUE(post.back().first.roleName().to_string() == "SHORT-NAME");
        // The front of the range is the other possible place: the rule stands there exactly when
        // it does not stand at the end.
        EXPECT_EQ(pre[pre0].first.roleName().to_string() == "SHORT-NAME", !last);
        EXPECT_EQ(post[post0].first.roleName().to_string() == "SHORT-NAME", !last);
        // With the second table two leave rules have the tag, the identifiable's and the table's
        // own.
        EXPECT_EQ(named(post, post0), open == Open::TableWithName ? 2 : 1);

        // The SHORT-NAME takes one rule of its tag from each list, and the element's end the rest.
        r.impl.postProcessShortName(withText(event("SHORT-NAME", true), "A"));
        // The enter side drops from four of its own rules to three, and the leave side from two to
        // one. The table's other rule stays in each list.
        EXPECT_EQ(pre.size(), pre0 + 3 + tableEnter);
        EXPECT_EQ(post.size(), post0 + 1 + tableLeave);
        EXPECT_EQ(named(pre, pre0), 0);
        // Only one rule per list is used up, so the second table still has one leave rule of the
        // tag until the element ends.
        EXPECT_EQ(named(post, post0), open == Open::TableWithName ? 1 : 0);
        // Ends the element: the remaining rules go, the scope is popped and the name "A" leaves
        // shortNamePath.
        r.impl.postProcessIdentifiableElement(event("ELEMENT", true));
        EXPECT_EQ(pre.size(), pre0);
        EXPECT_EQ(post.size(), post0);
        EXPECT_TRUE(r.impl.scopeStack.empty() && r.impl.shortNamePath.empty());
    }
}

// In the second form, long names and descriptions are not turned into Contexts but collected in
// identifiableInfos under the identifiable's qualified name. The test fills an entry for /A and
// then checks that a nameless child adds none.
TEST(ReaderIdentifiable, SecondFormTextsAreKeptPerQualifiedNameOnlyForNamedIdentifiables) {
    Reader r;
    // Counts leave rules from the start of the current scope only. Rules of an enclosing scope
    // would otherwise hide that the nested element registered none.
    const auto leaveRules = [&](const char* tag) {
        int n = 0;
        const auto& rules = r.impl.owner.postTransforms;
        for (std::size_t i = r.impl.currentScope.leaveBegin; i < rules.size(); ++i)
            if (rules[i].first.roleName().to_string() == tag) ++n;
        return n;
    };
    // An identifiable /A read at depth 2: LONG-NAME and DESC are its direct children at depth 3.
    r.impl.nestingDepth = 2;
    r.impl.pushScope();
    r.impl.registerIdentifiable2(event("COMPU-METHOD"), &Impl::processShortName);
    r.impl.postProcessShortName(withText(event("SHORT-NAME", true), "A"));
    // The handlers compare the depth to tell a direct child of the identifiable from one further
    // down, so it has to be raised before they are called.
    r.impl.nestingDepth = 3;
    r.impl.processLongName2(event("LONG-NAME"));
    r.impl.processDesc2(event("DESC"));
    // Having a name, /A gets the leave rules that collect its texts: L-4 for the long name and L-2
    // for the description.
    EXPECT_EQ(leaveRules("L-4"), 1);
    EXPECT_EQ(leaveRules("L-2"), 1);
    Context l4 = withText(event("L-4", true), "Long");
    // The language comes from the attribute L of the text element.
    l4.addAttribute(Krel::String(), u"L", u"EN");
    // The result is empty because the text goes into the map and adds nothing to the model at this
    // point.
    EXPECT_TRUE(r.impl.processL4Ex(l4).empty());
    r.impl.processL2Ex(withText(event("L-2", true), "first"));
    // A second text under the same tag is appended, not put in place of the first.
    r.impl.processL2Ex(withText(event("L-2", true), "second"));
    ASSERT_EQ(r.impl.identifiableInfos.size(), 1u);
    // The outer key is the qualified name and the inner key the tag. Each inner entry lists its
    // texts in reading order, with their language.
    const mmArplatform::IdentifiableMap& texts = r.impl.identifiableInfos[u"/A"];
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(texts.at(u"L-4").size(), 1u);
    EXPECT_EQ(texts.at(u"L-4")[0].language, u"EN");
    EXPECT_EQ(texts.at(u"L-4")[0].text, u"Long");
    ASSERT_EQ(texts.at(u"L-2").size(), 2u);
    // Without the attribute L the language is empty and the text is kept all the same.
    EXPECT_EQ(texts.at(u"L-2")[0].language, u"");
    EXPECT_EQ(texts.at(u"L-2")[0].text, u"first");
    EXPECT_EQ(texts.at(u"L-2")[1].text, u"second");

    // A nested identifiable without SHORT-NAME has no name of its own: its texts are not kept under
    // its container's name.
    r.impl.nestingDepth = 4;
    // A second identifiable opens inside /A, two levels deeper, and ends without a SHORT-NAME.
    r.impl.pushScope();
    r.impl.registerIdentifiable2(event("COMPU-METHOD"), &Impl::processShortName);
    r.impl.nestingDepth = 5;
    r.impl.processLongName2(event("LONG-NAME"));
    r.impl.processDesc2(event("DESC"));
    // No name was read at this level, so no collecting rule is registered. With one, the texts
    // would land under /A, the only name on the path.
    EXPECT_EQ(leaveRules("L-4"), 0);
    EXPECT_EQ(leaveRules("L-2"), 0);
    r.impl.nestingDepth = 4;
    // The nameless element's end makes no Context and must not take a name off the path: /A
    // belongs to the container, as the next line checks.
    EXPECT_TRUE(r.impl.postProcessIdentifiableElement(event("COMPU-METHOD", true)).empty());
    EXPECT_EQ(r.impl.getQualifiedName(u""), u"/A");
    r.impl.nestingDepth = 2;
    // The named element was made as an object, so its end gives one Context that closes it.
    EXPECT_EQ(r.impl.postProcessIdentifiableElement(event("COMPU-METHOD", true)).size(), 1u);
    EXPECT_TRUE(r.impl.shortNamePath.empty() && r.impl.scopeStack.empty());
}

// Faulty text does not stop the import: the helpers push a message and return a fallback, the
// empty text or -1.0. Since -1 can also be a real value, the message is what tells a bad number
// from a good one.
TEST(ReaderContexts, EmptyValueAndBadNumberAreReported) {
    Reader r;
    Messages messages;
    EXPECT_TRUE(r.impl.getValue(event("SHORT-NAME", true)).empty());
    EXPECT_EQ(r.impl.realFromString(withText(event("V", true), "abc")), -1.0);
    EXPECT_EQ(r.impl.realFromString(withText(event("V", true), "2.5")), 2.5);
    // The list holds exactly two keys, so the valid number 2.5 pushed nothing.
    EXPECT_EQ(messages.keys(), (std::vector<std::string>{"xmlReaderEmptyValueElement", "xmlReaderBadRealNumber"}));
}

// The make functions derive the type's URI from the beginning of its dotted name and take the
// parent's role from the Context passed last.
TEST(ReaderContexts, MadeContextsCarryTypeUriAndOneKind) {
    Reader r;
    const Context element = r.impl.createElement(u"Velmora.metamodel.types.Integer", u"packagedElement", u"/T", Context());
    EXPECT_EQ(element.typeUri().to_string(), r.impl.typesUri.to_string());
    EXPECT_EQ(element.toString().compare(0, 8, "ELEMENT "), 0);
    EXPECT_EQ(r.impl.getTypeUri(u"Krel.String"), r.impl.krelUri.str());
    // A name without a dot has no package part to derive a URI from, so the answer is empty.
    EXPECT_EQ(r.impl.getTypeUri(u"NoDot"), u"");
    const Context attribute = r.impl.createAttribute(u"Krel.String", u"Name", u"N", element);
    EXPECT_TRUE(attribute.isAttribute() && !attribute.isElement());
    // The attribute was made with `element` as its parent and so takes over that Context's role
    // name.
    EXPECT_EQ(attribute.parentRoleName().to_string(), "packagedElement");
}

// One relative or absolute reference text and the path it should become. An empty `base` means
// that the element has no BASE attribute.
struct BaseCase {
    const char* name;
    const char* text;
    const char* base;
    const char* expected;
};

// Each case runs as a test of its own with a new reader, so the stack of reference bases starts
// empty.
class ReferenceBases : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ReferenceBases, RelativePathsTakeTheInnermostMatchingBase) {
    Reader r;
    // /A declares X -> /L1 (default) and Y -> /LY; its sub-package /A/B declares X -> /L2.
    r.impl.referenceBaseStack.push_back({u"/A", {{u"X", true, u"/L1"}, {u"Y", false, u"/LY"}}});
    // The stack runs from the outer package to the inner one. /A/B goes last, so its labels are
    // looked at first.
    r.impl.referenceBaseStack.push_back({u"/A/B", {{u"X", false, u"/L2"}}});
    const BaseCase& c = GetParam();
    Context reference = withText(event("SDG-CAPTION-REF", true), c.text);
    // The attribute is left out when the case names no base, because a missing BASE is what
    // selects the default.
    if (*c.base) reference.addAttribute(Krel::String(), u"BASE", Krel::String(c.base));
    // For BASE "X" the inner /A/B answers with /L2, and "T" becomes "/L2/T". Without BASE the
    // inner X is passed over, as it is not a default, and the default of /A gives "/L1/T".
    EXPECT_EQ(r.impl.getAbsoluteReference(reference).to_string(), c.expected);
    r.impl.referenceBaseStack.clear();
}

// Beside the matching labels, the last two rows fix what is not changed: a path with a leading
// slash ignores its BASE, and a label that no open package declares leaves the text relative and
// does not fall back to the default.
const BaseCase kBaseCases[] = {
    {"InnerLabelWins", "T", "X", "/L2/T"},
    {"OuterLabelFoundFromInside", "T", "Y", "/LY/T"},
    {"DefaultWithoutBase", "T", "", "/L1/T"},
    {"AbsolutePathUnchanged", "/Abs/T", "X", "/Abs/T"},
    {"UnknownLabelStaysRelative", "T", "Z", "T"},
};

// The case's name becomes part of the test's name, so it has to be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceBases, ::testing::ValuesIn(kBaseCases),
                         [](const ::testing::TestParamInfo<BaseCase>& info) { return info.param.name; });

// An alias can lead to another alias, so the look-up follows the chain to its end and must stop on
// chains that return to where they began.
TEST(ReaderReferences, AliasesAreFollowedAndCyclesEnd) {
    Reader r;
    // Three shapes: the chain /A, /B, /C; the self-reference /S; and the circle of /X and /Y.
    r.impl.referenceAliases = {{u"/A", u"/B"}, {u"/B", u"/C"}, {u"/S", u"/S"}, {u"/X", u"/Y"}, {u"/Y", u"/X"}};
    EXPECT_EQ(r.impl.updateReference(u"/A"), u"/C");
    EXPECT_EQ(r.impl.updateReference(u"/S"), u"/S");
    // From /X the chain leads to /Y, whose alias is the start again, so /Y is the answer.
    EXPECT_EQ(r.impl.updateReference(u"/X"), u"/Y");
    EXPECT_EQ(r.impl.updateReference(u"/Other"), u"/Other");
    // Only /C has an object. Resolving /A finds it, which shows that resolveReference applies the
    // aliases before it asks for the object.
    const Krel::ClassObject c = r.make("Velmora.metamodel.arplatform.common.Package", "/C");
    EXPECT_EQ(r.impl.resolveReference(u"/A"), c);
}

// One path can be read with several UUIDs, so pathToUuid keeps them all, and resolving tries them
// in turn until one has an object.
TEST(ReaderReferences, UuidsReadUnderAPathAreTriedInReadingOrder) {
    Reader r;
    r.impl.pathToUuid.emplace(u"/P", u"u1");
    r.impl.pathToUuid.emplace(u"/P", u"u2");
    // Only u2 is registered, so u1 is tried without success and the search goes on.
    const Krel::ClassObject second = r.make("Velmora.metamodel.arplatform.common.Package", "u2");
    EXPECT_EQ(r.impl.resolveReference(u"/P"), second);
    // With u1 registered too, the earlier UUID wins over the one found a moment ago, so the
    // previous answer must not be kept as final.
    const Krel::ClassObject first = r.make("Velmora.metamodel.arplatform.common.Package", "u1");
    EXPECT_EQ(r.impl.resolveReference(u"/P"), first);
}

// The index gives each path text a node and keeps recent answers to save look-ups. The checks aim
// at those kept answers: they must not outlive a change or be given for another text.
TEST(ReaderReferences, PathIndexFindsEachTextsOwnNodeWhateverWasAskedBefore) {
    using mmArplatform::Transforms::PathIndex;
    PathIndex index;
    // A text asked for before it is read is found once it is.
    EXPECT_EQ(index.find(u"/A/B"), PathIndex::kNone);
    // The failed look-up just above must not be remembered, or the next find would still answer
    // kNone after the path was added.
    const PathIndex::Node b = index.add(u"/A/B");
    EXPECT_EQ(index.find(u"/A/B"), b);
    EXPECT_EQ(index.find(u"/A/B"), b);
    EXPECT_EQ(index.find(u"/A"), index.add(u"/A"));
    EXPECT_NE(index.find(u"/A"), b);
    EXPECT_EQ(index.find(u"/A/B/C"), PathIndex::kNone);
    // More texts than the answers kept: asked for over and over, in two orders, each finds its node.
    std::vector<PathIndex::Node> nodes;
    const auto text = [](int i) {
        const std::string digits = std::to_string(i);
        return u"/P/E" + std::u16string(digits.begin(), digits.end());
    };
    // Every text gets its node before the first look-up, so a wrong answer below can come only
    // from finding, not from adding.
    for (int i = 0; i < 3000; ++i) nodes.push_back(index.add(text(i)));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3000; ++i) {
            // The second round goes backwards, from 2999 down to 0, so the look-ups meet the kept
            // answers in a different order.
            const int k = round == 0 ? i : 2999 - i;
            ASSERT_EQ(index.find(text(k)), nodes[k]) << k;
        }
    // The node given at the start is still right after the index has grown by 3000 paths.
    EXPECT_EQ(index.find(u"/A/B"), b);
}

// handleReferences answers a reference it cannot serve with an element that has no object. The
// framework then has nothing to link, and the unresolved path can be treated elsewhere.
TEST(ReaderReferences, LinkerAnswersEmptyForEmptyOrUnknownPaths) {
    Reader r;
    Krel::Serializer::Reference ref;
    ref.object = r.make("Velmora.metamodel.arplatform.common.Sdg", "/S");
    ref.property = ref.object.getMetaClass().getProperty("sdgCaptionRef");
    EXPECT_FALSE(r.impl.handleReferences(Krel::String(), ref).object.isValid());
    ref.value = u"/Unknown";
    EXPECT_FALSE(r.impl.handleReferences(Krel::String(), ref).object.isValid());
    const Krel::ClassObject caption = r.make("Velmora.metamodel.arplatform.common.SdgCaption", "/Cap");
    ref.value = u"/Cap";
    // With a known path the answer is complete, and its target is the object registered under that
    // path.
    const Krel::Serializer::LinkedElement linked = r.impl.handleReferences(Krel::String(), ref);
    EXPECT_TRUE(linked.isComplete());
    EXPECT_EQ(linked.target, caption);
}

// Positions as the import's reader gives them: the Context's own when it has one.
struct FixedLocation : mmArplatform::LocationHandler {
    Tamsk::Location getLocation() override { return Tamsk::Location("current.arxml", 99); }
};

TEST(ReaderReferences, UnresolvedReferenceElementKeepsItsPathAndIsReportedOnce) {
    Reader r;
    Messages messages;
    const boost::shared_ptr<mmArplatform::LocationHandler> location(new FixedLocation());
    r.transformer->setLocationHandler(location);
    const Krel::ClassObject sdg = r.make("Velmora.metamodel.arplatform.common.Sdg", "/S");
    Context ref = r.impl.createReference(u"Velmora.metamodel.arplatform.common.SdgCaption", u"sdgCaptionRef", u"/Nowhere",
                                         Context(), Tamsk::Location("f.arxml", 12));
    // Sets the property on the object directly. A valid target would be linked here; /Nowhere has
    // none.
    r.impl.processReferenceElement(sdg, sdg.getMetaClass().getProperty("sdgCaptionRef"), ref);
    // The reference keeps its path through a stand-in and is reported as unresolved.
    ASSERT_EQ(messages.keys(), std::vector<std::string>{"unresolvedReference"});
    EXPECT_EQ(messages.stream.messages[0].getFile(), "f.arxml");
    EXPECT_EQ(messages.stream.messages[0].getLine(), 12);
    // The property is set although no object has the path, which keeps the reference in the model.
    EXPECT_TRUE(sdg.isSet("sdgCaptionRef"));
}

// A stand-in keeps the DEST last read for its path before it was made: DESTs read after one
// stand-in count for the next.
TEST(ReaderReferences, StandInKeepsTheLastDestReadForItsPath) {
    Reader r;
    Messages messages;
    int sdgs = 0;
    // getAbsoluteReference records the DEST as a side effect of making the path absolute. The
    // paths here start with a slash, so they come back unchanged.
    const auto read = [&](const char* path, const char* dest) {
        Context reference = withText(event("SDG-CAPTION-REF", true), path);
        reference.addAttribute(Krel::String(), u"DEST", Krel::String(dest));
        EXPECT_EQ(r.impl.getAbsoluteReference(reference).to_string(), path);
    };
    const auto standInDest = [&](const char16_t* path) {
        const Krel::ClassObject sdg =
            r.make("Velmora.metamodel.arplatform.common.Sdg", ("/S" + std::to_string(++sdgs)).c_str());
        const Context ref = r.impl.createReference(u"Velmora.metamodel.arplatform.common.SdgCaption", u"sdgCaptionRef",
                                                   path, Context(), Tamsk::Location("f.arxml", 12));
        r.impl.processReferenceElement(sdg, sdg.getMetaClass().getProperty("sdgCaptionRef"), ref);
        const Krel::ClassObject standIn(sdg.get("sdgCaptionRef"));
        const auto info =
            mmArplatform::ToolInfoHelper::getExternalInfo(standIn, Krel::String(mmArplatform::kReferenceDestKind));
        return info ? info->str().to_string() : std::string();
    };
    read("/Nowhere", "SDG-CAPTION");
    read("/Elsewhere", "FIRST");
    // /Nowhere is read a second time with another path in between, so the later DEST has to
    // replace the one recorded first, not just the one recorded last.
    read("/Nowhere", "SDG");
    EXPECT_EQ(standInDest(u"/Nowhere"), "SDG");
    read("/Elsewhere", "SECOND");
    EXPECT_EQ(standInDest(u"/Elsewhere"), "SECOND");
    EXPECT_EQ(standInDest(u"/Unread"), "");
    // Many paths: the table grows and each keeps its own DEST.
    for (int i = 0; i < 300; ++i) read(("/P" + std::to_string(i)).c_str(), ("D" + std::to_string(i)).c_str());
    EXPECT_EQ(standInDest(u"/P7"), "D7");
    EXPECT_EQ(standInDest(u"/P299"), "D299");
    // The second reference to /Nowhere gives the same DEST after 300 further paths were recorded.
    EXPECT_EQ(standInDest(u"/Nowhere"), "SDG");
}

// A handler at a position of its own.
struct NamedLocation : mmArplatform::LocationHandler {
    // The file name tells two handlers apart; the line, 7, is the same for both.
    explicit NamedLocation(const char* file) : file(file) {}
    Tamsk::Location getLocation() override { return Tamsk::Location(file, 7); }
    std::string file;
};

// A Context's stored position goes before the handler's. The handler is the fallback, and just the
// one set last counts.
TEST(ReaderContexts, PositionsComeFromTheContextElseFromTheLatestHandler) {
    Reader r;
    const Context bare = event("X");
    EXPECT_TRUE(mmArplatform::LocationHandler::isempty(r.impl.getLocation(bare)));  // no handler yet
    boost::shared_ptr<mmArplatform::LocationHandler> first(new NamedLocation("first.arxml"));
    boost::shared_ptr<mmArplatform::LocationHandler> second(new NamedLocation("second.arxml"));
    r.transformer->setLocationHandler(first);
    // The second call replaces the first handler. `first` stays alive to the end of the test, yet
    // its position is not used.
    r.transformer->setLocationHandler(second);
    EXPECT_EQ(r.impl.getLocation(bare).getFileName(), "second.arxml");
    EXPECT_EQ(r.impl.getLocation(bare).getLine(), 7u);

    // A stored position and the one expected back for it.
    struct Case {
        const char* file;
        unsigned line;
        const char* expectedFile;
        unsigned expectedLine;
    };
    const Case cases[] = {
        {"stored.arxml", 12, "stored.arxml", 12},
        {"stored.arxml", 0, "stored.arxml", 0},  // a file name alone is a known position
        {"", 5, "", 5},
        {"", 0, "second.arxml", 7},  // nothing stored: the current position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ":" + std::to_string(c.line));
        Context located = event("X");
        located.setLocation(Tamsk::Location(c.file, c.line));
        const Tamsk::Location at = r.impl.getLocation(located);
        EXPECT_EQ(at.getFileName(), c.expectedFile);
        EXPECT_EQ(at.getLine(), c.expectedLine);
    }

    // Once the handler is gone (the import's reader lives for one read), positions are empty.
    second.reset();
    // Dropping the test's own pointer is enough to end the handler, so the reader does not keep it
    // alive. It also does not return to `first`, which still exists.
    EXPECT_TRUE(mmArplatform::LocationHandler::isempty(r.impl.getLocation(bare)));
}

// A number's text and the value it should give; -1 marks a text that is refused.
struct DecimalCase {
    const char* text;
    double value;
};

const double kInfinity = std::numeric_limits<double>::infinity();

// Checks which prefix selects which base, what happens at the limits and which spellings are
// refused.
TEST(DecimalValue, IntegerNotationsAndDecimalText) {
    // "017" is octal, 1 * 8 + 7 = 15, while "08" has a digit that octal lacks and is read as
    // decimal 8. 0xFFFFFFFF is cut to 2147483647. Only a lower-case 0x without a sign counts as
    // hexadecimal. In the binary form leading zeros do not count towards the length, so a long row
    // of them before a 1 is still 1.
    const DecimalCase cases[] = {
        {"0x1F", 31},       {"0x7FFFFFFF", 2147483647.0}, {"0xFFFFFFFF", 2147483647.0}, {"017", 15},
        {"00", 0},          {"08", 8},                    {"0", 0},                     {"0b101", 5},
        {"0X1F", -1},       {"-0x10", -1},                {"1.5e3", 1500},
        // The infinities as the export writes them and in the limits' capital form.
        {"inf", kInfinity}, {"-inf", -kInfinity}, {"INF", kInfinity}, {"+INF", kInfinity}, {"-INF", -kInfinity},
        {"0b1111111111111111111111111111111111111111111111111111111111111111", 18446744073709551615.0},
        {"0b0000000000000000000000000000000000000000000000000000000000000000001", 1},
    };
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(c.text);
        // -1 stands for "refused" whether the function throws or leaves the value alone; no
        // accepted row has that value.
        double value = -1;
        try {
            mmArplatform::Transforms::getDecimalValue(Krel::String(c.text), value);
        } catch (const std::exception&) {
            value = -1;
        }
        EXPECT_EQ(value, c.value);
    }
    // One binary digit too many for 64 bits throws, and the caller's variable keeps its 7: the
    // result is written only once the text is known to fit.
    double value = 7;
    EXPECT_THROW(mmArplatform::Transforms::getDecimalValue(
                     u"0b11111111111111111111111111111111111111111111111111111111111111111", value),
                 std::overflow_error);
    EXPECT_EQ(value, 7);
}

// Two static helpers: the test whether a text is a real number as a whole, and the sorting of a
// conversion's scales into those with a text and those with a fraction.
TEST(DecimalValue, NumericalTextAndScalePartition) {
    // Accepted are signs, a bare point on either side, leading zeros, more digits than a double
    // can hold, and the names of infinity and not-a-number.
    for (const char16_t* yes : {u"1.5", u"-2e10", u"nan", u"INFINITY", u"+7", u"5.", u".5", u"-nan(x)", u"007",
                                u"12345678901234567890.5", u"1.12345678901234567890"})
        EXPECT_TRUE(Impl::stringIsNumerical(yes)) << Krel::String(yes).to_string();
    // The whole text has to be used up, so blanks on either side, an unfinished exponent or a
    // comma refuse it. So does 0x10, although getDecimalValue reads hexadecimal, and 1e999, which
    // exceeds the range of a double.
    for (const char16_t* no : {u"", u"1.5 ", u"1e", u"abc", u"-", u" 1", u"(1)", u"1e999", u"1.5.2", u"0x10", u"1,5"})
        EXPECT_FALSE(Impl::stringIsNumerical(no)) << Krel::String(no).to_string();
    // Beyond the largest real the conversion fails, as the full check says.
    EXPECT_FALSE(Impl::stringIsNumerical(std::u16string(400, u'9')));
    // Scale 0 has a text, scale 1 a numerator and a denominator, and scale 2 a numerator alone.
    std::vector<Impl::SemanticInfo> scales(3);
    scales[0].text = u"ON";
    scales[1].numerator = {1};
    scales[1].denominator = {2};
    scales[2].numerator = {3};
    std::vector<std::size_t> text, rational;
    // Fills the two lists with indices into `scales`. Index 2 lands in neither: without a
    // denominator the scale is no fraction, and it has no text.
    Impl::partitionCompuScales(scales, text, rational);
    EXPECT_EQ(text, std::vector<std::size_t>{0});
    EXPECT_EQ(rational, std::vector<std::size_t>{1});
}

// A UNIT-REF gives its owner a Unit reference, except in a lookup-table type, where the unit
// belongs to the axis being read.
TEST(ReaderTypeDefinitions, UnitRefGoesToTheAxisOfALookupTable) {
    // Six lookup-table categories, then an ordinary one and a type without a recorded category.
    for (const char16_t* category : {u"CURVE", u"MAP", u"CUBOID", u"CUBE_4", u"COM_AXIS", u"VAL_BLK", u"VALUE", u""}) {
        SCOPED_TRACE(Krel::String(category).to_string());
        Reader r;
        // The handler finds the category by the qualified name of the open type, here /P/T, so
        // path and map key have to agree.
        r.impl.shortNamePath = {u"P", u"T"};
        if (*category) r.impl.typeCategories[u"/P/T"] = category;
        // While recording, a reference the handler makes is kept in pendingSequence, where it can
        // be counted. The returned sequence is then empty in both branches.
        r.impl.recording = true;
        const ContextSequence result = r.impl.postProcessUnitRef(withText(event("UNIT-REF", true), "/P/U"));
        EXPECT_TRUE(result.empty());
        // Everything but VALUE and the missing category is expected to give the unit to the axis.
        const bool axis = *category && std::u16string(category) != u"VALUE";
        EXPECT_EQ(r.impl.currentAxis.unitRef, axis ? u"/P/U" : u"");
        // Exactly one of the two places receives the unit: the current axis or a pending reference
        // with the role Unit.
        ASSERT_EQ(r.impl.pendingSequence.size(), axis ? 0u : 1u);
        if (!axis) {
            EXPECT_TRUE(r.impl.pendingSequence[0].isReference());
            EXPECT_EQ(r.impl.pendingSequence[0].roleName().to_string(), "Unit");
            EXPECT_EQ(r.impl.pendingSequence[0].value().to_string(), "/P/U");
        }
        r.impl.recording = false;
        r.impl.shortNamePath.clear();
    }
}

// After an Integer is complete, the hook derives its size in bits from its limits. It does so only
// with both limits present and finite.
TEST(ReaderModelHooks, IntegerSizeFromItsLimits) {
    struct Case {
        double min, max;
        bool hasMin;
        long long size;  // -1: unchanged
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 0 to 255 and -128 to 127 both need 8 bits. In the third row the lower limit is missing, and
    // the last two have an infinite limit, so the size stays unset.
    const Case cases[] = {{0, 255, true, 8}, {-128, 127, true, 8}, {0, 255, false, -1}, {0, inf, true, -1}, {inf, 5, true, -1}};
    Reader r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        mm::types::Integer integer(r.model.createObject(Krel::String(mm::types::Integer::ScriptName)));
        // The lower limit is left unset, not set to zero, because the hook distinguishes a missing
        // limit from the value 0.
        if (c.hasMin) integer.setMinValue(Krel::Real(c.min));
        integer.setMaxValue(Krel::Real(c.max));
        r.impl.handleComposites(Context(), integer);
        if (c.size < 0) {
            EXPECT_FALSE(integer.hasSize());
        } else {
            ASSERT_TRUE(integer.hasSize());
            EXPECT_EQ(integer.size().getValue(), c.size);
        }
    }
}

// A recorded sequence is replayed onto an existing object: element starts make and enter a child,
// ends return to the parent, and what lies between is set on the object entered last.
TEST(ReaderModelHooks, ReplayCreatesNestedObjectsAndResolvesReferences) {
    Reader r;
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
    const Krel::ClassObject target = r.make("Velmora.metamodel.arplatform.common.Package", "/Lib");
    // The sequence opens a ReferenceBase, gives it a label and a reference, closes it and then
    // sets an attribute outside it.
    ContextSequence replay;
    const Context base =
        r.impl.createElement(u"Velmora.metamodel.arplatform.common.ReferenceBase", u"ReferenceBase", u"", Context());
    replay.addContext(base);
    replay.addContext(r.impl.createAttribute(u"Krel.String", u"ShortLabel", u"L", base));
    replay.addContext(r.impl.createReference(u"Velmora.metamodel.arplatform.common.Package", u"Package", u"/Lib", base,
                                             Tamsk::Location()));
    // Without this end the category that follows would be set on the ReferenceBase and not on the
    // package.
    replay.addContext(Impl::endOf(base));
    replay.addContext(r.impl.createAttribute(u"Krel.String", u"category", u"C", Context()));
    r.impl.applyContextSequence(package, replay);
    const Krel::Sequence<Krel::Object> bases = package.getValues("ReferenceBase");
    ASSERT_EQ(bases.size(), 1u);
    const Krel::ClassObject made(bases.at(0));
    EXPECT_EQ(Krel::ValueObject(made.get("ShortLabel")).asString().to_string(), "L");
    // The reference was recorded as the text /Lib; the replay resolved it to the object registered
    // under that path.
    EXPECT_EQ(Krel::ClassObject(made.get("Package")), target);
    EXPECT_EQ(Krel::ValueObject(package.get("category")).asString().to_string(), "C");
}

// Starts and ends have to match within one sequence. An end without a start would leave the target
// object itself, and a start without an end would leave a child open; both raise an exception.
TEST(ReaderModelHooks, UnbalancedReplayRaisesTheAssertion) {
    Reader r;
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
    ContextSequence tooManyEnds;
    tooManyEnds.addContext(Impl::endContext());
    EXPECT_THROW(r.impl.applyContextSequence(package, tooManyEnds), Krel::Exception);
    ContextSequence open;
    open.addContext(r.impl.createElement(u"Velmora.metamodel.arplatform.common.AdminData", u"adminData", u"/P/A", Context()));
    EXPECT_THROW(r.impl.applyContextSequence(package, open), Krel::Exception);
}

// A role the object's class lacks is reported and left out: an attribute, a reference, and a nested
// element with all it holds; what follows still lands on the object.
TEST(ReaderModelHooks, UnknownRoleIsReportedAndLeftOut) {
    // The unknown element holds an attribute and a further element, both with roles the package
    // does have. That makes visible if the replay sets them on the wrong object.
    Reader r;
    Messages messages;
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
    ContextSequence replay;
    replay.addContext(r.impl.createAttribute(u"Krel.String", u"noSuchRole", u"x", Context()));
    replay.addContext(r.impl.createElement(u"Velmora.metamodel.arplatform.common.AdminData", u"noSuchChild", u"/P/A",
                                           Context()));
    // This value must not reach the package, although `category` is one of its roles: it belongs
    // to the element left out.
    replay.addContext(r.impl.createAttribute(u"Krel.String", u"category", u"inner", Context()));
    replay.addContext(r.impl.createElement(u"Velmora.metamodel.arplatform.common.AdminData", u"adminData", u"/P/B",
                                           Context()));
    // The first end closes the inner adminData and the second the unknown element. Skipping has to
    // count the nesting; stopping at the first end would leave the second without a start.
    replay.addContext(Impl::endContext());
    replay.addContext(Impl::endContext());
    replay.addContext(r.impl.createAttribute(u"Krel.String", u"category", u"C", Context()));
    r.impl.applyContextSequence(package, replay);
    // One message for the attribute and one for the element. What the element holds is skipped
    // without further messages.
    EXPECT_EQ(messages.keys(), (std::vector<std::string>{"xmlReaderNoSuchProperty", "xmlReaderNoSuchProperty"}));
    EXPECT_EQ(Krel::ValueObject(package.get("category")).asString().to_string(), "C");
    EXPECT_FALSE(Krel::ClassObject(package.get("adminData")).isValid());
}

// A size recorded while reading the type goes before the one the limits would give.
TEST(ReaderModelHooks, RecordedIntegerSizeTakesThePlaceOfTheLimits) {
    Reader r;
    // Made through the merger with the id /T/I, so that the hook can find the object's entry in
    // integerTypeNames, which is keyed by path.
    mm::types::Integer integer(r.merger.createObject(r.model, r.impl.typesUri,
                                                     Krel::String(mm::types::Integer::ScriptName), u"/T/I"));
    integer.setMinValue(Krel::Real(0));
    integer.setMaxValue(Krel::Real(255));
    r.impl.integerTypeNames[u"/T/I"] = 16;
    // The limits 0 and 255 alone would give 8, so 16 can come only from the recorded entry.
    r.impl.handleComposites(Context(), integer);
    ASSERT_TRUE(integer.hasSize());
    EXPECT_EQ(integer.size().getValue(), 16);
    // A negative entry leaves the size to the limits.
    r.impl.integerTypeNames[u"/T/I"] = -1;
    // The hook runs again on the same object and replaces the 16 with the 8 that follows from its
    // limits.
    r.impl.handleComposites(Context(), integer);
    EXPECT_EQ(integer.size().getValue(), 8);
}

// The replay treats a Context by the property it meets, not by its kind alone: value properties
// take the text, reference properties take it as a path, and derived references are passed over.
TEST(ReaderModelHooks, ReplayedValuesNeedValuePropertiesAndDerivedReferencesAreLeftAlone) {
    Reader r;
    Messages messages;
    const Krel::ClassObject package = r.make("Velmora.metamodel.arplatform.common.Package", "/P");
    const Krel::ClassObject base = r.make("Velmora.metamodel.arplatform.common.ReferenceBase", "/P/RB");
    const Krel::ClassObject baseType = r.make("Velmora.metamodel.types.SwBaseType", "/P/B");
    // Makes an attribute and then changes its kind, which gives a value element without other
    // differences.
    const auto valueElement = [&](const char16_t* role, const char16_t* value) {
        Context c = r.impl.createAttribute(u"Krel.String", role, value, Context());
        c.setKinds(Context::ValueElementKind);
        return c;
    };
    ContextSequence onPackage;
    onPackage.addContext(valueElement(u"category", u"C"));
    onPackage.addContext(valueElement(u"adminData", u"x"));  // an object property: reported, nothing set
    r.impl.applyContextSequence(package, onPackage);
    EXPECT_EQ(Krel::ValueObject(package.get("category")).asString().to_string(), "C");
    EXPECT_FALSE(package.isSet("adminData"));
    EXPECT_EQ(messages.keys(), std::vector<std::string>{"xmlReaderNotValueObject"});

    // An attribute on a reference property is a path; on a derived one it does nothing.
    ContextSequence onBase;
    onBase.addContext(r.impl.createAttribute(u"Krel.String", u"Package", u"/P", Context()));
    r.impl.applyContextSequence(base, onBase);
    EXPECT_EQ(Krel::ClassObject(base.get("Package")), package);
    ContextSequence onBaseType;
    onBaseType.addContext(r.impl.createAttribute(u"Krel.String", u"Types", u"/Nowhere", Context()));
    r.impl.applyContextSequence(baseType, onBaseType);
    // The list still has its one earlier key, so neither the resolved path nor the unknown path on
    // the derived reference was reported.
    EXPECT_EQ(messages.keys(), std::vector<std::string>{"xmlReaderNotValueObject"});
}

// --- Proxies through their hook ---------------------------------------------------------------

struct PortCase {
    // One interface and port declaration with the port expected from them; the empty texts below
    // mean that nothing is made, linked or reported.
    const char* name;
    const char* interfaceClass;
    const char* interfaceKind;  // the DEST text
    Impl::PortKind kind;
    const char* portClass;  // "" when no port is made
    // The role under which the component owns the port, which replaces the general ownedPort of
    // the proxy reference.
    const char* ownerRole;
    const char* message;  // "" when none
};

// Records a port proxy of the component /P/C, as the port handlers do, and gives its proxy reference.
Krel::Serializer::Reference recordPort(Reader& r, const Krel::ClassObject& component, const char* interfacePath,
                                       const char* interfaceKind, Impl::PortKind kind) {
    // What is known of a port when its element ends: its path, its name, the interface's path and
    // DEST, and whether it is provided, required or both. Its class depends on the interface,
    // which may be read later, so the port is made only when the proxy is resolved.
    Impl::PortProxy proxy;
    proxy.elementId = u"/P/C/Port";
    proxy.name = u"Port";
    proxy.interfacePath = Krel::String(interfacePath).str();
    proxy.interfaceDest = Krel::String(interfaceKind).str();
    proxy.kind = kind;
    // The map is keyed by the same path the reference carries in `value`; the hook finds the proxy
    // through it. Recording again under this path replaces the proxy.
    r.impl.portProxies[proxy.elementId] = proxy;
    Krel::Serializer::Reference ref;
    ref.object = component;
    ref.roleName = u"ownedPort";
    ref.typeName = u"PortPrototypeProxy";
    ref.value = u"/P/C/Port";
    return ref;
}

// Each case has a reader of its own, because a made port stays registered under /P/C/Port.
class PortProxies : public ::testing::TestWithParam<PortCase> {};

// Records a proxy, resolves it through the hook and checks the port's class, name, interface and
// owner role, or the message when no port can be made.
TEST_P(PortProxies, PortClassFollowsInterfaceAndDeclaration) {
    const PortCase& c = GetParam();
    Reader r(false);
    Messages messages;
    const Krel::ClassObject component = r.make("Velmora.metamodel.arplatform.component.AtomicComponent", "/P/C");
    const Krel::ClassObject iface = r.make(c.interfaceClass, "/P/I");
    const Krel::Serializer::Reference ref = recordPort(r, component, "/P/I", c.interfaceKind, c.kind);
    const Krel::Serializer::LinkedElement linked = r.impl.handleProxyReferences(ref.value, ref);
    if (*c.portClass) {
        ASSERT_TRUE(linked.target.isValid());
        EXPECT_EQ(linked.target.getMetaClass().getName().to_string(), c.portClass);
        EXPECT_EQ(mm::arplatform::port::Port(linked.target).Name().to_string(), "Port");
        // The port is linked to the interface object when it is made, so no separate reference
        // remains to be resolved.
        EXPECT_EQ(mm::arplatform::port::Port(linked.target).Type(), mm::arplatform::interface::PortInterface(iface));
        // The port is registered under its path, so later references to /P/C/Port find the object
        // itself.
        EXPECT_EQ(r.resolver.resolveReference(u"/P/C/Port"), linked.target);
    } else {
        EXPECT_FALSE(linked.target.isValid());
    }
    // When no port is made the property is invalid too, and the case's empty owner role is
    // compared with an empty text.
    EXPECT_EQ(linked.property.isValid() ? linked.property.name() : std::string(), c.ownerRole);
    EXPECT_EQ(messages.keys(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>());
}

// Interface and declaration together choose the class: a sender-receiver interface gives
// DataSenderPort for a provided port and DataSenderReceiverPort for one that is both.
// Client-server and mode-switch interfaces have no such combined port and are reported. In the
// last row the DEST names another kind than the object found, so creation fails.
const PortCase kPortCases[] = {
    {"SenderReceiverP", "Velmora.metamodel.arplatform.interface.SenderReceiverInterface", "SENDER-RECEIVER-INTERFACE",
     Impl::PortKind::ProvidedPort, "DataSenderPort", "SenderPorts", ""},
    {"SenderReceiverPR", "Velmora.metamodel.arplatform.interface.SenderReceiverInterface", "SENDER-RECEIVER-INTERFACE",
     Impl::PortKind::ProvidedRequiredPort, "DataSenderReceiverPort", "SenderReceiverPorts", ""},
    {"NvDataR", "Velmora.metamodel.arplatform.interface.NvDataInterface", "NV-DATA-INTERFACE", Impl::PortKind::RequiredPort,
     "NvDataReceiverPort", "NvReceiverPorts", ""},
    {"ClientServerR", "Velmora.metamodel.arplatform.interface.ClientServerInterface", "CLIENT-SERVER-INTERFACE",
     Impl::PortKind::RequiredPort, "ClientPort", "ClientPorts", ""},
    {"ClientServerPR", "Velmora.metamodel.arplatform.interface.ClientServerInterface", "CLIENT-SERVER-INTERFACE",
     Impl::PortKind::ProvidedRequiredPort, "", "", "xmlReaderInvalidPRPortType"},
    {"ModeSwitchPR", "Velmora.metamodel.arplatform.interface.ModeSwitchInterface", "MODE-SWITCH-INTERFACE",
     Impl::PortKind::ProvidedRequiredPort, "", "", "xmlReaderInvalidModePort"},
    {"TriggerR", "Velmora.metamodel.arplatform.interface.TriggerInterface", "TRIGGER-INTERFACE", Impl::PortKind::RequiredPort,
     "TriggerReceiverPort", "TriggerReceiverPorts", ""},
    {"DestDoesNotFitInterface", "Velmora.metamodel.arplatform.interface.SenderReceiverInterface", "NV-DATA-INTERFACE",
     Impl::PortKind::RequiredPort, "", "", "xmlReaderCreatePortFailed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortProxies, ::testing::ValuesIn(kPortCases),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

// Goes through the ways a proxy can fail. One reader is used for all of them, so the message list
// grows from step to step.
TEST(PortProxiesFailures, UnknownInterfaceTriggerProvidedAndUnknownKind) {
    Reader r(false);
    Messages messages;
    const Krel::ClassObject component = r.make("Velmora.metamodel.arplatform.component.AtomicComponent", "/P/C");
    // The interface path has no object, which gives its own message, distinct from that of a
    // failed creation.
    Krel::Serializer::Reference ref = recordPort(r, component, "/P/Missing", "SENDER-RECEIVER-INTERFACE", Impl::PortKind::ProvidedPort);
    EXPECT_FALSE(r.impl.handleProxyReferences(ref.value, ref).target.isValid());
    EXPECT_EQ(messages.keys(), std::vector<std::string>{"xmlReaderCreatePortFailedIntf"});

    r.make("Velmora.metamodel.arplatform.interface.TriggerInterface", "/P/T");
    // A provided trigger port is valid AUTOSAR without a class in the model: reported, not made.
    recordPort(r, component, "/P/T", "TRIGGER-INTERFACE", Impl::PortKind::ProvidedPort);
    // `ref` can be used again, because the new proxy was recorded under the same path and took the
    // place of the first.
    EXPECT_FALSE(r.impl.handleProxyReferences(ref.value, ref).target.isValid());
    EXPECT_EQ(messages.keys(), (std::vector<std::string>{"xmlReaderCreatePortFailedIntf", "xmlReaderInvalidTriggerPort"}));

    // For a type name the hook does not know, the answer keeps the owner but has no target.
    ref.typeName = u"SomethingElseProxy";
    const Krel::Serializer::LinkedElement other = r.impl.handleProxyReferences(ref.value, ref);
    EXPECT_EQ(other.object, component);
    EXPECT_FALSE(other.target.isValid());
    // A known proxy type whose path was not recorded also ends without a target.
    ref.value = u"/Not/Recorded";
    ref.typeName = u"PortPrototypeProxy";
    EXPECT_FALSE(r.impl.handleProxyReferences(ref.value, ref).target.isValid());
}

// getMetaProperty keeps the properties it found by the class and the address of the role's text:
// every role of ten classes, asked of all of them in one text and in texts of their own, answers
// what the class's own lookup by name answers, and a role the class lacks is reported every time
// it is asked.
TEST(ReaderModelHooks, MetaPropertyFollowsTheClassAndTheRoleTextsContent) {
    Reader r(false);
    Messages messages;
    // Ten objects of different classes, so that one role text is asked of classes that have the
    // property and of classes that lack it.
    std::vector<Krel::ClassObject> objects;
    for (const char* name :
         {"Velmora.metamodel.arplatform.component.AtomicComponent", "Velmora.metamodel.arplatform.port.DataSenderPort",
          "Velmora.metamodel.arplatform.port.DataSenderPortInfo",
          "Velmora.metamodel.arplatform.port.DataReceiverQueuedPortComSpec",
          "Velmora.metamodel.arplatform.interface.SenderReceiverInterface",
          "Velmora.metamodel.arplatform.interface.FlowData", "Velmora.metamodel.arplatform.common.Package",
          "Velmora.metamodel.arplatform.common.Sdg", "Velmora.metamodel.types.Integer",
          "Velmora.metamodel.types.SwBaseType"})
        objects.push_back(r.model.createObject(Krel::String(name)));
    // Collects the role names of all ten classes. Names shared by several classes appear more than
    // once, which does no harm: they are just asked again.
    std::vector<std::string> roles;
    for (const Krel::ClassObject& object : objects)
        for (const Krel::ImmutableProperty& property : object.getMetaClass().getAllProperties())
            roles.push_back(property.name());
    roles.push_back("noSuchRole");
    std::size_t missing = 0;
    // The second round asks what the first has already looked up, so kept answers are checked as
    // well as new ones.
    for (int round = 0; round < 2; ++round)
        for (const std::string& role : roles) {
            // One text of the role asked of every class, and a text of its own for each.
            Context shared;
            shared.setRoleName(Krel::String(role));
            for (const Krel::ClassObject& object : objects) {
                // The class's own look-up by name bypasses whatever the reader keeps and serves as
                // the reference.
                const Krel::ImmutableProperty expected = object.getMetaClass().getProperty(Krel::String(role));
                // This text lives for one turn only, so its address may be given to another role's
                // text later. An answer found by address alone would then belong to the wrong
                // role.
                Context own;
                own.setRoleName(Krel::String(role));
                // The shared text is asked again after the separate one, to see that an answer for
                // equal content at another address does not disturb it.
                for (const Context* c : {&shared, &own, &shared}) {
                    EXPECT_EQ(r.impl.getMetaProperty(object, *c), expected) << role;
                    // Each failed question counts, repeated ones too, since keeping a failure must
                    // not silence its message.
                    if (!expected.isValid()) ++missing;
                }
            }
        }
    // Guards the comparison below: without a single missing role it would hold with two empty
    // lists.
    ASSERT_GT(missing, 0u);
    EXPECT_EQ(messages.keys(), std::vector<std::string>(missing, "xmlReaderNoSuchProperty"));
}

// A port should have a com spec for each element of its interface that has an implementation
// policy. The ones the file leaves out are appended after the recorded contents.
TEST(PortProxiesComSpecs, DefaultComSpecsOnlyForUndescribedElementsWithImplPolicy) {
    Reader r(false);
    const Krel::ClassObject iface = r.make("Velmora.metamodel.arplatform.interface.SenderReceiverInterface", "/P/I");
    // Builds the containment from the domain through AUTOSAR and P down to the interface I. The
    // element paths, such as /P/I/D, come from this chain, so the names and owners have to be set.
    mm::arplatform::common::Package package(r.model.createObject(u"Velmora.metamodel.arplatform.common.Package"));
    package.setName(u"P");
    mm::arplatform::common::AUTOSAR root(r.model.createObject(u"Velmora.metamodel.arplatform.common.AUTOSAR"));
    root.setName(u"AUTOSAR");
    r.domain.set("RootPackage", root);
    root.set("packagedElement", package);
    package.set("packagedElement", iface);
    iface.setFromText("Name", u"I");
    // Three elements: D and E get a policy below, F stays without one.
    for (const char16_t* name : {u"D", u"E", u"F"}) {
        Krel::ClassObject element = r.model.createObject(u"Velmora.metamodel.arplatform.interface.FlowData");
        element.setFromText("Name", name);
        iface.set("DataElements", element);
    }
    // The flag says whether the element is queued: D is not, E is. F has no entry and gets no com
    // spec.
    r.impl.swImplPolicyElements = {{u"/P/I/D", false}, {u"/P/I/E", true}};

    Impl::PortProxy proxy;
    proxy.kind = Impl::PortKind::RequiredPort;
    // A port info with a com spec for D.
    const Context info =
        r.impl.createElement(u"Velmora.metamodel.arplatform.port.DataReceiverPortInfo", u"info", u"", Context());
    const Context comSpec = r.impl.createElement(u"Velmora.metamodel.arplatform.port.DataReceiverNonqueuedPortComSpec",
                                                 u"comSpec", u"", Context());
    // The recorded contents are five Contexts: the info's start, its reference to D, the com
    // spec's start and end, and the info's end.
    proxy.contents.addContext(info);
    proxy.contents.addContext(r.impl.createReference(u"Velmora.metamodel.arplatform.common.Data", u"DataElements",
                                                     u"/P/I/D", Context(), Tamsk::Location()));
    proxy.contents.addContext(comSpec);
    proxy.contents.addContext(Impl::endOf(comSpec));
    proxy.contents.addContext(Impl::endOf(info));
    const ContextSequence result = r.impl.addMissingComSpecs(proxy, mm::arplatform::interface::PortInterface(iface), r.impl.swImplPolicyElements);
    // Five Contexts are added for E alone: D is described already and F has no policy. That makes
    // 5 + 5 = 10, with the new ones at indices 5 to 9.
    ASSERT_EQ(result.size(), proxy.contents.size() + 5);
    // The added group mirrors the recorded one: info at 5, reference at 6, com spec at 7 with its
    // end at 8, and the info's end at 9.
    EXPECT_EQ(result[5].typeName().to_string(), "Velmora.metamodel.arplatform.port.DataReceiverPortInfo");
    EXPECT_EQ(result[6].value().to_string(), "/P/I/E");
    EXPECT_EQ(result[7].typeName().to_string(), "Velmora.metamodel.arplatform.port.DataReceiverQueuedPortComSpec");
    EXPECT_TRUE(result[9].isEndElement());

    // A second port of the interface, a sender without port infos: both elements with a policy, in
    // the interface's order, each with the com spec of its policy.
    Impl::PortProxy sender;
    sender.kind = Impl::PortKind::ProvidedPort;
    const ContextSequence added = r.impl.addMissingComSpecs(sender, mm::arplatform::interface::PortInterface(iface), r.impl.swImplPolicyElements);
    // Nothing is recorded for this port, so D and E both get a group of five. D's starts at index
    // 0 and E's at 5, which puts their references at 1 and 6.
    ASSERT_EQ(added.size(), 10u);
    EXPECT_EQ(added[0].typeName().to_string(), "Velmora.metamodel.arplatform.port.DataSenderPortInfo");
    EXPECT_EQ(added[1].value().to_string(), "/P/I/D");
    EXPECT_EQ(added[2].typeName().to_string(), "Velmora.metamodel.arplatform.port.DataSenderNonqueuedPortComSpec");
    EXPECT_EQ(added[6].value().to_string(), "/P/I/E");
    EXPECT_EQ(added[7].typeName().to_string(), "Velmora.metamodel.arplatform.port.DataSenderQueuedPortComSpec");
}

// A type that only refers to another type gets its class from the end of the chain, so the chain
// has to be followed before the object can be made.
TEST(TypeProxies, ChainOfTypeReferencesEndsAtArraysAndStopsOnCycles) {
    Reader r(false);
    Messages messages;
    // /T/Ref leads to /T/Arr, while /T/A and /T/B refer to each other.
    r.impl.typeNameIds = {{u"/T/Ref", u"/T/Arr"}, {u"/T/A", u"/T/B"}, {u"/T/B", u"/T/A"}};
    r.impl.implementationTypeRefs[u"/T/Arr"] = u"ARRAY";
    // What was recorded when /T/Ref was read: its element and its name. The element names the
    // class Integer, which the end of the chain overrules.
    ContextSequence recorded;
    const Context element = r.impl.createElement(u"Velmora.metamodel.types.Integer", u"packagedElement", u"/T/Ref", Context());
    recorded.addContext(element);
    recorded.addContext(r.impl.createAttribute(u"Krel.String", u"Name", u"Ref", element));
    r.impl.implementationTypeSequences[u"/T/Ref"] = recorded;
    // From /T/A the chain reaches /T/B, whose next step is the start again, so it ends at /T/B.
    EXPECT_EQ(r.impl.getTypeReferenceChainEnd(u"/T/A"), u"/T/B");

    Krel::Serializer::Reference ref;
    ref.typeName = u"PrimitiveImplementationTypeProxy";
    ref.value = u"/T/Ref";
    // The chain ends at an array, so a Matrix is made in place of the recorded Integer. The
    // recorded name is still applied, and the object is registered under /T/Ref.
    const Krel::ClassObject matrix = r.impl.handleProxyReferences(ref.value, ref).target;
    ASSERT_TRUE(matrix.isValid());
    EXPECT_EQ(matrix.getMetaClass().getName().to_string(), "Matrix");
    EXPECT_EQ(Krel::ValueObject(matrix.get("Name")).asString().to_string(), "Ref");
    EXPECT_EQ(r.resolver.resolveReference(u"/T/Ref"), matrix);

    // Neither semantics nor a base type: reported, no type.
    ref.value = u"/T/A";
    EXPECT_FALSE(r.impl.handleProxyReferences(ref.value, ref).target.isValid());
    EXPECT_EQ(messages.keys(), std::vector<std::string>{"noBaseTypeRef"});
}

// The data types' tables order and match their path keys by comparing four units at a time: the
// answers are those of the text operators, for texts that differ inside a block of four or after
// it, in length only, and in units whose bytes order otherwise than the units (0x00FF < 0x0100,
// 0x7FFF < 0x8000 < 0xFFFF).
TEST(TypeTables, PathOrderAndEqualityAreThoseOfTheTexts) {
    // The list includes texts that are beginnings of one another and pairs that differ in one
    // unit. In little-endian memory 0x00FF is FF 00 and 0x0100 is 00 01, so comparing bytes from
    // the front would put them the wrong way round.
    const std::u16string texts[] = {
        u"", u"/", u"/A", u"/A/B", u"/A/C", u"/A/B/", u"/A/B/C", u"/A/B/D", u"/A/B/C/D",
        u"/Types/Impl_1", u"/Types/Impl_10", u"/Types/Impl_2", u"/Types/Impl_1!INLINED_TYPE!",
        std::u16string(u"/A/\u00FF"), std::u16string(u"/A/\u0100"), std::u16string(u"/A/\u7FFF"),
        std::u16string(u"/A/\u8000"), std::u16string(u"/A/\uFFFF"), std::u16string(u"/ABC\u00FFxyz"),
        std::u16string(u"/ABC\u0100xyz"), std::u16string(u"/ABCDEFG\u00FF"), std::u16string(u"/ABCDEFG\u0100"),
    };
    const Impl::PathLess less;
    const Impl::PathEqual equal;
    // Every text meets every other in both orders and also itself, so the check covers that a text
    // is not less than itself.
    for (const std::u16string& a : texts)
        for (const std::u16string& b : texts) {
            EXPECT_EQ(less(a, b), a < b) << Krel::String(a).to_string() << " < " << Krel::String(b).to_string();
            EXPECT_EQ(equal(a, b), a == b) << Krel::String(a).to_string() << " == " << Krel::String(b).to_string();
        }
}

// A table walked in the order of its keys gives the order of the texts: for keys that share no
// beginning, keys all sharing a long one (one of them that beginning itself), keys that differ only
// beyond the units sorted on first, and units whose bytes order otherwise than the units.
TEST(TypeTables, EntriesInKeyOrderFollowTheTexts) {
    // A long shared beginning pushes the differences far back, where the first units compared are
    // all equal.
    const std::u16string common = u"/Types/SomeLongPackageName/CM";
    std::vector<std::vector<std::u16string>> sets = {
        {u"/B", u"/A", u"", u"/A/B", u"/", u"/A/B/C", u"/AB"},
        {common, common + u"1", common + u"10", common + u"2", common + u"123456789", common + u"12345678",
         common + u"123456780", common + u"12345678/X", common + u"\u00FF", common + u"\u0100", common + u"\uFFFF"},
        {u"/P/abcdefghX", u"/P/abcdefghA", u"/P/abcdefgh", u"/P/abcdefg"},
    };
    // Each set gets a new table, since the walk covers all entries of a table.
    for (const std::vector<std::u16string>& keys : sets) {
        Impl::PathTable<int> table;
        // A std::set orders its texts by their own operator, independently of the table's
        // comparison.
        std::set<std::u16string> expected;
        int value = 0;
        for (const std::u16string& key : keys) {
            table[key] = value++;
            expected.insert(key);
        }
        std::vector<std::u16string> walked;
        // entriesInKeyOrder gives pointers to the table's entries, so the order is made for the
        // walk and the keys are read in place.
        for (const auto* entry : Impl::entriesInKeyOrder(table)) walked.push_back(entry->first);
        EXPECT_EQ(walked, std::vector<std::u16string>(expected.begin(), expected.end()));
    }
}

// The DEST table finds the DEST last recorded for each path, whatever the pairs recorded between:
// a pair recorded again after its path took another DEST is recorded again.
TEST(ReferenceDests, TheLastDestOfEachPathIsFound) {
    // A sequence of records and the DEST that should then be found for each path.
    struct Case {
        const char* name;
        std::vector<std::pair<std::u16string, std::u16string>> records;
        std::vector<std::pair<std::u16string, std::u16string>> expected;  // empty DEST: none
    };
    const Case cases[] = {
        {"BackToTheFirst", {{u"/a", u"X"}, {u"/a", u"Z"}, {u"/a", u"X"}}, {{u"/a", u"X"}}},
        {"Alternating", {{u"/a", u"X"}, {u"/b", u"Y"}, {u"/a", u"X"}, {u"/b", u"Y"}}, {{u"/a", u"X"}, {u"/b", u"Y"}}},
        {"ChangedBetweenOthers",
         {{u"/a", u"X"}, {u"/b", u"Y"}, {u"/a", u"Z"}, {u"/b", u"Y"}, {u"/a", u"X"}},
         {{u"/a", u"X"}, {u"/b", u"Y"}}},
        {"ThirdPathPushesOneOut",
         {{u"/a", u"X"}, {u"/b", u"Y"}, {u"/c", u"W"}, {u"/a", u"Z"}, {u"/c", u"W"}, {u"/a", u"X"}},
         {{u"/a", u"X"}, {u"/b", u"Y"}, {u"/c", u"W"}, {u"/d", u""}}},
    };
    for (const Case& c : cases) {
        // A new table for each case, so pairs remembered from one case cannot affect the next.
        mmArplatform::Transforms::ReferenceDestTable table;
        // A repeated pair may be skipped as already known, but only while it is still the path's
        // latest. In the first case X, Z, X must end at X: skipping the third record as a repeat
        // of the first would leave Z.
        for (const auto& record : c.records) table.record(Krel::String(record.first), Krel::String(record.second));
        for (const auto& expected : c.expected) {
            // The look-up gives a pointer to the kept DEST, or null for a path without a record.
            const Krel::String* dest = table.find(Krel::String(expected.first));
            if (expected.second.empty()) {
                EXPECT_EQ(dest, nullptr) << c.name;
            } else {
                ASSERT_NE(dest, nullptr) << c.name;
                EXPECT_EQ(std::u16string(dest->view()), expected.second) << c.name;
            }
        }
    }
}

// Pairs beyond what waits in one batch, and looks that come between the records: every path keeps
// the DEST read with it last.
TEST(ReferenceDests, TheLastDestHoldsOverManyPathsAndLooksBetweenRecords) {
    // The same path gets up to three records, far apart, with look-ups in between that may move
    // waiting pairs into the table.
    mmArplatform::Transforms::ReferenceDestTable table;
    const auto path = [](int i) { return Krel::String(u"/P/E" + Krel::String(std::to_string(i)).str()); };
    const int n = 10000;
    for (int i = 0; i < n; ++i) table.record(path(i), Krel::String(u"A"));
    // Every third path takes a second DEST, long after its first was recorded.
    for (int i = 0; i < n; i += 3) table.record(path(i), Krel::String(u"B"));
    // A look-up in the middle of the recording has to see the newest DEST and must not hinder
    // later records.
    ASSERT_NE(table.find(path(0)), nullptr);
    EXPECT_EQ(std::u16string(table.find(path(0))->view()), u"B");
    // Every sixth path returns to its first DEST.
    for (int i = 0; i < n; i += 6) table.record(path(i), Krel::String(u"A"));
    for (int i = 0; i < n; ++i) {
        const Krel::String* dest = table.find(path(i));
        ASSERT_NE(dest, nullptr) << i;
        // Path 3 is divisible by 3 but not by 6 and keeps B; path 6 went back to A; path 1 had no
        // second record and is still A.
        EXPECT_EQ(std::u16string(dest->view()), i % 3 == 0 && i % 6 != 0 ? u"B" : u"A") << i;
    }
    EXPECT_EQ(table.find(path(n)), nullptr);
}

// Work done on threads a chunk at a time in order, while this thread reads what it made: every item
// asked for is done by then, every item is done once, and the items never asked for are done when
// the work goes. Small counts run on this thread alone.
TEST(ReaderParts, ItemsAskedForInOrderAreDoneOnceAndTheRestWhenTheWorkGoes) {
    // No items, a small count and one large enough to be split into chunks.
    for (const std::size_t count : {std::size_t(0), std::size_t(100), std::size_t(20000)}) {
        std::vector<std::size_t> values(count, 0);
        // One counter more than there are items, so the array is not empty for a count of 0. The
        // counters are atomic because items may run on different threads.
        std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[count + 1]);
        // The values are stored explicitly, since before C++20 a default-constructed atomic has no
        // defined value.
        for (std::size_t i = 0; i < count; ++i) runs[i].store(0);
        // The work gets a range of items, from `begin` up to but not including `end`. It writes
        // values[i] without a lock, which is allowed only because each item is done once and read
        // after ready(i).
        const auto work = [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                values[i] = 3 * i + 1;
                ++runs[i];
            }
        };
        {
            // The block sets the lifetime: the destructor finishes what was not asked for, so the
            // checks after the block may read every item. `values` and `runs` are declared outside
            // because they have to outlive it.
            mmArplatform::Transforms::PartsInOrder<decltype(work)> parts(count, work);
            for (std::size_t i = 0; i < count / 2; ++i) {
                // Has to come before the read: it returns once item i is done, and reading earlier
                // would race with the thread that writes it.
                parts.ready(i);
                ASSERT_EQ(values[i], 3 * i + 1) << count << " " << i;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(values[i], 3 * i + 1) << count << " " << i;
            // A count of 1 rules out both an item left out and one done twice, for example by this
            // thread and another at the same time.
            ASSERT_EQ(runs[i].load(), 1) << count << " " << i;
        }
    }
}

// The path tables an import drops whole are handed to the thread that frees in the background:
// each gives up its slots, its waiting pairs and its nodes at once, and what it shared with its
// caller (the UUIDs, paths and DESTs read) stays the caller's once they are freed there.
TEST(ReferenceDests, ThePathTablesGoToBeFreedElsewhereAndKeepNothing) {
    using namespace mmArplatform::Transforms;
    const auto text = [](const char* prefix, int i) { return Krel::String(prefix + std::to_string(i)); };
    const int n = 5000;  // more pairs than wait in one batch: some in the slots, some waiting
    // Shares some of the texts with the tables, three for each sampled index, to see whether they
    // survive the release.
    std::vector<Krel::String> kept;
    {
        PathIndex index;
        // The UUID table is built on the index and stores its nodes, so the index has to be
        // declared first and outlive it.
        UuidPathTable uuids(index);
        ReferenceDestTable dests;
        for (int i = 0; i < n; ++i) {
            const Krel::String uuid = text("uuid-", i), path = text("/P/E", i), dest = text("DEST", i % 7);
            // The path's node is the value stored for the UUID, so the path's text is kept in the
            // index only.
            uuids.try_emplace(uuid, index.add(path.view()));
            dests.record(path, Krel::String(dest));
            // Samples the indices 0, 1000, 2000, 3000 and 4000, which gives fifteen texts in
            // groups of UUID, path and DEST.
            if (i % 1000 == 0) kept.insert(kept.end(), {uuid, path, dest});
        }
        // Each table hands over its contents as an object that can be freed on another thread, and
        // stays behind as an empty but usable table.
        std::unique_ptr<mmArplatform::utils::Releasable> held[] = {index.takeForRelease(), uuids.takeForRelease(),
                                                                  dests.takeForRelease()};
        for (auto& h : held) ASSERT_NE(h, nullptr);
        EXPECT_TRUE(uuids.empty());
        EXPECT_EQ(index.size(), 0u);
        // Looking in the emptied table is allowed and finds nothing, so no waiting pair was left
        // behind.
        EXPECT_EQ(dests.find(text("/P/E", 1)), nullptr);
        // Ownership moves to the background thread; the pointers in `held` are null afterwards.
        for (auto& h : held) mmArplatform::utils::releaseInBackground(std::move(h));
    }
    // The texts are checked only once the release is finished. Checking earlier could pass before
    // the memory was given back.
    mmArplatform::utils::waitForBackgroundRelease();
    for (std::size_t k = 0; k < kept.size(); k += 3) {
        // Turns the position in `kept` back into the sampled index: k = 6 is the third group, 6 /
        // 3 * 1000 = 2000.
        const int i = static_cast<int>(k / 3) * 1000;
        EXPECT_EQ(kept[k], text("uuid-", i));
        EXPECT_EQ(kept[k + 1], text("/P/E", i));
        EXPECT_EQ(kept[k + 2], text("DEST", i % 7));
    }
}

// The table of values by text that the ports and the types' references are kept in: every entry is
// found again across the growths of its slots and stays where it was added; the first value under a
// text stays; a walk meets the entries in the order they were added; a cleared table is empty.
TEST(TextKeyedTable, KeepsEachEntryInPlaceAcrossGrowthAndTheFirstValueOfAText) {
    mmArplatform::Transforms::TextKeyedTable<std::u16string, int> table;
    // A look-up in a table that has no entries yet has to answer end().
    EXPECT_EQ(table.find(u"/P/none"), table.end());
    // Addresses of the values as they were when added, to be compared after the table has grown.
    std::vector<const int*> places;
    const int n = 5000;  // several growths past the first 64 slots
    const auto key = [](int i) {
        // The letter goes round through a to z and the number makes the key unique: 27 gives
        // "/P/C/portb27". Many keys thus share a long beginning.
        return u"/P/C/port" + std::u16string(1, char16_t(u'a' + i % 26)) + Krel::String(std::to_string(i)).str();
    };
    for (int i = 0; i < n; ++i) {
        const auto added = table.emplace(key(i), i);
        ASSERT_TRUE(added.second);
        places.push_back(&added.first->second);
    }
    ASSERT_EQ(table.size(), std::size_t(n));
    for (int i = 0; i < n; ++i) {
        ASSERT_NE(table.find(key(i)), table.end());
        // Growing may move the slots but not the entries, so a pointer or reference taken from the
        // table stays valid while more are added.
        EXPECT_EQ(&table.find(key(i))->second, places[i]);
        EXPECT_EQ(table.at(key(i)), i);
    }
    int order = 0;
    // The values were counted up as they were added, so a walk in that order meets 0, 1, 2 and so
    // on.
    for (const auto& entry : table) EXPECT_EQ(entry.second, order++);
    const std::u16string first = key(0);
    // emplace under a known text adds nothing: it answers false and points to the entry that is
    // there, which keeps its 0.
    const auto again = table.emplace(first, 99);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, 0);
    EXPECT_EQ(table.count(first), 1u);
    EXPECT_EQ(table.count(u"/P/C/porta"), 0u);  // a beginning of a key is no key
    EXPECT_THROW(table.at(u"/P/none"), std::out_of_range);
    // Unlike at(), which throws for an unknown text, the index operator adds the entry and then
    // takes the value.
    table[u"/P/new"] = 7;
    EXPECT_EQ(table.at(u"/P/new"), 7);
    // One more than before: the refused emplace and the failed look-ups added nothing.
    EXPECT_EQ(table.size(), std::size_t(n) + 1);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.count(first), 0u);
    // Assigning a list follows the same rule as emplace: /T/A stands in it twice, the first value
    // 1 stays, and two entries result.
    table = {{u"/T/A", 1}, {u"/T/B", 2}, {u"/T/A", 3}};
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(u"/T/A"), 1);
}

} // namespace
