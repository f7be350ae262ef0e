// AUTOSAR 4.0 compu methods (COMPU-METHOD). The model keeps a compu method's category, display
// format, unit and coefficient lists; the scales are rebuilt from the first type that uses it (a
// boolean or enumeration text table, a scaled fixed-point type), from its coefficients, or, for a
// compu method no type uses, from what import stored ("CompuMethodInfo"); one with nothing stored
// is written without scales.
#include <cmath>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Category = mm::types::CompuMethodCategory;
using Krel::Serializer::Context;

namespace {

const Krel::String kCompuMethodInfo = u"CompuMethodInfo";
const Krel::String& kTextTable = ArxmlWriteTransformer::getCompuCategoryText(Category::TextTable);
const Krel::String& kLinear = ArxmlWriteTransformer::getCompuCategoryText(Category::Linear);
const Krel::String& kRationalFunction = ArxmlWriteTransformer::getCompuCategoryText(Category::RatFunc);
const Krel::String& kLinearAndTextTable = ArxmlWriteTransformer::getCompuCategoryText(Category::LinearAndTextTable);
const Krel::String kInternalToPhysScales =
    tags::kCompuInternalToPhys.str() + u"/" + tags::kCompuScales.str();

// Within 0.0001 of zero.
bool nearZero(double value) { return value >= -0.0001 && value <= 0.0001; }

std::u16string realText(double value) { return ArxmlWriteTransformerImpl::getRealStringCompact(Krel::Double(value)); }

// The CATEGORY text of one of the five categories; any other value ends the export.
const Krel::String& knownCategoryText(std::int32_t category) {
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, category >= 0 && category <= 4,
                   "Unrecognized Category for CompuMethod.");
    return ArxmlWriteTransformer::getCompuCategoryText(category);
}

} // namespace

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::CompuMethod& method, const Context& parent,
                                                const Krel::String& role) {
    if (impl->moveElement(method, role)) return;
    const Krel::Sequence<mm::types::PrimitiveType> users = method.Types();
    const std::int32_t category = method.Category().value();
    Pairs stored;
    if (users.empty() && category != Category::Identical) stored = storedPairs(method, kCompuMethodInfo);
    writeOwnedElement(method, tags::kCompuMethod, parent, [&](AutosarElement& element) {
        if (users.empty()) {
            if (!stored.empty()) {
                writeCompuMethodFromExternalToolInfo(method, element, stored);
                return;
            }
            // Nothing to rebuild its scales from: the compu method keeps its category, display
            // format and unit, without scales, rather than being lost.
            writeCompuMethodHead(method, element, knownCategoryText(category));
            return;
        }
        // The first user decides; later users do not change the output.
        const mm::types::PrimitiveType first = users[0];
        if (category != Category::Identical && mm::types::Boolean(first).isValid()) {
            writeCompuMethodHead(method, element, kTextTable);
            const Context scales = element.addElement(kInternalToPhysScales);
            writeTextScale(scales, u"0", u"FALSE");
            writeTextScale(scales, u"1", u"TRUE");
            return;
        }
        if (const mm::types::Enumeration enumeration{first}; enumeration.isValid()) {
            writeCompuMethodHead(method, element, kTextTable);
            AutosarElement conversion =
                addElement(element.getTop(), tags::kCompuInternalToPhys, Krel::String(), Krel::String());
            conversion.addSequence(tags::kCompuScales, enumeration.Literals(), Krel::String());
            return;
        }
        if (!method.Numerator().empty() || !method.Denominator().empty()) {
            writeRationalCompuMethod(method, element);
            return;
        }
        if (const mm::types::FixedPoint fixedPoint{first}; fixedPoint.isValid()) {
            const double bias = fixedPoint.bias().value();
            const double slope = fixedPoint.Slope().value();
            if (!nearZero(bias) || !nearZero(slope - 1.0)) {
                const bool withTexts = category == Category::LinearAndTextTable;
                writeCompuMethodHead(method, element, withTexts ? kLinearAndTextTable : kLinear);
                if (withTexts)
                    writeStoredTextScales(method, element, bias, slope);
                else
                    writeLinearCompuMethod(element, bias, slope);
                return;
            }
        }
        writeCompuMethodHead(method, element, knownCategoryText(category));
        if (category == Category::Linear) {
            writeRationalBlocks(element, {u"0", u"1"}, {u"1"}, {u"0", u"1"}, {u"1"});
        } else if (category == Category::LinearAndTextTable) {
            writeStoredTextScales(method, element, 0.0, 1.0);
        }
    });
}

void ArxmlWriteTransformer4p0::writeCompuMethodHead(const mm::types::CompuMethod& method, AutosarElement& element,
                                                    const Krel::String& category) {
    element.addValueElement(tags::kCategory, category);
    if (!method.DisplayFormat().empty()) element.addValueElement(tags::kDisplayFormat, method.DisplayFormat());
    if (method.hasUnit()) element.addReference(tags::kUnitRef, tags::kUnit, NamedElement(method.Unit()));
}

void ArxmlWriteTransformer4p0::writeStoredTextScales(const mm::types::CompuMethod& method, AutosarElement& element,
                                                     double bias, double slope) {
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

void ArxmlWriteTransformer4p0::writeRationalCompuMethod(const mm::types::CompuMethod& method,
                                                        AutosarElement& element) {
    const Krel::Sequence<Krel::Real> numerator = method.Numerator();
    if (numerator.empty()) return;
    // An empty denominator is the neutral one, [1].
    std::vector<double> n, d;
    for (const Krel::Real& value : numerator) n.push_back(value.value());
    for (const Krel::Real& value : method.Denominator()) d.push_back(value.value());
    if (d.empty()) d.push_back(1.0);
    writeCompuMethodHead(method, element, kRationalFunction);
    // The model holds internal = (b + a·phys) / (d + c·phys); its inverse is
    // phys = (-b + d·internal) / (a - c·internal).
    const double a = n.size() >= 2 ? n[0] : 0.0;
    const double b = n.size() >= 2 ? n[1] : n[0];
    const double c = d.size() >= 2 ? d[0] : 0.0;
    const double dd = d.size() >= 2 ? d[1] : d[0];
    Texts forwardNumerator{nearZero(b) ? u"0" : realText(-b)};
    if (!nearZero(dd)) forwardNumerator.push_back(realText(dd));
    Texts forwardDenominator{realText(a)};
    if (!nearZero(c)) forwardDenominator.push_back(realText(-c));
    // The model's own function, lowest power first, as it stands.
    Texts inverseNumerator, inverseDenominator;
    if (n.size() >= 2) inverseNumerator = {realText(n[1]), realText(n[0])};
    else inverseNumerator = {realText(n[0])};
    if (d.size() >= 2) inverseDenominator = {realText(d[1]), realText(d[0])};
    else inverseDenominator = {realText(d[0])};
    writeRationalBlocks(element, forwardNumerator, forwardDenominator, inverseNumerator, inverseDenominator);
}

void ArxmlWriteTransformer4p0::writeRationalBlocks(AutosarElement& element, const Texts& forwardNumerator,
                                                   const Texts& forwardDenominator, const Texts& inverseNumerator,
                                                   const Texts& inverseDenominator) {
    const Krel::String& direction = impl->fCompuMethodDirection;
    const bool bidirectional = direction == "Bidirectional";
    if (bidirectional || direction == "InternalToPhys")
        writeRationalBlock(element, tags::kCompuInternalToPhys, forwardNumerator, forwardDenominator);
    if (bidirectional || direction == "PhysToInternal")
        writeRationalBlock(element, tags::kCompuPhysToInternal, inverseNumerator, inverseDenominator);
}

void ArxmlWriteTransformer4p0::writeRationalBlock(AutosarElement& element, const Krel::String& tag,
                                                  const Texts& numerator, const Texts& denominator) {
    AutosarElement conversion = addElement(element.getTop(), tag, Krel::String(), Krel::String());
    AutosarElement scales = addElement(conversion.getTop(), tags::kCompuScales, Krel::String(), Krel::String());
    writeRationalCoefficients(scales.getTop(), numerator, denominator);
}

} // namespace Transforms
} // namespace mmArplatform
