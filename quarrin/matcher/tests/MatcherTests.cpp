// Element matching: the walk, the two indexes and their tie-breaks, match, set, get, getFirst and the
// unmatched list.
#include "MatcherTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "Krel/Exception.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace {

using matchertest::ArModel;
using matchertest::assertionMessage;
using matchertest::CmpModel;
using matchertest::list;
using matchertest::matched;
using matchertest::setUuid;
using mmArplatform::matcher::ElementMatcher;
using V = std::vector<Krel::ClassObject>;

// One pairing rule: two AUTOSAR models prepared by `build`, which returns the first-model element
// asked about and the second-model element expected for it (null: unpaired).
struct PairCase {
    // Goes into the failure trace of the loop below, so a failing case names itself by this text.
    const char* rule;
    // Runs before the match, so it must finish both models. With a null second element only the
    // forward lookup is checked.
    std::function<std::pair<Krel::ClassObject, Krel::ClassObject>(const ArModel&, const ArModel&)> build;
};

// Made without a name in the cases below, so neither a qualified name nor a UUID can pair it; only
// its container can.
const char* const kLongName = "arplatform.documentation.MultiLanguageLongName";

// A name as the readers generate one, with its random part.
std::string generated(const char16_t* base) {
    // Two calls with the same base are expected to give different texts, so a pair of generated
    // names cannot come from comparing the names.
    return Krel::String(mmArplatform::Utils::createArIdentifier(base, 32, true)).to_string();
}

const PairCase kPairCases[] = {
    {"same UUID and metaclass, renamed",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, "Old");
         const Krel::ClassObject y = b.package(b.root, "New");
         setUuid(x, "u1");
         setUuid(y, "u1");
         // Here the two rules compete: "Old" matches x by name, "New" by UUID. The UUID is tried
         // first, so y wins although the twin is still free.
         b.package(b.root, "Old");  // a name twin without a UUID does not take it
         return std::make_pair(x, y);
     }},
    {"no UUID: the same qualified name, the second without a UUID",
     [](const ArModel& a, const ArModel& b) {
         return std::make_pair(a.package(a.root, "P"), b.package(b.root, "P"));
     }},
    {"no UUID: the same qualified name, the second with a UUID",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject y = b.package(b.root, "P");
         setUuid(y, "u2");
         return std::make_pair(a.package(a.root, "P"), y);
     }},
    {"the same qualified name, different UUIDs: no pair",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, "P");
         setUuid(x, "u1");
         // Equal names are not enough once both sides carry a UUID and the two differ; the name
         // decides only where at least one side has none, as in the two cases before.
         setUuid(b.package(b.root, "P"), "u2");
         return std::make_pair(x, Krel::ClassObject());
     }},
    {"the UUID on another metaclass, the name on a twin without UUID",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject p = a.package(a.root, "P");
         const Krel::ClassObject x = a.make("types.Integer", p, "packagedElement", "T");
         setUuid(x, "u1");
         const Krel::ClassObject q = b.package(b.root, "P");
         // The second model does hold "u1", but on an Enumeration, so the UUID lookup for the
         // Integer x must be refused and the search go on by name.
         setUuid(b.make("types.Enumeration", q, "packagedElement", "Other"), "u1");
         // Has the qualified name of x and no UUID that could contradict "u1", so the fallback
         // accepts it.
         return std::make_pair(x, b.make("types.Integer", q, "packagedElement", "T"));
     }},
    {"the same qualified name on another metaclass: no pair",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.make("types.Integer", a.package(a.root, "P"), "packagedElement", "T");
         b.make("types.Enumeration", b.package(b.root, "P"), "packagedElement", "T");
         return std::make_pair(x, Krel::ClassObject());
     }},
    {"an object without name and UUID: the one of its role and class below the paired container",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.make(kLongName, a.package(a.root, "P"), "longName");
         return std::make_pair(x, b.make(kLongName, b.package(b.root, "P"), "longName"));
     }},
    {"an object without name and UUID below unpaired containers: no pair",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.make(kLongName, a.package(a.root, "P"), "longName");
         // It has the role and class of x, yet P and Q do not pair, so there is no paired
         // container below which to look for it.
         b.make(kLongName, b.package(b.root, "Q"), "longName");
         return std::make_pair(x, Krel::ClassObject());
     }},
    {"unnamed siblings of one class: by position among those still unpaired",
     [](const ArModel& a, const ArModel& b) {
         a.package(a.root, nullptr);
         const Krel::ClassObject x = a.package(a.root, nullptr);
         a.package(a.root, "Named");  // a named sibling has no position among them
         b.package(b.root, nullptr);
         b.package(b.root, "Other");
         // Positions count only the unnamed siblings: x is number 1 of its two, and this package
         // is number 1 of its two, although "Other" makes it the third package below the root.
         return std::make_pair(x, b.package(b.root, nullptr));
     }},
    {"unnamed siblings of one class: the same content before the position",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, nullptr);
         x.setFromText("category", "FIRST");
         a.package(a.root, nullptr).setFromText("category", "SECOND");
         // By position alone x, number 0 among the unnamed, would get this package. The equal
         // category sends x to number 1 instead.
         b.package(b.root, nullptr).setFromText("category", "SECOND");
         const Krel::ClassObject y = b.package(b.root, nullptr);
         y.setFromText("category", "FIRST");
         return std::make_pair(x, y);
     }},
    {"an unnamed object of another class in the role: no pair",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, nullptr);
         b.make("types.Integer", b.root, "packagedElement");
         return std::make_pair(x, Krel::ClassObject());
     }},
    {"unnamed objects with different UUIDs: no pair",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, nullptr);
         setUuid(x, "u1");
         // Both packages are number 0 among the unnamed of their class, so position would pair
         // them; the differing UUIDs forbid it.
         setUuid(b.package(b.root, nullptr), "u2");
         return std::make_pair(x, Krel::ClassObject());
     }},
    {"generated names count as none",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, generated(u"Value").c_str());
         b.package(b.root, "Value");  // a real name is no generated one
         // Both generated names are treated as missing, which leaves each package number 0 among
         // the unnamed. The package "Value" before it is not counted.
         return std::make_pair(x, b.package(b.root, generated(u"Value").c_str()));
     }},
    {"a named child below containers paired otherwise than by name: by its own name",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject p = a.package(a.root, generated(u"").c_str());
         const Krel::ClassObject x = a.package(p, "Cell1");
         // The cells stand in opposite orders in the two models: by position Cell1 would get
         // Cell0. Their qualified names differ too, since each contains its container's generated
         // name, so only the cell's own name finds the right one.
         a.package(p, "Cell0");
         const Krel::ClassObject q = b.package(b.root, generated(u"").c_str());
         b.package(q, "Cell0");
         return std::make_pair(x, b.package(q, "Cell1"));
     }},
    {"two second-model objects with one UUID: the one walked last",
     [](const ArModel& a, const ArModel& b) {
         const Krel::ClassObject x = a.package(a.root, "P");
         setUuid(x, "u1");
         setUuid(b.package(b.root, "Q"), "u1");
         // Q and R both claim "u1" and R comes later below the root, so R is what the UUID lookup
         // yields. Swapping the two creations would change the expected element.
         const Krel::ClassObject last = b.package(b.root, "R");
         setUuid(last, "u1");
         return std::make_pair(x, last);
     }},
};

TEST(ElementMatcher, PairsBySameMetaClassAndUuidElseQualifiedName) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.rule);
        // New models for each case, because the cases reuse names such as "P" and UUIDs such as
        // "u1" that would otherwise pair across cases.
        const ArModel a, b;
        const std::pair<Krel::ClassObject, Krel::ClassObject> asked = c.build(a, b);
        ElementMatcher matcher = matched(a.model, b.model);
        // Compares object identity, not content. For an unpaired element both sides are the
        // interface of a null handle, so this one check serves both outcomes.
        EXPECT_EQ(matcher.get(asked.first).getInterface(), asked.second.getInterface());
        if (asked.second.isValid()) {
            // The reverse map is filled separately from the forward one, so it is checked as well,
            // where there is a partner to ask about.
            EXPECT_EQ(matcher.getFirst(asked.second).getInterface(), asked.first.getInterface());
        }
        // The models themselves and their roots are always paired.
        EXPECT_EQ(matcher.get(a.domain).getInterface(), b.domain.getInterface());
        EXPECT_EQ(matcher.get(a.root).getInterface(), b.root.getInterface());
    }
}

// first: Domain, root, A [ long name, A1 ], B          second: Domain, root, B, C [ C1 ], A [ A1 ], long name in B
TEST(ElementMatcher, UnmatchedListsTheUnclaimedSecondObjectsInWalkOrder) {
    const ArModel a, b;
    const Krel::ClassObject aA = a.package(a.root, "A");
    a.make("arplatform.documentation.MultiLanguageLongName", aA, "longName");
    a.package(aA, "A1");
    a.package(a.root, "B");
    const Krel::ClassObject bB = b.package(b.root, "B");
    const Krel::ClassObject bC = b.package(b.root, "C");
    const Krel::ClassObject bC1 = b.package(bC, "C1");
    const Krel::ClassObject bA = b.package(b.root, "A");
    b.package(bA, "A1");
    // Created last but expected first in the list: it lies below B, and the walk finishes B before
    // it enters C.
    const Krel::ClassObject bLong = b.make("arplatform.documentation.MultiLanguageLongName", bB, "longName");

    // Constructing the matcher pairs nothing: the list is null, not empty, until match has run.
    ElementMatcher matcher(a.model, b.model);
    EXPECT_TRUE(matcher.getUnmatched().isNull());
    matcher.match();
    // Parents before children, properties in class order, values in list order.
    EXPECT_EQ(list(matcher.getUnmatched()), (V{bLong, bC, bC1}));
    // An element made after the match is in no map, and get does not search for a partner then; it
    // answers null.
    EXPECT_TRUE(matcher.get(a.make("types.Integer")).isNull());
    EXPECT_TRUE(matcher.getFirst(bC).isNull());

    // A manual pair takes its second object off the list; copies share the list.
    ElementMatcher copy = matcher;
    // Non-const handles for set, denoting the same objects as aA and bC. A is already paired with
    // bA, so this also tests a second pairing of one first object.
    Krel::ClassObject first = aA;
    Krel::ClassObject second = bC;
    copy.set(first, second);
    // Only C itself leaves the list; C1 stays, because pairing a container by hand does not pair
    // what is below it.
    EXPECT_EQ(list(matcher.getUnmatched()), (V{bLong, bC1}));
    EXPECT_EQ(copy.getUnmatched().getInterface(), matcher.getUnmatched().getInterface());
    // The first pairing of A stays; the reverse pair of C is new.
    EXPECT_EQ(copy.get(aA).getInterface(), bA.getInterface());
    // After such a set the two maps need not mirror each other: get(aA) gives bA, while
    // getFirst(bC) gives aA.
    EXPECT_EQ(copy.getFirst(bC).getInterface(), aA.getInterface());
    EXPECT_TRUE(matcher.getFirst(bC).isNull());  // the maps are the copy's own

    // A second match starts from scratch with a new list; the old one keeps its contents.
    const Krel::Sequence<Krel::ClassObject> old = copy.getUnmatched();
    copy.match();
    EXPECT_NE(copy.getUnmatched().getInterface(), old.getInterface());
    EXPECT_EQ(list(old), (V{bLong, bC1}));
    // C is back on the list because match forgets pairs made by set; a caller who wants to keep
    // them must set them again after each match.
    EXPECT_EQ(list(copy.getUnmatched()), (V{bLong, bC, bC1}));
    EXPECT_TRUE(copy.getFirst(bC).isNull());
}

TEST(ElementMatcher, SeveralFirstObjectsFindingOneSecondObject) {
    const ArModel a, b;
    const Krel::ClassObject x = a.package(a.root, "X");
    const Krel::ClassObject y = a.package(a.root, "Y");
    setUuid(x, "u1");
    setUuid(y, "u1");
    const Krel::ClassObject z = b.package(b.root, "Z");
    setUuid(z, "u1");
    ElementMatcher matcher = matched(a.model, b.model);
    EXPECT_EQ(matcher.get(x).getInterface(), z.getInterface());
    EXPECT_EQ(matcher.get(y).getInterface(), z.getInterface());
    // The forward map holds both X and Y, but the reverse map keeps its first entry, and X is
    // walked before Y.
    EXPECT_EQ(matcher.getFirst(z).getInterface(), x.getInterface());
    // Z is claimed twice but can leave the list only once; the second claim must not remove
    // anything else or fail.
    EXPECT_TRUE(matcher.getUnmatched().empty());
}

TEST(ElementMatcher, AModelThatIsNoDomainIsWalkedFromItsTopObject) {
    const CmpModel a, b;
    // The UUIDs carry the pairing in this test: without qualified names, "X" on both sides would
    // not be what pairs the items.
    const Krel::ClassObject x = a.item(a.top, "items", "X", "u1");
    const Krel::ClassObject kid = a.item(x, "kids", "K", "u2");
    const Krel::ClassObject y = b.item(b.top, "items", "X", "u1");
    const Krel::ClassObject lone = b.item(b.top, "bag", "L", "u3");
    const Krel::ClassObject bKid = b.item(y, "kids", "K", "u2");
    ElementMatcher matcher = matched(a.model, b.model);
    EXPECT_EQ(matcher.get(x).getInterface(), y.getInterface());
    EXPECT_EQ(matcher.get(kid).getInterface(), bKid.getInterface());
    // No qualified names here, and no pair of the top objects: the second top stays unmatched.
    EXPECT_TRUE(matcher.get(a.top).isNull());
    // The top object leads the list because the walk starts there. The item in "bag" follows;
    // those in "items" and "kids" are paired and gone.
    EXPECT_EQ(list(matcher.getUnmatched()), (V{b.top, lone}));
}

TEST(ElementMatcher, ManyUnpairedObjectsLeaveTheListInWalkOrder) {
    // Every second unpaired: the pairs found leave the list without disturbing the rest.
    const ArModel a, b;
    V expected;
    // The first model gets P0, P2, ... P2998 and the second all 3000, so the 1500 odd ones must
    // remain, from P1 to P2999 in that order.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "P" + std::to_string(i);
        if (i % 2 == 0) a.package(a.root, name.c_str());
        const Krel::ClassObject second = b.package(b.root, name.c_str());
        if (i % 2 == 1) expected.push_back(second);
    }
    EXPECT_EQ(list(matched(a.model, b.model).getUnmatched()), expected);
}

TEST(ElementMatcher, Failures) {
    const ArModel a;
    EXPECT_EQ(assertionMessage([&] { ElementMatcher(a.model, Krel::Model()); }), "Invalid models!");
    try {
        // Written as a try block because the reported file and position are checked too, not just
        // the message.
        ElementMatcher(Krel::Model(), a.model);
        // Without this, a constructor that throws nothing would skip the checks in the handler and
        // the test would pass.
        ADD_FAILURE() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getFile(), "matcher/ElementMatcher");
        // Compared literally, so a change to the position the assertion reports needs a matching
        // change here.
        EXPECT_EQ(e.getLine(), 39);
    }
    // Without models, match ends when it reads the second model.
    EXPECT_EQ(assertionMessage([] { ElementMatcher().match(); }),
              "Cannot access NULL ref. Use isValid() before calling methods");
    // Before match there is no list to take the second object off; both maps have the pair.
    ElementMatcher matcher(a.model, a.model);
    // A root and a Domain are of different metaclasses, yet set records them: the pairing rules of
    // match do not apply to manual pairs.
    Krel::ClassObject first = a.root;
    Krel::ClassObject second = a.domain;
    EXPECT_EQ(assertionMessage([&] { matcher.set(first, second); }),
              "Cannot access NULL sequence. Use isValid() before calling methods");
    // set fills the maps before it touches the list, so its failure does not undo the pair; a
    // caller who catches the exception still finds it here.
    EXPECT_EQ(matcher.get(first).getInterface(), second.getInterface());
    EXPECT_EQ(matcher.getFirst(second).getInterface(), first.getInterface());
}

} // namespace
