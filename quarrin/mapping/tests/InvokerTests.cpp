// Calling the script classes through their invokers: conversions by type name, self checks,
// handle-class bindings and their copy-on-write rebinding, results, instance destruction.
#include "../../arxml/core/tests/ArModel.hpp"
#include "MappingTestSupport.hpp"
#include "mapping/Invokers.hpp"

namespace {

using namespace mappingtest;
using namespace Velmora::metamodel::arplatform::sx;
using Krel::String;
using mmArplatform::matcher::ModificationSequence;

// Each test gets a fresh fixture, so the arrays in `v` live until that test ends. The package and
// the registered classes are shared by the whole process, which is why tests that count bindings
// or references compare against a value read beforehand.
class Invokers : public ::testing::Test {
protected:
    void SetUp() override { initialised(); }
    // Args holds bare pointers only. An array made inline for a call is kept here so that it
    // outlives the call.
    Values v;
    zq::ArrayPtr emptyArray() { return zq::ArrayPtr(zq::makeObjectArray({})); }
};

// The type name next to the array selects the conversion, and the C++ type in `In` receives the
// result.
TEST_F(Invokers, ScalarsAndTextsConvertByTypeName) {
    // 4294967301 is 2^32 + 5, so it tells a 32-bit conversion from a 64-bit one.
    zq::ArrayPtr tenth(zq::makeDouble(0.1)), big(zq::makeDouble(4294967301.0)), minus(zq::makeDouble(-1)),
        text(zq::makeText(u"f\u00fc.arxml")), scalarText(zq::makeStringScalar(u"s"));
    // 0.1 is true because it is not zero. Cutting it to an integer first would give false.
    EXPECT_TRUE(In<bool>::get(tenth.get(), "boolean scalar"));
    EXPECT_FALSE(In<bool>::get(zq::ArrayPtr(zq::makeDouble(0)).get(), "boolean scalar"));
    EXPECT_EQ(In<unsigned int>::get(big.get(), "uint32 scalar"), 5u);  // the low 32 bits
    EXPECT_EQ(In<unsigned long>::get(big.get(), "uint64 scalar"), 4294967301ul);
    // -1 wraps modulo 2^32 to the largest 32-bit value instead of being refused.
    EXPECT_EQ(In<unsigned int>::get(minus.get(), "uint32 scalar"), 0xFFFFFFFFu);
    EXPECT_EQ(In<double>::get(tenth.get(), "double scalar"), 0.1);
    EXPECT_EQ(In<std::u16string>::get(text.get(), "DalvFactoryString scalar"), u"f\u00fc.arxml");
    EXPECT_EQ(In<String>::get(text.get(), "character row"), String(u"f\u00fc.arxml"));
    // The same type name takes a string scalar as well as the character array used two lines
    // above.
    EXPECT_EQ(In<std::u16string>::get(scalarText.get(), "DalvFactoryString scalar"), u"s");
}

TEST_F(Invokers, PackageFunctionsTakeNumbersDirectly) {
    // The ranges sit at the edges of 8 bits: 0 to 255 fits unsigned, -128 to 127 fits signed, and
    // -129 falls one below the signed range and needs 9.
    struct Case {
        const char* function;
        std::vector<double> arguments;
        double expected;
    } cases[] = {
        {"TypeIsSigned", {0}, 0},           {"TypeIsSigned", {-0.5}, 1},           {"TypeWordLength", {0, 255}, 8},
        {"TypeWordLength", {-128, 127}, 8}, {"TypeWordLength", {-129, 127}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        Args in;
        for (double a : c.arguments) in.push_back(v.keep(zq::makeDouble(a)));
        // `number` reads logical arrays as well as doubles, so the boolean of TypeIsSigned
        // compares with 0 and 1.
        EXPECT_EQ(number(call(nullptr, c.function, in)), c.expected);
    }
    const auto text = call(nullptr, "getRealStringCompact", {v.keep(zq::makeDouble(0.25))});
    EXPECT_EQ(matrix::textOf(text.get()), u"0.25");
}

// Walks the registered members instead of a written list, so a method added to one of these four
// classes is covered at once. Modification and ModificationSequence are left out because an empty
// array is a valid default handle for them.
TEST_F(Invokers, LibraryObjectMethodOnEmptySelfIsRefused) {
    const auto empty = emptyArray();
    for (const char* cls : {"ArxmlImporter", "ElementMatcher", "Comparator", "ArxmlExporter"}) {
        SCOPED_TRACE(cls);
        const auto* members = dalv::host::membersOf(full(cls));
        for (const auto* m : *members) {
            // Constructors have no self among their inputs, so there is nothing to check.
            if (m->getKind() != dalv::host::Member::Kind::Method) continue;
            // Every input empty: the self check comes first.
            Args in(m->getSignature()->inputs.size(), empty.get());
            // Calls the member directly, since choosing by name and inputs could not tell
            // overloads apart when every input is empty. The text starts with a colon because
            // `errorOf` puts the error's id in front, and the id is empty here.
            EXPECT_EQ(errorOf([&] { dalv::host::call(const_cast<dalv::host::Member&>(*m), int(in.size()), in.data()); }),
                      ": Invalid or deleted object.")
                << m->getName();
        }
    }
}

TEST_F(Invokers, EmptyFactoryOrMatcherArgumentIsRefusedBeforeTheMemberRuns) {
    testsupport::ArModel model;
    const auto importer = construct("ArxmlImporter");
    const auto domain = frameworkResult(model.domain.getInterface(), "Krel.Object", false, true);
    // `frameworkResult` returns a bare pointer, and the holder takes it over. Later uses go
    // through the holder.
    zq::ArrayPtr holder(domain);
    const auto empty = emptyArray();
    // The fourth input, the reader factory, is the empty one. The path names no real file, yet the
    // error is about the object, which shows that the check comes before any reading.
    EXPECT_EQ(errorOf([&] {
                  call("ArxmlImporter", "read",
                       {importer.get(), v.keep(zq::makeText(u"/nowhere.arxml")), holder.get(), empty.get(),
                        v.keep(zq::makeLogical(true)), v.keep(zq::makeLogical(true))});
              }),
              ": Invalid or deleted object.");
    // The domain stands in for both compared objects. It need not be a sensible choice, because
    // the empty matcher stops the call before the constructor runs.
    EXPECT_EQ(errorOf([&] { construct("Comparator", {holder.get(), holder.get(), empty.get()}); }),
              ": Invalid or deleted object.");
}

// Model inputs differ from factory and matcher inputs: the invoker lets an empty array through,
// and the matcher's own code raises the error. The messages carry no id prefix because they come
// from assertions.
TEST_F(Invokers, EmptyModelArgumentReachesTheMatcherAsNull) {
    const auto empty = emptyArray();
    EXPECT_EQ(errorOf([&] { construct("ElementMatcher", {empty.get(), empty.get()}); }), "Invalid models!");
    const auto matcher = construct("ElementMatcher");
    // The matcher built without models is a valid self, so the call gets past the self check and
    // fails on the null sequence inside.
    EXPECT_EQ(errorOf([&] { call("ElementMatcher", "getUnmatched", {matcher.get()}); }),
              "Cannot access NULL sequence. Use isValid() before calling methods");
}

TEST_F(Invokers, DefaultSequencesShareTheEmptyRecordUntilAppendDetachesOne) {
    auto* shared = &ModificationSequence::sharedEmpty;
    // Other live script objects may already be bound to the shared record, so only differences
    // from this count are tested.
    const std::size_t before = BindingRegistry::bindingCount(shared);
    const auto first = construct("ModificationSequence");
    const auto second = construct("ModificationSequence");
    EXPECT_EQ(BindingRegistry::bindingCount(shared), before + 2);
    EXPECT_EQ(number(call("ModificationSequence", "size", {first.get()})), 0);
    // Index 0 lies below the first script index, and index 1 lies beyond the size of 0. An empty
    // sequence has no valid index.
    for (double index : {0.0, 1.0}) {
        EXPECT_EQ(errorOf([&] { call("ModificationSequence", "at", {first.get(), v.keep(zq::makeDouble(index))}); }),
                  "Index out of bounds");
    }
    const auto modification = construct("Modification");
    call("ModificationSequence", "append", {first.get(), modification.get()});
    // The append moved `first` to a record of its own, so the count falls from before + 2 to
    // before + 1 and `second` stays on the shared one.
    EXPECT_EQ(BindingRegistry::bindingCount(shared), before + 1);
    EXPECT_NE(scriptOf(first)->getNative(), shared);
    EXPECT_EQ(scriptOf(second)->getNative(), shared);
    EXPECT_EQ(number(call("ModificationSequence", "size", {first.get()})), 1);
    EXPECT_EQ(number(call("ModificationSequence", "size", {second.get()})), 0);
    // at(sequence, 1) is the appended modification's record, bound to the same script object.
    const auto got = call("ModificationSequence", "at", {first.get(), v.keep(zq::makeDouble(1))});
    EXPECT_EQ(scriptOf(got), scriptOf(modification));
}

TEST_F(Invokers, EmptyHandleArraysAreDefaultHandlesAndTwoElementsAreRefused) {
    const auto empty = emptyArray();
    auto* shared = &ModificationSequence::sharedEmpty;
    const std::size_t before = BindingRegistry::bindingCount(shared);
    // The empty array is read as a default handle of size 0. A library object method would answer
    // the same input with "Invalid or deleted object."
    EXPECT_EQ(number(call("ModificationSequence", "size", {empty.get()})), 0);
    EXPECT_EQ(BindingRegistry::bindingCount(shared), before);  // nothing rebound
    const auto a = construct("ModificationSequence");
    // Both elements refer to the same script object, so the refusal depends on the number of
    // elements and not on what they hold.
    zq::ObjectElement one, two;
    one.payload = scriptOf(a)->shared_from_this();
    two.payload = scriptOf(a)->shared_from_this();
    zq::ArrayPtr pair(zq::makeObjectArray({one, two}));
    EXPECT_EQ(errorOf([&] { call("ModificationSequence", "size", {pair.get()}); }),
              "Parameter must be either an empty array or a scalar");
}

TEST_F(Invokers, FrameworkResultsAreBoundOnceAndHoldOneReference) {
    testsupport::ArModel model;
    Krel::Interface* record = model.root.getInterface();
    const auto references = record->refs.load();
    {
        zq::ArrayPtr first(frameworkResult(record, "Krel.Object", false, true));
        zq::ArrayPtr second(frameworkResult(record, "Krel.Object", false, true));
        EXPECT_EQ(scriptOf(first), scriptOf(second));
        // The call asked for "Krel.Object", but the script object gets the class of the record
        // itself.
        EXPECT_EQ(scriptOf(first)->getClassName(), "Velmora.metamodel.arplatform.common.AUTOSAR");
        // Two results add one reference, because the second call finds the script object of the
        // first.
        EXPECT_EQ(record->refs.load(), references + 1);
    }
    // Both arrays went at the end of the block, and the script object gave its reference back with
    // them.
    EXPECT_EQ(record->refs.load(), references);
    // Without a record there is no class to look up, so the requested type name decides the class,
    // and the script object holds a null pointer.
    zq::ArrayPtr none(frameworkResult(nullptr, "Krel.ClassObject", false, true));
    EXPECT_EQ(scriptOf(none)->getClassName(), "Krel.ClassObject");
    EXPECT_EQ(scriptOf(none)->getNativeData(dalv::KVXNameID("Krel.ClassObject")), nullptr);
}

// Two models whose first has one package more: one addition.
struct ComparedModels {
    // Members are destroyed in reverse order: the comparator first, then the kept arrays, and the
    // models last, after everything that refers to their records.
    testsupport::ArModel first, second;
    Values v;
    zq::ArrayPtr comparator;
    ComparedModels() {
        first.package(first.root, "P");
        first.package(first.root, "Q");
        second.package(second.root, "P");
        auto* m1 = v.keep(frameworkResult(first.model.getInterface(), "Krel.Model", false, true));
        auto* m2 = v.keep(frameworkResult(second.model.getInterface(), "Krel.Model", false, true));
        const auto matcher = construct("ElementMatcher", {m1, m2});
        // Matching has to come before comparing, since the comparator works from the matcher's
        // pairs. "P" exists in both models, which leaves "Q" as the single addition.
        call("ElementMatcher", "match", {matcher.get()});
        auto* r1 = v.keep(frameworkResult(first.root.getInterface(), "Krel.Object", false, true));
        auto* r2 = v.keep(frameworkResult(second.root.getInterface(), "Krel.Object", false, true));
        comparator = construct("Comparator", {r1, r2, matcher.get()});
        call("Comparator", "compare", {comparator.get()});
    }
};

TEST_F(Invokers, ComparatorListsAreSharedUntilAScriptChangesOne) {
    ComparedModels c;
    const auto additions = call("Comparator", "getAdditions", {c.comparator.get()});
    const auto again = call("Comparator", "getAdditions", {c.comparator.get()});
    EXPECT_EQ(scriptOf(additions), scriptOf(again));  // same record, same script object
    ASSERT_EQ(number(call("ModificationSequence", "size", {additions.get()})), 1);

    const auto last = call("ModificationSequence", "at", {additions.get(), v.keep(zq::makeDouble(1))});
    const auto property = call("Modification", "getParentProperty", {last.get()});
    EXPECT_EQ(scriptOf(property)->getClassName(), "Krel.ImmutableProperty");
    const auto first = call("Modification", "getFirst", {last.get()});
    // `getNative` gives an untyped pointer, so the record is wrapped in a handle before its name
    // can be read.
    Krel::ClassObject added(static_cast<Krel::Interface*>(scriptOf(first)->getNative()), Krel::Deviant());
    EXPECT_EQ(Krel::getName(added), String(u"Q"));
    EXPECT_EQ(errorOf([&] { call("ModificationSequence", "at", {additions.get(), v.keep(zq::makeDouble(2))}); }),
              "Index out of bounds");

    // The comparator's list still holds this record, so the append detaches `additions` onto a new
    // one. The script then sees 2 entries while the comparator keeps 1.
    call("ModificationSequence", "append", {additions.get(), last.get()});
    EXPECT_EQ(number(call("ModificationSequence", "size", {additions.get()})), 2);
    const auto fresh = call("Comparator", "getAdditions", {c.comparator.get()});
    // The old script object now belongs to the detached record, so asking again binds the
    // comparator's record to a new one.
    EXPECT_NE(scriptOf(fresh), scriptOf(additions));
    EXPECT_EQ(number(call("ModificationSequence", "size", {fresh.get()})), 1);
}

TEST_F(Invokers, ModificationRecordIsFreedWhenItsLastScriptObjectGoes) {
    ComparedModels c;
    auto additions = call("Comparator", "getAdditions", {c.comparator.get()});
    auto* record = static_cast<ModificationSequence::Data*>(scriptOf(additions)->getNative());
    EXPECT_EQ(int(record->counter), 2);  // the comparator's list and the script object
    auto again = call("Comparator", "getAdditions", {c.comparator.get()});
    EXPECT_EQ(int(record->counter), 2);  // the same script object, no second reference
    // `again` still holds the same script object, so dropping this array releases nothing yet.
    additions.reset();
    EXPECT_EQ(int(record->counter), 2);
    again.reset();
    // The last array took the script object with it. The remaining 1 is the comparator's list, so
    // the record itself is still alive here.
    EXPECT_EQ(int(record->counter), 1);
}

TEST_F(Invokers, DestroyedMatcherReleasesItsModels) {
    testsupport::ArModel first, second;
    Krel::Interface* model = first.model.getInterface();
    zq::ArrayPtr m1(frameworkResult(model, "Krel.Model", false, true));
    zq::ArrayPtr m2(frameworkResult(second.model.getInterface(), "Krel.Model", false, true));
    // Read after both model arrays exist, so that their own references are part of the baseline.
    const auto before = model->refs.load();
    auto matcher = construct("ElementMatcher", {m1.get(), m2.get()});
    // Only an increase is asked for, because how many references a matcher takes is its own
    // affair. The exact check follows once it is gone.
    EXPECT_GT(model->refs.load(), before);
    // Dropping the only array destroys the script object, and that deletes the native matcher
    // together with its model handles.
    matcher.reset();
    EXPECT_EQ(model->refs.load(), before);
}

} // namespace
