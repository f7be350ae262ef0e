#pragma once
// Type information of the framework's value types and the text form of their values.
#include <cstdint>
#include <string>

namespace Tamsk {

class TypeInfo {
public:
    enum Kind { Boolean, Integer, Real, String, Other };

    explicit TypeInfo(Kind kind = Other, std::string name = std::string())
        : fKind(kind), fName(std::move(name)) {}

    Kind kind() const { return fKind; }
    const std::string& name() const { return fName; }

    // "true" / "false".
    static std::string convertToString(bool value);
    // Decimal.
    static std::string convertToString(std::int64_t value);
    static std::string convertToString(int value) { return convertToString(static_cast<std::int64_t>(value)); }
    // Shortest text that reads back to the same double ("0.1", "1e+20", "inf", "nan").
    static std::string convertToString(double value);
    static std::string convertToString(const std::string& value) { return value; }
    static std::string convertToString(const char* value) { return value ? value : ""; }

private:
    Kind fKind;
    std::string fName;
};

} // namespace Tamsk
