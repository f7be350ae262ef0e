/*
 * Checks the Context record that serializer rules and events are made of, the sequence that holds
 * such records, and the rule lists of a Transformer. A Context without any kind set is a pattern
 * and one with a kind is an event, and equality changes meaning with that: matching when the two
 * are mixed, field comparison otherwise. Copies share a record until one of them is written to,
 * which the tests follow through values and record addresses. Removal from sequences and rule
 * lists builds on the same equality.
 */
#include <gtest/gtest.h>

#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "ContextInternal.hpp"
#include "SerializerTestModel.hpp"

using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Transformer;
using sertest::attribute;
using sertest::element;
using sertest::end;
using sertest::pattern;

namespace {
Context event(const char* role, const char* uri, const char* parentRole, const char* parentUri) {
    Context c;
    c.setRoleName(role);
    c.setUri(uri);
    c.setParentRoleName(parentRole);
    c.setParentUri(parentUri);
    // The kind makes this an event. Without it the Context would count as a pattern and be
    // compared field by field instead of being matched.
    c.setIsElement(true);
    return c;
}
} // namespace

TEST(Context, ToStringListsKindWordsThenFields) {
    Context c = element("T.Pkg", "packagedElement", "/A");
    c.setUri("urn:x");
    Context parent = element("T.Root", "RootPackage");
    parent.setUri("urn:p");
    c.setParent(parent);
    // Of the parent, the role, type and URI are copied into the child's own fields and printed
    // with it; type URIs do not appear in this text.
    EXPECT_EQ(c.toString(), "ELEMENT value=/A, roleName=packagedElement, typeName=T.Pkg, uri=urn:x, "
                            "parentRoleName=RootPackage, parentTypeName=T.Root, parentUri=urn:p");
    c.setIsEndElement(true);
    c.setIsAttribute(true);
    c.setIsReference(true);
    c.setIsMultiValued(true);
    c.setIsExternal(true);
    c.setIsProxy(true);
    c.setIsValueElement(true);
    // The end flag turns the word ELEMENT into ENDELEMENT instead of adding a second word. The 35
    // characters reach just past "EXTERNAL " (11 + 5 + 4 + 6 + 9), so the words after it are not
    // pinned here.
    EXPECT_EQ(c.toString().substr(0, 35), "ENDELEMENT ATTR REF MULTI EXTERNAL ");
    EXPECT_EQ(Context().toString(),
              "value=, roleName=, typeName=, uri=, parentRoleName=, parentTypeName=, parentUri=");
    // Non-ASCII text comes out as UTF-8.
    EXPECT_NE(attribute("Name", u"\u00e9t\u00e9").toString().find("value=\xc3\xa9t\xc3\xa9"), std::string::npos);
}

TEST(Context, CopyOnWriteNeverChangesACopyAlreadyTaken) {
    Context a = element("T.X", "role", "v");
    a.addAttribute("", "UUID", "u1");
    const Context sent = a;
    // This first write gives a its own record, attributes included. The write through the
    // attribute reference on the next line therefore reaches that record and not the one that sent
    // still holds.
    a.setValue("changed");
    a.attributes()[0].value = "u2";
    a.setIsEndElement(true);
    EXPECT_EQ(sent.value(), "v");
    EXPECT_EQ(sent.attribute("UUID"), "u1");
    EXPECT_FALSE(sent.isEndElement());
    EXPECT_EQ(a.attribute("UUID"), "u2");
    // After the split each Context holds its record alone.
    EXPECT_TRUE(sent.isUnique());
}

TEST(Context, APermanentRecordIsSharedByEqualContextsAndNeverChangedThroughACopy) {
    namespace in = Krel::Serializer::internal;
    const Context kept = in::permanentContext(pattern("KEPT-TAG", "KEPT-PARENT"));
    const Context again = in::permanentContext(pattern("KEPT-TAG", "KEPT-PARENT"));
    // Two equal patterns built separately end up at the same record, so the address is compared
    // and not just the fields.
    EXPECT_EQ(in::ContextAccess::data(kept), in::ContextAccess::data(again));
    EXPECT_NE(in::ContextAccess::data(kept), in::ContextAccess::data(in::permanentContext(pattern("KEPT-TAG"))));
    // A permanent record never counts as held by one Context, which is what makes a setter copy it
    // before writing, even if no other copy is around.
    EXPECT_FALSE(kept.isUnique());
    {
        Context copy = kept;
        copy.setRoleName("OTHER");
        EXPECT_NE(in::ContextAccess::data(copy), in::ContextAccess::data(kept));
        EXPECT_TRUE(copy.isUnique());
    }
    EXPECT_EQ(kept.roleName(), "KEPT-TAG");
    EXPECT_EQ(kept.parentRoleName(), "KEPT-PARENT");
    // The count still has its fixed value after copies were made and dropped, so it can never fall
    // to zero and free the record.
    EXPECT_EQ(in::ContextAccess::data(kept)->refs.load(), in::kPermanentContextRefs);
    // A pattern's match keys are made before it is handed out.
    EXPECT_TRUE(in::ContextAccess::data(kept)->matchReady);
    EXPECT_TRUE(kept.matches(event("KEPT-TAG", "", "KEPT-PARENT", "")));
    // Attributes and locations belong to one Context: it comes back as it was.
    Context withAttribute = pattern("KEPT-TAG");
    withAttribute.addAttribute("", "UUID", "u1");
    // A Context with attributes is handed back with its own record, not a shared one; otherwise
    // one element's attributes would appear on others with an equal pattern.
    EXPECT_EQ(in::ContextAccess::data(in::permanentContext(withAttribute)), in::ContextAccess::data(withAttribute));
    Context located = pattern("KEPT-TAG");
    located.setLocation(Tamsk::Location("f.arxml", 3));
    EXPECT_EQ(in::ContextAccess::data(in::permanentContext(located)), in::ContextAccess::data(located));
}

TEST(Context, ParentElementEmptyAndKinds) {
    Context parent = element("T.P", "prole");
    parent.setUri("urn:p");
    parent.setTypeUri("urn:types");
    Context c;
    c.setParent(parent);
    EXPECT_EQ(c.parentRoleName(), "prole");
    EXPECT_EQ(c.parentUri(), "urn:p");
    EXPECT_EQ(c.parentTypeName(), "T.P");
    EXPECT_EQ(c.parentTypeUri(), "urn:types");
    // An empty parent clears the fields taken from the earlier one; they do not linger.
    c.setParent(Context());
    EXPECT_TRUE(c.parentRoleName().empty() && c.parentTypeName().empty() && c.parentUri().empty());
    // Its own parent: reads before it writes.
    parent.setParent(parent);
    EXPECT_EQ(parent.parentRoleName(), "prole");

    EXPECT_TRUE(Context().isEmpty());
    Context k;
    k.setIsAttribute(true);
    k.setIsReference(true);
    EXPECT_FALSE(k.isEmpty());
    // Sets the kind to element alone, dropping the attribute and reference flags set above, and
    // stores the value.
    k.setElement("x");
    EXPECT_EQ(k.kinds(), Context::ElementKind);
    EXPECT_EQ(k.value(), "x");
    // Without kinds the Context is a pattern again, but the value "x" remains, so it is not empty.
    k.clearKinds();
    EXPECT_TRUE(k.isPattern());
    EXPECT_FALSE(k.isEmpty());
}

TEST(Context, MadeInOneStepAsTheSettersMakeIt) {
    Context parent = element("T.P", "prole");
    parent.setUri("urn:p");
    parent.setTypeUri("urn:types");
    // Runs once with a filled parent and once with an empty one, for which the parent fields must
    // come out empty.
    for (const Context& p : {parent, Context()}) {
        Context bySetters;
        bySetters.setTypeUri("urn:t");
        bySetters.setTypeName("T.C");
        bySetters.setRoleName("crole");
        bySetters.setValue("id");
        bySetters.setKinds(Context::ReferenceKind);
        bySetters.setParent(p);
        const Context made = Context::make(Context::ReferenceKind, "T.C", "urn:t", "crole", "id", p);
        EXPECT_EQ(made.toString(), bySetters.toString());
        EXPECT_TRUE(made == bySetters);
        // The type URIs are checked by themselves because the printed text compared above leaves
        // them out.
        EXPECT_EQ(made.typeUri(), "urn:t");
        EXPECT_EQ(made.parentTypeUri(), p.typeUri());
        EXPECT_TRUE(made.uri().empty() && made.attributes().empty() && made.isUnique());
    }
}

// Equality here is not transitive: the empty pattern and the pattern TAG both equal the event, yet
// they differ from each other. It therefore cannot serve as the key comparison of a sorted or
// hashed container.
TEST(Context, EqualityDistinguishesPatternsFromEvents) {
    const Context ev = event("TAG", "urn:a", "PARENT", "urn:a");
    // Pattern vs event: the rule match, either order; empty fields are wildcards.
    EXPECT_TRUE(pattern("TAG") == ev);
    EXPECT_TRUE(ev == pattern("TAG"));
    EXPECT_TRUE(pattern("", "PARENT") == ev);
    EXPECT_TRUE(Context() == ev);
    EXPECT_FALSE(pattern("OTHER") == ev);
    Context wrongUri = pattern("TAG");
    wrongUri.setUri("urn:b");
    EXPECT_FALSE(wrongUri == ev);
    // Pattern vs pattern: the four pattern fields exactly.
    EXPECT_TRUE(pattern("TAG") == pattern("TAG"));
    EXPECT_FALSE(pattern("TAG") == pattern("TAG", "PARENT"));
    EXPECT_FALSE(Context() == pattern("TAG"));
    Context withValue = pattern("TAG");
    withValue.setValue("ignored");
    EXPECT_TRUE(withValue == pattern("TAG"));
    // Event vs event: all texts and kinds, not location or attributes.
    Context a = element("T.X", "r", "v");
    Context b = element("T.X", "r", "v");
    b.setLocation(Tamsk::Location("f", 3));
    b.addAttribute("", "A", "1");
    EXPECT_TRUE(a == b);
    // A single differing text is enough to tell two events apart, even one that the printed form
    // does not show.
    b.setParentTypeUri("urn:q");
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(element("T.X", "r", "v") == attribute("r", "v"));
}

TEST(ContextSequence, CountsElementsAndRemovesEqualOnes) {
    ContextSequence s;
    s.addContext(element("T.X", "a", "1"));
    s.addContext(attribute("Name", "n"));
    s.addContext(element("T.X", "a", "1"));
    s.addContext(end());
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.elementCount(), 3u);  // end Contexts count too
    s.prependContext(element("T.Y", "b"));
    EXPECT_EQ(s.elementCount(), 4u);
    EXPECT_EQ(s.front().typeName(), "T.Y");
    // Removes every equal member, not just the first: both "a" elements go, which takes the size
    // from 5 to 3 and the element count from 4 to 2.
    s.removeContext(element("T.X", "a", "1"));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.elementCount(), 2u);
    EXPECT_EQ(s[0].typeName(), "T.Y");
    EXPECT_TRUE(s[1].isAttribute());
    EXPECT_TRUE(s[2].isEndElement());
    const ContextSequence r = s.reversed();
    EXPECT_TRUE(r.front().isEndElement());
    EXPECT_EQ(r.elementCount(), s.elementCount());
    ContextSequence copy = s;
    copy.append(s);
    EXPECT_EQ(copy.size(), 6u);
    EXPECT_EQ(copy.elementCount(), 4u);
    EXPECT_EQ(s.size(), 3u);
    // Removing one of its own members.
    copy.removeContext(copy[1]);
    // The argument refers into the sequence being changed. The attribute was in there twice after
    // the append, so 6 members become 4; the value to compare with must outlast the first removal.
    EXPECT_EQ(copy.size(), 4u);
}

TEST(Transformer, RemoveLastErasesTheNewestEqualRuleOnly) {
    Transformer t;
    int which = 0;
    // Each handler writes its own number, so calling a rule that is left over tells which of the
    // two equal "A" rules survived.
    t.addPreTransform(pattern("A"), [&](const Context&) { which = 1; return ContextSequence(); });
    t.addPreTransform(pattern("B"), [&](const Context&) { which = 2; return ContextSequence(); });
    t.addPreTransform(pattern("A"), [&](const Context&) { which = 3; return ContextSequence(); });
    EXPECT_FALSE(t.multiFileMode);
    EXPECT_TRUE(t.removeLastPreTransform(pattern("A")));
    ASSERT_EQ(t.preTransforms.size(), 2u);
    // Calls the handler directly, past any matching. The third rule was erased, so index 0 is
    // still the first "A" rule and the "B" rule keeps its place at 1.
    t.preTransforms[0].second(Context());
    EXPECT_EQ(which, 1);
    EXPECT_EQ(t.preTransforms[1].first.roleName(), "B");
    EXPECT_FALSE(t.removeLastPreTransform(pattern("C")));
    // Rules for the start and for the end of an element are kept in separate lists, so the "A"
    // rule still in the first list is not found here.
    EXPECT_FALSE(t.removeLastPostTransform(pattern("A")));
    EXPECT_EQ(t.preTransforms.size(), 2u);
    // The rule the framework would run: the last match.
    EXPECT_EQ(Transformer::findRule(t.preTransforms, event("A", "", "", "")), 0);
    // A result of -1 means that no rule matches, so a caller must test for it before using the
    // result as an index.
    EXPECT_EQ(Transformer::findRule(t.preTransforms, event("C", "", "", "")), -1);
}
