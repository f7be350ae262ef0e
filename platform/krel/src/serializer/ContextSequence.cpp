/*
 * Edits an ordered list of contexts along with a running count of its elements, which each change
 * to the list must keep in step.
 */
#include "Krel/Serializer/ContextSequence.hpp"

#include <algorithm>

namespace Krel {
namespace Serializer {

void ContextSequence::append(const ContextSequence& other) {
    // A container's own range may not be inserted into itself, so a self-append goes through a
    // separate copy.
    if (&other == this) {
        const ContextSequence copy = other;
        append(copy);
        return;
    }
    fContexts.insert(fContexts.end(), other.fContexts.begin(), other.fContexts.end());
    fElementCount += other.fElementCount;
}

void ContextSequence::prependContext(const Context& context) {
    // Read before the insertion, which shifts the entries `context` may refer to.
    if (context.isElement()) ++fElementCount;
    fContexts.insert(fContexts.begin(), context);
}

void ContextSequence::removeContext(const Context& context) {
    // A copy: `context` may be one of ours.
    const Context match = context;
    std::size_t removedElements = 0;
    // Drops every equal context, keeping the others in order; the predicate runs once per entry,
    // so it can count too.
    auto kept = std::remove_if(fContexts.begin(), fContexts.end(), [&](const Context& c) {
        if (!(c == match)) return false;
        if (c.isElement()) ++removedElements;
        return true;
    });
    fContexts.erase(kept, fContexts.end());
    // Unsigned: 3 less 2 gives 1, but a larger removal stops at 0 instead of wrapping.
    fElementCount = removedElements > fElementCount ? 0 : fElementCount - removedElements;
}

ContextSequence ContextSequence::reversed() const {
    ContextSequence r;
    r.fContexts.assign(fContexts.rbegin(), fContexts.rend());
    // Order does not affect the count.
    r.fElementCount = fElementCount;
    return r;
}

} // namespace Serializer
} // namespace Krel
