// The launcher's Windows layer: the calls of kernel32, user32 and advapi32 behind the portable
// core. On Linux the same code builds against the recording fakes of win_shim.h.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <win_shim.h>
#endif

#include "ombral.hpp"

namespace ombral {

// The entry's work: keeps the instance for the string resources, reads the options from
// GetCommandLineW, fills the defaults and starts the host; returns the exit code 0.
int run(HINSTANCE instance, Options& options);
// Starts the host with the installer statement and waits until it has ended.
void launchInstaller(const Options& options);

}  // namespace ombral
