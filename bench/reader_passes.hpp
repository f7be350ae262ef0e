#pragma once
// The two reference passes of the reading benchmarks: a plain expat parse with empty callbacks (the
// baseline) and a raw pass of Tamsk::XmlReader (every event pulled, names and texts touched).
#include "Tamsk/XmlReader.hpp"

#include <expat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace bench {

namespace detail {
constexpr int kExpatChunk = 64 * 1024;
inline void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
inline void XMLCALL noEnd(void*, const XML_Char*) {}
inline void XMLCALL noChars(void*, const XML_Char*, int) {}
} // namespace detail

// The baseline: the same chunked file feeding as the reader, callbacks that do nothing (or `start`
// for each start tag, with `user`).
inline void expatPass(const std::string& path, XML_StartElementHandler start = &detail::noStart,
                      void* user = nullptr) {
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetUserData(p, user);
    XML_SetElementHandler(p, start, &detail::noEnd);
    XML_SetCharacterDataHandler(p, &detail::noChars);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    for (;;) {
        void* buf = XML_GetBuffer(p, detail::kExpatChunk);
        const ssize_t n = ::read(fd, buf, detail::kExpatChunk);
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

// The number of elements in the file: what an import that builds every element would build.
inline long long elementCount(const std::string& path) {
    long long elements = 0;
    expatPass(path, [](void* user, const XML_Char*, const XML_Char**) { ++*static_cast<long long*>(user); }, &elements);
    return elements;
}

struct Counts {
    long long events = 0;
    long long bytes = 0; // of names, texts and attribute values seen
};

inline Counts tamskPass(const std::string& path) {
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

} // namespace bench
