#pragma once
// The framework log. The functions take printf formats; input texts go in as arguments only.
// Default sink: errors and warnings to standard error ("Krel error: ...", "Krel warning: ..."), info and
// debug dropped.
#include <functional>
#include <string>
#include <vector>

namespace Krel {
enum LogLevel { LogError = 0, LogWarning = 1, LogInfo = 2, LogDebug = 3 };
using LogSink = std::function<void(int level, const std::string& line)>;
} // namespace Krel

void krelLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void krelLogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void krelLogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void krelLogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs a sink (an empty function restores the default) and returns the previous one.
Krel::LogSink krelSetLogSink(Krel::LogSink sink);
// True when a non-default sink is installed or the level is shown by the default sink; lets callers
// skip building expensive arguments.
bool krelLogEnabled(int level);

namespace Krel {
namespace testing {
// Captures every log line while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        int level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return fLines; }
    // The texts logged at one level, in order.
    std::vector<std::string> texts(int level) const;
    void clear() { fLines.clear(); }

private:
    std::vector<Line> fLines;
    LogSink fPrevious;
};
} // namespace testing
} // namespace Krel
