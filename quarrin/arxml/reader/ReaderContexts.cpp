// Making the Contexts the reader hands to the framework, and reading the Contexts it gets: texts,
// XML attributes, positions, generated ids and numbers.
#include "arxml/reader/ReaderCore.hpp"

#include <atomic>
#include <cstdint>
#include <exception>

#include "Krel/Domain.hpp"
#include "Krel/Values.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/NumberText.hpp"
#include "quarrin/arxml/DecimalValue.hpp"
#include "quarrin/arxml/LocationHandler.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

Context makeContext(Impl& impl, Context::Kind kind, const Krel::String& typeName, const Krel::String& roleName,
                    Krel::String value, const Context& parent) {
    // The made Contexts carry no namespace (the null namespace URI is the empty text).
    return Context::make(kind, typeName, impl.typeUriOf(typeName), roleName, std::move(value), parent);
}

} // namespace

Context Impl::createElement(const Krel::String& typeName, const Krel::String& roleName, Krel::String value,
                            const Context& parent) {
    return makeContext(*this, Context::ElementKind, typeName, roleName, std::move(value), parent);
}

Context Impl::createAttribute(const Krel::String& typeName, const Krel::String& roleName, Krel::String value,
                              const Context& parent) {
    return makeContext(*this, Context::AttributeKind, typeName, roleName, std::move(value), parent);
}

Context Impl::createReference(const Krel::String& typeName, const Krel::String& roleName, Krel::String path,
                              const Context& parent, const Tamsk::Location& location) {
    Context context = makeContext(*this, Context::ReferenceKind, typeName, roleName, std::move(path), parent);
    context.setLocation(location);
    return context;
}

std::u16string Impl::getTypeUri(const std::u16string& typeName) { return typeUriOf(Krel::String(typeName)).str(); }

const Krel::String& Impl::typeUriOf(const Krel::String& typeName) {
    // The makers are mostly given the same few shared constants: look their text's address up first.
    const char16_t* text = typeName.view().data();
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(text);
    TypeUriEntry& entry = fRecentTypeUris[Krel::internal::slotOfKey(address, 8)];
    static_assert(kTypeUriEntries == 256, "the slot is the top byte of the address's hash");
    if (!typeName.empty() && entry.typeName.view().data() == text) return entry.typeUri;
    // Looked up by the text itself: a copy per lookup would cost more than the lookup.
    auto cached = fTypeUris.find(typeName);
    if (cached == fTypeUris.end()) {
        // A domain's URI, one of a few: the process keeps it uncounted, as the Contexts made with it
        // copy it by the hundred thousand.
        const Krel::String uri(lookUpTypeUri(std::u16string(typeName.view())));
        cached = fTypeUris.emplace(typeName, Krel::internal::permanentText(uri.to_string())).first;
    }
    if (typeName.empty()) return cached->second;
    entry.typeName = typeName;
    entry.typeUri = cached->second;
    return entry.typeUri;
}

std::u16string Impl::lookUpTypeUri(const std::u16string& typeName) const {
    std::u16string uri;
    const std::size_t dot = typeName.find(u'.');
    if (dot != std::u16string::npos) {
        uri = domainRegistry->getDomainCanonicalUri(Krel::String(typeName.substr(0, dot))).str();
        static const std::u16string prefix = u"Velmora.metamodel.";
        if (uri.empty() && typeName.compare(0, prefix.size(), prefix) == 0) {
            const std::size_t next = typeName.find(u'.', prefix.size());
            if (next != std::u16string::npos)
                uri = domainRegistry->getDomainCanonicalUri(Krel::String(typeName.substr(prefix.size(), next - prefix.size())))
                          .str();
        }
    }
    return uri;
}

Krel::String Impl::getValue(const Context& context) {
    const Krel::String& value = context.value();
    if (value.empty()) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderEmptyValueElement(context.roleName().str(), location.getFileName(),
                                                                location.getLine()));
    }
    return value;
}

std::u16string Impl::getAttributeValue(const Krel::String& name, const Context& context) const {
    for (const Krel::Serializer::XmlAttribute& attribute : context.attributes())
        if (attribute.name == name) return std::u16string(attribute.value.view());
    return std::u16string();
}

const Krel::String& Impl::getAttributeText(const Krel::String& name, const Context& context) const {
    static const Krel::String kNone;
    for (const Krel::Serializer::XmlAttribute& attribute : context.attributes())
        if (attribute.name == name) return attribute.value;
    return kNone;
}

Tamsk::Location Impl::getLocation(const Context& context) const {
    const boost::shared_ptr<LocationHandler> handler = owner.getLocationHandler().lock();
    if (!handler) return Tamsk::Location();
    return handler->getLocation(context);
}

std::uint64_t Impl::takeIdNumber() {
    // One counter per process, so that two imports never make the same id.
    static std::atomic<std::uint64_t> fCounter{0};
    return fCounter.fetch_add(1);
}

std::u16string Impl::getUniqueIdentifier(const std::u16string& path, const Krel::String& typeName) {
    return getUniqueIdentifier(path, typeName, takeIdNumber());
}

std::u16string Impl::getUniqueIdentifier(const std::u16string& path, const Krel::String& typeName,
                                         std::uint64_t idNumber) {
    const std::string number = std::to_string(idNumber);
    std::u16string id = path;
    id += u'_';
    id += typeName.view();
    id.append(number.begin(), number.end());
    for (char16_t& c : id)
        if (c == u'/') c = u'_';
    return id;
}

namespace {

// The framework's reading of a real number text; any failure of it counts.
bool readReal(const Krel::String& text, double& value) {
    try {
        value = Krel::Real::fromString(text).value();
        return true;
    } catch (...) {
        return false;
    }
}

double badRealNumber(const Krel::String& text, const Tamsk::Location& location) {
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderBadRealNumber(text.str(), location.getFileName(), location.getLine()));
    return -1.0;
}

} // namespace

double Impl::realFromString(const Context& context) {
    const Krel::String text = getValue(context);
    double value = 0;
    // The element's position is found only for the message.
    return readReal(text, value) ? value : badRealNumber(text, getLocation(context));
}

double Impl::realFromString(const Krel::String& text, const Tamsk::Location& location) {
    double value = 0;
    return readReal(text, value) ? value : badRealNumber(text, location);
}

void Impl::getDecimalValueThrows(const Context& context, const Krel::String& text, double& value) {
    try {
        // The number without the white space the schema drops around it.
        const std::u16string_view collapsed = numbertext::collapsed(text.view());
        getDecimalValue(collapsed.size() == text.size() ? text : Krel::String(collapsed), value);
    } catch (...) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderBadRealNumber(text.str(), location.getFileName(), location.getLine()));
        value = -1.0;
    }
}

bool Impl::readIntegerText(const Context& context, const Krel::String& text, std::int32_t& value, bool axisIndex) {
    std::int64_t read = 0;
    const numbertext::IntegerText form =
        axisIndex ? numbertext::readAxisIndex(text.view(), read) : numbertext::readInteger(text.view(), read);
    if (form == numbertext::IntegerText::Read && read >= INT32_MIN && read <= INT32_MAX) {
        value = static_cast<std::int32_t>(read);
        return true;
    }
    // A file never ends the import: a text of no readable number is left unset with its position.
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderUnreadableInteger(context.roleName().str(), text.str(),
                                                            location.getFileName(), location.getLine()));
    return false;
}

} // namespace Transforms
} // namespace mmArplatform
