// Modification records and their sequences: copy-on-write handles on counted payloads.
#include "quarrin/arxml/matcher/Modification.hpp"
#include "quarrin/arxml/matcher/ModificationSequence.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Krel/Object.hpp"

namespace {

using mmArplatform::matcher::Modification;
using mmArplatform::matcher::ModificationSequence;

Modification record(const char* first, const char* second) {
    return Modification(Krel::Object(), Krel::ImmutableProperty(), Krel::ValueObject(first), Krel::ValueObject(second));
}

TEST(Modification, DefaultIsTheSharedEmptyPayloadAndFourHandlesNeverAre) {
    const int before = Modification::sharedEmpty.counter;
    {
        const Modification empty;
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_TRUE(empty.getParent().isNull());
        EXPECT_FALSE(empty.getParentProperty().isValid());
        EXPECT_TRUE(empty.getFirst().isNull());
        EXPECT_TRUE(empty.getSecond().isNull());
        EXPECT_EQ(Modification::sharedEmpty.counter, before + 1);
        const Modification nulls{Krel::Object(), Krel::ImmutableProperty(), Krel::Object(), Krel::Object()};
        EXPECT_FALSE(nulls.isEmpty());
        EXPECT_EQ(Modification::sharedEmpty.counter, before + 1);
    }
    EXPECT_EQ(Modification::sharedEmpty.counter, before);
}

TEST(Modification, CopiesShareAPayloadUntilDetachMakesItPrivate) {
    const Krel::ValueObject first("A");
    Modification a(Krel::Object(), Krel::ImmutableProperty(), first, Krel::Object());
    Modification b = a;
    EXPECT_EQ(b.getFirst().getInterface(), first.getInterface());
    b.detach();
    EXPECT_EQ(b.getFirst().getInterface(), first.getInterface());  // the copy holds the same handles
    b = record("X", "Y");
    EXPECT_EQ(a.getFirst().getInterface(), first.getInterface());
    EXPECT_EQ(Krel::ValueObject(b.getFirst()).asString(), Krel::String("X"));
    // Self-assignment, directly and through a reference, keeps the payload.
    Modification& alias = a;
    a = alias;
    EXPECT_EQ(a.getFirst().getInterface(), first.getInterface());
    // A handle made from a new payload takes over the reference the payload is born with.
    Modification::Data* data = new Modification::Data;
    EXPECT_EQ(data->counter, 1);
    data->first = first;
    Modification adopted(data);
    adopted.detach();  // the only handle: nothing to copy
    EXPECT_FALSE(adopted.isEmpty());
    EXPECT_EQ(adopted.getFirst().getInterface(), first.getInterface());
}

TEST(ModificationSequence, AppendDetachesAndEntriesShareTheirModification) {
    const int before = ModificationSequence::sharedEmpty.counter;
    ModificationSequence list;
    EXPECT_EQ(list.size(), 0u);
    EXPECT_THROW(list.at(0), std::out_of_range);
    const Modification one = record("1", "2");
    list.append(one);
    list.append(one);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(ModificationSequence::sharedEmpty.counter, before);  // the list left the shared payload
    EXPECT_EQ(list.at(0).getFirst().getInterface(), one.getFirst().getInterface());
    EXPECT_EQ(list.at(1).getFirst().getInterface(), one.getFirst().getInterface());
    EXPECT_THROW(list.at(2), std::out_of_range);

    // A copy shares the entries until one side appends; the side that appends detaches.
    ModificationSequence copy = list;
    Modification& shared = copy.at(0);  // no detach: a reference into the shared payload
    EXPECT_EQ(&shared, &list.at(0));
    copy.append(record("3", "4"));
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_NE(&copy.at(0), &list.at(0));
    EXPECT_EQ(copy.at(0).getFirst().getInterface(), list.at(0).getFirst().getInterface());

    ModificationSequence& alias = list;
    list = alias;
    EXPECT_EQ(list.size(), 2u);
    list = ModificationSequence();
    EXPECT_EQ(list.size(), 0u);
}

} // namespace
