// Chunks (Krel/internal/Blocks.hpp): mapped aligned to their size and kept a while once given back;
// the slot arrays of large tables, mapped the same way, ask for huge pages.
#include "Krel/internal/Blocks.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>

#include "bx/sanitizers.hpp"
#endif

// With the address sanitizer no chunk is kept: each one given back is unmapped, so that a use of
// memory a model gave back is still seen.
#if BX_ADDRESS_SANITIZER
#define KREL_CHUNKS_UNKEPT 1
#endif

namespace Krel {
namespace internal {

void* mapChunks(std::size_t bytes, bool huge) noexcept {
#if defined(__linux__)
    // One chunk more is mapped, and what lies outside the aligned run is given back at once.
    const std::size_t mapped = bytes + kChunkBytes;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    char* start = static_cast<char*>(p);
    char* aligned =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kChunkBytes - 1) & ~(kChunkBytes - 1));
    if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    if (aligned + bytes != start + mapped)
        ::munmap(aligned + bytes, static_cast<std::size_t>(start + mapped - (aligned + bytes)));
#if defined(MADV_HUGEPAGE)
    if (huge) ::madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    return aligned;
#else
    (void)huge;
    void* p = std::aligned_alloc(kChunkBytes, bytes);
    if (p) std::memset(p, 0, bytes);
    return p;
#endif
}

void unmapChunks(void* start, std::size_t bytes) noexcept {
    if (!start) return;
#if defined(__linux__)
    ::munmap(start, bytes);
#else
    (void)bytes;
    std::free(start);
#endif
}

namespace {

// Chunks waiting, linked through their first word.
struct ChunkStack {
    void* head = nullptr;
    std::size_t count = 0;

    void push(void* chunk) noexcept {
        *static_cast<void**>(chunk) = head;
        head = chunk;
        ++count;
    }
    // Null when none waits.
    void* pop() noexcept {
        void* chunk = head;
        if (chunk) {
            head = *static_cast<void**>(chunk);
            --count;
        }
        return chunk;
    }
};

// The chunks given back and waiting. Never destroyed: chunks may be given back by static objects
// that go after it would have.
struct KeptChunks {
    std::mutex lock;
    ChunkStack chunks;
};
KeptChunks& keptList() {
    static KeptChunks* kept = new KeptChunks;
    return *kept;
}

#if defined(__linux__) && defined(MADV_POPULATE_WRITE) && !defined(KREL_CHUNKS_UNKEPT)
#define KREL_CHUNKS_READIED 1

// Fresh chunks readied ahead on a thread of their own once a process has taken a few (a large import
// is under way): their pages are populated there, so that the thread building a model finds them in
// place instead of faulting each one in at its first write, which costs it about a tenth of its
// time where objects are built by the million. At most kReadyChunks wait; the thread sleeps while
// they do. The same thread populates the slot arrays of large tables asked for (readyPages), a
// chunk at a time and before any chunk, since a table is about to be used.

// What is left to populate of a slot array, and the start its array knows it by.
struct Readying {
    const void* array;
    char* next;
    std::size_t bytes;
};

struct ReadyChunks {
    std::mutex lock;
    std::condition_variable wake;
    ChunkStack chunks;
    std::size_t freshTaken = 0;
    bool chunksWanted = false;  // a process that took kReadyAfter fresh chunks
    bool running = false;
    bool off = false;  // the system populates no pages on request, or no thread could be made
    std::vector<Readying> arrays;  // oldest first
    const void* populating = nullptr;  // the array whose piece the thread populates now
    std::condition_variable pieceDone;
};
// Never destroyed, as the kept chunks. A child process forked while the thread ran starts with
// another record of its own (the thread is not in the child; the chunks ready at the fork are).
ReadyChunks* gReady = new ReadyChunks;

void readyChunksAhead() {
    ReadyChunks& r = *gReady;
    for (;;) {
        char* piece = nullptr;
        std::size_t pieceBytes = 0;
        {
            std::unique_lock<std::mutex> hold(r.lock);
            r.wake.wait(hold, [&r] { return !r.arrays.empty() || (r.chunksWanted && r.chunks.count < kReadyChunks); });
            if (!r.arrays.empty()) {
                Readying& first = r.arrays.front();
                piece = first.next;
                pieceBytes = std::min(first.bytes, kChunkBytes);
                r.populating = first.array;
                first.next += pieceBytes;
                first.bytes -= pieceBytes;
                if (first.bytes == 0) r.arrays.erase(r.arrays.begin());
            }
        }
        if (piece) {
            // Where this fails, the array's own thread faults its pages in as it uses them.
            (void)::madvise(piece, pieceBytes, MADV_POPULATE_WRITE);
            {
                const std::lock_guard<std::mutex> hold(r.lock);
                r.populating = nullptr;
            }
            r.pieceDone.notify_all();
            continue;
        }
        void* chunk = mapChunks(kChunkBytes, false);
        const bool populated = chunk && ::madvise(chunk, kChunkBytes, MADV_POPULATE_WRITE) == 0;
        const std::lock_guard<std::mutex> hold(r.lock);
        if (!populated) {
            unmapChunks(chunk, kChunkBytes);
            r.off = true;
            r.running = false;
            return;
        }
        r.chunks.push(chunk);
    }
}

void lockReady() { gReady->lock.lock(); }
void unlockReady() { gReady->lock.unlock(); }
void restartReadyInChild() {
    ReadyChunks* fresh = new ReadyChunks;
    fresh->chunks = gReady->chunks;
    fresh->freshTaken = gReady->freshTaken;
    fresh->chunksWanted = gReady->chunksWanted;
    fresh->off = gReady->off;
    gReady->lock.unlock();
    gReady = fresh;
}

// Whether the readying thread runs, started here when it does not yet; under r.lock.
bool readyingRuns(ReadyChunks& r) {
    if (r.running) return true;
    if (r.off) return false;
    static const bool forkHandled = ::pthread_atfork(&lockReady, &unlockReady, &restartReadyInChild) == 0;
    if (!forkHandled) {
        r.off = true;
        return false;
    }
    try {
        std::thread(&readyChunksAhead).detach();
        r.running = true;
    } catch (const std::system_error&) {
        r.off = true;
    }
    return r.running;
}

// A chunk readied ahead, or null; starts the readying once a process has taken enough fresh ones.
void* takeReadyChunk() {
    ReadyChunks& r = *gReady;
    const std::lock_guard<std::mutex> hold(r.lock);
    if (void* chunk = r.chunks.pop()) {
        r.wake.notify_one();
        return chunk;
    }
    if (r.off) return nullptr;
    if (!r.chunksWanted) {
        if (++r.freshTaken < kReadyAfter) return nullptr;
        r.chunksWanted = true;
    }
    if (readyingRuns(r)) r.wake.notify_one();
    return nullptr;
}

// Has the readying thread populate the pages of a slot array mapped for a table; false where it
// will not.
bool readyPages(void* array, std::size_t bytes) noexcept {
    ReadyChunks& r = *gReady;
    const std::lock_guard<std::mutex> hold(r.lock);
    if (!readyingRuns(r)) return false;
    try {
        r.arrays.push_back(Readying{array, static_cast<char*>(array), bytes});
    } catch (const std::bad_alloc&) {
        return false;
    }
    r.wake.notify_one();
    return true;
}

// Takes a slot array out of the readying before it is unmapped: what is left of it is not
// populated, and a piece of it being populated is waited for.
void forgetPages(const void* array) noexcept {
    ReadyChunks& r = *gReady;
    std::unique_lock<std::mutex> hold(r.lock);
    r.arrays.erase(std::remove_if(r.arrays.begin(), r.arrays.end(),
                                  [array](const Readying& a) { return a.array == array; }),
                   r.arrays.end());
    r.pieceDone.wait(hold, [&r, array] { return r.populating != array; });
}
#endif

} // namespace

void* takeChunk() {
#if !defined(KREL_CHUNKS_UNKEPT)
    {
        KeptChunks& kept = keptList();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (void* chunk = kept.chunks.pop()) return chunk;
    }
#endif
#if defined(KREL_CHUNKS_READIED)
    if (void* chunk = takeReadyChunk()) return chunk;
#endif
    void* chunk = mapChunks(kChunkBytes, false);
    if (!chunk) throw std::bad_alloc();
    return chunk;
}

void giveChunk(void* chunk) noexcept {
    if (!chunk) return;
#if !defined(KREL_CHUNKS_UNKEPT)
    {
        KeptChunks& kept = keptList();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.chunks.count < kKeptChunks) {
            kept.chunks.push(chunk);
            return;
        }
    }
#endif
    unmapChunks(chunk, kChunkBytes);
}

#if defined(KREL_CHUNKS_UNKEPT)

void* takeSlab(std::size_t bytes) { return ::operator new(bytes); }
void giveSlab(void* slab, std::size_t) noexcept { ::operator delete(slab); }

#else

namespace {

// By size class c: slabs of kSmallestSlab << c bytes.
constexpr std::size_t kSlabClasses = 10;
static_assert((kSmallestSlab << (kSlabClasses - 1)) == kLargestSlab, "the classes end at the largest slab");

struct Slabs {
    std::mutex lock;
    void* heads[kSlabClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;

    void push(std::size_t c, void* slab) noexcept {
        *static_cast<void**>(slab) = heads[c];
        heads[c] = slab;
    }
};
// Never destroyed: slabs may be given back by static objects that go after it would have.
Slabs& slabs() {
    static Slabs* p = new Slabs;
    return *p;
}
std::size_t slabClassOf(std::size_t bytes) noexcept {
    std::size_t c = 0;
    while ((kSmallestSlab << c) < bytes)
        ++c;
    return c;
}

} // namespace

void* takeSlab(std::size_t bytes) {
    const std::size_t c = slabClassOf(bytes);
    Slabs& p = slabs();
    const std::lock_guard<std::mutex> hold(p.lock);
    if (void* slab = p.heads[c]) {
        p.heads[c] = *static_cast<void**>(slab);
        return slab;
    }
    const std::size_t size = kSmallestSlab << c;
    if (static_cast<std::size_t>(p.end - p.cursor) < size) {
        // What is left of the chunk goes to the lists, in the largest slabs that fit.
        for (std::size_t k = kSlabClasses; k-- > 0;)
            while (static_cast<std::size_t>(p.end - p.cursor) >= (kSmallestSlab << k)) {
                p.push(k, p.cursor);
                p.cursor += kSmallestSlab << k;
            }
        p.cursor = static_cast<char*>(takeChunk());
        p.end = p.cursor + kChunkBytes;
    }
    void* slab = p.cursor;
    p.cursor += size;
    return slab;
}

void giveSlab(void* slab, std::size_t bytes) noexcept {
    if (!slab) return;
    Slabs& p = slabs();
    const std::lock_guard<std::mutex> hold(p.lock);
    p.push(slabClassOf(bytes), slab);
}

#endif

std::size_t readyChunks() noexcept {
#if defined(KREL_CHUNKS_READIED)
    const std::lock_guard<std::mutex> hold(gReady->lock);
    return gReady->chunks.count;
#else
    return 0;
#endif
}

std::size_t keptChunks() noexcept {
    KeptChunks& kept = keptList();
    const std::lock_guard<std::mutex> hold(kept.lock);
    return kept.chunks.count;
}

ZeroedSlots::ZeroedSlots(std::size_t count, std::size_t slotBytes, std::size_t mappedFrom)
    : fCount(count), fBytes(count * slotBytes) {
    if (fBytes >= mappedFrom) {
        const std::size_t mapped = (fBytes + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
        fData = mapChunks(mapped, true);
        if (fData) {
            fBytes = mapped;
            fMapped = true;
            return;
        }
    }
    fData = std::calloc(count, slotBytes);
    if (!fData) throw std::bad_alloc();
}

ZeroedSlots::~ZeroedSlots() {
#if defined(KREL_CHUNKS_READIED)
    if (fReadied) forgetPages(fData);
#endif
    if (fMapped)
        unmapChunks(fData, fBytes);
    else
        std::free(fData);
}

void ZeroedSlots::readyAhead() noexcept {
#if defined(KREL_CHUNKS_READIED)
    if (fMapped && !fReadied) fReadied = readyPages(fData, fBytes);
#endif
}

void ZeroedSlots::swap(ZeroedSlots& other) noexcept {
    std::swap(fData, other.fData);
    std::swap(fCount, other.fCount);
    std::swap(fBytes, other.fBytes);
    std::swap(fMapped, other.fMapped);
    std::swap(fReadied, other.fReadied);
}

void SpareSlots::prepare(std::size_t count, std::size_t slotBytes, std::size_t mappedFrom) noexcept {
    fNotedFor = count;
    // Only a mapped array is worth making ahead: a heap one is small, and calloc zeroes it anyway.
    if (2 * count * slotBytes < mappedFrom) return;
    try {
        ZeroedSlots spare(2 * count, slotBytes, mappedFrom);
        spare.readyAhead();
        fSpare.swap(spare);
    } catch (const std::bad_alloc&) {
        // Without a spare the table grows into a fresh array, as it did before it was near.
    }
}

void SpareSlots::takeInto(ZeroedSlots& into, std::size_t count, std::size_t slotBytes, std::size_t mappedFrom) {
    if (fSpare.size() == count) {
        into.swap(fSpare);
        return;
    }
    ZeroedSlots().swap(fSpare);  // made for a size the table has passed
    ZeroedSlots fresh(count, slotBytes, mappedFrom);
    into.swap(fresh);
}

} // namespace internal
} // namespace Krel
