// Utils: user messages and the host queries through the active host interface.
#include "quarrin/arxml/Utils.hpp"

#include "arxml/core/MessageTexts.hpp"
#include "arxml/core/Testing.hpp"

#include "Krel/String.hpp"
#include "bx/BaseMsgID.hpp"
#include "bx/MessageCatalog.hpp"

#include <climits>

namespace mmArplatform {

// ---- host interface object ----------------------------------------------------------------------

// Created when the library is loaded; released (through the virtual destructor) when the process
// ends.
std::unique_ptr<TarvoInterface> Utils::fMInterface(new TarvoInterface);

namespace testing {
// The member initializer moves the current interface into fPrevious before the body installs the
// replacement, so nothing is destroyed and the destructor puts the same object back. Nested scopes
// have to end in reverse order of creation, or an older interface is restored over a newer one. A
// null replacement would leave the forwarding calls below with a null pointer.
ScopedTarvoInterface::ScopedTarvoInterface(std::unique_ptr<TarvoInterface> replacement)
    : fPrevious(std::move(Utils::fMInterface)) {
    Utils::fMInterface = std::move(replacement);
}
ScopedTarvoInterface::~ScopedTarvoInterface() { Utils::fMInterface = std::move(fPrevious); }
TarvoInterface* ScopedTarvoInterface::active() { return Utils::fMInterface.get(); }
} // namespace testing

Version Utils::getVer(const Krel::String& product) { return fMInterface->getVer(product); }

std::u16string Utils::getVersion(const Krel::String& product) {
    try {
        // Unlike getVer, which lets a host failure reach the caller, this method turns any
        // exception into text: for "ostrinex" the result is "Invalid ostrinex version", the same
        // words an invalid Version gives.
        return fMInterface->getVer(product).toString();
    } catch (...) {
        return u"Invalid " + product.str() + u" version";
    }
}

std::u16string Utils::getDate() { return fMInterface->getDate(); }
bool Utils::isModelLoaded(const std::u16string& model) { return fMInterface->isModelLoaded(model); }
std::u16string Utils::getModelVersion(const std::u16string& model) { return fMInterface->getModelVersion(model); }
std::u16string Utils::getSwVersionFromModelVersion(const std::u16string& modelVersion) {
    return fMInterface->getSwVersionFromModelVersion(modelVersion);
}
std::u16string Utils::getModelChecksum(const std::u16string& model) { return fMInterface->getModelChecksum(model); }
std::u16string Utils::getModelChecksumNotInBuild(const std::u16string& model) {
    return fMInterface->getModelChecksumNotInBuild(model);
}
void Utils::getFileParts(const std::u16string& path, std::u16string& folder, std::u16string& name,
                         std::u16string& extension) {
    fMInterface->getFileParts(path, folder, name, extension);
}

// ---- user messages ------------------------------------------------------------------------------

namespace {

const char* const kComponent = "QDK";

// The id has the form "catalog:key", and both the classifier and the catalog are derived from it.
// For "QDK:autosar:Key" they are "QDK autosar Key" and "QDK:autosar".
void push(Krel::UserMessage::Type type, const std::string& id, const std::u16string& text, const std::string& file,
          int line) {
    Krel::UserMessage::MessageStream* stream = krelGetMessageStream();
    // The overload of pushMsg that takes a finished text does not look for a stream itself, so
    // this check is the one that drops its message.
    if (!stream) return;
    Krel::UserMessage message(type, Utils::getMsgClassifier(id), kComponent, Krel::String(text),
                              Utils::getMsgCatalog(id));
    message.file = file;
    message.line = line;
    stream->addMessage(message);
}

// The file name and line of a message whose key carries the read position.
void positionOf(const resource_core::BaseMsgID& id, std::string& file, int& line) {
    // Each early return leaves file and line as the caller set them, so the caller has to
    // initialise both.
    if (id.getCatalog() != "QDK:autosar") return;
    const MessageText* row = findMessageText(id.getKey());
    if (!row || row->positionArgument < 0) return;
    const auto& args = id.getArguments();
    const std::size_t at = static_cast<std::size_t>(row->positionArgument);
    // The line number follows the file name, so both places must exist: a position of 1 needs at
    // least three arguments.
    if (at + 1 >= args.size()) return;
    // The pointer form of boost::get gives null for another type instead of throwing, so a message
    // with unexpected arguments just goes out without a position.
    const std::string* name = boost::get<std::string>(&args[at]);
    const long long* number = boost::get<long long>(&args[at + 1]);
    if (!name || !number) return;
    file = *name;
    // The argument is wider than the message's int, so it is clamped: -5 becomes 0 and 3000000000
    // becomes INT_MAX.
    line = *number < 0 ? 0 : *number > INT_MAX ? INT_MAX : static_cast<int>(*number);
}

} // namespace

void Utils::pushMsg(Krel::UserMessage::Type type, const resource_core::BaseMsgID& id) {
    // Without a stream the message goes nowhere; the text is not even looked up.
    if (!krelGetMessageStream()) return;
    // Only the id text uses the shortened catalog "TARVO"; the lookup of the message text below
    // still gets the original id.
    const std::string catalog = id.getCatalog() == "TARVO:legacy_two_part" ? std::string("TARVO") : id.getCatalog();
    const std::string idText = catalog + ":" + id.getKey();
    const std::u16string text = bx::i18n::MessageCatalog::get_message(id, bx::i18n::QzLocale::global());
    std::string file;
    int line = 0;
    positionOf(id, file, line);
    push(type, idText, text, file, line);
}

void Utils::pushMsg(Krel::UserMessage::Type type, const std::string& id, const std::u16string& text) {
    push(type, id, text, std::string(), 0);
}

std::u16string Utils::getMessage(const std::string& id, const std::vector<MessageArgument>& args) {
    return resource_core::MutableBaseMsgID::getMessageFromCatalog(id, args, true);
}

std::string Utils::getMsgClassifier(const std::string& id) {
    std::string classifier = id;
    for (char& c : classifier)
        if (c == ':') c = ' ';
    return classifier;
}

std::string Utils::getMsgCatalog(const std::string& id) {
    // The search runs from the end because a catalog name may hold colons itself:
    // "QDK:autosar:Key" gives "QDK:autosar". An id without a colon gives "Bad:msg:id".
    const std::size_t colon = id.rfind(':');
    return colon == std::string::npos ? std::string("Bad:msg:id") : id.substr(0, colon);
}

} // namespace mmArplatform
