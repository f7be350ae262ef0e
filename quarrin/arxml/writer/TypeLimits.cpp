// The limit rule of both schemas, with the rows of the kinds of types.
#include "arxml/writer/TypeLimits.hpp"

#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

namespace {

using Impl = ArxmlWriteTransformerImpl;

// The rows below and the Limit results hold pointers to these strings, so the strings must live as
// long as either is used.
const Krel::String kOpen = u"OPEN";
const Krel::String kClosed = u"CLOSED";
const Krel::String kInfinite = u"INFINITE";

} // namespace

const KindLimits kBooleanLimits{{u"0", u"0"}, {u"1", u"1"}, nullptr, true};
const KindLimits kNumberLimits{{u"-INF", u"-INF"}, {u"INF", u"INF"}, &kClosed, true};
// Here the two replacements differ: an enumeration without a lower limit gets -2147483648, one
// whose lower limit is minus infinity gets -INF.
const KindLimits kEnumerationLimits{{u"-2147483648", u"-INF"}, {u"2147483647", u"INF"}, &kClosed, true};
const KindLimits kInfiniteLimits{{u"", u""}, {u"", u""}, &kInfinite, false};

Limit limitOf(bool set, const Krel::Real& value, bool open, bool lower, const KindLimits& kind, NumberText form,
              const Velmora::metamodel::types::FixedPoint& fixedPoint, bool exact) {
    const LimitTexts& texts = lower ? kind.lower : kind.upper;
    const Krel::String* own = open ? &kOpen : &kClosed;
    // An open lower limit that is not set becomes -INF with CLOSED under kNumberLimits, but 0 with
    // OPEN under kBooleanLimits, whose null pointer keeps the type's own.
    const Krel::String* replaced = kind.replacedIntervalType ? kind.replacedIntervalType : own;
    if (!set) return {texts.unset, replaced};
    const std::u16string text = form == NumberText::Real ? Impl::getRealStringCompact(Krel::Double(value.value()))
                                                         : Impl::getIntegerString(value);
    // A maximum of minus infinity is written as it is.
    const bool infinite =
        lower ? text == u"-inf" || (kind.lowerReplacesBothInfinities && text == u"inf") : text == u"inf";
    // This return comes before the exact fixed-point text, so an infinity is replaced even when
    // `exact` holds.
    if (infinite) return {texts.infinite, replaced};
    if (form == NumberText::FixedPoint && exact)
        return {Impl::getRealStringCompact(Krel::Double(value.value()), fixedPoint), own};
    return {text, own};
}

} // namespace Transforms
} // namespace mmArplatform
