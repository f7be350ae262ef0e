#pragma once
// The host side of an ARXML export: the model of a domain written as AUTOSAR 4.0 or release 3.1.4,
// with chosen elements in files of their own.
#include <string>
#include <utility>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/UserMessage.hpp"

namespace arxmlhost {

struct ExportRequest {
    std::string output;
    // AUTOSAR 4.0 (true) or release 3.1.4 (false).
    bool autosar4 = true;
    // (AUTOSAR qualified name, file): the element with that name and everything below it goes
    // into the file.
    std::vector<std::pair<std::string, std::string>> splits;
};

struct ExportResult {
    bool written = false;
    // The model had no AUTOSAR root, so there was nothing to write.
    bool noRoot = false;
    // The files written, main file first.
    std::vector<std::string> files;
    // The user messages of the export, in the order pushed (also when it failed).
    std::vector<Krel::UserMessage> messages;
};

// Two outputs of the request that name one file once their paths are resolved (against the current
// folder, through links and "." or ".." where the folders exist): the main file and a split file, or
// two split files given as different texts, as their options ("-o OUT", "--split QNAME=FILE").
// Empty when each output is a file of its own; a split file given twice in one text holds the
// elements of both names and is one output.
std::pair<std::string, std::string> sameFileOutputs(const ExportRequest& request);

// Writes the domain's model as the request says (one exporter, one fresh writer factory). AUTOSAR 4.0
// SHORT-NAMEs keep up to 128 characters, the schema's limit.
ExportResult exportModel(const Krel::ClassObject& domain, const ExportRequest& request);

} // namespace arxmlhost
