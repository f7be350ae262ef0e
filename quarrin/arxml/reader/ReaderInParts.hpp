#pragma once
// Work spread over a few threads, for the passes after reading: look-ups in the reader's tables,
// the path index and the resolver for tens of thousands of paths, each answer a wait for memory at
// random, while nothing is added to them; and writes to objects that each part has to itself. The
// caller's thread takes a part of its own.
#include <algorithm>
#include <cstddef>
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

} // namespace Transforms
} // namespace mmArplatform
