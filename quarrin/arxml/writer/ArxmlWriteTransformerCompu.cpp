// The conversion part of a COMPU-METHOD, shared by both writers: linear functions in the configured
// direction, text tables, and a whole body rebuilt from the "CompuMethodInfo" information.
#include <algorithm>
#include <cmath>

#include <boost/lexical_cast.hpp>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "bx/i18n.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;

namespace {

std::u16string realText(double value) { return ArxmlWriteTransformerImpl::getRealStringCompact(Krel::Double(value)); }

double numberOf(const std::u16string& text) { return boost::lexical_cast<double>(bx::i18n::to_string(text)); }

// Whether a stored number text holds an infinity, the mark of a limit or coefficient the file did not
// set: such a value has no number the schema takes, so it is left out.
bool isUnsetNumber(const std::u16string& text) {
    double value = 0;
    return boost::conversion::try_lexical_convert(bx::i18n::to_string(text), value) && std::isinf(value);
}

// Whether a linear function has a slope and a bias to write.
bool isSetLinearFunction(double bias, double slope) { return std::isfinite(bias) && std::isfinite(slope); }

} // namespace

const Krel::String& ArxmlWriteTransformer::getCompuCategoryText(std::int32_t category) {
    static const Krel::String kTexts[] = {u"IDENTICAL", u"LINEAR", u"RAT_FUNC", u"TEXTTABLE",
                                          u"SCALE_LINEAR_AND_TEXTTABLE"};
    return kTexts[category];
}

void ArxmlWriteTransformer::writeRationalScale(AutosarElement& scales, double c0, double c1, double d0) {
    Utils::createIntegerValue(c0, c1, d0);
    writeRationalCoefficients(scales.getTop(), {realText(c0), realText(c1)}, {realText(d0)});
}

void ArxmlWriteTransformer::writeRationalCoefficients(const Context& scales, const Texts& numerator,
                                                      const Texts& denominator) {
    AutosarElement scale = addElement(scales, tags::kCompuScale, Krel::String(), Krel::String());
    AutosarElement coeffs = addElement(scale.getTop(), tags::kCompuRationalCoeffs, Krel::String(), Krel::String());
    {
        AutosarElement list = addElement(coeffs.getTop(), tags::kCompuNumerator, Krel::String(), Krel::String());
        for (const std::u16string& v : numerator) list.addValueElement(tags::kV, v);
    }
    AutosarElement list = addElement(coeffs.getTop(), tags::kCompuDenominator, Krel::String(), Krel::String());
    for (const std::u16string& v : denominator) list.addValueElement(tags::kV, v);
}

void ArxmlWriteTransformer::writeTextScale(const Context& scales, const std::u16string& value,
                                           const std::u16string& text) {
    AutosarElement scale = addElement(scales, tags::kCompuScale, Krel::String(), Krel::String());
    if (!isUnsetNumber(value)) {
        scale.addValueElementWithAttribute(tags::kLowerLimit, value, tags::kAttrIntervalType, u"CLOSED");
        scale.addValueElementWithAttribute(tags::kUpperLimit, value, tags::kAttrIntervalType, u"CLOSED");
    }
    AutosarElement compuConst = addElement(scale.getTop(), tags::kCompuConst, Krel::String(), Krel::String());
    compuConst.addValueElement(tags::kVt, text);
}

void ArxmlWriteTransformer::writeLinearCompuMethod(AutosarElement& parent, double bias, double slope) {
    if (!isSetLinearFunction(bias, slope)) return;
    const Krel::String& direction = impl->fCompuMethodDirection;
    const bool bidirectional = direction == "Bidirectional";
    if (bidirectional || direction == "InternalToPhys") {
        AutosarElement conversion = addElement(parent.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
        AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
        writeRationalScale(scales, bias, slope, 1.0);
    }
    if (bidirectional || direction == "PhysToInternal") {
        // The inverse function, internal = (physical - bias) / slope; a bias within 1e-4 of zero is zero.
        const double c0 = (bias == 0.0 || (bias >= -0.0001 && bias <= 0.0001)) ? 0.0 : -bias;
        AutosarElement conversion = addElement(parent.getTop(), tags::kCompuPhysToInternal, Krel::String(), Krel::String());
        AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
        writeRationalScale(scales, c0, 1.0, slope);
    }
}

void ArxmlWriteTransformer::writeLinearAndTextTableCompuMethod(AutosarElement& parent, double bias, double slope,
                                                               const Texts& texts, const Texts& values) {
    // Tool information is editable by the host: only complete (value, text) pairs become scales.
    const std::size_t count = std::min(texts.size(), values.size());
    const bool linear = isSetLinearFunction(bias, slope);
    if (!linear && count == 0) return;
    AutosarElement conversion = addElement(parent.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
    AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
    if (linear) writeRationalScale(scales, bias, slope, 1.0);
    for (std::size_t i = 0; i < count; ++i) writeTextScale(scales.getTop(), values[i], texts[i]);
}

void ArxmlWriteTransformer::writeCompuMethodFromExternalToolInfo(const mm::types::CompuMethod& method,
                                                                 AutosarElement& parent, const Pairs& pairs) {
    const std::int32_t category = method.Category().value();
    if (category == mm::types::CompuMethodCategory::RatFunc) return;
    KREL_ASSERT(category >= 0 && category <= 4, "Control should not reach here.");
    parent.addValueElement(tags::kCategory, getCompuCategoryText(category));
    if (!method.DisplayFormat().empty()) parent.addValueElement(tags::kDisplayFormat, method.DisplayFormat());
    if (method.hasUnit()) parent.addReference(tags::kUnitRef, tags::kUnit, NamedElement(method.Unit()));
    if (pairs.empty()) return;

    double bias = 0.0;
    double slope = 0.0;
    Texts texts;
    Texts values;
    for (const auto& pair : pairs) {
        if (pair.first == u"LiteralValue")
            values.push_back(pair.second);
        else if (pair.first == u"LiteralText")
            texts.push_back(pair.second);
        else if (pair.first == u"Bias")
            bias = numberOf(pair.second);
        else if (pair.first == u"Slope")
            slope = numberOf(pair.second);
    }

    switch (method.Category().value()) {
    case mm::types::CompuMethodCategory::TextTable: {
        AutosarElement conversion =
            addElement(parent.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
        AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
        const std::size_t count = std::min(texts.size(), values.size());
        for (std::size_t i = 0; i < count; ++i) writeTextScale(scales.getTop(), values[i], texts[i]);
        break;
    }
    case mm::types::CompuMethodCategory::Linear:
        writeLinearCompuMethod(parent, bias, slope);
        break;
    case mm::types::CompuMethodCategory::LinearAndTextTable:
        writeLinearAndTextTableCompuMethod(parent, bias, slope, texts, values);
        break;
    default:
        break;
    }
}

} // namespace Transforms
} // namespace mmArplatform
