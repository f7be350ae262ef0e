/*
 * Finds which entry of a visitor's list of classes applies to an object. entryFor takes the
 * object's class and answers from a cache by class index; on a miss entryForClass searches the
 * class and its bases. The result is the position in the list plus one, and 0 means that no listed
 * class fits.
 */
#include "Krel/CooperativeVisitor.hpp"

#include <algorithm>
#include <deque>

#include "Krel/Exception.hpp"
#include "Records.hpp"
#include "Tamsk/ModuleObjectDeleter.hpp"

namespace Krel {
namespace CooperativeVisitor {

VisitorBase::~VisitorBase() = default;

namespace internal {

void registerModuleObject(void* object, void (*deleter)(void*)) {
    Tamsk::ModuleObjectDeleter::instance().add(object, deleter);
}

DispatchResolver::DispatchResolver(std::vector<ImmutableClass> listed) : fListed(std::move(listed)) {}

std::size_t DispatchResolver::entryFor(const ClassObject& object) const {
    if (!object.isValid())
        assertionFailed("krel/CooperativeVisitor", __LINE__, __PRETTY_FUNCTION__, "Visitation on null object");
    const auto* rec = static_cast<const Krel::internal::ObjectRecord*>(object.getInterface());
    const Krel::internal::ClassDesc* cls = rec->cls;
    // A negative slot means not searched yet. A 0 is a real answer, no entry, and is cached like
    // the others.
    if (cls->index < fCache.size() && fCache[cls->index] >= 0)
        return static_cast<std::size_t>(fCache[cls->index]);
    const std::size_t entry = entryForClass(ImmutableClass(cls));
    // New slots start as -1: index 5 on an empty cache makes six slots, five of them still
    // unknown.
    if (fCache.size() <= cls->index)
        fCache.resize(cls->index + 1, -1);
    fCache[cls->index] = static_cast<std::int32_t>(entry);
    return entry;
}

std::size_t DispatchResolver::entryForClass(const ImmutableClass& cls) const {
    auto listedAt = [this](const Krel::internal::ClassDesc* c) -> std::size_t {
        for (std::size_t i = 0; i < fListed.size(); ++i)
            if (fListed[i].desc() == c)
                return i + 1;
        return 0;
    };
    // The exact class, else the nearest base with an entry, breadth first in declaration order.
    std::deque<const Krel::internal::ClassDesc*> queue{cls.classDesc()};
    std::vector<const Krel::internal::ClassDesc*> seen;
    while (!queue.empty()) {
        const Krel::internal::ClassDesc* c = queue.front();
        queue.pop_front();
        // A base reached by two paths is looked at once. If C has bases A and B, and both derive
        // from D, the order is C, A, B, D, so a listed B wins over a listed D.
        if (!c || std::find(seen.begin(), seen.end(), c) != seen.end())
            continue;
        seen.push_back(c);
        if (const std::size_t e = listedAt(c))
            return e;
        for (const Krel::internal::ClassDesc* s : c->supers)
            queue.push_back(s);
    }
    return 0;
}

} // namespace internal
} // namespace CooperativeVisitor
} // namespace Krel
