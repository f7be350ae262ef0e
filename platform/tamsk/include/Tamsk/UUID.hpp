#pragma once
// Random (version 4) UUIDs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Tamsk {

class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    UUID() = default; // the nil UUID
    explicit UUID(const Bytes& bytes) : fBytes(bytes) {}

    // 16 bytes from /dev/urandom (or the test source), with the version 4 and RFC 4122 variant
    // bits set.
    static UUID createRandomUuid();

    // Lower-case 8-4-4-4-12 text.
    std::string toString() const;
    std::u16string toUString() const;
    const Bytes& bytes() const { return fBytes; }

    friend bool operator==(const UUID& a, const UUID& b) { return a.fBytes == b.fBytes; }
    friend bool operator!=(const UUID& a, const UUID& b) { return a.fBytes != b.fBytes; }

private:
    Bytes fBytes{};
};

namespace testing {
// Replaces the random source of createRandomUuid (the version and variant bits are still set on
// what it returns); an empty function restores /dev/urandom.
void setUuidSource(std::function<UUID::Bytes()> source);
} // namespace testing

} // namespace Tamsk
