// Comparison rules: both passes, the record shapes, the properties the association pass skips, the
// assertions and a second compare.
#include "MatcherTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "Krel/Exception.hpp"
#include "quarrin/arxml/Utils.hpp"
#include "quarrin/arxml/matcher/Comparator.hpp"

namespace {

using matchertest::ArModel;
using matchertest::assertionMessage;
using matchertest::CmpModel;
using matchertest::matched;
using matchertest::setUuid;
using mmArplatform::matcher::Comparator;
using mmArplatform::matcher::ElementMatcher;
using mmArplatform::matcher::Modification;
using mmArplatform::matcher::ModificationSequence;
using Lines = std::vector<std::string>;

// "-" for a null handle, a value as 'text', an object as its name or, unnamed, as #<class name>.
std::string describe(const Krel::Object& item) {
    // The order of the tests matters: null handles leave first, then values, so only a class
    // object reaches the name lookup at the end.
    if (item.isNull()) return "-";
    if (item.isValueObject()) return "'" + Krel::ValueObject(item).toString().to_string() + "'";
    const Krel::ClassObject object(item);
    const Krel::String name = Krel::getName(object);
    // The class name stands in for a missing name, so an unnamed top prints as "#Top" and an
    // unnamed description as "#MultiLanguageOverviewParagraph".
    return name.empty() ? "#" + object.getMetaClass().getName().to_string() : name.to_string();
}

// One line per record: "<list> <parent> <property> <first> <second>".
Lines records(const Comparator& comparator) {
    // The order of these rows is the order of the expected lines. Records come out grouped by list
    // and not in the order they were made, so an addition is printed after a refModification even
    // when the comparator found it earlier.
    const std::pair<const char*, const ModificationSequence*> lists[] = {
        {"modifications", &comparator.getModifications()},   {"refModifications", &comparator.getRefModifications()},
        {"additions", &comparator.getAdditions()},           {"refDeletions", &comparator.getRefDeletions()},
        {"refAdditions", &comparator.getRefAdditions()},
    };
    Lines out;
    for (const auto& entry : lists) {
        for (unsigned long i = 0; i < entry.second->size(); ++i) {
            const Modification& m = entry.second->at(i);
            const Krel::ImmutableProperty p = m.getParentProperty();
            // Whatever a record lacks prints as "-". An addition has neither a parent nor a second
            // object, which gives "additions - items X -", and a direct call with a default
            // property gives "-" in the property column.
            out.push_back(std::string(entry.first) + " " + describe(m.getParent()) + " " +
                          (p.isValid() ? p.name() : "-") + " " + describe(m.getFirst()) + " " +
                          describe(m.getSecond()));
        }
    }
    return out;
}

// Two models of the small metamodel with paired tops ("T"), edited by a case.
struct Models {
    CmpModel a, b;
    Models() {
        a.top.setFromText("Name", "T");
        b.top.setFromText("Name", "T");
        // The tops share name and UUID, so they pair and give no record of their own. Their name
        // shows up only as the parent of a record, as in "modifications T items B B".
        setUuid(a.top, "top");
        setUuid(b.top, "top");
    }
    // An item of that name and UUID in the "items" of both tops.
    std::pair<Krel::ClassObject, Krel::ClassObject> both(const char* name, const char* uuid) const {
        // The first of the pair belongs to model a and the second to model b; the cases rely on
        // that order when they edit one side alone.
        return {a.item(a.top, "items", name, uuid), b.item(b.top, "items", name, uuid)};
    }
    Lines compare() const {
        // The matching is done here, so an edit has to be complete before this call. Each call
        // also builds a new comparator, so records of an earlier call do not add up with these.
        Comparator comparator(a.top, b.top, matched(a.model, b.model));
        comparator.compare();
        return records(comparator);
    }
};

// One row of the rule table. The rule text labels a failure, the edit changes a fresh pair of
// models, and the expected lines are the full result in the order that records() writes them.
struct RuleCase {
    const char* rule;
    std::function<void(Models&)> edit;
    Lines expected;
};

// The lines are compared as a whole, so a row with an empty list proves that nothing at all was
// recorded, and a surplus record fails just as a missing one does.
const RuleCase kRuleCases[] = {
    {"identical models, every element paired",
     [](Models& m) {
         // Both sides get the same content, one piece for each kind of property: nested
         // containment, single and multiple links, values and a 0..1 containment.
         for (CmpModel* side : {&m.a, &m.b}) {
             const Krel::ClassObject x = side->item(side->top, "items", "X", "ux");
             const Krel::ClassObject y = side->item(x, "kids", "Y", "uy");
             // The two targets are different objects in different models. The links count as equal
             // only because the targets are paired with each other.
             x.set("link", y);
             x.set("links", y);
             x.setFromText("texts", "t1");
             x.setFromText("texts", "t2");
             side->item(side->top, "one", "O", "uo");
         }
     },
     {}},
    {"an element only in the first model: one addition, nothing below it",
     [](Models& m) {
         // X carries a child and a text, so one single line shows that the comparison does not go
         // below an element without a counterpart.
         const Krel::ClassObject x = m.a.item(m.a.top, "items", "X", "ux");
         m.a.item(x, "kids", "Y", "uy");
         x.setFromText("texts", "t");
     },
     {"additions - items X -"}},
    {"an element only in the second model: no record",
     [](Models& m) { m.b.item(m.b.top, "items", "X", "ux"); },
     {}},
    {"A B C against B A C: B is out of order; A and B are compared below",
     [](Models& m) {
         // The name serves as UUID too, so the elements pair wherever they stand. The texts differ
         // in all three, which shows that the elements that changed places are still compared
         // below. The swap of A and B gives one order record, for B, not two.
         for (const char* name : {"A", "B", "C"}) m.a.item(m.a.top, "items", name, name).setFromText("texts", "1");
         for (const char* name : {"B", "A", "C"}) m.b.item(m.b.top, "items", name, name).setFromText("texts", "2");
     },
     {"modifications T items B B", "modifications A texts '1' '2'", "modifications B texts '1' '2'",
      "modifications C texts '1' '2'"}},
    {"an unordered containment is not checked for order",
     [](Models& m) {
         // The same swap as in the ordered case above, but in "bag". The empty result shows that
         // the order record depends on the property being ordered.
         for (const char* name : {"A", "B"}) m.a.item(m.a.top, "bag", name, name);
         for (const char* name : {"B", "A"}) m.b.item(m.b.top, "bag", name, name);
     },
     {}},
    {"two values against one: one size record of the property",
     [](Models& m) {
         // With two values against one the values themselves are not listed. The record holds the
         // owning element on both sides, hence "X texts X X" with no quoted text.
         const Krel::ClassObject x = m.a.item(m.a.top, "items", "X", "ux");
         x.setFromText("texts", "1");
         x.setFromText("texts", "2");
         m.b.item(m.b.top, "items", "X", "ux").setFromText("texts", "1");
     },
     {"modifications X texts X X"}},
    {"no values against some: no record",
     [](Models& m) {
         // The direction counts: no values in the first model against one in the second stays
         // silent, while more values in the first than in the second give the size record of the
         // case above.
         m.a.item(m.a.top, "items", "X", "ux");
         m.b.item(m.b.top, "items", "X", "ux").setFromText("texts", "1");
     },
     {}},
    {"the same values in another order: one record per index that differs",
     [](Models& m) {
         // Values are compared index by index and not as a set. Index 0 has '1' against '2', index
         // 1 has '2' against '1', and index 2 has '3' on both sides and gives no line.
         const auto [x, y] = m.both("X", "ux");
         for (const char* t : {"1", "2", "3"}) x.setFromText("texts", t);
         for (const char* t : {"2", "1", "3"}) y.setFromText("texts", t);
     },
     {"modifications X texts '1' '2'", "modifications X texts '2' '1'"}},
    {"single links: to the counterpart, to another element, to an unpaired one",
     [](Models& m) {
         const auto [aTarget, bTarget] = m.both("X", "ux");
         const auto [aOther, bOther] = m.both("Z", "uz");
         // L exists only in the first model, so besides being a link target without a counterpart
         // it causes the addition at the end of the expected lines.
         const Krel::ClassObject aLone = m.a.item(m.a.top, "bag", "L", "ul");
         // R1 to the counterparts, R2 to another element, R3 to an unpaired one.
         const std::pair<Krel::ClassObject, Krel::ClassObject> links[][2] = {
             {m.both("R1", "r1"), {aTarget, bTarget}},
             {m.both("R2", "r2"), {aOther, bTarget}},
             {m.both("R3", "r3"), {aLone, bOther}},
         };
         // In each row the first entry holds the two elements that own the link and the second the
         // two targets, each in the order model a, model b. R1 points to paired targets and so
         // leaves no line.
         for (const auto& link : links) {
             link[0].first.set("link", link[1].first);
             link[0].second.set("link", link[1].second);
         }
     },
     {"refModifications R2 link Z X", "refModifications R3 link L Z", "additions - bag L -"}},
    {"a single link only in the first model, and only in the second",
     [](Models& m) {
         // X links to itself in the first model only and Y links to X in the second only. A link
         // missing on the second side goes to refAdditions, one missing on the first side to
         // refDeletions.
         const auto [aTarget, bTarget] = m.both("X", "ux");
         aTarget.set("link", aTarget);
         m.both("Y", "uy").second.set("link", bTarget);
     },
     {"refDeletions Y link - X", "refAdditions X link X -"}},
    {"multi-valued links are not compared",
     [](Models& m) {
         // The two sides differ in both the number of links and the first target, so neither a
         // size record nor a link record is made for this property.
         const auto [aX, bX] = m.both("X", "ux");
         const Krel::ClassObject aY = m.both("Y", "uy").first;
         aX.set("links", aY);
         aX.set("links", aX);
         bX.set("links", bX);
     },
     {}},
    {"skipped by name, derived, and redefining properties",
     [](Models& m) {
         const Krel::ClassObject x = m.a.item(m.a.top, "items", "X", "ux", "Special");
         const Krel::ClassObject y = m.b.item(m.b.top, "items", "X", "ux", "Special");
         // Different values on the two sides would give a record for an ordinary property such as
         // "texts"; these three must not.
         for (const char* role : {"id", "internalUri", "modelKrel"}) {
             x.setFromText(role, "1");
             y.setFromText(role, "2");
         }
         // Set in the first model only, which for the plain "link" property would be a
         // refAdditions record.
         x.set("special", x);
     },
     {}},
    {"a renamed element: its name, and its derived label not",
     [](Models& m) {
         // The shared UUID pairs X with Y in spite of their names, so the change is one Name
         // record and not an addition.
         m.a.item(m.a.top, "items", "X", "ux");
         m.b.item(m.b.top, "items", "Y", "ux");
     },
     {"modifications X Name 'X' 'Y'"}},
    {"0..1 containments: unset on both sides, and set on the first side only",
     [](Models& m) {
         const Krel::ClassObject x = m.a.item(m.a.top, "items", "X", "ux");
         m.b.item(m.b.top, "items", "X", "ux");
         (void)x;
         // O is reported once, as an addition. There is no refAdditions line beside it, unlike the
         // mirrored case below, where the second side alone gives a refDeletions line.
         m.a.item(m.a.top, "one", "O", "uo");
     },
     {"additions - one O -"}},
    {"a 0..1 containment set on the second side only: a link entry only there",
     [](Models& m) { m.b.item(m.b.top, "one", "O", "uo"); },
     {"refDeletions T one - O"}},
};

TEST(Comparator, RecordsPerRule) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.rule);
        // Each row starts from new models, so no row sees the edits of another.
        Models m;
        c.edit(m);
        EXPECT_EQ(m.compare(), c.expected);
    }
}

TEST(Comparator, AutosarModelsWithUnnamedObjectsAndZeroOrOneContainments) {
    // Long names, descriptions and admin data have neither name nor UUID: paired by role and
    // class below their paired containers, else additions. A 0..1 containment unset on both
    // sides is nothing.
    const ArModel a, b;
    const Krel::ClassObject pa = a.package(a.root, "P");
    const Krel::ClassObject pb = b.package(b.root, "P");
    a.make("arplatform.documentation.MultiLanguageLongName", pa, "longName");
    b.make("arplatform.documentation.MultiLanguageLongName", pb, "longName");
    // Made in the first model only, this is the one unnamed object without a partner and so the
    // one addition expected.
    a.make("arplatform.documentation.MultiLanguageOverviewParagraph", pa, "desc");
    pa.setFromText("category", "OLD");
    pb.setFromText("category", "NEW");
    ElementMatcher matcher = matched(a.model, b.model);
    Comparator comparator(a.domain, b.domain, matcher);
    comparator.compare();
    EXPECT_EQ(records(comparator), (Lines{"modifications P category 'OLD' 'NEW'",
                                          "additions - desc #MultiLanguageOverviewParagraph -"}));
    // The comparator's pairs are its own copy; the unmatched list is shared.
    Krel::ClassObject first = pa;
    Krel::ClassObject second = b.root;
    // Pairs the package anew, with the other model's root, after the comparator was built. The
    // comparator must still answer with the old partner.
    matcher.set(first, second);
    EXPECT_EQ(comparator.get(pa).getInterface(), pb.getInterface());
    EXPECT_EQ(comparator.get(a.domain).getInterface(), b.domain.getInterface());
}

TEST(Comparator, GeneratedNamesAndTheOrderOfUnnamedSiblingsSayNothing) {
    const ArModel a, b;
    // A null name makes a package without a name, so the category is what tells these siblings
    // apart.
    const auto unnamed = [](const ArModel& m, const char* category) {
        m.package(m.root, nullptr).setFromText("category", category);
    };
    // Unnamed siblings in another order, paired by their content.
    unnamed(a, "X");
    unnamed(a, "Y");
    unnamed(b, "Y");
    unnamed(b, "X");
    // Named siblings in another order still differ in order (the record names the first one out
    // of order).
    a.package(a.root, "N1");
    a.package(a.root, "N2");
    b.package(b.root, "N2");
    b.package(b.root, "N1");
    // Two generated names, each import's own, and a value that did change below them.
    const auto generated = [] {
        return Krel::String(mmArplatform::Utils::createArIdentifier(u"Value", 32, true)).to_string();
    };
    // The names differ in the two models. The result has no Name record for them, and the category
    // record proves that the two packages were paired all the same.
    const Krel::ClassObject ga = a.package(a.package(a.root, "G"), generated().c_str());
    const Krel::ClassObject gb = b.package(b.package(b.root, "G"), generated().c_str());
    ga.setFromText("category", "OLD");
    gb.setFromText("category", "NEW");
    ElementMatcher matcher = matched(a.model, b.model);
    Comparator comparator(a.domain, b.domain, matcher);
    comparator.compare();
    // The generated name is not known beforehand, so the expected line is built from it. A record
    // names its parent as the first model does.
    const std::string changed = Krel::getName(ga).to_string() + " category 'OLD' 'NEW'";
    EXPECT_EQ(records(comparator), (Lines{"modifications AUTOSAR packagedElement N2 N2", "modifications " + changed}));
}

TEST(Comparator, ASecondCompareAppendsEveryRecordAgain) {
    Models m;
    m.a.item(m.a.top, "items", "X", "ux");
    m.b.item(m.b.top, "items", "Y", "ux");
    m.a.item(m.a.top, "items", "Z", "uz");
    Comparator comparator(m.a.top, m.b.top, matched(m.a.model, m.b.model));
    // Neither run clears the lists. Since the lines are grouped by list, the repeated records
    // stand next to each other instead of forming two blocks.
    comparator.compare();
    comparator.compare();
    EXPECT_EQ(records(comparator), (Lines{"modifications X Name 'X' 'Y'", "modifications X Name 'X' 'Y'",
                                          "additions - items Z -", "additions - items Z -"}));
}

TEST(Comparator, ValuesComparedDirectlyAndTheRootsChecked) {
    const CmpModel a;
    // With no pairs and the same top on both sides, the constructor has only the two roots to
    // check, and the calls below supply the values themselves.
    Comparator comparator(a.top, a.top, ElementMatcher());
    comparator.compareCompositionsR(a.top, Krel::ImmutableProperty(), Krel::ValueObject("1"), Krel::ValueObject("1"));
    comparator.compareCompositionsR(a.top, Krel::ImmutableProperty(), Krel::ValueObject(Krel::Integer(1)),
                                    Krel::ValueObject(Krel::Integer(2)));
    // Values that reach the association pass are compared too, and a difference goes to
    // modifications, not refModifications. It is the second of the two equal lines expected; the
    // first comes from the integers 1 and 2, and the equal texts give none.
    comparator.compareAssociationsR(a.top, Krel::ImmutableProperty(), Krel::ValueObject("1"), Krel::ValueObject("2"));
    EXPECT_EQ(records(comparator), (Lines{"modifications #Top - '1' '2'", "modifications #Top - '1' '2'"}));
    try {
        Comparator(a.top, Krel::Object(), ElementMatcher());
        ADD_FAILURE() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Invalid models!");
        EXPECT_EQ(e.getFile(), "matcher/Comparator");
        EXPECT_EQ(e.getLine(), 14);
    }
    Krel::ClassObject dead = a.item(a.top, "items", "D");
    // The handle is not null but its object is destroyed. That is refused with the same message as
    // a null root.
    dead.destroy();
    EXPECT_EQ(assertionMessage([&] { Comparator(a.top, dead, ElementMatcher()); }), "Invalid models!");
}

TEST(Comparator, ALowerBoundAboveOneEndsTheComparisonAndKeepsTheRecordsSoFar) {
    Models m;
    // Gone stands before X, so its addition is recorded before the comparison reaches the property
    // that stops it. The last check depends on this order.
    m.a.item(m.a.top, "items", "Gone", "ug");
    const Krel::ClassObject x = m.a.item(m.a.top, "items", "X", "ux");
    m.b.item(m.b.top, "items", "X", "ux");
    x.setFromText("pair", "1");
    Comparator comparator(m.a.top, m.b.top, matched(m.a.model, m.b.model));
    try {
        comparator.compare();
        ADD_FAILURE() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Expected lower bound of 0 or 1");
        EXPECT_EQ(e.getFile(), "matcher/Comparator");
        EXPECT_EQ(e.getLine(), 207);
    }
    EXPECT_EQ(records(comparator), (Lines{"additions - items Gone -"}));
}

} // namespace
