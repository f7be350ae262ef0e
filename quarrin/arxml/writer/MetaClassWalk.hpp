#pragma once
// One walk of a model that finds the objects of several metaclasses at once (the writer caches).
#include <vector>

#include "Krel/Object.hpp"

namespace mmArplatform {
namespace Transforms {

// The objects below `root` (not the root itself) whose metaclass is exactly one of `metaClasses`
// (no subclasses): one list per class, in the order of `metaClasses`, each holding what
// utils::ModelFinder::findObjectByMetaClass(root, class, true) finds, in its order (depth first,
// each object before its contents). The walk looks only into the composite properties whose values
// the metamodel lets be, or contain at some depth, an object of one of the classes; the rest of the
// model is not visited. An invalid root raises "1 or more arguments are not valid".
std::vector<std::vector<Krel::ClassObject>> findObjectsOfMetaClasses(const Krel::ClassObject& root,
                                                                     const std::vector<Krel::ImmutableClass>& metaClasses);

} // namespace Transforms
} // namespace mmArplatform
