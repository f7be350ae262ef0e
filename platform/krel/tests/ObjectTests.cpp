/*
 * Checks how object handles behave over the life of a model, how the memory beneath them is pooled
 * and reused, and how metaclasses, properties, tool infos and the domain registry answer. Cases
 * make objects in a model from newModel(), change them through set() or setFromText(), and read
 * the result back, often through a second handle or from the other end of a link. Expected
 * assertions run inside assertionMessage(), which gives their text for comparison. The memory
 * cases go below the handles to Krel::internal, where they compare record addresses, chunk counts
 * and resident pages before and after the work.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "Krel/Exception.hpp"
#include "Krel/Meta.hpp"
#include "Krel/internal/Blocks.hpp"
#include "TestModel.hpp"
#include "bx/sanitizers.hpp"

using namespace testmodel;
using Krel::ClassObject;
using Krel::String;
using Krel::ValueObject;

namespace {

// Null handles, handles to destroyed objects and a null Model all assert with this same text.
const char* kNullRef = "Cannot access NULL ref. Use isValid() before calling methods";

// With the address sanitizer, chunks are neither kept nor readied.
using bx::kAddressSanitizer;

// Whether this system populates a mapping's pages on request; where it does, chunks and slot
// arrays are readied ahead, and a readying that never happens is a fault.
bool systemPopulatesOnRequest() {
#if defined(MADV_POPULATE_WRITE)
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // One private anonymous page is enough to try the request on.
    void* probe = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // No answer counts as no support, so the tests that depend on it are skipped instead of
    // failing.
    if (probe == MAP_FAILED) return false;
    // The header can know the flag while the running kernel does not and refuses it, so the call
    // itself decides and not the macro alone.
    const bool populates = ::madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    ::munmap(probe, page);
    return populates;
#else
    return false;
#endif
}

ClassObject named(const Krel::Model& m, const char* cls, const char* name) {
    ClassObject o = make(m, cls);
    o.set("Name", ValueObject(name));
    return o;
}

} // namespace

TEST(Handles, NullAndDeadHandlesTestSafelyAndAssertOnAccess) {
    ClassObject null;
    EXPECT_FALSE(null.isValid());
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.identity(), 0u);
    // Asking for the class name is allowed on null and dead handles and falls back to the base
    // class, where the member calls below assert.
    EXPECT_EQ(Krel::getClassName(null), "Krel.ClassObject");
    EXPECT_EQ(assertionMessage([&] { null.getMetaClass(); }), kNullRef);
    EXPECT_EQ(assertionMessage([&] { null.get("Name"); }), kNullRef);
    EXPECT_EQ(assertionMessage([] { Krel::Model().getTopObject(); }), kNullRef);

    Krel::Model m = newModel();
    ClassObject node = named(m, "Node", "n");
    ClassObject copy = node;
    node.destroy();
    EXPECT_FALSE(node.isValid());
    EXPECT_FALSE(copy.isValid());
    // A dead handle still points at its record, so it is not null although it is not valid. Code
    // that wants a usable object must therefore ask isValid(); isNull() does not tell the two
    // states apart from a live object.
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(Krel::getClassName(copy), "Krel.ClassObject");
    EXPECT_EQ(assertionMessage([&] { copy.get("Name"); }), kNullRef);
    EXPECT_EQ(assertionMessage([&] { copy.destroy(); }), kNullRef);
    // The one object left is the model's top object, which objectCount() includes.
    EXPECT_EQ(m.objectCount(), 1u);
}

TEST(Handles, DestroyedObjectsRecordIsNotReusedWhileAHandleHoldsIt) {
    Krel::Model m = newModel();
    ClassObject node = named(m, "Node", "n");
    const std::uint64_t identity = node.identity();
    node.destroy();
    // New objects of the same class must not take over the record the dead handle still points at.
    std::vector<ClassObject> created;
    // Two hundred creations of the same class give the pool ample occasion to hand out the freed
    // record. All of them are kept in the vector, so each one needs a record of its own.
    for (int i = 0; i < 200; ++i) {
        created.push_back(named(m, "Node", "new"));
        ASSERT_NE(created.back().getInterface(), node.getInterface());
    }
    EXPECT_FALSE(node.isValid());
    // The identity stays readable on a dead handle and keeps its value, so it can still serve as a
    // key after the object is gone.
    EXPECT_EQ(node.identity(), identity);
    EXPECT_EQ(assertionMessage([&] { node.get("Name"); }), kNullRef);
    // Once the handle is gone, destroying and creating again stays sound.
    node = ClassObject();
    for (ClassObject& o : created)
        o.destroy();
    created.clear();
    for (int i = 0; i < 200; ++i)
        m.getTopObject().set("children", named(m, "Node", "again"));
    EXPECT_EQ(m.getTopObject().getValues("children").size(), 200u);
    // The 200 children and the top object; the 200 objects of the first loop no longer count.
    EXPECT_EQ(m.objectCount(), 201u);
}

TEST(Handles, DeadHandlesOutliveTheirModel) {
    ClassObject dead;
    Krel::Sequence<Krel::Object> kidsOfDead;
    ClassObject unplaced;
    {
        Krel::Model m = newModel();
        ClassObject node = named(m, "Node", "n");
        m.getTopObject().set("children", node);
        node.set("kids", make(m, "Leaf"));
        // Taken while the node lives. A sequence is tied to its owner, so it has to turn invalid
        // with the node and must not reach into freed memory later.
        kidsOfDead = node.getValues("kids");
        dead = node;
        node.destroy();
        // This is the live object that leaves the block, and it carries the model past the end of
        // m. The dead handle and the dead sequence do not keep a model alive.
        unplaced = named(m, "Node", "u");
    }
    // The model is still held by `unplaced`; freeing it leaves the dead handles safe to test.
    EXPECT_TRUE(unplaced.isValid());
    unplaced = ClassObject();
    EXPECT_FALSE(dead.isValid());
    EXPECT_FALSE(kidsOfDead.isValid());
    EXPECT_EQ(assertionMessage([&] { dead.get("Name"); }), kNullRef);
}

// A long session that makes and destroys objects over and over reuses their memory: the records
// (and their lists) come back from the model's pool, the texts from the small blocks, and neither
// takes more memory once the first round has.
TEST(Handles, ObjectsMadeAndDestroyedOverAndOverReuseTheirMemory) {
    Krel::Model m = newModel();
    std::set<const void*> records;
    // The first round notes the address of each record; later rounds require each record they get
    // to be among the noted ones.
    auto round = [&](bool note) {
        // These handles keep the records from being reused within a round. The vector goes at the
        // end of the lambda, after the nodes are destroyed, and that frees the 600 records for the
        // next round.
        std::vector<ClassObject> nodes;
        for (int i = 0; i < 300; ++i) {
            // About 200 bytes of text each: the rounds ask for several chunks' worth of them.
            const std::string name =
                "a node whose name is long enough to need a block of some size, one of many made and destroyed " +
                std::to_string(i);
            ClassObject node = named(m, "Node", name.c_str());
            ClassObject kid = named(m, "Leaf", name.c_str());
            node.set("kids", kid);
            m.getTopObject().set("children", node);
            // Both records are checked, the node's and the kid's, since the two classes may draw
            // on records of different sizes.
            for (const void* record : {static_cast<const void*>(node.getInterface()),
                                       static_cast<const void*>(kid.getInterface())}) {
                if (note)
                    records.insert(record);
                else
                    EXPECT_EQ(records.count(record), 1u);
            }
            nodes.push_back(node);
        }
        // Destroying a node takes its kid with it, so no separate loop for the kids is needed and
        // the model ends each round with its top object alone.
        for (ClassObject& node : nodes)
            node.destroy();
    };
    round(true);
    // Read after the first round, which may take new chunks. From here on 40 rounds with the same
    // demand must not raise the count.
    const std::uint64_t chunks = Krel::internal::blockCounts().chunks;
    for (int i = 0; i < 40; ++i)
        round(false);
    EXPECT_EQ(Krel::internal::blockCounts().chunks, chunks);
    EXPECT_EQ(m.objectCount(), 1u);
}

// A thread that ends hands the blocks it freed on whole: the next thread that asks for blocks of
// that size takes those, without a chunk more.
TEST(Handles, TheBlocksOfAThreadThatEndedAreTakenByTheNext) {
    if (kAddressSanitizer) GTEST_SKIP() << "with the address sanitizer blocks are operator new's";
    // 20000 blocks of 200 bytes are about 4 MB, so the second thread cannot be served from a small
    // remainder.
    constexpr std::size_t kCount = 20000;
    constexpr std::size_t kBytes = 200;
    std::set<void*> freed;
    std::thread([&] {
        std::vector<void*> taken;
        // All blocks are taken before the first is freed. Freeing each one at once could hand out
        // the same address again and again, and the set would then hold far fewer than 20000
        // addresses.
        for (std::size_t i = 0; i < kCount; ++i) taken.push_back(Krel::internal::allocateBlock(kBytes));
        for (void* block : taken) {
            freed.insert(block);
            Krel::internal::freeBlock(block, kBytes);
        }
    }).join();
    std::size_t reused = 0;
    std::uint64_t chunksBefore = 0, chunksAfter = 0;
    // Starts after the first thread was joined, because the blocks are handed on when their thread
    // ends.
    std::thread([&] {
        // Counted inside this thread, right before and right after the allocations, so the
        // thread's own start and its freeing stay out of the comparison.
        chunksBefore = Krel::internal::blockCounts().chunks;
        std::vector<void*> taken;
        for (std::size_t i = 0; i < kCount; ++i) taken.push_back(Krel::internal::allocateBlock(kBytes));
        chunksAfter = Krel::internal::blockCounts().chunks;
        for (void* block : taken) {
            reused += freed.count(block);
            Krel::internal::freeBlock(block, kBytes);
        }
    }).join();
    // Each block must be one that the first thread freed. Together with the unchanged chunk count
    // this shows reuse and not a lucky overlap.
    EXPECT_EQ(reused, kCount);
    EXPECT_EQ(chunksAfter, chunksBefore);
}

// A large model's records sit in chunks; once it is freed, the next model of the session is built
// in those chunks (memory already touched) rather than in fresh ones, and only a bounded number of
// chunks is kept for it.
TEST(Handles, TheNextModelReusesTheChunksOfAFreedOne) {
    if (kAddressSanitizer) GTEST_SKIP() << "with the address sanitizer no chunk is kept";
    const auto chunkOf = [](const ClassObject& o) {
        // Chunks are aligned to their size, a power of two, so clearing the low bits of an address
        // gives the start of its chunk. With chunks of 2 MB, 0x7f0000345678 gives 0x7f0000200000.
        return reinterpret_cast<std::uintptr_t>(o.getInterface()) & ~(Krel::internal::kChunkBytes - 1);
    };
    // Enough leaves for several chunks of records.
    const auto build = [&](std::set<std::uintptr_t>& chunks) {
        Krel::Model m = newModel();
        // The parent holds the leaves, so all 100000 are alive at once and have to spread over
        // several chunks.
        const ClassObject parent = make(m, "Node");
        for (int i = 0; i < 100000; ++i) {
            ClassObject leaf = make(m, "Leaf");
            parent.set("kids", leaf);
            chunks.insert(chunkOf(leaf));
        }
    };
    std::set<std::uintptr_t> first;
    build(first);
    ASSERT_GT(first.size(), 3u);
    // The model was a local of build(), so it is already freed here and its chunks are on the kept
    // list, up to the limit.
    EXPECT_GT(Krel::internal::keptChunks(), 0u);
    EXPECT_LE(Krel::internal::keptChunks(), Krel::internal::kKeptChunks);
    std::set<std::uintptr_t> second;
    build(second);
    std::size_t shared = 0;
    for (std::uintptr_t c : second)
        shared += first.count(c);
    // One chunk of the first model may be missing from the second: if the first used five, four
    // shared ones are enough.
    EXPECT_GE(shared, first.size() - 1);
}

// Once a process has taken a few fresh chunks, the next ones come with their pages in place; and a
// child forked meanwhile takes chunks without waiting for the thread that readies them, which is
// not in the child.
TEST(Handles, ChunksOfALargeModelComeReadiedAndForkingStaysSafe) {
    if (kAddressSanitizer) GTEST_SKIP() << "with the address sanitizer chunks are not readied";
    if (!systemPopulatesOnRequest()) GTEST_SKIP() << "this system populates no pages on request";
    namespace ki = Krel::internal;
    // The kept chunks first, then fresh ones until the readying starts.
    std::vector<void*> taken;
    // The first kKeptChunks takes can be served from chunks that earlier models left behind. The
    // remaining kReadyAfter + 1 are then certain to be fresh, which is what starts the readying.
    for (std::size_t i = 0; i < ki::kKeptChunks + ki::kReadyAfter + 1; ++i) taken.push_back(ki::takeChunk());
    // The readying runs on a thread of its own, so the test polls for its result. The deadline
    // turns a thread that never delivers into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ki::readyChunks() < ki::kReadyChunks && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ki::readyChunks() < ki::kReadyChunks) {
        // FAIL() returns from the test at once, so the chunks are given back first.
        for (void* c : taken) ki::giveChunk(c);
        FAIL() << "the readying thread readied " << ki::readyChunks() << " chunks of " << ki::kReadyChunks;
    }
    void* ready = ki::takeChunk();
    taken.push_back(ready);
    // mincore() writes one byte per page, so a chunk of 2 MB with pages of 4 KB needs 512 entries.
    std::vector<unsigned char> resident(ki::kChunkBytes / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    ASSERT_EQ(::mincore(ready, ki::kChunkBytes, resident.data()), 0);
    std::size_t in = 0;
    // Just the lowest bit tells whether a page is resident; the other bits have no defined meaning
    // and are masked off.
    for (unsigned char r : resident) in += r & 1;
    EXPECT_EQ(in, resident.size());

    // The child gets a copy of the memory but of the calling thread alone. A lock held by the
    // readying thread at this moment would stay locked there for ever, which is the case this part
    // is after.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);  // a child stuck on a lock the thread held ends on the alarm
        std::vector<void*> mine;
        // More chunks than can stand ready, and enough fresh ones to reach the point where
        // readying would start. The child thus goes through the ready stock, the plain path and
        // the start of the readying.
        for (std::size_t i = 0; i < 3 * ki::kReadyChunks + ki::kReadyAfter; ++i) {
            mine.push_back(ki::takeChunk());
            // Writing the whole chunk shows that the memory is mapped and writable in the child
            // too.
            std::memset(mine.back(), 1, ki::kChunkBytes);
        }
        // The child then ends through _exit, so the parent's exit handlers and buffered test
        // output do not run a second time.
        for (void* c : mine) ki::giveChunk(c);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by the alarm has not exited normally, so WIFEXITED is false and the raw status
    // is printed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (void* c : taken) ki::giveChunk(c);
}

// A large table's slot array asked to be readied has its pages populated on the readying thread,
// and still reads as zeros; an array may go while its pages are still being populated; and the
// spare a nearly full table makes ahead is the array it then grows into, or none when the table
// grows past it.
TEST(Handles, SlotArraysReadiedAheadArePopulatedAndMayGoAtOnce) {
    if (kAddressSanitizer) GTEST_SKIP() << "with the address sanitizer nothing is readied";
    namespace ki = Krel::internal;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Counts the pages in memory without touching them: mincore() asks the system and does not
    // read the array. It needs a page-aligned start, which these large arrays have.
    const auto residentPages = [page](const ki::ZeroedSlots& slots, std::size_t bytes) {
        std::vector<unsigned char> resident(bytes / page);
        EXPECT_EQ(::mincore(slots.as<void>(), bytes, resident.data()), 0);
        std::size_t in = 0;
        for (unsigned char r : resident) in += r & 1;
        return in;
    };
    // The resident pages once all are, or after ten seconds.
    const auto residentSoon = [&residentPages, page](const ki::ZeroedSlots& slots, std::size_t bytes) {
        // readyAhead() returns before the pages are there, so the count is polled. After the
        // deadline the last count is returned as it is, and the caller's comparison fails with the
        // number reached.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (residentPages(slots, bytes) < bytes / page && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return residentPages(slots, bytes);
    };
    if (!systemPopulatesOnRequest()) GTEST_SKIP() << "this system populates no pages on request";
    constexpr std::size_t kSlots = std::size_t(1) << 20;  // 4 MB of 4-byte slots: two chunks
    const std::size_t bytes = kSlots * 4;
    {
        ki::ZeroedSlots slots(kSlots, 4, ki::kChunkBytes);
        slots.readyAhead();
        EXPECT_EQ(residentSoon(slots, bytes), bytes / page);
        // Read only after the pages were counted, as reading an untouched page would itself bring
        // it in and hide a readying that never happened.
        const std::uint32_t* words = slots.as<std::uint32_t>();
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < kSlots; ++i) nonZero += words[i] != 0;
        EXPECT_EQ(nonZero, 0u);
    }
    // Gone at once, many times over, while the thread may be on them.
    for (int i = 0; i < 200; ++i) {
        // The array is destroyed at the end of each turn, right after the request, so the readying
        // thread may still be working on its pages. Two hundred turns make it likely that the two
        // meet.
        ki::ZeroedSlots slots(kSlots, 4, ki::kChunkBytes);
        slots.readyAhead();
    }

    ki::SpareSlots spare;
    // 524288 of 1048576 slots are used here, and no spare is made yet. The next call reports
    // 688128, which is 21/32 of the table, and that is near enough to its growth to prepare one.
    spare.note(kSlots / 2, kSlots, 4, ki::kChunkBytes);  // not yet near its growth
    spare.note(kSlots * 21 / 32, kSlots, 4, ki::kChunkBytes);
    ki::ZeroedSlots grown;
    // A table doubles, so the spare made for kSlots has 2 * kSlots slots, 8 MB, and fits this
    // request. It is moved into the empty array.
    spare.takeInto(grown, 2 * kSlots, 4, ki::kChunkBytes);
    ASSERT_EQ(grown.size(), 2 * kSlots);
    EXPECT_EQ(residentSoon(grown, 2 * bytes), 2 * bytes / page) << "the spare, readied ahead";
    // A table that grows to another size than its spare's (a spare of 4 × kSlots here) gets a fresh
    // array of its size, none of it touched yet.
    spare.note(2 * kSlots * 21 / 32, 2 * kSlots, 4, ki::kChunkBytes);
    ki::ZeroedSlots other;
    spare.takeInto(other, 8 * kSlots, 4, ki::kChunkBytes);
    ASSERT_EQ(other.size(), 8 * kSlots);
    // No page of the 32 MB is resident, so the array is a new one: neither the spare of another
    // size nor a readied array was handed out.
    EXPECT_EQ(residentPages(other, 8 * bytes), 0u);
}

TEST(Handles, IdentityIsACreationSerialSharedByCopies) {
    Krel::Model m = newModel();
    ClassObject a = make(m, "Node");
    ClassObject b = make(m, "Node");
    ClassObject a2 = a;
    EXPECT_EQ(a.identity(), a2.identity());
    EXPECT_LT(a.identity(), b.identity());
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);
    // Converting to the immutable handle and back must lead to the same object and not to a copy
    // with a new serial.
    const Krel::ImmutableClassObject ia = a;
    EXPECT_EQ(ClassObject(ia).identity(), a.identity());
}

// Threads number their records from runs of identities of their own; the resolver takes what a
// thread makes after lastIdentity() for new.
TEST(Handles, IdentitiesOfTwoThreadsNeverMeetAndTheLastGivenBoundsThem) {
    const auto makeMany = [](Krel::Model& model, std::vector<std::uint64_t>& out) {
        // Enough objects for a thread to go through several stretches of numbers, not just its
        // first.
        for (int i = 0; i < 3000; ++i) out.push_back(make(model, "Node").identity());
    };
    std::vector<std::uint64_t> theirs, ours;
    Krel::Model m = newModel();
    makeMany(m, ours);
    std::thread([&] {
        Krel::Model other = newModel();
        makeMany(other, theirs);
    }).join();
    // The first thread goes on after the other one took numbers in between. What it gets now must
    // still be greater than its own earlier ones.
    makeMany(m, ours);
    // With greater_equal, adjacent_find stops at the first pair that does not rise: 5, 5 as well
    // as 7, 6. Reaching the end means that each thread's numbers rise strictly.
    for (const std::vector<std::uint64_t>* made : {&ours, &theirs})
        EXPECT_TRUE(std::adjacent_find(made->begin(), made->end(), std::greater_equal<std::uint64_t>()) == made->end());
    std::set<std::uint64_t> all(ours.begin(), ours.end());
    all.insert(theirs.begin(), theirs.end());
    // The set drops duplicates, so its size equals 6000 + 3000 just when the two threads share no
    // number.
    EXPECT_EQ(all.size(), ours.size() + theirs.size());
    const std::uint64_t last = Krel::internal::lastIdentity();
    EXPECT_GE(last, *all.rbegin());
    // Here lies the use of the bound: whatever is made after the call has a greater identity, so a
    // comparison with it separates new objects from old ones.
    EXPECT_GT(make(m, "Node").identity(), last);
}

TEST(Handles, ConversionsBetweenObjectKinds) {
    Krel::Model m = newModel();
    ClassObject node = make(m, "Node");
    Krel::Object asObject = node;
    EXPECT_TRUE(asObject.isClassObject());
    // A conversion to the wrong kind gives an empty handle and does not assert, so callers can
    // convert first and test the result.
    EXPECT_FALSE(ValueObject(asObject).isValid());
    EXPECT_EQ(ClassObject(asObject), node);

    const ValueObject v(Krel::Integer(5));
    Krel::Object vo = v;
    EXPECT_TRUE(vo.isValueObject());
    EXPECT_TRUE(ClassObject(vo).isNull());
    EXPECT_EQ(ValueObject(vo).asInteger(), 5);
    EXPECT_EQ(v.toString(), "5");
    EXPECT_EQ(Krel::getClassName(v), "Krel.Integer");
}

TEST(Handles, ModelLivesWhileAnyOfItsObjectsIsHeld) {
    ClassObject child;
    {
        Krel::Model m = newModel();
        child = named(m, "Node", "kept");
        m.getTopObject().set("children", child);
    }
    ASSERT_TRUE(child.isValid());
    EXPECT_EQ(Krel::getName(child), "kept");
    Krel::Model again = child.getModel();
    EXPECT_EQ(again.getTopObject().getValues("children").size(), 1u);
    // A Model made from an object is valid for the top object alone; for any other object, such as
    // the child on the next line, it is null. Use getModel() to get from an arbitrary object to
    // its model.
    EXPECT_EQ(Krel::Model(again.getTopObject()), again);
    EXPECT_TRUE(Krel::Model(child).isNull());
}

TEST(Handles, LinksIntoAnotherModelKeepThatModelAlive) {
    Krel::Model a = newModel();
    ClassObject holder = make(a, "Node");
    ClassObject foreignChild;
    {
        Krel::Model b = newModel();
        ClassObject target = named(b, "Node", "target in b");
        foreignChild = named(b, "Leaf", "child from b");
        // After the block no local handle to this target is left, so the link is what keeps it and
        // its model alive.
        holder.set("target", target);
        holder.set("kids", foreignChild);
    }
    ASSERT_TRUE(ClassObject(holder.get("target")).isValid());
    EXPECT_EQ(Krel::getName(ClassObject(holder.get("target"))), "target in b");
    EXPECT_EQ(foreignChild.getContainer(), holder);
    // Being contained in an object of model a does not move the child there: it reports holder as
    // its container and still belongs to model b.
    EXPECT_NE(foreignChild.getModel(), a);
    // Destroying the container destroys the contained child, even though the child belongs to
    // another model.
    holder.destroy();  // releases both links
    EXPECT_FALSE(foreignChild.isValid());
}

TEST(Meta, AllPropertiesFollowFrameworkOrder) {
    std::vector<std::string> names;
    for (const Krel::ImmutableProperty& p : cls("Both").getAllProperties())
        names.push_back(p.name());
    // Inherited properties come before those of the class itself: first those of Krel.ClassObject,
    // starting with "content", then "Name" from Named, and "parts" at the end. The order of
    // getContent() rests on this list.
    const std::vector<std::string> expected = {
        "content", "externalId", "externalToolInfo", "Name", "count", "ratio", "flag", "color", "size", "tags",
        "dims", "kids", "target", "targets", "referrers", "owner", "leaves", "reds", "label", "owned", "factor",
        "extra", "own", "parts"};
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(cls("Both").getProperty("nothing").isValid());
    EXPECT_EQ(prop("Both", "Name").getQualifiedName(), "Test.model.core.Named.Name");
}

TEST(Meta, ClassesConformAndListTheirBases) {
    EXPECT_TRUE(cls("Both").conformsTo(cls("Mixin")));
    EXPECT_TRUE(cls("Both").conformsTo(cls("Named")));
    EXPECT_TRUE(cls("Leaf").conformsTo(ClassObject::MetaClass()));
    EXPECT_FALSE(cls("Node").conformsTo(cls("Leaf")));
    // A null class is answered with false and does not assert.
    EXPECT_FALSE(cls("Node").conformsTo(Krel::ImmutableClass()));
    const auto supers = cls("Both").getSuperClasses();
    ASSERT_EQ(supers.size(), 2u);
    // Bases keep the order of their declaration. The dispatch tables depend on it when two bases
    // are equally near.
    EXPECT_EQ(supers[0], cls("Node"));
    EXPECT_EQ(supers[1], cls("Mixin"));
    EXPECT_EQ(cls("Named").getSuperClasses().at(0), ClassObject::MetaClass());
    EXPECT_EQ(ClassObject::MetaClass().getQualifiedName(), "Krel.ClassObject");
    EXPECT_TRUE(ClassObject::MetaClass().getProperty("content").isDerived());
    EXPECT_TRUE(ClassObject::MetaClass().getProperty("content").isComposite());
    EXPECT_TRUE(prop("Node", "tags").hasExtension("extension_krel_hide_in_dalv"));
    EXPECT_FALSE(prop("Node", "count").getAssociation().isValid());
    EXPECT_TRUE(prop("Node", "target").getAssociation().isValid());
    // "parts" subsets "owned", which is why the derived "owned" of a Both lists the objects in its
    // "parts".
    EXPECT_EQ(prop("Both", "parts").getSubsettedProperties().at(0), prop("Node", "owned"));
    EXPECT_TRUE(Krel::isDataType(prop("Node", "color").getType()));
    EXPECT_FALSE(Krel::isDataType(prop("Node", "kids").getType()));
}

TEST(Meta, AbstractAndUnknownClassesAreNotCreated) {
    Krel::Model m = newModel();
    // Named is abstract. Creation answers with a null handle, as it does for an unknown name, so
    // callers have to test what they get.
    EXPECT_TRUE(make(m, "Named").isNull());
    EXPECT_TRUE(m.createObject(String("Test.model.core.Nothing")).isNull());
    EXPECT_TRUE(m.createObject(String("Test.model.core.Leaf")).isValid());
}

TEST(Properties, SetStateIsApartFromTheValue) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    EXPECT_FALSE(n.isSet("Name"));
    EXPECT_TRUE(n.get("Name").isNull());
    EXPECT_TRUE(n.getValues("Name").empty());
    // An empty text is a value: the property counts as set and has one entry, although getName()
    // could not tell it from an unset one.
    n.set("Name", ValueObject(""));
    EXPECT_TRUE(n.isSet("Name"));
    ASSERT_EQ(n.getValues("Name").size(), 1u);
    EXPECT_EQ(ValueObject(n.get("Name")).asString(), "");
    n.set("Name", ValueObject("first"));
    n.set("Name", ValueObject("last"));
    EXPECT_EQ(Krel::getName(n), "last");
    n.unset("Name");
    EXPECT_FALSE(n.isSet("Name"));
    EXPECT_EQ(Krel::getName(n), "");
    // Setting a null object has the same effect as unset().
    n.set("Name", Krel::Object());
    EXPECT_FALSE(n.isSet("Name"));
}

TEST(Properties, ATextGivenToMoveBecomesTheValueAndOneThatDoesNotConvertStaysWithItsGiver) {
    Krel::Model m = newModel();
    const ClassObject n = make(m, "Leaf");
    String name(u"moved name");
    // The address of the characters, noted before the text is given away. Finding the same address
    // in the stored value shows that the buffer was moved and not copied.
    const char16_t* units = name.view().data();
    EXPECT_TRUE(n.setFromText(cls("Leaf").getProperty("Name"), std::move(name)));
    const String stored = ValueObject(n.get("Name")).asString();
    EXPECT_EQ(stored, "moved name");
    EXPECT_EQ(stored.view().data(), units);
    String count(u"twelve");
    Krel::testing::LogCapture log;
    // The conversion fails, so the text is left untouched in spite of std::move, and the caller
    // can go on using it.
    EXPECT_FALSE(n.setFromText(cls("Leaf").getProperty("count"), std::move(count)));
    EXPECT_EQ(count, "twelve");
    EXPECT_FALSE(n.isSet("count"));
    EXPECT_TRUE(n.setFromText(cls("Leaf").getProperty("count"), String(u"12")));
    EXPECT_EQ(ValueObject(n.get("count")).asInteger(), 12);
}

TEST(Properties, UnknownRolesAndWrongTypesAssert) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    ClassObject root = m.getTopObject();
    // The word "name" in the expected text is the role that was asked for, in the same place as
    // "nope" below. Roles are case-sensitive: the class has "Name".
    EXPECT_EQ(assertionMessage([&] { n.get("name"); }), "Invalid property name for class Test.model.core.Node");
    EXPECT_EQ(assertionMessage([&] { n.set(String(u"nope"), ValueObject("x")); }),
              "Invalid property nope for class Test.model.core.Node");
    EXPECT_EQ(assertionMessage([&] { n.set("target", root); }),
              "Type mismatch for property target: Test.model.core.Root is not a Test.model.core.Node");
    // set() takes a value of the right type and does not convert texts; setFromText() is the call
    // that parses them.
    EXPECT_EQ(assertionMessage([&] { n.set("count", ValueObject("7")); }),
              "Type mismatch for property count: Krel.String is not a Krel.Integer");
    // A property handle is checked against the class of the object as well, and the text then
    // carries its qualified name.
    EXPECT_EQ(assertionMessage([&] { root.get(prop("Node", "count")); }),
              "Invalid property Test.model.core.Node.count for class Test.model.core.Root");
}

TEST(Properties, ContainmentMovesTheObject) {
    Krel::Model m = newModel();
    ClassObject a = make(m, "Node");
    ClassObject b = make(m, "Node");
    ClassObject c = make(m, "Leaf");
    a.set("kids", c);
    EXPECT_EQ(c.getContainer(), a);
    EXPECT_EQ(c.getContainingProperty(), prop("Node", "kids"));
    // An object has one container at a time, so adding it to b takes it out of a without a call on
    // a.
    b.set("kids", c);
    EXPECT_TRUE(a.getValues("kids").empty());
    EXPECT_EQ(c.getContainer(), b);
    b.set("kids", c);  // already there: unchanged
    EXPECT_EQ(b.getValues("kids").size(), 1u);

    // A single-valued containment replaces its child; the old child is detached, not destroyed.
    ClassObject root = m.getTopObject();
    root.set("single", a);
    root.set("single", b);
    EXPECT_TRUE(a.isValid());
    EXPECT_TRUE(a.getContainer().isNull());
    EXPECT_EQ(b.getContainer(), root);
    // At this point c is a kid of b, so putting b into c would close a circle. The call asserts
    // before anything is linked.
    EXPECT_NE(assertionMessage([&] { c.set("kids", b); }).find("inside itself"), std::string::npos);

    const auto content = root.getContent();
    // "single" holds b alone: a was replaced, and no children were added.
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0], b);
}

// A list of one entry keeps it in the property's slot until a handle asks for the list or a second
// entry comes, and goes back there when the last handle goes: every way in sees the same list.
TEST(Properties, SingleEntryListsBehaveAsAnyList) {
    Krel::Model m = newModel();
    ClassObject a = make(m, "Node");
    ClassObject c = make(m, "Node"), d = make(m, "Node"), t = make(m, "Node");
    a.set("kids", c);
    EXPECT_TRUE(a.isSet("kids"));
    EXPECT_EQ(a.get("kids"), c);
    EXPECT_EQ(c.getContainer(), a);
    ASSERT_EQ(a.getContent().size(), 1u);
    {
        // Asking for the list gives a handle that works on the property itself, so the append
        // below also shows up in a second handle.
        Krel::Sequence<Krel::Object> kids = a.getValues("kids");
        ASSERT_EQ(kids.size(), 1u);
        EXPECT_EQ(kids[0], c);
        kids.append(d);  // through the handle: the property's own list
        EXPECT_EQ(a.getValues("kids").size(), 2u);
        EXPECT_EQ(kids.size(), 2u);
    }
    // Removing an entry from a containment list detaches the child as well, which clears its
    // container.
    a.getValues("kids").removeAt(0);
    EXPECT_TRUE(c.getContainer().isNull());
    ASSERT_EQ(a.getValues("kids").size(), 1u);
    EXPECT_EQ(a.getValues("kids")[0], d);
    // Moving the lone child elsewhere empties the list.
    c.set("kids", d);
    EXPECT_FALSE(a.isSet("kids"));
    EXPECT_TRUE(a.getValues("kids").empty());
    EXPECT_EQ(d.getContainer(), c);

    // A reference list of one: added once, emptied when its target goes, unset as a whole.
    a.set("targets", t);
    // A second add of the same target changes nothing, so there is one entry here and one link
    // back from the target.
    a.set("targets", t);
    EXPECT_EQ(a.getValues("targets").size(), 1u);
    ASSERT_EQ(t.getReferrers(prop("Node", "targets")).size(), 1u);
    t.destroy();
    EXPECT_TRUE(a.getValues("targets").empty());
    a.set("targets", d);
    a.unset("targets");
    EXPECT_FALSE(a.isSet("targets"));
    // Unsetting a reference list must also remove the links back, or the target would go on naming
    // a as a referrer.
    EXPECT_TRUE(d.getReferrers(prop("Node", "targets")).empty());
    // Unsetting a containment detaches the child and leaves it alive, since asking a dead one for
    // its container would assert.
    c.unset("kids");
    EXPECT_TRUE(d.getContainer().isNull());
}

TEST(Properties, ContentFollowsPropertyThenSequenceOrder) {
    Krel::Model m = newModel();
    ClassObject both = make(m, "Both");
    ClassObject k1 = make(m, "Node"), k2 = make(m, "Node"), p1 = make(m, "Leaf");
    both.set("parts", p1);
    both.set("kids", k2);
    both.set("kids", k1);
    const auto content = both.getContent();
    // "parts" was filled first, yet its leaf comes last, because "kids" stands before "parts" in
    // the property order. Within "kids" the order of adding counts: k2, then k1.
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(content[0], k2);
    EXPECT_EQ(content[1], k1);
    EXPECT_EQ(content[2], p1);
}

TEST(Properties, ReverseLookupsComeInContainmentPreOrder) {
    Krel::Model m = newModel();
    ClassObject root = m.getTopObject();
    ClassObject target = named(m, "Node", "t");
    ClassObject first = named(m, "Node", "first"), second = named(m, "Node", "second"), inner = named(m, "Leaf", "inner");
    root.set("children", first);
    first.set("kids", inner);
    root.set("children", second);
    // Linked in reverse order of the tree.
    second.set("target", target);
    inner.set("target", target);
    first.set("target", target);
    std::vector<String> names;
    for (const ClassObject& r : target.getReferrers(prop("Node", "target")))
        names.push_back(Krel::getName(r));
    // The links were made in the order second, inner, first. The answer follows the tree: first,
    // then its kid inner, then second.
    EXPECT_EQ(names, (std::vector<String>{"first", "inner", "second"}));
    const Krel::Sequence<Krel::Object> derived = target.getValues("referrers");
    ASSERT_EQ(derived.size(), 3u);
    EXPECT_EQ(derived[1], inner);

    // Moving an object reorders the answer.
    root.set("children", inner);
    names.clear();
    for (const ClassObject& r : target.getReferrers(prop("Node", "target")))
        names.push_back(Krel::getName(r));
    EXPECT_EQ(names, (std::vector<String>{"first", "second", "inner"}));
}

TEST(Properties, DestroyRemovesTheObjectEverywhere) {
    Krel::Model m = newModel();
    ClassObject root = m.getTopObject();
    ClassObject a = make(m, "Node"), b = make(m, "Node"), doomed = make(m, "Node"), kid = make(m, "Leaf");
    root.set("children", doomed);
    doomed.set("kids", kid);
    a.set("target", doomed);
    a.set("targets", doomed);
    a.set("targets", b);
    kid.set("target", b);
    // Held across the destruction to check that the list turns invalid together with its owner.
    const Krel::Sequence<Krel::Object> kids = doomed.getValues("kids");
    doomed.destroy();
    EXPECT_FALSE(a.isSet("target"));
    ASSERT_EQ(a.getValues("targets").size(), 1u);
    EXPECT_EQ(a.getValues("targets")[0], b);
    EXPECT_TRUE(root.getValues("children").empty());
    EXPECT_FALSE(kid.isValid());
    EXPECT_TRUE(b.getReferrers(prop("Node", "target")).empty());
    EXPECT_FALSE(kids.isValid());
    // Left are the top object, a and b; doomed took its kid with it.
    EXPECT_EQ(m.objectCount(), 3u);
}

TEST(Properties, DerivedRules) {
    Krel::Model m = newModel();
    ClassObject both = named(m, "Both", "b");
    ClassObject red = make(m, "Node"), leaf = make(m, "Leaf"), part = make(m, "Leaf");
    // The leaf gets literal 1 while red is given no color at all. "reds" still lists red and
    // leaves the leaf out, so an unset color counts as red there.
    leaf.set("color", ValueObject::makeEnumeration(prop("Node", "color").getType(), 1));
    both.set("kids", red);
    both.set("kids", leaf);
    both.set("parts", part);
    EXPECT_EQ(ClassObject(leaf.get("owner")), both);
    // The object in "parts" is a Leaf too but is not listed: "leaves" looks at "kids" alone.
    ASSERT_EQ(both.getValues("leaves").size(), 1u);
    EXPECT_EQ(both.getValues("leaves")[0], leaf);
    ASSERT_EQ(both.getValues("reds").size(), 1u);
    EXPECT_EQ(both.getValues("reds")[0], red);
    EXPECT_EQ(ValueObject(both.get("label")).asString(), "<b>");
    // "owned" gathers the objects of the properties that subset it, here the one in "parts".
    ASSERT_EQ(both.getValues("owned").size(), 1u);
    EXPECT_EQ(both.getValues("owned")[0], part);
    // Derived lists are snapshots: appending stores nothing, and so does setting the property.
    both.getValues("leaves").append(make(m, "Leaf"));
    both.set("owned", make(m, "Leaf"));
    EXPECT_EQ(both.getValues("leaves").size(), 1u);
    EXPECT_TRUE(both.getValues("leaves").isReadOnly());
}

TEST(Properties, UnsetValuesReadAsTheirDefaultsThroughTyping) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    // Generic reads of unset properties give null handles; setting and reading back gives the value.
    EXPECT_TRUE(n.get("factor").isNull());
    n.set("factor", ValueObject(Krel::Real(2.5)));
    EXPECT_EQ(ValueObject(n.get("factor")).asReal(), 2.5);
    n.set("ratio", ValueObject(Krel::Integer(3)));  // an integer widens to a real
    EXPECT_EQ(ValueObject(n.get("ratio")).asReal(), 3.0);
    n.set("size", ValueObject::makeDataSize(prop("Node", "size").getType(), 8, 2));
    EXPECT_EQ(ValueObject(n.get("size")).toString(), "8:2");
}

TEST(ToolInfo, OneTextPerToolReplacedOnWrite) {
    Krel::Model m = newModel();
    ClassObject n = make(m, "Node");
    // An unknown tool does not give a null result: the info carries the name asked for and an
    // empty id.
    EXPECT_EQ(n.getExternalToolInfo("ARXML").getExternalId(), "");
    EXPECT_EQ(n.getExternalToolInfo("ARXML").getToolName(), "ARXML");
    n.setExternalToolInfo(Krel::ExternalToolInfo("ARXML", "uuid-1"));
    // This tool's name starts with the other's. Reading or replacing "ARXML" must compare the
    // whole name before the "=", or it would hit this entry.
    n.addExternalToolInfo(Krel::ExternalToolInfo("ARXML_X", "other"));
    n.setExternalToolInfo(Krel::ExternalToolInfo("ARXML", "uuid-2"));
    EXPECT_EQ(n.getExternalToolInfo("ARXML").getExternalId(), "uuid-2");
    EXPECT_EQ(n.getExternalToolInfos().size(), 2u);
    EXPECT_EQ(n.getValues("externalId").size(), 2u);
    // ARXML_X is still second after ARXML was written again, so a replacement keeps its place in
    // the list and is not appended.
    EXPECT_EQ(ValueObject(n.getValues("externalToolInfo")[1]).asString(), "ARXML_X=other");
}

TEST(Domain, ScriptNamesFactoriesAndUris) {
    // No model exists yet in this test, so the metamodel has to be defined explicitly before the
    // registry is asked.
    define();
    Krel::DomainRegistry& reg = Krel::DomainRegistry::instance();
    EXPECT_EQ(reg.getDomainCanonicalUri("Krel"), "urn:krel");
    EXPECT_EQ(reg.getDomainCanonicalUri("core"), "urn:test:core");
    EXPECT_EQ(reg.getDomainCanonicalUri("Velmora"), "");
    EXPECT_TRUE(reg.findClass("Test.model.core.Color").isEnumeration());
    EXPECT_FALSE(reg.findClass("Test.model.core.Missing").isValid());
    EXPECT_EQ(Krel::getPackageUri(cls("Node")), "urn:test:core");
    EXPECT_EQ(Krel::getPackageUri(ClassObject::MetaClass()), "urn:krel");

    Krel::Model m = newModel();
    Krel::FactoryObject f = reg.createFactory(Krel::getPackageUri(cls("Node")), m);
    ClassObject leaf = f.create("Test.model.core.Leaf");
    ASSERT_TRUE(leaf.isValid());
    EXPECT_EQ(leaf.getModel(), m);
    // The factory creates the object in the model it was given but does not place it; the caller
    // has to put it into a container.
    EXPECT_TRUE(leaf.getContainer().isNull());
    EXPECT_TRUE(f.create("Test.model.core.Missing").isNull());
    // Enumeration values count from 0, so "Blue" with 2 is the third literal. Numbers are parsed
    // with their sign, and a text that does not parse gives a null value.
    EXPECT_EQ(f.createValue("Test.model.core.Color", "Blue").asEnumeration(), 2);
    EXPECT_EQ(f.createValue("Krel.Integer", "-12").asInteger(), -12);
    Krel::testing::LogCapture log;
    EXPECT_TRUE(f.createValue("Krel.Integer", "x").isNull());

    const auto info = Krel::DeviantRegistry::getVariantInfo(leaf.getInterface());
    // The interface pointer and the deviant together are enough to rebuild a handle that equals
    // the first one.
    EXPECT_EQ(ClassObject(info.interface, info.deviant), leaf);
    EXPECT_EQ(Krel::DeviantRegistry::getId(leaf.getInterface(), Krel::Deviant(), true).identity, leaf.identity());
    EXPECT_EQ(Krel::DeviantRegistry::getScriptClassName(leaf.getInterface(), true), "Test.model.core.ImmutableLeaf");
}

TEST(Domain, ContainerOppositeReferenceMovesTheObject) {
    Krel::Model m = newModel();
    // A throwaway metamodel: Box owns Item* in "items"; Item.box is the container view.
    static bool defined = false;
    // The classes are registered once per process, so a repeated run of the test in the same
    // process skips the definition.
    if (!defined) {
        defined = true;
        using Krel::meta::PropertyKind;
        // An upper bound of -1 means unbounded, so a box takes any number of items, while "box"
        // below has an upper bound of 1.
        static const Krel::meta::PropertySpec box[] = {
            {"items", PropertyKind::Containment, "Test.opp.x.Item", 0, -1, true, nullptr, nullptr, false, nullptr}};
        static const Krel::meta::PropertySpec item[] = {
            {"box", PropertyKind::Reference, "Test.opp.x.Box", 0, 1, true, nullptr, nullptr, false, nullptr}};
        static const Krel::meta::ClassSpec classes[] = {{"Test.opp.x.Box", nullptr, false, box, 1},
                                                        {"Test.opp.x.Item", nullptr, false, item, 1}};
        Krel::meta::define({"Test.opp.", nullptr, 0, nullptr, 0, nullptr, 0, classes, 2});
        auto& reg = Krel::DomainRegistry::instance();
        // This has to follow define(): both properties are looked up in the registry and exist
        // there only once the classes are defined.
        Krel::meta::setContainerOpposite(reg.findClass("Test.opp.x.Item").getProperty("box"),
                                         reg.findClass("Test.opp.x.Box").getProperty("items"));
    }
    ClassObject b1 = m.createObject(String("Test.opp.x.Box"));
    ClassObject b2 = m.createObject(String("Test.opp.x.Box"));
    ClassObject it = m.createObject(String("Test.opp.x.Item"));
    // Setting the view from the item's side places it in the box: the item shows up in b1's
    // "items", and b1 is its container.
    it.set("box", b1);
    EXPECT_EQ(b1.getValues("items").size(), 1u);
    EXPECT_EQ(ClassObject(it.get("box")), b1);
    // The other direction: adding the item to b2 moves it, and its "box" follows without being
    // set.
    b2.set("items", it);
    EXPECT_EQ(ClassObject(it.get("box")), b2);
    EXPECT_TRUE(b1.getValues("items").empty());
    it.unset("box");
    EXPECT_TRUE(it.getContainer().isNull());
    EXPECT_FALSE(it.isSet("box"));
}

// A faulty metamodel table ends its definition with a message that names the property.
TEST(Domain, MetamodelFaultsNameTheProperty) {
    using Krel::meta::PropertyKind;
    static const Krel::meta::PropertySpec twice[] = {
        {"p", PropertyKind::Attribute, "Krel.String", 0, 1, true, nullptr, nullptr, false, nullptr},
        {"p", PropertyKind::Attribute, "Krel.Integer", 0, 1, true, nullptr, nullptr, false, nullptr}};
    static const Krel::meta::PropertySpec unknown[] = {
        {"q", PropertyKind::Attribute, "Test.bad.x.Missing", 0, 1, true, nullptr, nullptr, false, nullptr}};
    static const Krel::meta::PropertySpec multiplicity[] = {
        {"r", PropertyKind::Attribute, "Krel.String", 2, 1, true, nullptr, nullptr, false, nullptr}};
    // One table per fault, each with a single class, because a definition ends at its first fault
    // and the others would never be reached.
    static const Krel::meta::ClassSpec classes[][1] = {{{"Test.bad.x.Twice", nullptr, false, twice, 2}},
                                                       {{"Test.bad.x.Unknown", nullptr, false, unknown, 1}},
                                                       {{"Test.bad.x.Multiplicity", nullptr, false, multiplicity, 1}}};
    const char* expected[] = {"Invalid metamodel: Test.bad.x.Twice.p: declared twice",
                              "Invalid metamodel: Test.bad.x.Unknown.q: unknown type Test.bad.x.Missing",
                              "Invalid metamodel: Test.bad.x.Multiplicity.r: bad multiplicity"};
    for (int i = 0; i < 3; ++i) {
        try {
            Krel::meta::define({"Test.bad.", nullptr, 0, nullptr, 0, nullptr, 0, classes[i], 1});
            // ADD_FAILURE() lets the loop go on, so one missing fault does not hide the results
            // for the remaining tables.
            ADD_FAILURE() << "no fault reported for " << expected[i];
        } catch (const Krel::Exception& e) {
            EXPECT_EQ(e.getMessage(), expected[i]);
        }
    }
}

TEST(Performance, ManyObjectsAndPropertiesStayCheap) {
    // A smoke check of the hot path: creation, placement and attribute setting by role name.
    Krel::Model m = newModel();
    ClassObject root = m.getTopObject();
    const ClassObject parent = make(m, "Node");
    root.set("children", parent);
    const String name(u"n");
    for (int i = 0; i < 20000; ++i) {
        ClassObject n = make(m, "Leaf");
        parent.set("kids", n);
        n.setFromText(String(u"Name"), name);
        n.setFromText("count", String(u"12"));
        n.setFromText("flag", String(u"true"));
    }
    EXPECT_EQ(parent.getValues("kids").size(), 20000u);
    // 20000 leaves, their parent and the top object.
    EXPECT_EQ(m.objectCount(), 20002u);
}
