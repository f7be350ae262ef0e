#pragma once
// The slot of a key in a table of 2^bits slots (bits from 1 to 63): the key times 2^64 over the
// golden ratio, whose top bits depend on every bit of the key. The small direct-mapped tables that
// find an entry by the address of a shared text or table use it: such addresses lie at even steps,
// and their low bits alone would crowd a few slots.
#include <cstddef>
#include <cstdint>

namespace Krel {
namespace internal {

inline std::size_t slotOfKey(std::uint64_t key, unsigned bits) noexcept {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

} // namespace internal
} // namespace Krel
