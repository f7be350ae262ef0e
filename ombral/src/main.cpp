// The launcher's entry and its build stamps (Windows only).
#include "launcher.hpp"

// Build stamps, exported so that installers and support tools can read them from the file.
extern "C" {
__declspec(dllexport) extern const char* const ombral_version;
__declspec(dllexport) extern const char* const ombral_build_date;
__declspec(dllexport) extern const char* const ombral_relative_path;
const char* const ombral_version = OMBRAL_VERSION;
const char* const ombral_build_date = OMBRAL_BUILD_DATE;
const char* const ombral_relative_path = OMBRAL_RELATIVE_PATH;
}

namespace {
// The option texts live for the whole process; the C runtime's exit destroys them.
ombral::Options fOptions;
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  return ombral::run(instance, fOptions);
}
