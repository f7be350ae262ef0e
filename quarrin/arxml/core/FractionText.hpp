#pragma once
// The text printf's "%.32f" gives a number in [0, 1), made without printf: the random part of a
// generated name is the digest of that text, and formatting it through printf cost a third of the
// making of a name.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mmArplatform {
namespace fractiontext {

// The length of the text: "0." and 32 decimals (or "1." and 32 zeros for a value that rounds up).
constexpr std::size_t kLength = 34;

// Writes the text of `value` to `out` (room for kLength characters, no terminator) and returns
// kLength: the exact binary value rounded to 32 decimals, a tie to the even digit, as the C
// library's printf rounds. Returns 0, writing nothing, for a value outside [0, 1) (a negative zero
// and a NaN included), which the caller leaves to printf.
inline std::size_t format32(double value, char* out) noexcept {
#if defined(__SIZEOF_INT128__)
    using u128 = unsigned __int128;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits >> 63) != 0 || !(value < 1.0)) return 0;
    // value = m / 2^k exactly, with k >= 53 below 1.
    const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    unsigned k = 1074;
    if (exponent != 0) {
        m |= std::uint64_t{1} << 52;
        k = 1075 - exponent;
    }
    constexpr u128 kScale = u128{10000000000000000ull} * 10000000000000000ull;  // 10^32, 107 bits
    // n = m * 10^32 (below 2^160) in three words, the lowest first, and two zero words above.
    const u128 low = u128{m} * static_cast<std::uint64_t>(kScale);
    const u128 high = u128{m} * static_cast<std::uint64_t>(kScale >> 64) + static_cast<std::uint64_t>(low >> 64);
    const std::uint64_t n[5] = {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high),
                                static_cast<std::uint64_t>(high >> 64), 0, 0};
    u128 q = 0;  // floor(n / 2^k), below 10^32
    if (k < 192) {
        const unsigned word = k / 64;
        const unsigned shift = k % 64;
        const auto part = [&](unsigned w) {
            return shift == 0 ? n[w] : (n[w] >> shift) | (n[w + 1] << (64 - shift));
        };
        q = (u128{part(word + 1)} << 64) | part(word);
        // The first bit below the kept ones is the half; any bit below it makes more than a half.
        const unsigned halfBit = k - 1;
        const bool half = (n[halfBit / 64] >> (halfBit % 64)) & 1;
        bool more = (n[halfBit / 64] & ((std::uint64_t{1} << (halfBit % 64)) - 1)) != 0;
        for (unsigned w = 0; w < halfBit / 64; ++w) more = more || n[w] != 0;
        if (half && (more || (q & 1) != 0)) ++q;
    }
    // k >= 192: n < 2^160 is below half of 2^k, and the text is zero.
    out[0] = '0';
    if (q >= kScale) {
        out[0] = '1';
        q -= kScale;
    }
    out[1] = '.';
    std::uint64_t halves[2] = {static_cast<std::uint64_t>(q / 10000000000000000ull),
                               static_cast<std::uint64_t>(q % 10000000000000000ull)};
    for (int h = 0; h < 2; ++h)
        for (int i = 15; i >= 0; --i) {
            out[2 + 16 * h + i] = static_cast<char>('0' + halves[h] % 10);
            halves[h] /= 10;
        }
    return kLength;
#else
    (void)value;
    (void)out;
    return 0;
#endif
}

} // namespace fractiontext
} // namespace mmArplatform
