#pragma once
// The property lists the matcher and the comparator walk, worked out once per metaclass: the walks
// ask for them at every object, and they depend on nothing but the metaclass.
#include <unordered_map>
#include <vector>

#include "Krel/Object.hpp"

namespace mmArplatform {
namespace matcher {

class CompositePropertyCache {
public:
    using Properties = std::vector<Krel::ImmutableProperty>;

    // ModelFinder::getCompositeAttributes of the object, as a list.
    const Properties& compositeProperties(const Krel::ClassObject& object);

    // The entry of a metaclass, made by `make` on first use.
    template <class Make>
    const Properties& forClass(const Krel::ImmutableClass& metaClass, Make make) {
        auto found = fOther.find(metaClass.desc());
        if (found == fOther.end()) found = fOther.emplace(metaClass.desc(), make()).first;
        return found->second;
    }

private:
    std::unordered_map<const void*, Properties> fComposite;
    std::unordered_map<const void*, Properties> fOther;
};

} // namespace matcher
} // namespace mmArplatform
