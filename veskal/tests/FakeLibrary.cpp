// Stand-ins for the library that veskal loads: they count initialisations, may fail the first one
// or lack the export.
#include <stdexcept>

namespace {
int gInitialisations = 0;
int gFailuresLeft = FAKE_FAILURES;
} // namespace

extern "C" __attribute__((visibility("default"))) int fakeInitialisations() { return gInitialisations; }

#ifndef FAKE_NO_EXPORT
extern "C" __attribute__((visibility("default"))) void ZLInitialize_quarrin() {
    ++gInitialisations;
    if (gFailuresLeft > 0) {
        --gFailuresLeft;
        throw std::runtime_error("initialisation failed");
    }
}
#endif
