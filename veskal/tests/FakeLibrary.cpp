// Stand-ins for the library that veskal loads: they count initialisations, may fail the first one
// or lack the export.
#include <stdexcept>

#ifdef _WIN32
#define FAKE_EXPORT __declspec(dllexport)
#else
#define FAKE_EXPORT __attribute__((visibility("default")))
#endif

namespace {
int gInitialisations = 0;
} // namespace

extern "C" FAKE_EXPORT int fakeInitialisations() { return gInitialisations; }

#ifndef FAKE_NO_EXPORT
namespace {
int gFailuresLeft = FAKE_FAILURES;
} // namespace

extern "C" FAKE_EXPORT void ZLInitialize_quarrin() {
    ++gInitialisations;
    if (gFailuresLeft > 0) {
        --gFailuresLeft;
        throw std::runtime_error("initialisation failed");
    }
}
#endif
