#include "FuzzInput.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "HostImport.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Tamsk/UUID.hpp"
#include "arxml/core/Testing.hpp"

namespace quarrinfuzz {

namespace {

// Log texts that mean the framework's own state is wrong, whatever the input.
const char* const kInternalLogTexts[] = {"Assertion failed", "End context with nothing open"};

// The folder the input and output files go to: <TMPDIR or /tmp>/quarrin-fuzz-<user>-<n>, the first n
// whose folder no running process holds (a lock file inside it says so). The fuzz script points
// TMPDIR at /dev/shm where there is one; the replays the tests run keep to TMPDIR or /tmp. The name
// is the same from run to run when runs do not overlap, so that the paths the import sees, and with
// them the order of what it keeps in hashed tables, repeat: a run from one seed then takes the same
// path on every machine.
std::string& scratchFolder() {
    static std::string folder;
    if (folder.empty()) {
        struct stat st;
        const char* base = std::getenv("TMPDIR");
        if (!base || !*base) base = "/tmp";
        for (unsigned n = 0; folder.empty(); ++n) {
            const std::string candidate =
                std::string(base) + "/quarrin-fuzz-" + std::to_string(::getuid()) + "-" + std::to_string(n);
            if (::mkdir(candidate.c_str(), 0700) != 0 && errno != EEXIST) {
                std::perror(candidate.c_str());
                std::abort();
            }
            // Taken when its lock can be held; the lock stays open, and held, until the process ends.
            const int lock = ::open((candidate + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (lock < 0) continue;  // another user's folder, or no folder of ours
            if (::lstat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
                ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
                ::close(lock);
                continue;
            }
            folder = candidate;
        }
        std::atexit([] { (void)std::system(("rm -rf '" + scratchFolder() + "'").c_str()); });
    }
    return folder;
}

// Texts of internal faults already known and still open (QUARRIN_FUZZ_KNOWN names a file with one a
// line, "#" lines aside): such an input is passed over, so that a run goes on to find new faults.
const std::vector<std::string>& knownFindings() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> lines;
        const char* file = std::getenv("QUARRIN_FUZZ_KNOWN");
        if (!file) return lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        return lines;
    }();
    return texts;
}

bool isKnown(const std::string& text) {
    for (const std::string& known : knownFindings())
        if (text.find(known) != std::string::npos) return true;
    return false;
}

// Drops user messages (each input makes many) without changing what the import does with them.
class DroppingStream : public Krel::UserMessage::MessageStream {
public:
    void addMessage(const Krel::UserMessage&) override {}
};

// The names and UUIDs an import generates come from counters that start anew for every input, and the
// date an export writes is a fixed one, so that an input takes the same path each time it runs and a
// run from one seed is repeatable.
std::uint32_t generatedNames = 0;
std::uint64_t generatedUuids = 0;

struct FixedDateInterface : mmArplatform::TarvoInterface {
    std::u16string getDate() override { return u"Thu Jan 01 00:00:00 2026"; }
};

void installRepeatableSources() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    static mmArplatform::testing::ScopedTarvoInterface host(std::unique_ptr<mmArplatform::TarvoInterface>(new FixedDateInterface));
    static mmArplatform::testing::ScopedRandomSeeds seeds([] { return ++generatedNames; });
    Tamsk::testing::setUuidSource([] {
        Tamsk::UUID::Bytes bytes{};
        std::uint64_t number = ++generatedUuids;
        for (std::size_t i = 0; i < 8; ++i, number >>= 8) bytes[15 - i] = static_cast<std::uint8_t>(number);
        return bytes;
    });
}

void installLogCheck() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    krelSetLogSink([](int level, const std::string& line) {
        if (level > Krel::LogWarning) return;
        for (const char* text : kInternalLogTexts) {
            if (line.compare(0, std::char_traits<char>::length(text), text) != 0 || isKnown(line)) continue;
            std::fprintf(stderr, "internal fault logged: %s\n", line.c_str());
            std::abort();
        }
    });
}

} // namespace

const std::string& writeInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = scratchFolder() + "/input.arxml";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

Krel::ClassObject importAutosar4(const std::string& file) {
    if (arxmlhost::chooseSchema(file) != arxmlhost::Schema::Autosar4) return Krel::ClassObject();
    const Krel::ClassObject domain = arxmlhost::createDomain();
    arxmlhost::importFiles({file}, domain, true);
    return domain;
}

std::string scratchPath(const char* name) { return scratchFolder() + "/" + name; }

void runGuarded(void (*body)(const std::string& file)) {
    installLogCheck();
    installRepeatableSources();
    generatedNames = 0;
    generatedUuids = 0;
    static DroppingStream messages;
    Krel::testing::ScopedMessageStream scoped(&messages);
    try {
        body(scratchFolder() + "/input.arxml");
    } catch (const Krel::Exception& e) {
        if (!e.getFunction().empty() && !isKnown(e.what())) {
            std::fprintf(stderr, "internal assertion: %s\n", e.what());
            std::abort();
        }
    } catch (const std::exception&) {
        // A user error: malformed XML, a missing root, a value that does not convert.
    }
}

} // namespace quarrinfuzz
