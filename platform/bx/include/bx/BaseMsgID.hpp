#pragma once
// Message identifiers of the host's message services: a catalog, a key and an ordered list of
// typed arguments. Their texts come from bx::i18n::MessageCatalog (bx/MessageCatalog.hpp).
#include <boost/variant.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace resource_core {

class BaseMsgID {
public:
    // One argument: a 64-bit integer, a narrow (UTF-8) text or a UTF-16 text, in this order of
    // alternatives.
    using Argument = boost::variant<long long, std::string, std::u16string>;
    using Arguments = std::vector<Argument>;

    BaseMsgID() = default;
    BaseMsgID(std::string catalog, std::string key, Arguments arguments = Arguments())
        : fCatalog(std::move(catalog)), fKey(std::move(key)), fArguments(std::move(arguments)) {}
    // An identifier with `argumentCount` slots, each holding the integer 0 until it is set.
    static BaseMsgID withArgumentCount(std::string catalog, std::string key, std::size_t argumentCount) {
        return BaseMsgID(std::move(catalog), std::move(key), Arguments(argumentCount));
    }

    const std::string& getCatalog() const { return fCatalog; }
    const std::string& getKey() const { return fKey; }
    const Arguments& getArguments() const { return fArguments; }

    // Stores an argument into an existing slot; std::out_of_range for a slot that does not exist.
    void setArgument(std::size_t index, Argument value) { fArguments.at(index) = std::move(value); }

protected:
    std::string fCatalog;
    std::string fKey;
    Arguments fArguments;
};

// An identifier built from an id text ("<catalog>:<key>").
class MutableBaseMsgID : public BaseMsgID {
public:
    using BaseMsgID::BaseMsgID;

    void setCatalog(std::string catalog) { fCatalog = std::move(catalog); }
    void setKey(std::string key) { fKey = std::move(key); }
    void addArgument(Argument value) { fArguments.push_back(std::move(value)); }

    // Splits an id text at its last ":" into catalog and key; throws
    // std::invalid_argument("Message ID does not contain catalog name.") when it has none.
    static void splitIdentifier(const std::string& idText, std::string& catalog, std::string& key);

    // The catalog text of the id text with the arguments filled in (the text that
    // yvsvGetMessageFromMessageIDAsUString gives for the identifier). The flag is passed on to the
    // host's services and has no effect here. Throws as splitIdentifier does.
    static std::u16string getMessageFromCatalog(const std::string& idText, const Arguments& arguments, bool flag);
};

} // namespace resource_core
