#include "Krel/Serializer/Context.hpp"

#include <new>

namespace Krel {
namespace Serializer {
namespace internal {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16;  // blocks up to 256 bytes
constexpr std::size_t kKeepPerClass = 1 << 14;

// Set once the calling thread's lists are destroyed (at its exit): Contexts that die later, static
// ones at program end, go straight to operator delete.
thread_local bool tListsGone = false;

// Blocks are ordinary operator-new memory: a block freed on another thread joins that thread's lists.
// A free block holds the link to the next one.
struct FreeLists {
    void* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
    ~FreeLists() {
        tListsGone = true;
        for (void*& head : heads)
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
    }
};

FreeLists& freeLists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

} // namespace

void* allocateSmall(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    if (bytes == 0 || c >= kClasses || tListsGone) return ::operator new(bytes);
    FreeLists& lists = freeLists();
    void* b = lists.heads[c];
    if (!b) return ::operator new((c + 1) * kGrain);
    lists.heads[c] = *static_cast<void**>(b);
    --lists.counts[c];
    return b;
}

void freeSmall(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = classOf(bytes);
    if (bytes == 0 || c >= kClasses || tListsGone) {
        ::operator delete(block);
        return;
    }
    FreeLists& lists = freeLists();
    if (lists.counts[c] >= kKeepPerClass) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = lists.heads[c];
    lists.heads[c] = block;
    ++lists.counts[c];
}

} // namespace internal
} // namespace Serializer
} // namespace Krel
