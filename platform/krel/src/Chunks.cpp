// Chunks (Krel/internal/Blocks.hpp): mapped aligned to their size, asked for huge pages, and kept a
// while once given back.
#include "Krel/internal/Blocks.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// With the address sanitizer no chunk is kept: each one given back is unmapped, so that a use of
// memory a model gave back is still seen.
#if defined(__SANITIZE_ADDRESS__)
#define KREL_CHUNKS_UNKEPT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KREL_CHUNKS_UNKEPT 1
#endif
#endif

namespace Krel {
namespace internal {

void* mapChunks(std::size_t bytes) noexcept {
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
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    return aligned;
#else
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

// The chunks given back and waiting, linked through their first word. Never destroyed: chunks may
// be given back by static objects that go after it would have.
struct KeptChunks {
    std::mutex lock;
    void* head = nullptr;
    std::size_t count = 0;
};
KeptChunks& keptList() {
    static KeptChunks* kept = new KeptChunks;
    return *kept;
}

} // namespace

void* takeChunk() {
#if !defined(KREL_CHUNKS_UNKEPT)
    {
        KeptChunks& kept = keptList();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (void* chunk = kept.head) {
            kept.head = *static_cast<void**>(chunk);
            --kept.count;
            return chunk;
        }
    }
#endif
    void* chunk = mapChunks(kChunkBytes);
    if (!chunk) throw std::bad_alloc();
    return chunk;
}

void giveChunk(void* chunk) noexcept {
    if (!chunk) return;
#if !defined(KREL_CHUNKS_UNKEPT)
    {
        KeptChunks& kept = keptList();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.count < kKeptChunks) {
            *static_cast<void**>(chunk) = kept.head;
            kept.head = chunk;
            ++kept.count;
            return;
        }
    }
#endif
    unmapChunks(chunk, kChunkBytes);
}

std::size_t keptChunks() noexcept {
    KeptChunks& kept = keptList();
    const std::lock_guard<std::mutex> hold(kept.lock);
    return kept.count;
}

} // namespace internal
} // namespace Krel
