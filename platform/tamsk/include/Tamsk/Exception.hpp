#pragma once
// The utility library's exception: a message and nothing else.
#include <exception>
#include <string>

namespace Tamsk {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : fMessage(std::move(message)) {}
    const char* what() const noexcept override { return fMessage.c_str(); }

private:
    std::string fMessage;
};

} // namespace Tamsk
