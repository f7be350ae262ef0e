#pragma once
// Work spread over a few threads, for the passes after reading: look-ups in the reader's tables,
// the path index and the resolver for tens of thousands of paths, each answer a wait for memory at
// random, while nothing is added to them; and writes to objects that each part has to itself. The
// caller's thread takes a part of its own.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace mmArplatform {
namespace Transforms {

// Runs work(begin, end) over [0, count) in contiguous parts, on up to seven threads besides this
// one; on this one alone when the count is small (fewer are done sooner than a thread starts) or no
// thread can be started. work must not read what another part writes, nor write what another part
// reads or writes.
template <class Work>
void inParts(std::size_t count, const Work& work) {
    constexpr std::size_t kFewestPerPart = 2048;
    constexpr unsigned kMostParts = 8;
    const unsigned processors = std::max(1u, std::min(kMostParts, std::thread::hardware_concurrency()));
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(processors, count / kFewestPerPart));
    std::vector<std::thread> threads;
    std::size_t begin = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t end = count * part / parts;
        try {
            threads.emplace_back([&work, begin, end] { work(begin, end); });
        } catch (const std::system_error&) {
            break;
        }
        begin = end;
    }
    work(begin, count);
    for (std::thread& thread : threads) thread.join();
}

// Work spread over a few threads in chunks taken in order, while this thread goes on with what it
// made: this thread asks for each item (ready) before it reads what work made of it, and does a
// chunk itself when no other thread has taken it yet. work(begin, end) as for inParts; it must also
// not read what this thread writes meanwhile. The chunks left when it goes are done first.
template <class Work>
class PartsInOrder {
public:
    PartsInOrder(std::size_t count, const Work& work)
        : fCount(count), fChunks((count + kChunk - 1) / kChunk), fWork(work), fDone(new std::atomic<bool>[fChunks]) {
        for (std::size_t c = 0; c < fChunks; ++c) fDone[c].store(false, std::memory_order_relaxed);
        constexpr unsigned kMostThreads = 7;
        const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t threads =
            std::min<std::size_t>({kMostThreads, processors - 1, count / kFewestPerThread});
        for (std::size_t t = 0; t < threads; ++t) {
            try {
                fThreads.emplace_back([this] {
                    while (takeChunk()) {
                    }
                });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    PartsInOrder(const PartsInOrder&) = delete;
    PartsInOrder& operator=(const PartsInOrder&) = delete;
    ~PartsInOrder() {
        while (takeChunk()) {
        }
        for (std::thread& thread : fThreads) thread.join();
    }

    // Returns once the work on items 0 ... i is done.
    void ready(std::size_t i) {
        for (const std::size_t last = i / kChunk; fReadyChunks <= last && fReadyChunks < fChunks; ++fReadyChunks)
            while (!fDone[fReadyChunks].load(std::memory_order_acquire))
                if (!takeChunk()) std::this_thread::yield();
    }

private:
    static constexpr std::size_t kChunk = 128;
    static constexpr std::size_t kFewestPerThread = 1024;

    // Does the next chunk no thread has taken; false when none is left.
    bool takeChunk() {
        const std::size_t c = fNext.fetch_add(1, std::memory_order_relaxed);
        if (c >= fChunks) return false;
        fWork(c * kChunk, std::min(fCount, (c + 1) * kChunk));
        fDone[c].store(true, std::memory_order_release);
        return true;
    }

    const std::size_t fCount;
    const std::size_t fChunks;
    const Work& fWork;
    std::unique_ptr<std::atomic<bool>[]> fDone;
    std::atomic<std::size_t> fNext{0};
    std::size_t fReadyChunks = 0;  // the chunks this thread has seen done, from the first
    std::vector<std::thread> fThreads;
};

} // namespace Transforms
} // namespace mmArplatform
