// The COMPU-METHOD of both writers. The model keeps a compu method's category, display format, unit
// and coefficient lists; the scales are rebuilt from the first type that uses it (a boolean or
// enumeration text table, a scaled fixed-point type), from its coefficients, or, for a compu method
// no type uses, from what import stored ("CompuMethodInfo"). The schemas differ in the CATEGORY of a
// rational function and in what becomes of an unused compu method with nothing stored.
#include <algorithm>
#include <cmath>

#include <boost/lexical_cast.hpp>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"
#include "bx/i18n.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;
using Category = mm::types::CompuMethodCategory;

namespace {

const Krel::String kCompuMethodInfo = u"CompuMethodInfo";
// Indexed by the CompuMethodCategory value, so the order has to match that enumeration.
const Krel::String kCategoryTexts[] = {u"IDENTICAL", u"LINEAR", u"RAT_FUNC", u"TEXTTABLE", u"SCALE_LINEAR_AND_TEXTTABLE"};
const Krel::String kRationalFunction3 = u"RATFUNC";
// Two tags joined by a slash, so that one addElement call in the boolean case yields the context
// the scales go into.
const Krel::String kInternalToPhysScales = tags::kCompuInternalToPhys.str() + u"/" + tags::kCompuScales.str();

// Within 0.0001 of zero.
bool nearZero(double value) { return value >= -0.0001 && value <= 0.0001; }

std::u16string realText(double value) { return ArxmlWriteTransformerImpl::getRealStringCompact(Krel::Double(value)); }

// Throws boost::bad_lexical_cast when the text is not wholly a number; only the stored Bias and
// Slope go through it.
double numberOf(const std::u16string& text) { return boost::lexical_cast<double>(bx::i18n::to_string(text)); }

// Whether a stored number text holds an infinity, the mark of a limit or coefficient the file did not
// set: such a value has no number the schema takes, so it is left out.
bool isUnsetNumber(const std::u16string& text) {
    // The conversion that does not throw is used because stored limits may be arbitrary text:
    // "INF" converts and is infinite, so it counts as unset, while "12" and text that is no number
    // give false and are written as they stand.
    double value = 0;
    return boost::conversion::try_lexical_convert(bx::i18n::to_string(text), value) && std::isinf(value);
}

// Whether a linear function has a slope and a bias to write.
bool isSetLinearFunction(double bias, double slope) { return std::isfinite(bias) && std::isfinite(slope); }

} // namespace

// Reads the table without a range check; callers have to make sure of 0 to 4 first, as
// knownCategoryText and writeCompuMethodFromExternalToolInfo do.
const Krel::String& ArxmlWriteTransformer::getCompuCategoryText(std::int32_t category) {
    return kCategoryTexts[category];
}

// The flag is unusedHead: false drops an unused compu method with nothing stored, true keeps it
// with its head alone.
const ArxmlWriteTransformer::CompuRendering ArxmlWriteTransformer::kCompuRendering3{&kRationalFunction3, false};
const ArxmlWriteTransformer::CompuRendering ArxmlWriteTransformer::kCompuRendering4{
    &kCategoryTexts[Category::RatFunc], true};

namespace {

// The CATEGORY text of one of the five categories in the schema that spells a rational function
// so; any other value ends the export.
const Krel::String& knownCategoryText(std::int32_t category, const Krel::String& rationalFunction) {
    KREL_ASSERT(category >= 0 && category <= 4, "Unrecognized Category for CompuMethod.");
    return category == Category::RatFunc ? rationalFunction : ArxmlWriteTransformer::getCompuCategoryText(category);
}

} // namespace

// Answers whether the method yields an element and, when no type uses it, loads stored for
// writeCompuMethodContent. With users, stored stays untouched, because the content is then rebuilt
// from the first user and the argument is not read.
bool ArxmlWriteTransformer::isWrittenCompuMethod(const mm::types::CompuMethod& method,
                                                 const Krel::Sequence<mm::types::PrimitiveType>& users,
                                                 const CompuRendering& rendering, Pairs& stored) {
    if (!users.empty()) return true;
    // Where unusedHead is false, an unused identical method skips the lookup; with stored passed
    // in empty it is then not written.
    if (!rendering.unusedHead || method.Category().value() != Category::Identical)
        stored = storedPairs(method, kCompuMethodInfo);
    return !stored.empty() || rendering.unusedHead;
}

// Tries the sources in a fixed order: stored pairs or the bare head when there are no users, then
// boolean, enumeration, coefficients, scaled fixed point, and last the head with the method's own
// category. The earlier branches return, so moving one changes the output for a method that
// satisfies several. users and stored have to be the ones isWrittenCompuMethod worked on.
void ArxmlWriteTransformer::writeCompuMethodContent(const mm::types::CompuMethod& method,
                                                    const Krel::Sequence<mm::types::PrimitiveType>& users,
                                                    const Pairs& stored, AutosarElement& element,
                                                    const CompuRendering& rendering) {
    const std::int32_t category = method.Category().value();
    if (users.empty()) {
        if (!stored.empty()) {
            writeCompuMethodFromExternalToolInfo(method, element, stored);
            return;
        }
        // Nothing to rebuild its scales from: the compu method keeps its category, display format
        // and unit, without scales, rather than being lost.
        writeCompuMethodHead(method, element, knownCategoryText(category, *rendering.rationalFunction));
        return;
    }
    const Krel::String& textTable = getCompuCategoryText(Category::TextTable);
    // The first user decides; later users do not change the output.
    const mm::types::PrimitiveType first = users[0];
    // An identical method on a boolean skips the text table and goes on to the tests below.
    // Otherwise the category is written as TEXTTABLE, whatever the model says.
    if (category != Category::Identical && mm::types::Boolean(first).isValid()) {
        writeCompuMethodHead(method, element, textTable);
        const Context scales = element.addElement(kInternalToPhysScales);
        writeTextScale(scales, u"0", u"FALSE");
        writeTextScale(scales, u"1", u"TRUE");
        return;
    }
    // Unlike the boolean case this also takes an identical method. The scales come from the
    // literals themselves, not from stored pairs.
    if (const mm::types::Enumeration enumeration{first}; enumeration.isValid()) {
        writeCompuMethodHead(method, element, textTable);
        AutosarElement conversion = addElement(element.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
        conversion.addSequence(tags::kCompuScales, enumeration.Literals(), Krel::String());
        return;
    }
    // Coefficients outrank the slope and bias of a fixed-point type, so a method that has both
    // gets the rational function.
    if (!method.Numerator().empty() || !method.Denominator().empty()) {
        writeRationalCompuMethod(method, element, *rendering.rationalFunction);
        return;
    }
    if (const mm::types::FixedPoint fixedPoint{first}; fixedPoint.isValid()) {
        const double bias = fixedPoint.bias().value();
        const double slope = fixedPoint.Slope().value();
        // A bias of 0 with slope 1 is the identity, and it falls through to the head below. Bias 0
        // and slope 0.5 gives nearZero(-0.5) = false and so a linear function, even when the
        // model's category is, say, identical; only the combined category is kept.
        if (!nearZero(bias) || !nearZero(slope - 1.0)) {
            const bool withTexts = category == Category::LinearAndTextTable;
            writeCompuMethodHead(method, element, getCompuCategoryText(withTexts ? Category::LinearAndTextTable
                                                                                 : Category::Linear));
            if (withTexts)
                writeStoredTextScales(method, element, bias, slope);
            else
                writeLinearCompuMethod(element, bias, slope);
            return;
        }
    }
    writeCompuMethodHead(method, element, knownCategoryText(category, *rendering.rationalFunction));
    if (category == Category::Linear) {
        // The identity in both directions: (0 + 1·x) / 1.
        writeRationalBlocks(element, {u"0", u"1"}, {u"1"}, {u"0", u"1"}, {u"1"});
    } else if (category == Category::LinearAndTextTable) {
        writeStoredTextScales(method, element, 0.0, 1.0);
    }
}

void ArxmlWriteTransformer::writeCompuMethodHead(const mm::types::CompuMethod& method, AutosarElement& element,
                                                 const Krel::String& category) {
    // Category, display format and unit are written in this order, ahead of the scales; an empty
    // format or missing unit leaves out its element.
    element.addValueElement(tags::kCategory, category);
    if (!method.DisplayFormat().empty()) element.addValueElement(tags::kDisplayFormat, method.DisplayFormat());
    if (method.hasUnit()) element.addReference(tags::kUnitRef, tags::kUnit, NamedElement(method.Unit()));
}

void ArxmlWriteTransformer::writeStoredTextScales(const mm::types::CompuMethod& method, AutosarElement& element,
                                                  double bias, double slope) {
    // Values and texts are collected in two lists and matched by position later, so the order of
    // the stored pairs matters. Other keys are ignored: bias and slope come from the caller here.
    Texts texts;
    Texts values;
    for (const auto& pair : storedPairs(method, kCompuMethodInfo)) {
        if (pair.first == u"LiteralValue")
            values.push_back(pair.second);
        else if (pair.first == u"LiteralText")
            texts.push_back(pair.second);
    }
    writeLinearAndTextTableCompuMethod(element, bias, slope, texts, values);
}

void ArxmlWriteTransformer::writeRationalCompuMethod(const mm::types::CompuMethod& method, AutosarElement& element,
                                                     const Krel::String& category) {
    const Krel::Sequence<Krel::Real> numerator = method.Numerator();
    if (numerator.empty()) return;
    // An empty denominator is the neutral one, [1].
    std::vector<double> n, d;
    for (const Krel::Real& value : numerator) n.push_back(value.value());
    for (const Krel::Real& value : method.Denominator()) d.push_back(value.value());
    if (d.empty()) d.push_back(1.0);
    writeCompuMethodHead(method, element, category);
    // The model holds internal = (b + a·phys) / (d + c·phys); its inverse is
    // phys = (-b + d·internal) / (a - c·internal).
    const double a = n.size() >= 2 ? n[0] : 0.0;
    // The lists hold the highest power first. Numerator [2, 10] and denominator [1] give a = 2, b
    // = 10, c = 0, dd = 1, that is internal = 10 + 2·phys; a list of one holds just the constant.
    const double b = n.size() >= 2 ? n[1] : n[0];
    const double c = d.size() >= 2 ? d[0] : 0.0;
    const double dd = d.size() >= 2 ? d[1] : d[0];
    // For the same numbers the forward function is (-10 + 1·internal) / 2, written as numerator
    // -10, 1 and denominator 2. A b near zero is written as 0 so that no negative zero or tiny
    // remainder appears.
    Texts forwardNumerator{nearZero(b) ? u"0" : realText(-b)};
    if (!nearZero(dd)) forwardNumerator.push_back(realText(dd));
    Texts forwardDenominator{realText(a)};
    // The coefficient of the first power is left out when it is near zero, so a linear function
    // keeps a denominator of one value.
    if (!nearZero(c)) forwardDenominator.push_back(realText(-c));
    // The model's own function, lowest power first, as it stands.
    Texts inverseNumerator, inverseDenominator;
    // Swaps the model's order to the constant first: [2, 10] becomes 10, 2.
    if (n.size() >= 2) inverseNumerator = {realText(n[1]), realText(n[0])};
    else inverseNumerator = {realText(n[0])};
    if (d.size() >= 2) inverseDenominator = {realText(d[1]), realText(d[0])};
    else inverseDenominator = {realText(d[0])};
    writeRationalBlocks(element, forwardNumerator, forwardDenominator, inverseNumerator, inverseDenominator);
}

// Forward means internal to physical. fCompuMethodDirection selects the blocks: Bidirectional
// writes both, InternalToPhys or PhysToInternal just the one, and any other text writes neither.
void ArxmlWriteTransformer::writeRationalBlocks(AutosarElement& element, const Texts& forwardNumerator,
                                                const Texts& forwardDenominator, const Texts& inverseNumerator,
                                                const Texts& inverseDenominator) {
    const Krel::String& direction = impl->fCompuMethodDirection;
    const bool bidirectional = direction == "Bidirectional";
    if (bidirectional || direction == "InternalToPhys")
        writeRationalBlock(element, tags::kCompuInternalToPhys, forwardNumerator, forwardDenominator);
    if (bidirectional || direction == "PhysToInternal")
        writeRationalBlock(element, tags::kCompuPhysToInternal, inverseNumerator, inverseDenominator);
}

void ArxmlWriteTransformer::writeRationalBlock(AutosarElement& element, const Krel::String& tag,
                                               const Texts& numerator, const Texts& denominator) {
    AutosarElement conversion = addElement(element.getTop(), tag, Krel::String(), Krel::String());
    AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
    writeRationalCoefficients(scales.getTop(), numerator, denominator);
}

// The three numbers form one fraction, (c0 + c1·x) / d0, so they go through createIntegerValue
// together: a factor applied to one alone would change the function. They are passed by value, so
// the caller's numbers stay as they were.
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

// Maps one value to one text: both limits carry the same value and are closed.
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
    // Tested before anything is opened, so an infinite or NaN bias or slope leaves no empty
    // conversion behind.
    if (!isSetLinearFunction(bias, slope)) return;
    const Krel::String& direction = impl->fCompuMethodDirection;
    const bool bidirectional = direction == "Bidirectional";
    if (bidirectional || direction == "InternalToPhys") {
        AutosarElement conversion = addElement(parent.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
        AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
        // This is physical = bias + slope·internal: bias -40 and slope 0.5 hand over -40, 0.5 and
        // 1.
        writeRationalScale(scales, bias, slope, 1.0);
    }
    if (bidirectional || direction == "PhysToInternal") {
        // The inverse function, internal = (physical - bias) / slope; a bias within 1e-4 of zero is zero.
        const double c0 = (bias == 0.0 || (bias >= -0.0001 && bias <= 0.0001)) ? 0.0 : -bias;
        AutosarElement conversion = addElement(parent.getTop(), tags::kCompuPhysToInternal, Krel::String(), Krel::String());
        AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
        // With the same numbers the inverse is (40 + 1·physical) / 0.5. Setting c0 to 0 for a tiny
        // bias also avoids a negative zero.
        writeRationalScale(scales, c0, 1.0, slope);
    }
}

void ArxmlWriteTransformer::writeLinearAndTextTableCompuMethod(AutosarElement& parent, double bias, double slope,
                                                               const Texts& texts, const Texts& values) {
    // Tool information is editable by the host: only complete (value, text) pairs become scales.
    const std::size_t count = std::min(texts.size(), values.size());
    const bool linear = isSetLinearFunction(bias, slope);
    // With neither a function nor a text there is nothing to put in, and the return keeps empty
    // wrappers out.
    if (!linear && count == 0) return;
    AutosarElement conversion = addElement(parent.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
    AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
    // The linear scale comes first, then the texts; an unset function still leaves the texts to be
    // written.
    if (linear) writeRationalScale(scales, bias, slope, 1.0);
    for (std::size_t i = 0; i < count; ++i) writeTextScale(scales.getTop(), values[i], texts[i]);
}

void ArxmlWriteTransformer::writeCompuMethodFromExternalToolInfo(const mm::types::CompuMethod& method,
                                                                 AutosarElement& parent, const Pairs& pairs) {
    const std::int32_t category = method.Category().value();
    if (category == mm::types::CompuMethodCategory::RatFunc) return;
    // The rational function has returned already, so the remaining texts are the same for both
    // schemas and need no rendering.
    KREL_ASSERT(category >= 0 && category <= 4, "Control should not reach here.");
    parent.addValueElement(tags::kCategory, getCompuCategoryText(category));
    if (!method.DisplayFormat().empty()) parent.addValueElement(tags::kDisplayFormat, method.DisplayFormat());
    if (method.hasUnit()) parent.addReference(tags::kUnitRef, tags::kUnit, NamedElement(method.Unit()));
    if (pairs.empty()) return;

    double bias = 0.0;
    double slope = 0.0;
    Texts texts;
    Texts values;
    // Literals pile up in stored order, while a repeated Bias or Slope replaces the earlier one
    // and other keys are skipped. An infinite bias or slope is accepted here and filtered by
    // isSetLinearFunction when the scale is written.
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
    // An identical method is complete with its head.
    default:
        break;
    }
}

} // namespace Transforms
} // namespace mmArplatform
