#pragma once
// Shared helpers of the reader tests: inline ARXML written to temporary files, imports into a fresh
// domain with the messages they push, and the containment dump of the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "HostImport.hpp"
#include "Krel/Object.hpp"
#include "Krel/UserMessage.hpp"

namespace readertest {

// An AUTOSAR 4.0 file around the given content of AR-PACKAGES.
inline std::string arxml(const std::string& packages) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<AR-PACKAGES>\n" +
           packages + "</AR-PACKAGES>\n</AUTOSAR>\n";
}

// Writes the text to a file of its own; the file is removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        static int counter = 0;
        fPath = std::string(QUARRIN_BINARY_DIR) + "/reader_test_" + std::to_string(::getpid()) + "_" +
                std::to_string(counter++) + ".arxml";
        std::ofstream(fPath, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(fPath.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return fPath; }

private:
    std::string fPath;
};

struct Import {
    Krel::ClassObject domain;
    std::vector<Krel::UserMessage> messages;

    std::string dump() const { return arxmlhost::dump(domain); }
    // The message keys ("xmlReaderCannotResolve"), in order.
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const Krel::UserMessage& m : messages) {
            const std::string& id = m.getClassifier();
            result.push_back(id.substr(id.rfind(' ') + 1));
        }
        return result;
    }
};

// Imports the files (in one read) into the domain, a fresh one by default.
inline Import importFiles(const std::vector<std::string>& paths, bool useUuid = true,
                          Krel::ClassObject domain = Krel::ClassObject()) {
    Import result;
    result.domain = domain.isValid() ? domain : arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(paths, result.domain, useUuid);
    result.messages = messages.messages();
    return result;
}

inline Import importText(const std::string& text, bool useUuid = true) {
    TempFile file(text);
    return importFiles({file.path()}, useUuid);
}

} // namespace readertest
