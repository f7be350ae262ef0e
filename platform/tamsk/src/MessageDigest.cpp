#include "Tamsk/MessageDigest.hpp"

// OpenSSL's digest routines themselves (MD5_Init and the like), not its EVP layer: EVP fetches a
// digest from a provider, which brings the whole provider framework with every algorithm into the
// library, thousands of relocated pointers that a program touches at start only to compute an MD5
// or two. The routines are deprecated as an interface in OpenSSL 3 but compute the same digests.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace Tamsk {

struct MessageDigest::Impl {
    Algorithm algorithm = MD5;
    union {
        MD5_CTX md5;
        SHA_CTX sha1;
        SHA256_CTX sha256;
    };
    Impl() {}

    bool init(Algorithm a) {
        algorithm = a;
        switch (a) {
        case MD5: return MD5_Init(&md5) == 1;
        case SHA1: return SHA1_Init(&sha1) == 1;
        case SHA256: return SHA256_Init(&sha256) == 1;
        }
        return false;
    }
    bool update(const void* data, std::size_t size) {
        switch (algorithm) {
        case MD5: return MD5_Update(&md5, data, size) == 1;
        case SHA1: return SHA1_Update(&sha1, data, size) == 1;
        case SHA256: return SHA256_Update(&sha256, data, size) == 1;
        }
        return false;
    }
    // Finishes this context (a copy, where the digest is to be fed further) into `out`; the length.
    std::size_t final(std::uint8_t* out) {
        switch (algorithm) {
        case MD5: return MD5_Final(out, &md5) == 1 ? MD5_DIGEST_LENGTH : 0;
        case SHA1: return SHA1_Final(out, &sha1) == 1 ? SHA_DIGEST_LENGTH : 0;
        case SHA256: return SHA256_Final(out, &sha256) == 1 ? SHA256_DIGEST_LENGTH : 0;
        }
        return 0;
    }
};

MessageDigest::MessageDigest(Algorithm algorithm) : fImpl(new Impl) {
    if (!fImpl->init(algorithm)) throw std::runtime_error("Tamsk::MessageDigest: cannot initialise digest");
}

MessageDigest::~MessageDigest() = default;

void MessageDigest::addData(const void* data, std::size_t size) { fImpl->update(data, size); }

std::vector<std::uint8_t> MessageDigest::result() const {
    Impl copy = *fImpl;
    std::uint8_t buf[kMaxSize];
    const std::size_t len = copy.final(buf);
    return std::vector<std::uint8_t>(buf, buf + len);
}

std::size_t MessageDigest::digestOf(Algorithm algorithm, const void* data, std::size_t size, std::uint8_t* out) {
    static_assert(kMaxSize >= SHA256_DIGEST_LENGTH, "room for every digest");
    Impl context;
    const std::size_t len = context.init(algorithm) && context.update(data, size) ? context.final(out) : 0;
    if (len == 0) throw std::runtime_error("Tamsk::MessageDigest: cannot compute digest");
    return len;
}

} // namespace Tamsk
