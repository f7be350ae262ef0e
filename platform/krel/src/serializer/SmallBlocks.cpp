#include "Krel/Serializer/Context.hpp"
#include "Krel/internal/Blocks.hpp"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "bx/sanitizers.hpp"

// With the address sanitizer the blocks are operator new's, so that a use after free is seen.
#if BX_ADDRESS_SANITIZER
#define KREL_BLOCKS_FROM_HEAP 1
#endif
#if defined(KREL_BLOCKS_FROM_HEAP)
#include <sanitizer/asan_interface.h>
#endif

namespace Krel {
namespace internal {

void* takeBlock(std::size_t bytes, bool counted);
void freeContextBlock(void* block, std::size_t bytes) noexcept;

#if defined(KREL_BLOCKS_FROM_HEAP)

namespace {

constexpr std::size_t kGrain = kSmallBlockGrain;
constexpr std::size_t kClasses = kSmallBlockLimit / kGrain;
constexpr std::size_t kKeepPerClass = std::size_t(1) << 14;

thread_local bool tListsGone = false;

// The Contexts' blocks are still recycled, as heap blocks poisoned while they wait, so that an
// import asks the heap for as much as it does without the sanitizer, and a use of a dropped
// Context is still seen. The leak check neither reads poisoned memory nor sees into this library's
// thread-local storage: the blocks waiting are listed in arrays of their own, in lists that lie in
// the heap, linked from a global, else it would report each of them as lost.
struct ContextLists {
    std::vector<void*> blocks[kClasses];
    ContextLists* previous = nullptr;
    ContextLists* next = nullptr;
};

std::mutex gListsLock;
ContextLists* gLists = nullptr;  // the lists of every thread that has some

struct ThreadContextLists {
    ContextLists* lists = new ContextLists;
    ThreadContextLists() {
        std::lock_guard<std::mutex> hold(gListsLock);
        lists->next = gLists;
        if (gLists) gLists->previous = lists;
        gLists = lists;
    }
    ~ThreadContextLists() {
        tListsGone = true;
        {
            std::lock_guard<std::mutex> hold(gListsLock);
            if (lists->previous)
                lists->previous->next = lists->next;
            else
                gLists = lists->next;
            if (lists->next) lists->next->previous = lists->previous;
        }
        for (std::size_t c = 0; c < kClasses; ++c)
            for (void* b : lists->blocks[c]) {
                ASAN_UNPOISON_MEMORY_REGION(b, (c + 1) * kGrain);
                ::operator delete(b);
            }
        delete lists;
    }
};

ContextLists& contextLists() {
    thread_local ThreadContextLists lists;
    return *lists.lists;
}

} // namespace

void* takeBlock(std::size_t bytes, bool counted) {
    const std::size_t c = (bytes - 1) / kGrain;
    if (counted || bytes == 0 || bytes > kSmallBlockLimit || tListsGone) return ::operator new(bytes);
    std::vector<void*>& waiting = contextLists().blocks[c];
    if (waiting.empty()) return ::operator new((c + 1) * kGrain);
    void* b = waiting.back();
    waiting.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(b, (c + 1) * kGrain);
    return b;
}
void* allocateBlock(std::size_t bytes) { return ::operator new(bytes); }
void freeBlock(void* block, std::size_t) noexcept { ::operator delete(block); }
void freeContextBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = (bytes - 1) / kGrain;
    if (bytes == 0 || bytes > kSmallBlockLimit || tListsGone) {
        ::operator delete(block);
        return;
    }
    std::vector<void*>& waiting = contextLists().blocks[c];
    if (waiting.size() >= kKeepPerClass) {
        ::operator delete(block);
        return;
    }
    try {
        waiting.push_back(block);
    } catch (...) {
        ::operator delete(block);
        return;
    }
    ASAN_POISON_MEMORY_REGION(block, (c + 1) * kGrain);
}
BlockCounts blockCounts() noexcept { return BlockCounts(); }

#else

namespace {

constexpr std::size_t kGrain = kSmallBlockGrain;
constexpr std::size_t kClasses = kSmallBlockLimit / kGrain;
// A thread's list keeps at most this many blocks of a size; more go to the shared lists, from which
// a thread takes before it carves a new chunk. So blocks freed on one thread and asked for on
// another are reused, and memory stays bounded by what is live at the peak.
constexpr std::size_t kKeepPerClass = std::size_t(1) << 16;
// Chunks (Krel/internal/Blocks.hpp) are never given back; their blocks are reused.
constexpr std::size_t kChunk = kChunkBytes;

struct FreeBlock {
    FreeBlock* next;
};
// The rest of a chunk a thread leaves at its end is kept whole from this size on.
constexpr std::size_t kSmallestRemnant = std::size_t(16) << 10;

std::size_t classOf(std::size_t bytes) noexcept { return (bytes - 1) / kGrain; }
std::size_t sizeOf(std::size_t c) noexcept { return (c + 1) * kGrain; }

std::atomic<std::uint64_t> gChunks{0};

// A larger block of a slab's size (the doubling arrays of long lists) is a slab: the array then
// grows in the shared chunks instead of in fresh heap pages at every doubling. Slabs are not counted in
// blockCounts().
bool isSlab(std::size_t bytes) noexcept {
    return bytes >= kSmallestSlab && bytes <= kLargestSlab && (bytes & (bytes - 1)) == 0;
}

char* newChunk() {
    gChunks.fetch_add(1, std::memory_order_relaxed);
    return static_cast<char*>(takeChunk());
}

// Free lists by size and the rest of a chunk to carve.
struct Lists {
    FreeBlock* heads[kClasses] = {};
    FreeBlock* tails[kClasses] = {};  // the last block of each list that is not empty
    std::size_t counts[kClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;

    void push(std::size_t c, void* block) noexcept {
        auto* b = static_cast<FreeBlock*>(block);
        if (!heads[c]) tails[c] = b;
        b->next = heads[c];
        heads[c] = b;
        ++counts[c];
    }
    // The blocks of another list of size c go before this one's, all at once: a thread that ends
    // may hold tens of thousands, whose links lie all over memory.
    void takeAll(Lists& from, std::size_t c) noexcept {
        if (!from.heads[c]) return;
        from.tails[c]->next = heads[c];
        if (!heads[c]) tails[c] = from.tails[c];
        heads[c] = from.heads[c];
        counts[c] += from.counts[c];
        from.heads[c] = nullptr;
        from.counts[c] = 0;
    }
    void* pop(std::size_t c) noexcept {
        FreeBlock* b = heads[c];
        if (b) {
            heads[c] = b->next;
            --counts[c];
            // The block that is now first is fetched while the caller fills this one: blocks wait in
            // a list long enough to leave the cache (a model's freed records, a thread's overflow),
            // and the next take of this size would otherwise wait for memory to read its link.
            // Not when the list is now empty: a fetch of address 0 finds no translation to keep,
            // and walks the page tables again at every take (under a hypervisor, both levels of
            // them), where most lists of the blocks made and dropped per event hold one block.
            if (b->next) __builtin_prefetch(b->next);
        }
        return b;
    }
    // What is left of the current chunk goes to the lists, in the largest blocks that fit.
    void retireChunk() noexcept {
        for (std::size_t c = kClasses; c-- > 0;)
            while (static_cast<std::size_t>(end - cursor) >= sizeOf(c)) {
                push(c, cursor);
                cursor += sizeOf(c);
            }
        cursor = end = nullptr;
    }
    // A block of the current chunk; null when the chunk has no room for one.
    void* carveInChunk(std::size_t c) noexcept {
        if (static_cast<std::size_t>(end - cursor) < sizeOf(c)) return nullptr;
        void* p = cursor;
        cursor += sizeOf(c);
        fetchCarvedAhead(fetched, cursor, end);
        return p;
    }
    const char* fetched = nullptr;  // the lines before it, from the cursor on, are fetched
    void* carve(std::size_t c) {
        if (void* p = carveInChunk(c)) return p;
        retireChunk();
        cursor = newChunk();
        end = cursor + kChunk;
        return carveInChunk(c);
    }
};

// The lists all threads share: the overflow of threads' lists, the lists of threads that ended, and
// the blocks of frees and allocations that come after the calling thread's lists are gone. Never
// destroyed: blocks held by static objects may go after it would have.
struct Shared {
    std::mutex lock;
    Lists lists;
    // What was left of the chunks of threads that ended, whole: a thread that ends takes few of its
    // chunk's blocks (the passes after reading run short-lived threads), and cutting the rest into
    // free blocks would write to every page of it. The next thread that needs a chunk carves on.
    struct Remnant {
        char* cursor;
        char* end;
    };
    static constexpr std::size_t kRemnants = 64;
    Remnant remnants[kRemnants];
    std::size_t remnantCount = 0;
};
Shared& shared() {
    static Shared* s = new Shared;
    return *s;
}

// Set once the calling thread's lists are destroyed (at its exit).
thread_local bool tListsGone = false;

struct ThreadLists;
// The calling thread's lists while they live, else null: a plain pointer, so that a block taken or
// given back looks its thread's storage up once, not once for the flag and again for the lists and
// their guard.
// Initial-exec: read straight off the thread's own block, without a call into the dynamic linker
// at every block taken and given back. One pointer of the static TLS that every loader reserves.
__attribute__((tls_model("initial-exec"))) thread_local ThreadLists* tLists = nullptr;

struct ThreadLists : Lists {
    BlockCounts taken;
    ThreadLists() noexcept { tLists = this; }
    ~ThreadLists() {
        tListsGone = true;
        tLists = nullptr;
        Shared& s = shared();
        const std::lock_guard<std::mutex> hold(s.lock);
        if (static_cast<std::size_t>(end - cursor) >= kSmallestRemnant && s.remnantCount < Shared::kRemnants) {
            s.remnants[s.remnantCount++] = {cursor, end};
            cursor = end = nullptr;
        } else {
            retireChunk();
        }
        for (std::size_t c = 0; c < kClasses; ++c) s.lists.takeAll(*this, c);
    }
};

// Made on first use; null once they are destroyed.
ThreadLists* makeThreadLists() {
    if (tListsGone) return nullptr;
    thread_local ThreadLists lists;
    return &lists;
}

inline ThreadLists* threadLists() {
    ThreadLists* lists = tLists;
    return lists ? lists : makeThreadLists();
}

// Everything but a block off the thread's own list or its current chunk: kept out of line, so that
// the common take and give-back save no registers and set up no lock.
[[gnu::noinline]] void* takeBlockSlow(std::size_t bytes, bool counted) {
    if (bytes == 0 || bytes > kSmallBlockLimit) return isSlab(bytes) ? takeSlab(bytes) : ::operator new(bytes);
    const std::size_t c = classOf(bytes);
    ThreadLists* const own = threadLists();
    if (!own) {
        Shared& s = shared();
        const std::lock_guard<std::mutex> hold(s.lock);
        if (void* b = s.lists.pop(c)) return b;
        return s.lists.carve(c);
    }
    ThreadLists& lists = *own;
    if (counted) {
        ++lists.taken.blocks;
        lists.taken.bytes += bytes;
    }
    if (void* b = lists.pop(c)) return b;
    if (static_cast<std::size_t>(lists.end - lists.cursor) < sizeOf(c)) {
        // Before a new chunk: the shared list of this size, taken whole.
        Shared& s = shared();
        const std::lock_guard<std::mutex> hold(s.lock);
        if (s.lists.heads[c]) {
            lists.takeAll(s.lists, c);
            return lists.pop(c);
        }
        // Then the rest of a chunk a thread left.
        if (s.remnantCount > 0) {
            lists.retireChunk();
            const Shared::Remnant r = s.remnants[--s.remnantCount];
            lists.cursor = r.cursor;
            lists.end = r.end;
        }
    }
    return lists.carve(c);
}

[[gnu::noinline]] void freeBlockSlow(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0 || bytes > kSmallBlockLimit) {
        if (isSlab(bytes))
            giveSlab(block, bytes);
        else
            ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(bytes);
    if (ThreadLists* lists = threadLists()) {
        if (lists->counts[c] < kKeepPerClass) {
            lists->push(c, block);
            return;
        }
    }
    Shared& s = shared();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.lists.push(c, block);
}

} // namespace

void* takeBlock(std::size_t bytes, bool counted) {
    ThreadLists* const lists = tLists;
    // Sizes 1 to kSmallBlockLimit: zero wraps round and goes the slow way with the large ones.
    if (__builtin_expect(lists != nullptr && bytes - 1 < kSmallBlockLimit, 1)) {
        const std::size_t c = classOf(bytes);
        void* b = lists->pop(c);
        if (!b) b = lists->carveInChunk(c);
        if (b) {
            if (counted) {
                ++lists->taken.blocks;
                lists->taken.bytes += bytes;
            }
            return b;
        }
    }
    return takeBlockSlow(bytes, counted);
}

void* allocateBlock(std::size_t bytes) { return takeBlock(bytes, true); }

void freeBlock(void* block, std::size_t bytes) noexcept {
    ThreadLists* const lists = tLists;
    if (__builtin_expect(lists != nullptr && block != nullptr && bytes - 1 < kSmallBlockLimit, 1)) {
        const std::size_t c = classOf(bytes);
        if (lists->counts[c] < kKeepPerClass) {
            lists->push(c, block);
            return;
        }
    }
    freeBlockSlow(block, bytes);
}

void freeContextBlock(void* block, std::size_t bytes) noexcept { freeBlock(block, bytes); }

BlockCounts blockCounts() noexcept {
    const ThreadLists* lists = threadLists();
    BlockCounts counts = lists ? lists->taken : BlockCounts();
    counts.chunks = gChunks.load(std::memory_order_relaxed);
    return counts;
}

#endif

} // namespace internal

namespace Serializer {
namespace internal {

// Not counted in blockCounts(): an import makes and drops a Context per event, whose block is
// recycled at once.
void* allocateSmall(std::size_t bytes) { return Krel::internal::takeBlock(bytes, false); }
void freeSmall(void* block, std::size_t bytes) noexcept { Krel::internal::freeContextBlock(block, bytes); }

} // namespace internal
} // namespace Serializer
} // namespace Krel
