#pragma once
// types::DataSize: a word length or data size, an integer count and the unit it is counted in
// (DataSizeUnitKind, 0 = bits). Written by hand; the table declares it as `valuetype DataSize`.
#include <cstdint>

#include "Velmora/metamodel/types/Enums.hpp"

namespace Velmora {
namespace metamodel {
namespace types {

class DataSize {
public:
    DataSize() noexcept = default;
    DataSize(::Krel::Integer count, DataSizeUnitKind unit = DataSizeUnitKind()) noexcept
        : fCount(count), fUnit(unit) {}

    // The count as a signed 32-bit integer; the unit is not applied.
    std::int32_t getValue() const noexcept { return static_cast<std::int32_t>(fCount); }
    ::Krel::Integer getCount() const noexcept { return fCount; }
    bool hasUnit() const noexcept { return fUnit.value() != 0; }
    DataSizeUnitKind getUnit() const noexcept { return fUnit; }
    // "<count>", or "<count>:<unit code>" when the unit is not 0.
    ::Krel::String toString() const {
        ::Krel::String s = ::Krel::Integer(fCount).toString();
        if (hasUnit()) {
            s += u":";
            s += ::Krel::Integer(fUnit.value()).toString();
        }
        return s;
    }
    bool operator==(const DataSize& o) const noexcept { return fCount == o.fCount && fUnit.value() == o.fUnit.value(); }
    bool operator!=(const DataSize& o) const noexcept { return !(*this == o); }

    static DataSize krelFromValue(const ::Krel::internal::Value& v) noexcept {
        return DataSize(v.count(), DataSizeUnitKind(v.unit()));
    }
    ::Krel::internal::Value krelToValue() const noexcept { return ::Krel::internal::Value::dataSize(fCount, fUnit.value()); }

private:
    std::int64_t fCount = 0;
    DataSizeUnitKind fUnit;
};

} // namespace types
} // namespace metamodel
} // namespace Velmora
