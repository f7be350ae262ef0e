/*
 * Formats log lines and hands them to one replaceable sink, or to standard error while no sink is
 * set. The four level functions all go through vlog(), which skips formatting what nobody would
 * see. A message stream is kept beside the sink in the same way, and both setters return the
 * previous value so that the scoped helpers at the end can put it back.
 */
#include "Krel/Log.hpp"

#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "Krel/UserMessage.hpp"

namespace {

Krel::LogSink& sink() {
    // Allocated and not deleted, so that static objects may still log while the program ends.
    static Krel::LogSink* s = new Krel::LogSink();
    return *s;
}

void defaultSink(int level, const std::string& line) {
    if (level == Krel::LogError)
        std::cerr << "Krel error: " << line << '\n';
    else if (level == Krel::LogWarning)
        std::cerr << "Krel warning: " << line << '\n';
}

void vlog(int level, const char* format, va_list args) {
    if (!format)
        return;
    // Without a sink, defaultSink() would drop these levels anyway, so the cost of formatting is
    // saved. krelLogEnabled() has to follow the same rule.
    if (!sink() && level > Krel::LogWarning)
        return;
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        line.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(&line[0], line.size(), format, args);
        line.resize(static_cast<std::size_t>(n));
    }
    if (sink())
        sink()(level, line);
    else
        defaultSink(level, line);
}

Krel::UserMessage::MessageStream*& stream() {
    static Krel::UserMessage::MessageStream* s = nullptr;
    return s;
}

} // namespace

void krelLogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(Krel::LogError, format, args);
    va_end(args);
}
void krelLogWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(Krel::LogWarning, format, args);
    va_end(args);
}
void krelLogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(Krel::LogInfo, format, args);
    va_end(args);
}
void krelLogDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(Krel::LogDebug, format, args);
    va_end(args);
}

Krel::LogSink krelSetLogSink(Krel::LogSink s) {
    Krel::LogSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

bool krelLogEnabled(int level) { return static_cast<bool>(sink()) || level <= Krel::LogWarning; }

Krel::UserMessage::MessageStream* krelGetMessageStream() { return stream(); }

// The pointer is only stored, so the stream must outlive its time as the current one.
Krel::UserMessage::MessageStream* krelSetMessageStream(Krel::UserMessage::MessageStream* s) {
    Krel::UserMessage::MessageStream* previous = stream();
    stream() = s;
    return previous;
}

namespace Krel {

UserMessage::MessageStream::~MessageStream() = default;

namespace testing {

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // runs. Nested captures have to end in reverse order, or an ended one would be put back as the
    // sink.
    fPrevious = krelSetLogSink([this](int level, const std::string& line) { fLines.push_back({level, line}); });
}

LogCapture::~LogCapture() { krelSetLogSink(std::move(fPrevious)); }

std::vector<std::string> LogCapture::texts(int level) const {
    std::vector<std::string> out;
    for (const Line& l : fLines)
        if (l.level == level)
            out.push_back(l.text);
    return out;
}

ScopedMessageStream::ScopedMessageStream(UserMessage::MessageStream* s) : fPrevious(krelSetMessageStream(s)) {}
ScopedMessageStream::~ScopedMessageStream() { krelSetMessageStream(fPrevious); }

} // namespace testing
} // namespace Krel
