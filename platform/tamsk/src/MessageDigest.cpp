#include "Tamsk/MessageDigest.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace Tamsk {

struct MessageDigest::Impl {
    EVP_MD_CTX* ctx = nullptr;
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

namespace {

// The digests, fetched from the default provider once: an implicit fetch on every initialisation
// costs as much as hashing a short text.
struct FetchedDigests {
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    ~FetchedDigests() {
        EVP_MD_free(md5);
        EVP_MD_free(sha1);
        EVP_MD_free(sha256);
    }
};

const EVP_MD* digestFor(MessageDigest::Algorithm algorithm) {
    static const FetchedDigests digests;
    switch (algorithm) {
    case MessageDigest::MD5: return digests.md5;
    case MessageDigest::SHA1: return digests.sha1;
    case MessageDigest::SHA256: return digests.sha256;
    }
    return nullptr;
}

} // namespace

MessageDigest::MessageDigest(Algorithm algorithm) : fImpl(new Impl) {
    const EVP_MD* md = digestFor(algorithm);
    fImpl->ctx = EVP_MD_CTX_new();
    if (!md || !fImpl->ctx || EVP_DigestInit_ex(fImpl->ctx, md, nullptr) != 1)
        throw std::runtime_error("Tamsk::MessageDigest: cannot initialise digest");
}

MessageDigest::~MessageDigest() = default;

void MessageDigest::addData(const void* data, std::size_t size) {
    EVP_DigestUpdate(fImpl->ctx, data, size);
}

std::vector<std::uint8_t> MessageDigest::result() const {
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX_copy_ex(copy, fImpl->ctx);
    EVP_DigestFinal_ex(copy, buf, &len);
    EVP_MD_CTX_free(copy);
    return std::vector<std::uint8_t>(buf, buf + len);
}

std::size_t MessageDigest::digestOf(Algorithm algorithm, const void* data, std::size_t size, std::uint8_t* out) {
    static_assert(kMaxSize >= EVP_MAX_MD_SIZE, "room for every digest");
    thread_local Impl context;
    if (!context.ctx) context.ctx = EVP_MD_CTX_new();
    unsigned int len = 0;
    const EVP_MD* md = digestFor(algorithm);
    if (!md || !context.ctx || EVP_DigestInit_ex(context.ctx, md, nullptr) != 1 ||
        EVP_DigestUpdate(context.ctx, data, size) != 1 || EVP_DigestFinal_ex(context.ctx, out, &len) != 1)
        throw std::runtime_error("Tamsk::MessageDigest: cannot compute digest");
    return len;
}

} // namespace Tamsk
