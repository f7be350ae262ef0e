// XML reading speed: a plain expat parse with empty callbacks (the baseline) against a raw pass
// of Tamsk::XmlReader (every event pulled, names and texts touched).
//
//   bench_xml [--repeat N] <file.arxml>...
#include "bench_util.hpp"

#include "Tamsk/XmlReader.hpp"

#include <expat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kChunk = 64 * 1024;

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noChars(void*, const XML_Char*, int) {}

// The baseline: the same chunked file feeding as the reader, callbacks that do nothing.
void expatPass(const std::string& path) {
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetElementHandler(p, &noStart, &noEnd);
    XML_SetCharacterDataHandler(p, &noChars);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    for (;;) {
        void* buf = XML_GetBuffer(p, kChunk);
        const ssize_t n = ::read(fd, buf, kChunk);
        if (n < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        if (XML_ParseBuffer(p, static_cast<int>(n), n == 0) != XML_STATUS_OK) {
            std::cerr << path << ":" << XML_GetCurrentLineNumber(p) << ": " << XML_ErrorString(XML_GetErrorCode(p))
                      << "\n";
            std::exit(1);
        }
        if (n == 0) break;
    }
    ::close(fd);
    XML_ParserFree(p);
}

struct Counts {
    long long events = 0;
    long long bytes = 0; // of names, texts and attribute values seen
};

Counts tamskPass(const std::string& path) {
    Counts c;
    Tamsk::XmlReader r(path);
    while (r.hasNext()) {
        ++c.events;
        switch (r.next()) {
        case Tamsk::XmlReader::StartElement:
            c.bytes += static_cast<long long>(r.getLocalName().size() + r.getNamespaceUri().size());
            for (int i = 0, n = r.getAttributeCount(); i < n; ++i)
                c.bytes += static_cast<long long>(r.getAttributeLocalName(i).size() + r.getAttributeValue(i).size());
            c.bytes += r.getLineNumber() & 1;
            break;
        case Tamsk::XmlReader::EndElement:
            c.bytes += static_cast<long long>(r.getLocalName().size());
            break;
        case Tamsk::XmlReader::Characters:
            c.bytes += static_cast<long long>(r.getText().size()) + (r.isWhiteSpace() ? 1 : 0);
            break;
        default:
            break;
        }
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty()) {
        std::cerr << "usage: bench_xml [--repeat N] <file.arxml>...\n";
        return 2;
    }
    for (const std::string& f : files) {
        const long long size = bench::fileSize(f);
        if (size < 0) {
            std::perror(f.c_str());
            return 1;
        }
        bench::header(f, size);
        const double tExpat = bench::bestOf(repeats, [&] { expatPass(f); });
        bench::report("expat, empty callbacks", size, tExpat);
        Counts counts;
        const double tTamsk = bench::bestOf(repeats, [&] {
            try {
                counts = tamskPass(f);
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
                std::exit(1);
            }
        });
        bench::report("Tamsk::XmlReader raw pass", size, tTamsk);
        std::printf("  ratio Tamsk/expat speed      %9.2f   (%lld events, %lld bytes touched)\n", tExpat / tTamsk,
                    counts.events, counts.bytes);
    }
    return 0;
}
