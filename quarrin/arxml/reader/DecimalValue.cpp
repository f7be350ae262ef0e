// Numbers of ARXML value elements, shared by the readers of both schemas.
#include "quarrin/arxml/DecimalValue.hpp"

#include <sstream>
#include <stdexcept>

#include <boost/dynamic_bitset.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/lexical_cast/try_lexical_convert.hpp>
#include <boost/regex.hpp>

#include "Krel/String.hpp"
#include "Krel/Values.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "arxml/reader/NumberText.hpp"

namespace mmArplatform {
namespace Transforms {

namespace {

// Extraction saturates at the 32-bit limits, as the stream does on overflow.
double extractInteger(const std::string& text, std::ios_base& (*base)(std::ios_base&)) {
    std::istringstream stream(text);
    std::int32_t value = 0;
    stream >> base >> value;
    return static_cast<double>(value);
}

} // namespace

void getDecimalValue(const Krel::String& text, double& value) {
    static const boost::regex hexadecimal("(0x[0-9a-fA-F]+)");
    static const boost::regex octal("(0[0-7]+)");
    static const boost::regex binary("(0b[0-1]+)");
    // Only a text of two or more characters that begins with 0 can be of the three forms: most
    // limits go straight to the real conversion.
    const std::u16string_view wide = text.view();
    if (numbertext::readInfinity(wide, value)) return;
    if (wide.size() < 2 || wide[0] != u'0') {
        value = Krel::Real::fromString(text).value();
        return;
    }
    const std::string narrow = text.to_string();
    if (boost::regex_match(narrow, hexadecimal)) {
        value = extractInteger(narrow, std::hex);
    } else if (boost::regex_match(narrow, octal)) {
        value = extractInteger(narrow, std::oct);
    } else if (boost::regex_match(narrow, binary)) {
        std::istringstream stream(narrow.substr(2));
        boost::dynamic_bitset<unsigned long> bits;
        stream >> bits;
        value = static_cast<double>(bits.to_ulong());
    } else {
        value = Krel::Real::fromString(text).value();
    }
}

bool ArxmlReadTransformer4p0::ArxmlReadTransformerImpl::stringIsNumerical(const std::u16string& text) {
    // Every text the conversion takes starts, after an optional sign, with a digit, a point or the
    // first letter of "inf", "infinity" or "nan"; the formulas, which are most of the texts asked
    // about, fail on that first character without a conversion.
    std::size_t first = 0;
    if (first < text.size() && (text[first] == u'+' || text[first] == u'-')) ++first;
    if (first == text.size()) return false;
    const char16_t c = text[first];
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'i' || c == u'I' || c == u'n' || c == u'N')) return false;
    // Plain decimals of a few digits, the common numbers, are numbers; no such text reaches the
    // limits of a real.
    constexpr std::size_t kPlainDigits = 15;
    std::size_t i = first;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    std::size_t whole = i - first;
    if (whole > 0 && whole <= kPlainDigits && i < text.size() && text[i] == u'.') {
        const std::size_t point = ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
        whole = i - point <= kPlainDigits ? whole : 0;
    }
    if (whole > 0 && whole <= kPlainDigits && i == text.size()) return true;
    double value = 0;
    return boost::conversion::try_lexical_convert(Krel::String(text).to_string(), value);
}

void ReaderCore::partitionCompuScales(
    const std::vector<SemanticInfo>& scales, std::vector<std::size_t>& textTableIndices,
    std::vector<std::size_t>& rationalIndices) {
    for (std::size_t i = 0; i < scales.size(); ++i) {
        if (isTextScale(scales[i]))
            textTableIndices.push_back(i);
        else if (isRationalScale(scales[i]))
            rationalIndices.push_back(i);
    }
}

} // namespace Transforms
} // namespace mmArplatform
