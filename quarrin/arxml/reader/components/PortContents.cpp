/*
 * Stores sequences of Contexts compactly and rebuilds them on demand. What tends to repeat (kinds,
 * file, role, type and type URI) is kept once as a numbered shape, and an entry holds only that
 * number with its own value, line and column. Contents may share one shape table, and an entry's
 * number has meaning only with the table that gave it.
 */
#include "arxml/reader/components/PortContents.hpp"

#include <functional>
#include <string_view>
#include <utility>

namespace mmArplatform {
namespace Transforms {

using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::internal::isSameText;

namespace {


const Krel::String kNoText;

// The shifted seed makes the result depend on order, so the same texts in swapped roles generally
// hash differently.
std::size_t mix(std::size_t seed, std::size_t value) noexcept {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

} // namespace

// Kinds sit above the 32 bits of the file number, so the two do not overlap: kinds 2 with file 3
// starts from 0x200000003.
std::size_t PortContextShapes::ShapeKeyHash::operator()(const ShapeKey& key) const noexcept {
    const std::hash<std::u16string_view> text;
    std::size_t h = (std::size_t(key.kinds) << 32) ^ key.file;
    h = mix(h, text(key.roleName));
    h = mix(h, text(key.typeName));
    return mix(h, text(key.typeUri));
}

// Number 0 means no file. An empty placeholder takes index 0 before the first name is added, so
// that name gets 1. The last file is tried first, as neighbouring Contexts mostly share it;
// otherwise the search is linear.
std::uint32_t PortContextShapes::fileOf(const std::string& fileName) {
    if (fileName.empty()) return 0;
    if (fLastFile != 0 && *fFiles[fLastFile] == fileName) return fLastFile;
    if (fFiles.empty()) fFiles.push_back(std::make_shared<const std::string>());
    for (std::uint32_t i = 1; i < fFiles.size(); ++i)
        if (*fFiles[i] == fileName) return fLastFile = i;
    fFiles.push_back(std::make_shared<const std::string>(fileName));
    return fLastFile = static_cast<std::uint32_t>(fFiles.size() - 1);
}

// Looks in the small fRecent table first, then in fIndex by content; the number returned is the
// shape's index in fShapes.
std::uint32_t PortContextShapes::shapeOf(const Context& context) {
    const std::uint16_t kinds = context.kinds();
    const std::uint32_t file = fileOf(context.location().getFileName());
    const Krel::String& role = context.roleName();
    const Krel::String& type = context.typeName();
    const Krel::String& uri = context.typeUri();
    // Hashing addresses reads none of the text. Equal texts at other addresses may only start at
    // another slot; the comparisons in the loop decide a match.
    const auto address = [](const Krel::String& s) { return reinterpret_cast<std::uintptr_t>(s.view().data()); };
    std::uint64_t mixed = address(role) * 0x9e3779b97f4a7c15ull;
    mixed = (mixed ^ (mixed >> 32) ^ address(type)) * 0xc2b2ae3d27d4eb4full;
    mixed = (mixed ^ (mixed >> 32) ^ address(uri)) * 0x165667b19e3779f9ull;
    mixed = (mixed ^ (mixed >> 32) ^ kinds ^ (std::uint64_t{file} << 16)) * 0x9e3779b97f4a7c15ull;
    std::size_t slot = mixed >> (64 - kRecentBits);
    // Probing stops at the first unused slot, which is also where the shape is recorded below. It
    // ends only because kRecentFill keeps some slots free.
    for (;; slot = (slot + 1) % kRecentShapes) {
        const RecentShape& recent = fRecent[slot];
        if (!recent.used) break;
        const Shape& seen = recent.texts;
        if (seen.kinds == kinds && seen.file == file && isSameText(seen.roleName, role.view()) &&
            isSameText(seen.typeName, type.view()) && isSameText(seen.typeUri, uri.view()))
            return recent.shape;
    }
    // This key borrows the Context's own texts and serves the look-up only; an inserted key is
    // built anew.
    const ShapeKey key{kinds, file, role.view(), type.view(), uri.view()};
    auto found = fIndex.find(key);
    if (found == fIndex.end()) {
        fShapes.push_back(Shape{kinds, file, role, type, uri});
        const Shape& kept = fShapes.back();
        // The key looks at the kept texts, which live as long as the table.
        found = fIndex
                    .emplace(ShapeKey{kinds, file, kept.roleName.view(), kept.typeName.view(), kept.typeUri.view()},
                             static_cast<std::uint32_t>(fShapes.size() - 1))
                    .first;
    }
    // The slot keeps the texts of this Context, whose addresses found the slot: a shape first
    // recorded with other texts of the same content is still found by these.
    if (fRecentUsed == kRecentFill) {
        // Emptied as a whole, since removing single slots would break probe chains. Shape numbers
        // survive in fIndex, and the home slot is free again.
        for (RecentShape& recent : fRecent) recent = RecentShape();
        fRecentUsed = 0;
        slot = mixed >> (64 - kRecentBits);
    }
    RecentShape& recent = fRecent[slot];
    recent.used = true;
    recent.texts = Shape{kinds, file, role, type, uri};
    recent.shape = found->second;
    ++fRecentUsed;
    return found->second;
}

// The number must come from this table; it is not range-checked.
Context PortContextShapes::makeContext(std::uint32_t number, const Krel::String& value, unsigned line,
                                       unsigned column) const {
    const Shape& shape = fShapes[number];
    if (shape.kinds == 0 && shape.file == 0 && line == 0 && column == 0 && value.empty() && shape.roleName.empty() &&
        shape.typeName.empty() && shape.typeUri.empty())
        return Context();
    // Made in one step, not field by field through the setters (each of which checks that the data
    // is unshared); an empty text stays the empty default, as when its setter was not called.
    const auto orNone = [](const Krel::String& s) -> const Krel::String& { return s.empty() ? kNoText : s; };
    Context context = Context::make(shape.kinds, orNone(shape.typeName), orNone(shape.typeUri),
                                    orNone(shape.roleName), value, Context());
    if (shape.file != 0 || line != 0 || column != 0)
        context.setLocation(Tamsk::Location(shape.file != 0 ? fFiles[shape.file] : std::shared_ptr<const std::string>(),
                                            line, column));
    return context;
}

// The table may be null only for an empty sequence, as append uses it unchecked.
PortContents::PortContents(const ContextSequence& sequence, std::shared_ptr<PortContextShapes> shapes)
    : fShapes(std::move(shapes)) {
    fEntries.reserve(sequence.size());
    for (const Context& c : sequence) append(c);
}

// Contents without a table get one of their own at the first Context.
void PortContents::addContext(const Context& context) {
    if (!fShapes) fShapes = std::make_shared<PortContextShapes>();
    append(context);
}

void PortContents::append(const Context& context) {
    fEntries.push_back(
        Entry{context.value(), fShapes->shapeOf(context), context.location().getLine(), context.location().getColumn()});
}

// Rounds down to a line start so the first entry's line is included: data from 0x1010 to 0x1090
// touches 0x1000, 0x1040 and 0x1080.
void PortContents::prefetchEntries() const noexcept {
    constexpr std::uintptr_t kLine = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(fEntries.data());
    const auto end = reinterpret_cast<std::uintptr_t>(fEntries.data() + fEntries.size());
    for (std::uintptr_t line = first & ~(kLine - 1); line < end; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// Walks the entries themselves, so it gains most when prefetchEntries ran shortly before.
void PortContents::prefetchValues() const noexcept {
    for (const Entry& entry : fEntries) entry.value.prefetch();
}

// Keeps the stored order. Without a table there are no entries, so fShapes is not dereferenced.
ContextSequence PortContents::contexts() const {
    ContextSequence sequence;
    sequence.reserve(fEntries.size());
    for (const Entry& entry : fEntries)
        sequence.addContext(fShapes->makeContext(entry.shape, entry.value, entry.line, entry.column));
    return sequence;
}

} // namespace Transforms
} // namespace mmArplatform
