/*
 * Asks ModelFinder at the first object of a metaclass and answers later objects from the stored
 * list.
 */
#include "matcher/CompositePropertyCache.hpp"

#include "quarrin/arxml/utils/ModelFinder.hpp"

namespace mmArplatform {
namespace matcher {

const CompositePropertyCache::Properties& CompositePropertyCache::compositeProperties(const Krel::ClassObject& object) {
    const void* const key = object.getMetaClass().desc();
    auto found = fComposite.find(key);
    if (found == fComposite.end()) {
        const Krel::Sequence<Krel::ImmutableProperty> list = utils::ModelFinder::getCompositeAttributes(object);
        found = fComposite.emplace(key, Properties(list.begin(), list.end())).first;
    }
    // Callers recurse while iterating this list, adding entries; the reference survives because
    // rehashing an unordered_map does not move its elements.
    return found->second;
}

} // namespace matcher
} // namespace mmArplatform
