// Utils: AUTOSAR qualified names, identifiers, checksums and the small numeric helpers.
#include "quarrin/arxml/Utils.hpp"

#include "arxml/core/FractionText.hpp"
#include "arxml/core/GeneratedNames.hpp"
#include "arxml/core/Testing.hpp"

#include "Krel/Exception.hpp"
#include "Krel/Object.hpp"
#include "Tamsk/MessageDigest.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "bx/i18n.hpp"
#include "saltrim/fxpDataTypeProp.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <random>
#include <string_view>

#if __has_include(<langinfo.h>)
#include <langinfo.h>
#endif

namespace mmArplatform {

namespace {

namespace common = Velmora::metamodel::arplatform::common;
namespace foundation = Velmora::metamodel::foundation;
namespace types = Velmora::metamodel::types;

// Character classes per UTF-16 code unit: ASCII below 128, the process locale's wide classes above.
bool isLetter(char16_t c) {
    if (c < 128) return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return std::iswalpha(static_cast<std::wint_t>(c)) != 0;
}
bool isDigit(char16_t c) {
    if (c < 128) return c >= u'0' && c <= u'9';
    return std::iswdigit(static_cast<std::wint_t>(c)) != 0;
}
bool isSpace(char16_t c) {
    if (c < 128) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return std::iswspace(static_cast<std::wint_t>(c)) != 0;
}

// Runs of "_" become one "_".
void collapseUnderscores(std::u16string& text) {
    std::u16string::iterator out = text.begin();
    bool lastWasUnderscore = false;
    for (char16_t c : text) {
        if (c == u'_' && lastWasUnderscore) continue;
        lastWasUnderscore = c == u'_';
        *out++ = c;
    }
    text.erase(out, text.end());
}

std::function<std::uint32_t()>& seedSource() {
    static std::function<std::uint32_t()> source;
    return source;
}

constexpr double kEpsilon = 2.220446049250313e-16; // 2^-52

bool withinTolerance(double a, double b) { return std::fabs(a - b) <= std::min(std::fabs(a), std::fabs(b)) * kEpsilon; }

// What a character of an identifier's text becomes: kept (letters, digits, "_"), "_" (white space)
// or its code in hexadecimal; an ASCII character is told by a table.
enum class CharUse : std::uint8_t { Keep, Underscore, Code };
struct AsciiUses {
    CharUse use[128];
    constexpr AsciiUses() : use() {
        for (int c = 0; c < 128; ++c) {
            const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            const bool space = c == ' ' || (c >= '\t' && c <= '\r');
            use[c] = keep ? CharUse::Keep : space ? CharUse::Underscore : CharUse::Code;
        }
    }
};
constexpr AsciiUses kAsciiUses;

CharUse useOf(char16_t c) {
    if (c < 128) return kAsciiUses.use[c];
    if (isSpace(c)) return CharUse::Underscore;
    return isLetter(c) || isDigit(c) ? CharUse::Keep : CharUse::Code;
}

// Utils::i_convertToValidChars. A character that is kept or becomes "_" takes one code unit, so the
// output is sized once for the whole text and written in place; a character written as its code
// makes the rest go one character at a time.
void appendValidChars(std::u16string_view text, std::u16string& out) {
    std::size_t i = 0;
    const std::size_t start = out.size();
    out.resize(start + text.size() + 1);
    char16_t* const begin = &out[start];
    char16_t* p = begin;
    if (text.empty() || !isLetter(text[0])) {
        *p++ = u'x';
        i = 1;
    }
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        const CharUse use = useOf(c);
        if (use == CharUse::Code) break;
        *p++ = use == CharUse::Keep ? c : u'_';
    }
    out.resize(start + static_cast<std::size_t>(p - begin));
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        const CharUse use = useOf(c);
        if (use == CharUse::Code) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(c));
            for (const char* h = hex; *h; ++h) out += static_cast<char16_t>(*h);
        } else {
            out += use == CharUse::Keep ? c : u'_';
        }
    }
}

} // namespace

namespace testing {
ScopedRandomSeeds::ScopedRandomSeeds(std::function<std::uint32_t()> seeds) : fPrevious(std::move(seedSource())) {
    seedSource() = std::move(seeds);
}
ScopedRandomSeeds::~ScopedRandomSeeds() { seedSource() = std::move(fPrevious); }
} // namespace testing

std::u16string Utils::getAutosarQualifiedName(const Krel::ClassObject& element) {
    const Krel::ImmutableClass autosar = common::AUTOSAR::MetaClass();
    const Krel::ImmutableClass package = common::Package::MetaClass();
    const Krel::ImmutableClass cls = element.getMetaClass();
    if (cls == autosar) return std::u16string();
    if (cls != package) {
        // An element needs a package between itself and the root to have a path.
        for (Krel::ClassObject c = element.getContainer(); c.isValid(); c = c.getContainer()) {
            const Krel::ImmutableClass containerClass = c.getMetaClass();
            if (containerClass == autosar) return std::u16string();
            if (containerClass == package) break;
        }
    }
    if (cls == types::EnumerationLiteral::MetaClass())
        return getAutosarQualifiedName(element.getContainer()) + u"_" + Krel::getName(element).str();

    const foundation::NamedElement named(element);
    if (!named.isValid()) return std::u16string();
    std::u16string name = named.qualifiedName().str();
    KREL_ASSERT_AT("arxml/Utils", __LINE__, !name.empty(), "Empty qualified name for named element %s of type %s",
                   Krel::getName(element).c_str(), Krel::getClassName(element).c_str());
    std::replace(name.begin(), name.end(), u'.', u'/');
    const std::size_t slash = name.find(u'/');
    if (slash != std::u16string::npos) name.erase(0, slash);
    return name;
}

bool Utils::isValidCIdentifier(const std::u16string& text) {
    static const std::u16string kAlphabet = u"ABCDEFGHIHJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    if (text.empty()) return false;
    if (text[0] >= u'0' && text[0] <= u'9') return false;
    return text.find_first_not_of(kAlphabet) == std::u16string::npos;
}

void Utils::i_convertToValidChars(const std::u16string& text, std::u16string& out) { appendValidChars(text, out); }

std::u16string Utils::makeShort(const std::u16string& name, unsigned int maxLength) {
    if (name.empty()) return name;
    std::u16string converted;
    i_convertToValidChars(name, converted);
    if (converted.size() <= maxLength) return converted;
    return createArIdentifier(name, maxLength, false);
}

namespace {

// The first `digits` lowercase hex digits of the MD5 digest of the bytes, written to `out` (room for
// 2 * kMaxSize); returns how many were written.
template <class Unit>
std::size_t digestHex(const char* bytes, std::size_t size, std::size_t digits, Unit* out) {
    static const char kHex[] = "0123456789abcdef";
    std::uint8_t digest[Tamsk::MessageDigest::kMaxSize];
    const std::size_t length = Tamsk::MessageDigest::digestOf(Tamsk::MessageDigest::MD5, bytes, size, digest);
    digits = std::min(digits, 2 * length);
    for (std::size_t i = 0; i < digits / 2; ++i) {
        out[2 * i] = static_cast<Unit>(kHex[digest[i] >> 4]);
        out[2 * i + 1] = static_cast<Unit>(kHex[digest[i] & 0xF]);
    }
    if (digits % 2 != 0) out[digits - 1] = static_cast<Unit>(kHex[digest[digits / 2] >> 4]);
    return digits;
}

// The digest of a text's UTF-8 form: an ASCII text is its own UTF-8, narrowed without a conversion.
template <class Unit>
std::size_t textDigestHex(std::u16string_view text, std::size_t digits, Unit* out) {
    constexpr std::size_t kShort = 256;
    if (text.size() <= kShort && std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        char bytes[kShort];
        std::copy(text.begin(), text.end(), bytes);
        return digestHex(bytes, text.size(), digits, out);
    }
    const std::string bytes = bx::i18n::to_string(text);
    return digestHex(bytes.data(), bytes.size(), digits, out);
}

// Whether the C library's printf writes "." as the decimal point, as the "C" locale does.
bool decimalPointIsDot() {
#if __has_include(<langinfo.h>)
    const char* point = nl_langinfo(RADIXCHAR);
    return point && point[0] == '.' && point[1] == '\0';
#else
    return false;
#endif
}

// The 32 hex digits of the random part of a generated name: the digest of a random number in
// [0, 1) printed with 32 decimals.
void randomPartDigits(char16_t* out) {
    const double value = Utils::random(0.0, 1.0);
    char number[64];
    std::size_t length = decimalPointIsDot() ? fractiontext::format32(value, number) : 0;
    if (length == 0) {
        const int printed = std::snprintf(number, sizeof number, "%.32f", value);
        length = static_cast<std::size_t>(std::clamp(printed, 0, int(sizeof number) - 1));
    }
    digestHex(number, length, 32, out);
}

} // namespace

std::u16string Utils::createArIdentifier(const std::u16string& name, unsigned int maxLength, bool randomPart) {
    // The name with the random part's digits after it, converted: the digits are letters and
    // digits, which the conversion keeps, so only the name is converted, unless it is empty and the
    // first digit takes the first character's place.
    std::u16string converted;
    converted.reserve(name.size() + 33);
    if (randomPart) {
        char16_t digits[32];
        randomPartDigits(digits);
        if (name.empty()) {
            appendValidChars(std::u16string_view(digits, 32), converted);
        } else {
            appendValidChars(name, converted);
            converted.append(digits, 32);
        }
    } else {
        appendValidChars(name, converted);
    }
    if (converted.size() > maxLength) {
        char16_t digits[16];
        const std::size_t count = textDigestHex(converted, 16, digits);
        // Room for "_" and 16 checksum digits; a limit below 17 keeps only those.
        converted.resize(std::max(maxLength, 17u) - 17u);
        converted += u'_';
        converted.append(digits, count);
    }
    collapseUnderscores(converted);
    return converted;
}

namespace {

bool isLowerHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

bool allLowerHex(std::u16string_view text) { return std::all_of(text.begin(), text.end(), isLowerHex); }

} // namespace

bool isGeneratedName(std::u16string_view name) {
    // The limit the readers give createArIdentifier, the random part's digits and the checksum's.
    constexpr std::size_t kLimit = 32, kRandomDigits = 32, kChecksumDigits = 16;
    if (name.size() > kLimit) return false;
    // No base: the random part alone, its first digit turned into a letter when it is one.
    if (name.size() == kRandomDigits) {
        const char16_t first = name.front();
        if ((first == u'x' || isLowerHex(first)) && allLowerHex(name.substr(1))) return true;
    }
    return name.size() > kChecksumDigits + 1 && name[name.size() - kChecksumDigits - 1] == u'_' &&
           allLowerHex(name.substr(name.size() - kChecksumDigits));
}

void Utils::i_checksum(const std::u16string& text, std::string& out) {
    // Generated names take one digest each: the reused context of digestOf allocates nothing.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    char digits[2 * Tamsk::MessageDigest::kMaxSize];
    out.append(digits, textDigestHex(text, 2 * Tamsk::MessageDigest::kMaxSize, digits));
}

double Utils::random(double low, double high) {
    double u;
    if (seedSource()) {
        // A generator of its own per seed, so that a seed sequence gives the same numbers.
        std::mt19937 generator(seedSource()());
        u = std::generate_canonical<double, 53>(generator);
    } else {
        // One generator per thread, seeded once from the system's random device: opening the
        // device and seeding a generator for every number cost more than an import's parse when
        // many values get generated names.
        thread_local std::mt19937 generator(std::random_device("/dev/urandom")());
        u = std::generate_canonical<double, 53>(generator);
    }
    return low + (high - low) * u;
}

std::u16string Utils::fileNameToIdentifier(const std::u16string& name) {
    std::u16string text = name;
    for (char16_t& c : text)
        if (!isLetter(c) && !isDigit(c)) c = u'_';
    const std::size_t first = text.find_first_not_of(u'_');
    if (first != std::u16string::npos) text.erase(0, first);
    return text;
}

bool Utils::tolerantIsEqual(double a, double b) { return withinTolerance(a, b); }

void Utils::createIntegerValue(double& offset, double& factor, double& denominator) {
    // A coefficient below 1 in magnitude (not zero, not NaN) asks to be scaled up to 1.
    auto scaleOf = [](double v) { return v != 0.0 && std::fabs(v) < 1.0 ? 1.0 / std::fabs(v) : 1.0; };
    const double scale = std::max({scaleOf(offset), scaleOf(factor), scaleOf(denominator)});
    if (scale > 1.0) {
        offset *= scale;
        factor *= scale;
        denominator *= scale;
    }
    for (double* value : {&offset, &factor, &denominator}) {
        const double rounded = std::round(*value);
        if (withinTolerance(rounded, *value)) *value = rounded;
    }
}

bool Utils::getSwBaseTypeAttribs(const std::vector<std::pair<std::u16string, std::u16string>>& attribs,
                                 Krel::String& size, Krel::String& encoding, Krel::String& category,
                                 Krel::String& nativeDeclaration) {
    for (const auto& pair : attribs) {
        if (pair.first == u"Size")
            size = pair.second;
        else if (pair.first == u"Encoding")
            encoding = pair.second;
        else if (pair.first == u"Category")
            category = pair.second;
        else if (pair.first == u"NativeDeclaration")
            nativeDeclaration = pair.second;
    }
    return !attribs.empty();
}

void Utils::convertFixedPointToFxpDTProp(const types::ImmutableFixedPoint& type, fxpDataTypeProp& properties) {
    properties.isSigned = type.IsSigned() ? 1 : 0;
    properties.wordLength = type.size().getValue();
    properties.fractionLength = type.slopeExponent().getValue();
    properties.slopeAdjustmentFactor = type.slopeFactor();
    properties.bias = type.bias();
}

void Utils::convertFixedPointToFxpDTProp(const types::FixedPoint& type, fxpDataTypeProp& properties) {
    convertFixedPointToFxpDTProp(types::ImmutableFixedPoint(type), properties);
}

} // namespace mmArplatform
