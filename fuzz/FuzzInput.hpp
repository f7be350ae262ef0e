#pragma once
// What every fuzz target shares: the input as a file the importer can open, the outcomes that are
// findings, and a quiet framework log that still catches internal assertions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Krel/Object.hpp"

namespace quarrinfuzz {

// Writes the input to this process's scratch file (below TMPDIR, or /tmp) and returns its path. The scratch folder is removed when the process ends.
const std::string& writeInput(const std::uint8_t* data, std::size_t size);

// A second scratch path in the same folder, for an output.
std::string scratchPath(const char* name);

// Runs one input through body. A clean user error (an exception with a user's message) is a normal
// outcome; an internal assertion of the framework, or a log line that shows the framework's state
// out of step, aborts so that libFuzzer keeps the input.
void runGuarded(void (*body)(const std::string& file));

// Imports the file into a fresh domain as arxml-host import does, when its root names the AUTOSAR 4.0
// schema; otherwise returns an invalid object.
Krel::ClassObject importAutosar4(const std::string& file);

} // namespace quarrinfuzz
