#pragma once
// Message digests computed by OpenSSL's libcrypto.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tamsk {

class MessageDigest {
public:
    enum Algorithm { MD5 = 1, SHA1 = 2, SHA256 = 3 };

    explicit MessageDigest(Algorithm algorithm = MD5);
    ~MessageDigest();
    MessageDigest(const MessageDigest&) = delete;
    MessageDigest& operator=(const MessageDigest&) = delete;

    void addData(const void* data, std::size_t size);
    void addData(std::string_view bytes) { addData(bytes.data(), bytes.size()); }
    // The digest of everything added so far; the digest can be fed further afterwards.
    std::vector<std::uint8_t> result() const;

    // The digest of one text, written to `out` (room for kMaxSize bytes); returns its length. The
    // context is kept on the stack, so that many short digests allocate nothing.
    static constexpr std::size_t kMaxSize = 64;
    static std::size_t digestOf(Algorithm algorithm, const void* data, std::size_t size, std::uint8_t* out);

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

} // namespace Tamsk
