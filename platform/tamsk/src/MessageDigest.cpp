#include "Tamsk/MessageDigest.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace Tamsk {

struct MessageDigest::Impl {
    EVP_MD_CTX* ctx = nullptr;
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

MessageDigest::MessageDigest(Algorithm algorithm) : fImpl(new Impl) {
    const EVP_MD* md = nullptr;
    switch (algorithm) {
    case MD5: md = EVP_md5(); break;
    case SHA1: md = EVP_sha1(); break;
    case SHA256: md = EVP_sha256(); break;
    }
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

} // namespace Tamsk
