/*
 * Exercises sequence handles from three sides: free-standing ones built with MakeSequence, live
 * ones read from an object's properties, and filtered views laid over another sequence. Objects
 * come from the helpers newModel and make. Many checks hold two handles on the same data, change
 * it through one and read it through the other, so the order in which handles are taken matters.
 * Misuse is checked by comparing the complete assertion text.
 */
#include <gtest/gtest.h>

#include "TestModel.hpp"

using namespace testmodel;
using Krel::ClassObject;
using Krel::Sequence;
using Krel::String;

namespace {
// Compared as a whole string, so a change of wording in the library has to be repeated here.
const char* kNullSeq = "Cannot access NULL sequence. Use isValid() before calling methods";
} // namespace

TEST(Sequences, NullIsNotEmpty) {
    Sequence<String> null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isValid());
    // Even a read such as size(), or a bare range loop, must assert on a null handle instead of
    // acting as if it had no elements.
    EXPECT_EQ(assertionMessage([&] { null.size(); }), kNullSeq);
    EXPECT_EQ(assertionMessage([&] { null.append("x"); }), kNullSeq);
    EXPECT_EQ(assertionMessage([&] { for (const String& s : null) (void)s; }), kNullSeq);

    Sequence<String> empty = Krel::MakeSequence<String>(Krel::Model(), Krel::SequenceKind::Indexed, true, true);
    EXPECT_TRUE(empty.isValid());
    EXPECT_TRUE(empty.empty());
    // An index equal to the size is already out of range, and the message reports the size at the
    // time of the call: 0 here, 1 after the append.
    EXPECT_EQ(assertionMessage([&] { empty.at(0); }), "Sequence index 0 out of range (size 0)");
    empty.append("a");
    EXPECT_EQ(assertionMessage([&] { empty.removeAt(3); }), "Sequence index 3 out of range (size 1)");
}

TEST(Sequences, UniqueKeepsFirstInsertionOrderAndCopiesShare) {
    Sequence<String> s = Krel::MakeSequence<String>(Krel::Model(), Krel::SequenceKind::Indexed, true, true);
    // Copied before anything is appended, so whatever is later read through this handle shows that
    // a copy refers to the same elements.
    Sequence<String> shared = s;
    // Five appends leave three elements: the second "b" and the second "a" are ignored and do not
    // move the earlier ones, giving b, a, c.
    for (const char* t : {"b", "a", "b", "c", "a"})
        s.append(t);
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[0], "b");
    EXPECT_EQ(shared[1], "a");
    EXPECT_EQ(shared[2], "c");
    EXPECT_EQ(s.indexOf("c"), 2);
    EXPECT_EQ(s.indexOf("z"), -1);
    s.removeAt(0);
    EXPECT_EQ(shared.front(), "a");

    // Vector with false as the third argument keeps repeats, in contrast to the Indexed sequence
    // above.
    Sequence<String> many = Krel::MakeSequence<String>(Krel::Model(), Krel::SequenceKind::Vector, false, true);
    many.append("x");
    many.append("x");
    EXPECT_EQ(many.size(), 2u);

    // Long unique sequences switch to a hash index; behaviour stays the same.
    Sequence<Krel::Integer> numbers = Krel::MakeSequence<Krel::Integer>();
    // The second round offers 0 to 99 again and must add nothing, so the size is 100 and not 200.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i)
            numbers.append(i);
    EXPECT_EQ(numbers.size(), 100u);
    // Removal has to forget the value for the duplicate check too. Otherwise the next append would
    // be refused and back() would give 99.
    numbers.removeAt(50);
    numbers.append(50);
    EXPECT_EQ(numbers.back(), 50);
}

TEST(Sequences, ObjectsByIdentityAndBaseViews) {
    Krel::Model m = newModel();
    Sequence<ClassObject> objects = Krel::MakeSequence<ClassObject>(m);
    ClassObject a = make(m, "Leaf");
    objects.append(a);
    // Ignored because it is the same object. The separate Leaf appended next is kept, although
    // nothing has been set on either one.
    objects.append(a);
    objects.append(make(m, "Leaf"));  // held by the sequence
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[1].isValid());
    // Converting to a base element type wraps the same interface; the elements are not copied.
    Sequence<Krel::Object> base = objects;
    EXPECT_EQ(base.getInterface(), objects.getInterface());
    EXPECT_EQ(base[0], a);
    Krel::ImmutableSequence<Krel::ImmutableObject> view = objects;
    EXPECT_EQ(view.size(), 2u);
    EXPECT_TRUE(objects.contains(a));
}

TEST(Sequences, PropertySequencesAreLive) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    Sequence<Krel::Object> kids = n.getValues("kids");
    ClassObject k = make(m, "Leaf");
    // Appending to a containment property also sets the child's container, and removing the child
    // clears it again.
    kids.append(k);
    EXPECT_EQ(k.getContainer(), n);
    EXPECT_EQ(n.getValues("kids").size(), 1u);
    kids.removeAt(0);
    EXPECT_TRUE(k.getContainer().isNull());

    // Value lists keep duplicates: a 2 x 2 matrix has the dimensions [2, 2].
    Sequence<Krel::Object> dims = n.getValues("dims");
    // On a property with many values, setFromText adds to the list. The handle taken beforehand
    // sees both entries.
    n.setFromText("dims", "2");
    n.setFromText("dims", "2");
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_EQ(Krel::ValueObject(dims[1]).asInteger(), 2);

    // References never hold an object twice.
    ClassObject t = make(m, "Node");
    // set() adds to targets as well, so the append that follows offers an object already present
    // and the size stays 1.
    n.set("targets", t);
    n.getValues("targets").append(t);
    EXPECT_EQ(n.getValues("targets").size(), 1u);
}

namespace {
// Keeps leaves, drops everything else.
struct LeafOnly {
    // A null result tells the filter to drop the element. Leaf derives from Node, so leaves pass
    // while a plain Node does not.
    ClassObject operator()(const ClassObject& o) const {
        return o.getMetaClass().conformsTo(cls("Leaf")) ? o : ClassObject();
    }
};
} // namespace

TEST(Sequences, FilteredViewsPresentOnlyKeptElements) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    ClassObject l1 = make(m, "Leaf"), other = make(m, "Node"), l2 = make(m, "Leaf");
    for (const ClassObject& k : {l1, other, l2})
        n.set("kids", k);
    // Rewraps the interface with ClassObject as element type, so the handle still follows n as
    // kids are added later.
    const Sequence<ClassObject> kids(n.getValues("kids").getInterface(), Krel::Deviant());
    Sequence<ClassObject> leaves = Krel::filtered_sequence_internal::GenericFilteredSequence<ClassObject>(kids, LeafOnly());
    ASSERT_EQ(leaves.size(), 2u);
    // Positions count kept elements only: the source holds l1, other, l2, so index 1 of the view
    // is index 2 of the source.
    EXPECT_EQ(leaves[0], l1);
    EXPECT_EQ(leaves[1], l2);
    std::vector<std::uint64_t> seen;
    for (const ClassObject& o : leaves)
        seen.push_back(o.identity());
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{l1.identity(), l2.identity()}));

    // The view follows its source and stores nothing itself.
    ClassObject l3 = make(m, "Leaf");
    n.set("kids", l3);
    EXPECT_EQ(leaves.size(), 3u);
    // Appending to the view changes neither side: it stays at 3, and the source keeps its 4
    // elements l1, other, l2 and l3.
    leaves.append(make(m, "Leaf"));
    EXPECT_EQ(leaves.size(), 3u);
    EXPECT_EQ(n.getValues("kids").size(), 4u);

    const Sequence<ClassObject> viaHelper = Krel::makeFilteredSequence<ClassObject>(kids, LeafOnly());
    EXPECT_EQ(viaHelper.size(), 3u);
    // The lambda only builds the view, so a null source has to be rejected at construction and not
    // at first use.
    EXPECT_EQ(assertionMessage([] {
                  Krel::makeFilteredSequence<ClassObject>(Sequence<ClassObject>(), LeafOnly());
              }),
              kNullSeq);
}
