#pragma once
// Small blocks for what the library makes by the million (texts, Contexts, the entries of short
// lists): carved from large chunks of memory and recycled by size through per-thread free lists, so
// that making one costs neither a malloc nor, for most of them, the first touch of a small page of
// its own. A block may be freed on any thread. Blocks above kSmallBlockLimit bytes, and every block in
// a build with the address sanitizer (so that it still sees a use after free), are operator new's.
#include <cstddef>
#include <cstdint>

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

} // namespace internal
} // namespace Krel
