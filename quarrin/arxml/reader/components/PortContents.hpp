#pragma once
// What a port's record keeps of the Contexts it replays when the port is made (its port-info blocks
// and its variation point), in a compact form: the records of a file's ports wait for the end of the
// read, so a whole Context per recorded element, attribute and reference (about 180 bytes with its
// unread fields) made most of an import's peak memory. Each recorded Context keeps its value, line
// and column, and the number of its shape: its kind flags, role, type name, type URI and file, which
// most recorded Contexts share with many others and which one table of the reader holds.
//
// Read back (contexts()), each entry gives a Context with those fields, the only ones the replay
// into the port and the reader's passes over a record look at.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {

class PortContextShapes {
public:
    // The number of the shape of `context`, added when new.
    std::uint32_t shapeOf(const Krel::Serializer::Context& context);
    // A Context of shape `shape` with the value and position given.
    Krel::Serializer::Context makeContext(std::uint32_t shape, const Krel::String& value, unsigned line,
                                          unsigned column) const;

private:
    struct Shape {
        std::uint16_t kinds = 0;
        std::uint32_t file = 0;
        Krel::String roleName;
        Krel::String typeName;
        Krel::String typeUri;
    };
    struct ShapeKey {
        std::uint16_t kinds;
        std::uint32_t file;
        std::u16string_view roleName;
        std::u16string_view typeName;
        std::u16string_view typeUri;
        // The texts compared by their bytes (string_view's equality compares one unit at a time).
        bool operator==(const ShapeKey& o) const noexcept {
            return kinds == o.kinds && file == o.file && Krel::internal::sameUnits(roleName, o.roleName) &&
                   Krel::internal::sameUnits(typeName, o.typeName) && Krel::internal::sameUnits(typeUri, o.typeUri);
        }
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeKey& key) const noexcept;
    };
    // The shapes found so far by the addresses of their texts: most Contexts carry the reader's
    // shared constants, so the address finds them without hashing the texts. Each slot keeps its
    // texts, so an address it holds cannot be another text's. The slots are a table of their own,
    // looked through from the slot of the addresses' hash to the first free one: a file's ports
    // record a few dozen shapes, and a slot per hash alone let the hot ones push each other out. A
    // table whose slots are mostly taken (texts made afresh for their Contexts) starts empty again.
    struct RecentShape {
        Shape texts;
        std::uint32_t shape = 0;
        bool used = false;
    };
    static constexpr unsigned kRecentBits = 8;
    static constexpr std::size_t kRecentShapes = std::size_t{1} << kRecentBits;
    static constexpr std::size_t kRecentFill = kRecentShapes / 2;

    std::uint32_t fileOf(const std::string& fileName);

    std::vector<Shape> fShapes;
    std::unordered_map<ShapeKey, std::uint32_t, ShapeKeyHash> fIndex;
    RecentShape fRecent[kRecentShapes];
    std::size_t fRecentUsed = 0;
    // The files' names: number 0 is the empty name.
    std::vector<std::shared_ptr<const std::string>> fFiles;
    std::uint32_t fLastFile = 0;
};

class PortContents {
public:
    PortContents() = default;
    PortContents(const Krel::Serializer::ContextSequence& sequence, std::shared_ptr<PortContextShapes> shapes);

    // Appends a Context (to a table of shapes of its own when the record has none).
    void addContext(const Krel::Serializer::Context& context);

    bool empty() const noexcept { return fEntries.empty(); }
    std::size_t size() const noexcept { return fEntries.size(); }
    // The recorded Contexts, in their order.
    Krel::Serializer::ContextSequence contexts() const;
    operator Krel::Serializer::ContextSequence() const { return contexts(); }
    // Fetch the entries, and the texts of their values, of contents to be read back soon: the
    // ports are made one after the other long after their contents were recorded, when both lie
    // out of the cache.
    void prefetchEntries() const noexcept;
    void prefetchValues() const noexcept;

private:
    // Appends the entry of `context` (fShapes is set).
    void append(const Krel::Serializer::Context& context);

    struct Entry {
        Krel::String value;
        std::uint32_t shape;
        std::uint32_t line;
        std::uint32_t column;
    };
    std::vector<Entry> fEntries;
    std::shared_ptr<PortContextShapes> fShapes;
};

} // namespace Transforms
} // namespace mmArplatform
