#pragma once
// Private to the serializer: a list of many entries kept in fixed chunks that never move, for the
// records an import adds one per element or reference. Appending copies nothing and leaves every
// entry where it is (a caller may hold one while more are added), a chunk holds many entries, so
// appending seldom allocates, and dropping the list walks the entries in about the order they lie
// in memory.
#include <cstddef>
#include <memory>
#include <vector>

namespace Krel {
namespace Serializer {
namespace internal {

template <class T, unsigned ChunkBits>
class ChunkedList {
public:
    // A default-made entry added at the end.
    T& append() {
        if ((fSize & (kChunk - 1)) == 0) fChunks.emplace_back(new T[kChunk]);
        return fChunks.back()[fSize++ & (kChunk - 1)];
    }
    std::size_t size() const noexcept { return fSize; }
    T& operator[](std::size_t i) noexcept { return fChunks[i >> ChunkBits][i & (kChunk - 1)]; }
    const T& operator[](std::size_t i) const noexcept { return fChunks[i >> ChunkBits][i & (kChunk - 1)]; }
    void clear() noexcept {
        std::vector<std::unique_ptr<T[]>>().swap(fChunks);
        fSize = 0;
    }

private:
    static constexpr std::size_t kChunk = std::size_t(1) << ChunkBits;
    std::vector<std::unique_ptr<T[]>> fChunks;
    std::size_t fSize = 0;
};

} // namespace internal
} // namespace Serializer
} // namespace Krel
