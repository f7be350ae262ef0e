#include "Krel/Serializer/Context.hpp"

#include <new>
#include <vector>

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
struct FreeLists {
    std::vector<void*> lists[kClasses];
    ~FreeLists() {
        tListsGone = true;
        for (auto& l : lists)
            for (void* b : l) ::operator delete(b);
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
    std::vector<void*>& list = freeLists().lists[c];
    if (list.empty()) return ::operator new((c + 1) * kGrain);
    void* b = list.back();
    list.pop_back();
    return b;
}

void freeSmall(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = classOf(bytes);
    if (bytes == 0 || c >= kClasses || tListsGone) {
        ::operator delete(block);
        return;
    }
    std::vector<void*>& list = freeLists().lists[c];
    if (list.size() >= kKeepPerClass) {
        ::operator delete(block);
        return;
    }
    try {
        list.push_back(block);
    } catch (...) {
        ::operator delete(block);
    }
}

} // namespace internal
} // namespace Serializer
} // namespace Krel
