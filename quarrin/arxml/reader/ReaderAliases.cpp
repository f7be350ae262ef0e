// The aliases of the AUTOSAR 4.0 reader's references: an element made under another path than the
// one by which others refer to it has an alias, which may lead to a path with an alias of its own.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <unordered_set>

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

namespace {

using Aliases = std::map<std::u16string, std::u16string>;

// The path that `path` leads to through its aliases, `alias` being its own entry (or end()).
std::u16string followAliases(const Aliases& aliases, Aliases::const_iterator alias, const std::u16string& path) {
    std::u16string current = path;
    // A cycle of aliases ends at the last path before the first repeat.
    std::unordered_set<std::u16string> seen;
    for (;;) {
        if (alias == aliases.end() || alias->second.empty() || alias->second == current) return current;
        seen.insert(current);
        if (seen.count(alias->second) != 0) return current;
        current = alias->second;
        alias = aliases.find(current);
    }
}

} // namespace

std::u16string Impl::updateReference(const std::u16string& path) const {
    return followAliases(referenceAliases, referenceAliases.find(path), path);
}

} // namespace Transforms
} // namespace mmArplatform
