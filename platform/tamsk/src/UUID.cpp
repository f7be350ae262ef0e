/*
 * Creates version 4 UUIDs from random bytes, taken from a replaceable source function or else from
 * /dev/urandom, and prints them in lower-case 8-4-4-4-12 form. One mutex guards both the
 * replacement of the source and the calls to it.
 */
#include "Tamsk/UUID.hpp"

#include "bx/i18n.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <random>

namespace Tamsk {

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

std::function<UUID::Bytes()>& source() {
    static std::function<UUID::Bytes()> s;
    return s;
}

UUID::Bytes urandomBytes() {
    UUID::Bytes bytes{};
    std::size_t got = 0;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    // After a failed open or a short read, every byte is drawn again from std::random_device,
    // including those already read.
    if (got < bytes.size()) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rd());
    }
    return bytes;
}

} // namespace

UUID UUID::createRandomUuid() {
    Bytes bytes;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        // The source runs with the mutex held, so it must not call createRandomUuid() or
        // setUuidSource() itself; std::mutex is not recursive.
        bytes = source() ? source()() : urandomBytes();
    }
    // The high nibble of byte 6 holds the version and the top two bits of byte 8 the variant: 0xFF
    // becomes 0x4F and 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return UUID(bytes);
}

std::string UUID::toString() const {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < fBytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[fBytes[i] >> 4]);
        text.push_back(kHex[fBytes[i] & 0xF]);
    }
    return text;
}

std::u16string UUID::toUString() const { return bx::i18n::to_ustring(toString()); }

void testing::setUuidSource(std::function<UUID::Bytes()> fn) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    source() = std::move(fn);
}

} // namespace Tamsk
