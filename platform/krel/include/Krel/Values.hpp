#pragma once
// The framework's number and truth value classes. Each wraps one built-in value and converts to and
// from it implicitly; Real and Double are the same double under two names.
#include <cstdint>
#include <iosfwd>

#include "Krel/String.hpp"

namespace Tamsk {
class TypeInfo;
} // namespace Tamsk

namespace Krel {

class Integer {
public:
    Integer(std::int64_t value = 0) noexcept : fValue(value) {}
    operator std::int64_t() const noexcept { return fValue; }
    std::int64_t value() const noexcept { return fValue; }
    // Decimal digits, "-" for negatives.
    String toString() const;
    // Whole text "[+-]?digits" within 64 bits; throws Krel::Exception otherwise.
    static Integer fromString(const String& text);

private:
    std::int64_t fValue;
};

class Double;

class Real {
public:
    Real(double value = 0.0) noexcept : fValue(value) {}
    Real(const Double& value) noexcept;
    operator double() const noexcept { return fValue; }
    double value() const noexcept { return fValue; }
    // Shortest text that reads back to the same double: fixed notation when the decimal exponent e of
    // the first digit satisfies -5 < e < 17, else "d.ddde+XX"; "inf", "-inf", "nan".
    String toString() const;
    // Strict decimal text only: [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, the whole
    // text, no blanks. Anything else ("", " 1", "0x10", "1,5", "inf", "nan") throws Krel::Exception.
    static Real fromString(const String& text);

private:
    double fValue;
};

class Double {
public:
    Double(double value = 0.0) noexcept : fValue(value) {}
    Double(const Real& value) noexcept : fValue(value.value()) {}
    operator double() const noexcept { return fValue; }
    double value() const noexcept { return fValue; }
    String toString() const { return Real(fValue).toString(); }
    static Double fromString(const String& text) { return Double(Real::fromString(text).value()); }

private:
    double fValue;
};

inline Real::Real(const Double& value) noexcept : fValue(value.value()) {}

class Boolean {
public:
    Boolean(bool value = false) noexcept : fValue(value) {}
    operator bool() const noexcept { return fValue; }
    bool value() const noexcept { return fValue; }
    // "true" or "false".
    String toString() const { return String(fValue ? u"true" : u"false"); }
    // Its convertToString gives "true"/"false" (include Tamsk/TypeInfo.hpp to use it).
    static Tamsk::TypeInfo getTypeInfo();

private:
    bool fValue;
};

std::ostream& operator<<(std::ostream& os, const Integer& v);
std::ostream& operator<<(std::ostream& os, const Real& v);
std::ostream& operator<<(std::ostream& os, const Double& v);
std::ostream& operator<<(std::ostream& os, const Boolean& v);
std::ostream& operator<<(std::ostream& os, const String& v);

// Number texts without the String detour, for code that formats many numbers.
std::string realToString(double value);
bool parseReal(std::string_view text, double& out);
bool parseInteger(std::string_view text, std::int64_t& out);

} // namespace Krel
