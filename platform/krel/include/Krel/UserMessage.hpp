#pragma once
// User messages: problems in the input or model, sent to the installed message stream. Without a
// stream the message is dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "Krel/String.hpp"

namespace Krel {

class UserMessage {
public:
    enum Type : std::int32_t { Error = 0, Warning = 1 };

    class MessageStream {
    public:
        virtual ~MessageStream();
        // The stream copies what it keeps.
        virtual void addMessage(const UserMessage& message) = 0;
    };

    UserMessage() = default;
    UserMessage(Type type, std::string classifier, std::string component, String text, std::string catalog)
        : type(type), classifier(std::move(classifier)), component(std::move(component)), text(std::move(text)),
          catalog(std::move(catalog)) {}

    Type getType() const { return type; }
    const std::string& getClassifier() const { return classifier; }
    const std::string& getComponent() const { return component; }
    const String& getText() const { return text; }
    const std::string& getCatalog() const { return catalog; }
    const std::string& getFile() const { return file; }
    int getLine() const { return line; }

    Type type = Error;
    std::string classifier;
    std::string component;
    String text;
    std::string catalog;
    // Position of the problem in the input, when known (line 0 = none).
    std::string file;
    int line = 0;
};

namespace testing {
// Keeps every message, in order.
class CollectingMessageStream : public UserMessage::MessageStream {
public:
    void addMessage(const UserMessage& message) override { messages.push_back(message); }
    std::vector<UserMessage> messages;
};

// Installs a stream while it lives and restores the previous one afterwards.
class ScopedMessageStream {
public:
    explicit ScopedMessageStream(UserMessage::MessageStream* stream);
    ~ScopedMessageStream();
    ScopedMessageStream(const ScopedMessageStream&) = delete;
    ScopedMessageStream& operator=(const ScopedMessageStream&) = delete;

private:
    UserMessage::MessageStream* fPrevious;
};
} // namespace testing

} // namespace Krel

Krel::UserMessage::MessageStream* krelGetMessageStream();
// Installs a stream (null: none) and returns the previous one.
Krel::UserMessage::MessageStream* krelSetMessageStream(Krel::UserMessage::MessageStream* stream);
