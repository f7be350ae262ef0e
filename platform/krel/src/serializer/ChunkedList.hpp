#pragma once
// Private to the serializer: a list of many entries kept in fixed chunks that never move, for the
// records an import adds one per element or reference. Appending copies nothing and leaves every
// entry where it is (a caller may hold one while more are added), a chunk holds many entries, so
// appending seldom allocates, and dropping the list walks the entries in about the order they lie
// in memory. The chunks are slabs of the shared chunks (Krel/internal/Blocks.hpp) while they fit
// in one.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "Krel/internal/Blocks.hpp"

namespace Krel {
namespace Serializer {
namespace internal {

template <class T, unsigned ChunkBits>
class ChunkedList {
public:
    ChunkedList() = default;
    ChunkedList(const ChunkedList&) = delete;
    ChunkedList& operator=(const ChunkedList&) = delete;
    ~ChunkedList() { clear(); }

    // A default-made entry added at the end. The entry a few hundred bytes on is fetched for
    // writing: a chunk's entries were made long before they are filled, and their lines have left
    // the cache by then.
    T& append() {
        if (fSize % kChunk == 0) addChunk();
        T* const chunk = fChunks.back();
        const std::size_t at = fSize++ % kChunk;
        if (at + kFetchAhead < kChunk) __builtin_prefetch(chunk + at + kFetchAhead, 1);
        return chunk[at];
    }
    std::size_t size() const noexcept { return fSize; }
    T& operator[](std::size_t i) noexcept { return fChunks[i / kChunk][i % kChunk]; }
    const T& operator[](std::size_t i) const noexcept { return fChunks[i / kChunk][i % kChunk]; }
    void swap(ChunkedList& other) noexcept {
        fChunks.swap(other.fChunks);
        std::swap(fSize, other.fSize);
    }
    void clear() noexcept {
        for (T* chunk : fChunks) {
            for (std::size_t i = 0; i < kChunk; ++i)
                chunk[i].~T();
            freeChunk(chunk);
        }
        std::vector<T*>().swap(fChunks);
        fSize = 0;
    }

private:
    // At least 2^ChunkBits entries a chunk; a slab is a power of two bytes, so as many entries as
    // fill it.
    static constexpr std::size_t kWanted = (std::size_t(1) << ChunkBits) * sizeof(T);
    static constexpr std::size_t powerOfTwoFrom(std::size_t bytes) {
        std::size_t p = Krel::internal::kSmallestSlab;
        while (p < bytes)
            p *= 2;
        return p;
    }
    static constexpr bool kSlab = kWanted <= Krel::internal::kLargestSlab;
    static constexpr std::size_t kChunkBytes = kSlab ? powerOfTwoFrom(kWanted) : kWanted;
    static constexpr std::size_t kChunk = kChunkBytes / sizeof(T);
    static constexpr std::size_t kFetchAhead = 256 / sizeof(T) + 1;

    // Every entry of a chunk is made when the chunk is. The table of chunks doubles when full (a
    // reserve of one more each time would move it at every chunk), before the chunk is taken, so
    // that the push_back that ends this cannot throw.
    void addChunk() {
        if (fChunks.size() == fChunks.capacity())
            fChunks.reserve(fChunks.empty() ? 16 : fChunks.size() * 2);
        void* memory = kSlab ? Krel::internal::takeSlab(kChunkBytes) : ::operator new(kChunkBytes);
        T* chunk = static_cast<T*>(memory);
        std::size_t made = 0;
        try {
            for (; made < kChunk; ++made)
                new (chunk + made) T();
        } catch (...) {
            while (made > 0)
                chunk[--made].~T();
            freeChunk(chunk);
            throw;
        }
        fChunks.push_back(chunk);
    }
    static void freeChunk(T* chunk) noexcept {
        if (kSlab)
            Krel::internal::giveSlab(chunk, kChunkBytes);
        else
            ::operator delete(chunk);
    }

    std::vector<T*> fChunks;
    std::size_t fSize = 0;
};

} // namespace internal
} // namespace Serializer
} // namespace Krel
