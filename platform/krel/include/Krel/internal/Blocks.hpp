#pragma once
// Small blocks for what the library makes by the million (texts, Contexts, the entries of short
// lists): carved from large chunks of memory and recycled by size through per-thread free lists, so
// that making one costs neither a malloc nor, for most of them, the first touch of a small page of
// its own. A block may be freed on any thread. Blocks above kSmallBlockLimit bytes, and every block in
// a build with the address sanitizer (so that it still sees a use after free), are operator new's.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Krel {
namespace internal {

constexpr std::size_t kSmallBlockLimit = 256;
// Small blocks come in sizes of this step (and are aligned to it).
constexpr std::size_t kSmallBlockGrain = 8;

void* allocateBlock(std::size_t bytes);
// `bytes` is the size the block was asked for with.
void freeBlock(void* block, std::size_t bytes) noexcept;

// The blocks the calling thread has asked allocateBlock for so far and taken from the chunks (not
// those operator new gave), and the bytes they were asked for with: for tests that count what an
// operation allocates. The Contexts' records, which an import makes and drops per event and which
// are recycled at once, are not counted.
// `chunks` is the number of chunks all threads have taken so far, which only grows while more
// blocks are live at once than ever before.
struct BlockCounts {
    std::uint64_t blocks = 0;
    std::uint64_t bytes = 0;
    std::uint64_t chunks = 0;
};
BlockCounts blockCounts() noexcept;

// Chunks: the large blocks of memory that small blocks, a model's records and the large tables of
// an import are carved from. A chunk is kChunkBytes, aligned to its size, on small pages: its memory
// is written front to back, once, so huge pages would spare few address translations, and where
// first use of memory is dear (a virtual machine whose host backs its memory only when touched) the
// first touch of a huge page costs several times that of the 512 small pages it spares.
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;

// A chunk, not zeroed: one given back before if any waits, else fresh. Throws std::bad_alloc.
void* takeChunk();
// Gives a chunk back. Up to kKeptChunks wait, already touched, for the next takeChunk (the next
// model of a session is then built in memory that costs no page faults); the rest go back to the
// system at once.
void giveChunk(void* chunk) noexcept;
constexpr std::size_t kKeptChunks = 32;
// The chunks waiting, for tests.
std::size_t keptChunks() noexcept;
// Where the system populates pages on request: once a process has taken kReadyAfter fresh chunks
// (a large model is being built), a thread of the library keeps up to kReadyChunks fresh chunks
// ready with their pages in place, which takeChunk gives out before mapping one itself. The chunks
// ready now, for tests (0 where chunks are not readied).
constexpr std::size_t kReadyAfter = 4;
constexpr std::size_t kReadyChunks = 4;
std::size_t readyChunks() noexcept;

// Slabs of chunks: blocks of a power of two bytes from kSmallestSlab to kLargestSlab, carved
// from chunks all threads share and recycled by size, for what grows in blocks of such sizes (a
// model's first records, the chunks of the serializer's long lists), so that it sits in chunks
// without a chunk of its own. Slabs are never given back to the system; with the address sanitizer
// they are operator new's. `bytes` is rounded up to a power of two.
constexpr std::size_t kSmallestSlab = std::size_t(2) << 10;
constexpr std::size_t kLargestSlab = kChunkBytes / 2;
void* takeSlab(std::size_t bytes);
void giveSlab(void* slab, std::size_t bytes) noexcept;

// For memory carved front to back (a chunk's small blocks, a model's records): fetches for writing
// the lines from `fetched` up to kCarveFetchAhead bytes past `cursor`, not past `end`, and moves
// `fetched` on; `fetched` outside [cursor, end] (a new chunk or block since) starts at the cursor.
// The pages were readied by another thread, so each new line is a wait, and the next locked count
// (a text's, a handle's) would wait for the stores to what was carved to be done.
constexpr std::ptrdiff_t kCarveFetchAhead = 512;
inline void fetchCarvedAhead(const char*& fetched, const char* cursor, const char* end) noexcept {
    constexpr std::ptrdiff_t kLine = 64;
    if (fetched < cursor || fetched > end) fetched = cursor;
    const char* const ahead = end - cursor > kCarveFetchAhead ? cursor + kCarveFetchAhead : end;
    for (; fetched < ahead; fetched += kLine) __builtin_prefetch(fetched, 1);
}

// Fresh zeroed memory of `bytes` (a multiple of kChunkBytes), aligned to kChunkBytes and, with
// `huge`, asked for huge pages; its pages cost nothing until first used. Null when it cannot be had.
void* mapChunks(std::size_t bytes, bool huge) noexcept;
void unmapChunks(void* start, std::size_t bytes) noexcept;

// The slot array of an open-addressed table whose free slot is all zero bytes: the memory comes
// zeroed and is never written over, so a page of it costs nothing until a slot on it is used, and
// an array of `mappedFrom` bytes or more lies on whole chunks of huge pages (its slots are hit at
// random, and each hit on a small page would also miss the address translation cache); a smaller
// one is zeroed heap memory. Holds no constructor or destructor calls: a slot type whose members
// are zero bytes when empty (numbers, Krel::String) and that its table empties itself.
class ZeroedSlots {
public:
    ZeroedSlots() noexcept = default;
    ZeroedSlots(std::size_t count, std::size_t slotBytes, std::size_t mappedFrom);
    ZeroedSlots(const ZeroedSlots&) = delete;
    ZeroedSlots& operator=(const ZeroedSlots&) = delete;
    ~ZeroedSlots();
    void swap(ZeroedSlots& other) noexcept;
    // For an array about to be filled: where the system populates pages on request, a mapped
    // array's pages are populated on the thread that readies chunks, so that the thread filling
    // the array finds them in place instead of faulting each one in (where first use of memory is
    // dear, that was most of the cost of a large table's growth). A heap array is left as it is.
    void readyAhead() noexcept;
    std::size_t size() const noexcept { return fCount; }
    template <class T>
    T* as() const noexcept {
        return static_cast<T*>(fData);
    }

private:
    void* fData = nullptr;
    std::size_t fCount = 0;
    std::size_t fBytes = 0;
    bool fMapped = false;
    bool fReadied = false;
};

// The doubled slot array of a table that doubles when it is more than 3/4 full, made before the
// table needs it: once the table is 7/8 of the way there, a mapped array is made and readied ahead
// while the table fills on, and growing takes it instead of a fresh one whose pages the growing
// thread would fault in itself. Between the two the table's memory is up to three times its own.
class SpareSlots {
public:
    // As a table of `count` slots of `slotBytes` bytes has `taken` of them taken.
    void note(std::size_t taken, std::size_t count, std::size_t slotBytes, std::size_t mappedFrom) {
        if (fNotedFor != count && taken * 32 >= count * 21) prepare(count, slotBytes, mappedFrom);
    }
    // Makes `into`, an empty array, the array of `count` slots to grow into: the spare when it has
    // that many, else a fresh one.
    void takeInto(ZeroedSlots& into, std::size_t count, std::size_t slotBytes, std::size_t mappedFrom);
    void clear() noexcept {
        ZeroedSlots().swap(fSpare);
        fNotedFor = 0;
    }
    void swap(SpareSlots& other) noexcept {
        fSpare.swap(other.fSpare);
        std::swap(fNotedFor, other.fNotedFor);
    }

private:
    void prepare(std::size_t count, std::size_t slotBytes, std::size_t mappedFrom) noexcept;
    ZeroedSlots fSpare;
    std::size_t fNotedFor = 0;  // the table size the spare was made (or declined) for
};

} // namespace internal
} // namespace Krel
