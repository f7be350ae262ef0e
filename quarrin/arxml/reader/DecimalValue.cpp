// Numbers of ARXML value elements, shared by the readers of both schemas.
#include "quarrin/arxml/DecimalValue.hpp"

#include <sstream>
#include <stdexcept>

#include <boost/dynamic_bitset.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/regex.hpp>

#include "Krel/String.hpp"
#include "Krel/Values.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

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
    const std::u16string& wide = text.str();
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
    try {
        boost::lexical_cast<double>(Krel::String(text).to_string());
        return true;
    } catch (...) {
        return false;
    }
}

void ArxmlReadTransformer4p0::ArxmlReadTransformerImpl::partitionCompuScales(
    const std::vector<SemanticInfo>& scales, std::vector<std::size_t>& textTableIndices,
    std::vector<std::size_t>& rationalIndices) {
    for (std::size_t i = 0; i < scales.size(); ++i) {
        const SemanticInfo& scale = scales[i];
        if (!scale.text.empty())
            textTableIndices.push_back(i);
        else if (!scale.numerator.empty() && !scale.denominator.empty())
            rationalIndices.push_back(i);
    }
}

} // namespace Transforms
} // namespace mmArplatform
