/*
 * Prepares an expat parser before input is fed to it: parameter entities stay off, and a handler
 * supplies byte-to-code-point tables for encoding names expat does not know itself. Expat calls
 * that handler when a document declares such a name; a name outside the handler's lists makes it
 * return an error, which ends the parse.
 */
#include "ExpatSupport.hpp"

#include <cctype>
#include <initializer_list>

namespace Tamsk {
namespace detail {

namespace {

// The loop stops at the end of the shorter name, so the last comparison holds only when both ended
// together: "CP125" does not match "CP1252".
bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

bool oneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (sameName(name, n)) return true;
    return false;
}

// windows-1252 code points of the bytes 0x80..0x9F; -1 where the code page leaves a byte unset.
constexpr int kCp1252High[32] = {
    0x20AC, -1,     0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, -1,     0x017D, -1,     -1,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, -1,     0x017E, 0x0178};

int XMLCALL unknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    enum { Ascii, Latin1, Cp1252 } kind;
    if (oneOf(name, {"ASCII", "ANSI_X3.4-1968", "ISO646-US", "US", "CP367", "IBM367"}))
        kind = Ascii;
    else if (oneOf(name, {"LATIN1", "LATIN-1", "L1", "ISO8859-1", "ISO_8859-1", "ISO-8859-1:1987", "CP819", "IBM819"}))
        kind = Latin1;
    else if (oneOf(name, {"WINDOWS-1252", "CP1252", "CP-1252"}))
        kind = Cp1252;
    else
        return XML_STATUS_ERROR;
    // An entry of -1 makes the byte invalid in the input. Byte 0x80, for example, maps to 0x20AC
    // for Cp1252, to 0x80 for Latin1 and to -1 for Ascii.
    for (int i = 0; i < 256; ++i) {
        if (i < 0x80)
            info->map[i] = i;
        else if (kind == Ascii)
            info->map[i] = -1;
        else if (kind == Cp1252 && i < 0xA0)
            info->map[i] = kCp1252High[i - 0x80];
        else
            info->map[i] = i;
    }
    info->data = nullptr;
    // No converter is needed because no entry is below -1, which is how expat marks the start of a
    // multi-byte sequence.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

void configureSafeParser(XML_Parser parser) {
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUnknownEncodingHandler(parser, &unknownEncoding, nullptr);
}

std::string nestingTooDeep(int maxDepth) {
    return "elements nested deeper than " + std::to_string(maxDepth) + " levels";
}

} // namespace detail
} // namespace Tamsk
