// The English texts of the library's user messages. A new key gets its row here, in key order, with
// the builder of the same name in MessageBuilders. The position arguments are not part of the text:
// the message record carries them as file and line.
#include "arxml/core/MessageTexts.hpp"

#include "bx/MessageCatalog.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace mmArplatform {

namespace {

constexpr int kNone = -1;

// Sorted by key (byte order), checked by the tests.
const MessageText kTexts[] = {
    {"Invalid4p0SRInterfaceError", kNone,
     u"Sender-receiver interface '{1}' holds both mode groups and data elements, which AUTOSAR 4.0 does not allow ('{2}')"},
    {"UnSupportedElementCategory", 2, u"{1} category '{2}' is not supported"},
    {"badArrayBaseType", 2, u"{1} '{2}' has no valid element type"},
    {"badLowerAndUpperLimit", 3,
     u"Text-table scale '{1}' of computation method '{3}' (type '{2}') has different lower and upper limits"},
    {"invalidCompuMethodSlope", 0, u"The slope of the computation method is not positive and finite"},
    {"needsDirectionValue", 1, u"Argument '{1}' has no DIRECTION"},
    {"noBaseTypeRef", 1, u"Implementation data type '{1}' has no base type reference"},
    {"noImplementationDataType", kNone, u"Implementation data type '{1}' is not defined"},
    {"nonLinearComputationDenominatorCoefficient", 2,
     u"The rational function with {1} numerator and {2} denominator coefficients is not linear"},
    {"signalInvalidationUnsupportedInvalidationPolicy", kNone,
     u"Invalidation policy '{1}' is not supported (expected DONT-INVALIDATE, KEEP or REPLACE)"},
    {"undefinedIsServiceAttribute", 1, u"Interface '{1}' has no IS-SERVICE value"},
    {"xmlReaderBadPeriod", 1, u"PERIOD '{1}' is not a number"},
    {"xmlReaderBadRealNumber", 1, u"'{1}' is not a real number"},
    {"xmlReaderBadTextTableCompuScale", 3,
     u"Text-table scale '{2}' has neither symbol nor short label, and its text is not a valid C identifier"},
    {"xmlReaderCalprmComSpec", 3,
     u"{1} of port '{2}' (data element '{3}') is read as a parameter com spec: the port's interface is a "
     u"calibration-parameter interface"},
    {"xmlReaderCannotResolve", 1, u"Reference '{1}' cannot be resolved"},
    {"xmlReaderCreateFailed", 3, u"Cannot create {1} for type '{2}' from computation method '{3}'"},
    {"xmlReaderCreatePortFailed", 1,
     u"Cannot create port '{1}': its interface is not a sender-receiver, NV-data or client-server interface"},
    {"xmlReaderCreatePortFailedIntf", 2, u"Cannot create port '{1}': '{2}' does not name a port interface"},
    {"xmlReaderDestroyIntBhvFailed", kNone,
     u"Cannot remove the placeholder component '{1}': {2} objects are still attached to it"},
    {"xmlReaderDiscardingPortInfo", 2, u"Discarding {1} of port '{2}': it names no data element or operation"},
    {"xmlReaderEmptyValueElement", 1, u"Element '{1}' has an empty value"},
    {"xmlReaderIncompleteTypeDefinition", 2,
     u"The definition of type '{1}' is incomplete (computation method '{2}')"},
    {"xmlReaderIntegerUnknownWidth", 1, u"The word length of integer type '{1}' cannot be determined"},
    {"xmlReaderInvalidDatatypeSpec", 2, u"Invalid {1} of fixed-point type '{2}'"},
    {"xmlReaderInvalidModePort", 2, u"Port '{2}' of a mode-switch interface cannot be a {1}"},
    {"xmlReaderInvalidPRPortType", 2, u"Port '{1}' cannot be a provided-required port of a {2}"},
    {"xmlReaderInvalidProperty", 3, u"Object '{1}' of class '{2}' has no valid property '{3}'"},
    {"xmlReaderMissingRef", 2, u"Missing reference: '{1}' has no {2}"},
    {"xmlReaderNoSuchInterface", 1, u"The interface reference of port '{1}' names no interface"},
    {"xmlReaderNonIntEnum", 0, u"An enumeration type needs integer computation-scale limits"},
    {"xmlReaderNonIntFixedPoint", 0, u"A fixed-point type needs integer limits"},
    {"xmlReaderNotObtained", 3, u"The {3} of {1} '{2}' could not be obtained"},
    {"xmlReaderNotValueObject", 2, u"Cannot set '{2}' on an object of class '{1}': it is not a value property"},
    {"xmlReaderNotValueObject2", kNone, u"Cannot set value property '{2}' of '{1}': {3}"},
    {"xmlReaderSameUuidForDifferentElements", 2, u"UUID '{5}' of '{2}' is already used by '{1}'"},
    {"xmlReaderTooManyCompuScales", 0, u"The computation method has more rational scales than can be converted"},
    {"xmlReaderTooManyUuids", kNone, u"Element '{1}' is read with different UUIDs: '{2}' and '{3}'"},
    {"xmlReaderUnreadableInteger", 2,
     u"{1} '{2}' is a value this import cannot read as a number; the value is left unset"},
    {"xmlWriterCannotReference", kNone,
     u"Cannot write the reference of '{1}' to '{2}': the target has no AUTOSAR path"},
    {"zeroComputationDenominatorCoefficient", 0, u"The computation method has a zero denominator coefficient"},
};

bool keyLess(const MessageText& row, const std::string& key) { return std::strcmp(row.key, key.c_str()) < 0; }

void registerAll() {
    std::vector<std::pair<std::string, std::u16string>> rows;
    rows.reserve(std::size(kTexts));
    for (const MessageText& row : kTexts) rows.emplace_back(std::string("QDK:autosar:") + row.key, row.text);
    bx::i18n::MessageCatalog::registerTexts(rows);
}

// The texts are there as soon as the library is loaded.
[[maybe_unused]] const bool fRegistered = (registerAll(), true);

} // namespace

const MessageText* messageTexts(std::size_t& count) {
    count = std::size(kTexts);
    return kTexts;
}

const MessageText* findMessageText(const std::string& key) {
    const MessageText* end = std::end(kTexts);
    const MessageText* it = std::lower_bound(std::begin(kTexts), end, key, keyLess);
    return it != end && key == it->key ? it : nullptr;
}

void registerMessageTexts() { registerAll(); }

} // namespace mmArplatform
