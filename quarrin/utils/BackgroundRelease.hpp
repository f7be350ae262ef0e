#pragma once
// Tables that an import fills by the hundred thousand entries and drops whole when it ends (paths,
// references and texts by path, each entry a node and a text of its own) cost the importing thread
// about a tenth of an import to free, one node at a time. What holds only memory (standard
// containers, texts, numbers, Contexts: their counts are atomic and their blocks may be freed on any
// thread; but no handle of a model object or class, whose last release changes the model, which
// its thread alone may) can be handed over instead and freed on a thread of its own, while the
// importing thread goes on with its caller.
//
// Everything handed over is freed in the order it was handed over. Where no second thread can run
// (one processor, no thread could be made, the process is ending) or the address sanitizer checks
// for leaks, it is freed at once, on the calling thread. A child process forked meanwhile frees
// what was still waiting on a thread of its own.
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace mmArplatform {
namespace utils {

// What is freed on the thread of its own: destroying it frees what it holds.
class Releasable {
public:
    virtual ~Releasable() = default;
};

// Whether what is handed over goes to the thread of its own at all (see above: not with one
// processor, nor with the address sanitizer).
bool releasesInBackground() noexcept;

// Frees `held` on the thread of its own (or at once, see above). Never throws.
void releaseInBackground(std::unique_ptr<Releasable> held) noexcept;

// Takes the contents of each of `parts` (containers, left empty) into one holder, to be handed to
// releaseInBackground. Null when the holder cannot be made: then nothing is taken, and the parts
// are freed where they are, by their owner, as before.
template <class... Parts>
std::unique_ptr<Releasable> takeForRelease(Parts&... parts) noexcept {
    static_assert((std::is_nothrow_swappable_v<Parts> && ...), "a part is taken by swapping it with an empty one");
    struct Holder final : Releasable {
        std::tuple<Parts...> held;
    };
    Holder* holder = nullptr;
    try {
        holder = new Holder;
    } catch (...) {
        return nullptr;
    }
    std::apply([&](auto&... empty) {
        using std::swap;
        (swap(empty, parts), ...);
    }, holder->held);
    return std::unique_ptr<Releasable>(holder);
}

// Takes the contents of `parts` as takeForRelease does and frees them on the thread of their own.
template <class... Parts>
void releaseInBackground(Parts&... parts) noexcept {
    releaseInBackground(takeForRelease(parts...));
}

// Returns once everything handed over so far is freed: for tests, and for callers that measure
// memory.
void waitForBackgroundRelease() noexcept;

} // namespace utils
} // namespace mmArplatform
