#pragma once
// Scope guard of every host query: sets the host's error mode and silences host warning 3 while it
// lives, and restores both on every exit, also by an exception.
#include <boost/shared_ptr.hpp>

#include "zq/ErrorMode.hpp"

struct kpWarningContext_tag;

namespace mmArplatform {

class yvsvErrorMode {
public:
    explicit yvsvErrorMode(int mode);
    ~yvsvErrorMode();
    yvsvErrorMode(const yvsvErrorMode&) = delete;
    yvsvErrorMode& operator=(const yvsvErrorMode&) = delete;

    // Restores the error mode and warning 3 as they were before the constructor.
    void reset();

private:
    // Holds no pointer; its deleter runs reset() when the guard ends.
    boost::shared_ptr<void> resetHolder;
    kpWarningContext_tag* warningContext = nullptr;
    matrix::ErrorMode savedErrorMode = matrix::ErrorModeDefault;
    bool warningWasOn = false;
};

} // namespace mmArplatform
