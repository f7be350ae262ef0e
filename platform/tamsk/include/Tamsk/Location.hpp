#pragma once
// A position in an input document: file name (UTF-8), line and column, both 1-based; 0 means
// unknown. The file name is shared between copies, so a location is cheap to copy per event.
#include <memory>
#include <string>

namespace Tamsk {

class Location {
public:
    Location() = default;
    Location(std::string fileName, unsigned line, unsigned column = 0)
        : fFile(std::make_shared<const std::string>(std::move(fileName))), fLine(line), fColumn(column) {}
    Location(std::shared_ptr<const std::string> fileName, unsigned line, unsigned column)
        : fFile(std::move(fileName)), fLine(line), fColumn(column) {}

    const std::string& getFileName() const { return fFile ? *fFile : emptyName(); }
    unsigned getLine() const { return fLine; }
    unsigned getColumn() const { return fColumn; }

    void setFileName(std::string fileName) { fFile = std::make_shared<const std::string>(std::move(fileName)); }
    void setLine(unsigned line) { fLine = line; }
    void setColumn(unsigned column) { fColumn = column; }

    // No file name and line 0: the position is unknown.
    bool isEmpty() const { return getFileName().empty() && fLine == 0; }

    friend bool operator==(const Location& a, const Location& b) {
        return a.fLine == b.fLine && a.fColumn == b.fColumn && a.getFileName() == b.getFileName();
    }
    friend bool operator!=(const Location& a, const Location& b) { return !(a == b); }

private:
    static const std::string& emptyName() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<const std::string> fFile;
    unsigned fLine = 0;
    unsigned fColumn = 0;
};

} // namespace Tamsk
