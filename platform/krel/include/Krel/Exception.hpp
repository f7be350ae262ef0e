#pragma once
// The framework's exceptions and its assertion. An assertion ends the current import or export by
// throwing Krel::Exception with the text "Assertion failed: <message> at <file>:<line>: <function>".
// Formats are always fixed literals; texts from input go in as arguments only.
#include <exception>
#include <string>

namespace Krel {

class Exception : public std::exception {
public:
    // A plain exception whose what() is the message.
    explicit Exception(std::string message);
    // The assertion form: what() is "Assertion failed: <message> at <file>:<line>: <function>".
    Exception(std::string message, std::string file, int line, std::string function);

    const char* what() const noexcept override { return fWhat.c_str(); }
    const std::string& getMessage() const noexcept { return fMessage; }
    const std::string& getFile() const noexcept { return fFile; }
    int getLine() const noexcept { return fLine; }
    const std::string& getFunction() const noexcept { return fFunction; }

private:
    std::string fMessage;
    std::string fFile;
    int fLine = 0;
    std::string fFunction;
    std::string fWhat;
};

class UnImplementedException : public std::exception {
public:
    explicit UnImplementedException(std::string message) : fMessage(std::move(message)) {}
    const char* what() const noexcept override { return fMessage.c_str(); }
    const std::string& GetMessageTxt() const noexcept { return fMessage; }

private:
    std::string fMessage;
};

// Throws the assertion exception. The message is printf-formatted from format and the arguments.
[[noreturn]] void assertionFailed(const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The same text without throwing, written through krelLogError: for checks in destructors.
void reportAssertion(const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// printf into a std::string, sized by vsnprintf (no fixed buffer).
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace internal {
// The source path below the library root without its extension ("arxml/ArxmlImporter" for
// ".../quarrin/arxml/ArxmlImporter.cpp", "krel/Object" for ".../platform/krel/src/Object.cpp").
const char* shortSourceName(const char* path) noexcept;

// The framework-owned assertion texts.
[[noreturn]] void nullRefFailure(const char* function);
[[noreturn]] void nullSequenceFailure(const char* function);
} // namespace internal

} // namespace Krel

#define KREL_ASSERT(cond, ...)                                                                             \
    do {                                                                                                   \
        if (!(cond))                                                                                       \
            ::Krel::assertionFailed(::Krel::internal::shortSourceName(__FILE__), __LINE__, __PRETTY_FUNCTION__, \
                                    __VA_ARGS__);                                                          \
    } while (0)

#define KREL_ASSERT_AT(file, line, cond, ...)                                                              \
    do {                                                                                                   \
        if (!(cond))                                                                                       \
            ::Krel::assertionFailed((file), (line), __PRETTY_FUNCTION__, __VA_ARGS__);                     \
    } while (0)
