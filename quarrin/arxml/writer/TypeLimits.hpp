#pragma once
// The LOWER-LIMIT and UPPER-LIMIT of a primitive type, as both schemas write them: the AUTOSAR 4.0
// data constraints and the release-3.1.4 types. A row per kind of type says what a limit that is not
// set, or that is infinite, becomes.
#include "Krel/Values.hpp"
#include "Krel/String.hpp"

namespace Velmora {
namespace metamodel {
namespace types {
class FixedPoint;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

// The texts that replace a limit that is not set, and one that is infinite.
struct LimitTexts {
    const char16_t* unset;
    const char16_t* infinite;
};
struct KindLimits {
    LimitTexts lower;
    LimitTexts upper;
    // The INTERVAL-TYPE of a replaced text; null keeps the type's own (OPEN or CLOSED).
    const Krel::String* replacedIntervalType;
    // Whether a lower limit of plus infinity is replaced too; otherwise only the infinity on the
    // limit's own side is, and the other is written as a number.
    bool lowerReplacesBothInfinities;
};
// AUTOSAR 4.0 data constraints: of booleans (0 and 1), of numbers (-INF and INF, closed), of
// enumerations (the int32 range when not set).
extern const KindLimits kBooleanLimits;
extern const KindLimits kNumberLimits;
extern const KindLimits kEnumerationLimits;
// Release-3.1.4 types: an empty text of INTERVAL-TYPE INFINITE.
extern const KindLimits kInfiniteLimits;

// The number text of a limit: the integer text, the compact real text, or for a fixed-point type
// the integer text that its exact text replaces when `exact` holds (the infinity test reads the
// integer text).
enum class NumberText { Integer, Real, FixedPoint };

struct Limit {
    Krel::String text;
    const Krel::String* intervalType;
};

Limit limitOf(bool set, const Krel::Real& value, bool open, bool lower, const KindLimits& kind, NumberText form,
              const Velmora::metamodel::types::FixedPoint& fixedPoint, bool exact);

} // namespace Transforms
} // namespace mmArplatform
