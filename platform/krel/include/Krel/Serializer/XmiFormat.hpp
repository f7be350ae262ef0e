#pragma once
// The XMI format code of reader and writer settings. The framework stores it and does not interpret it
// (the ARXML importer and exporter set 3).
namespace Krel {
namespace Serializer {

class XmiFormat {
public:
    XmiFormat(int code = 0) noexcept : fCode(code) {}
    int code() const noexcept { return fCode; }
    operator int() const noexcept { return fCode; }

private:
    int fCode;
};

} // namespace Serializer
} // namespace Krel
