#pragma once
// The host's native-extension interface: what a command (a shared object with the exports below)
// receives and how it reports an error.
//
// A command exports, with C linkage,
//   void zepFunction(int nOut, zqArray_tag* out[], int nIn, const zqArray_tag* in[]);
//   void zepfilerequiredapiversion(std::int32_t* release, std::int32_t* flags);
// The host calls zepFunction with the inputs it was given; a command that raises an error ends
// with zep::HostError, which the host catches at the command boundary and reports.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "zq/Array.hpp"

// The host release that commands built against this interface declare.
constexpr std::int32_t kZepHostRelease = 0x0901;
// The interface flags word a command declares.
constexpr std::int32_t kZepInterfaceFlags = 0x08000000;

extern "C" {
typedef void (*zepFunctionEntry)(int nOut, zqArray_tag* out[], int nIn, const zqArray_tag* in[]);
typedef void (*zepApiVersionEntry)(std::int32_t* release, std::int32_t* flags);
}

namespace zep {

// A host error raised by a command: a message id (may be empty) and the formatted text.
class HostError : public std::runtime_error {
public:
    HostError(std::string id, const std::string& text) : std::runtime_error(text), fId(std::move(id)) {}
    const std::string& id() const noexcept { return fId; }

private:
    std::string fId;
};

} // namespace zep

// Raises a host error {id, text}; `format` is a printf format, so texts from input go in as
// arguments. Never returns.
[[noreturn]] void zepErrMsgIdAndTxt(const char* id, const char* format, ...) __attribute__((format(printf, 2, 3)));

namespace Quennel {
namespace String {

// True for a character row vector (1 x n, n >= 0) and for a text scalar that is set. The tolerance
// is accepted for the callers' signature; only 0 is used.
bool isNonMissingScalarText(const zqArray_tag* array, int tolerance);

// The characters of a character row vector or the text of a text scalar, as UTF-16; empty for
// every other array.
std::u16string getUString(const zqArray_tag* array);

} // namespace String
} // namespace Quennel
