// Reference resolution. A reference names its target by path; with UUIDs the objects are known by
// their UUIDs, so the UUIDs read under a path are tried first. Some elements are created under
// another path than the one by which others refer to them; their handlers record aliases.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <unordered_set>

#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::LinkedElement;
using Krel::Serializer::Reference;

std::u16string Impl::updateReference(const std::u16string& path) const {
    std::u16string current = path;
    // A cycle of aliases ends at the last path before the first repeat.
    std::unordered_set<std::u16string> seen;
    for (;;) {
        const auto alias = referenceAliases.find(current);
        if (alias == referenceAliases.end() || alias->second.empty() || alias->second == current) return current;
        seen.insert(current);
        if (seen.count(alias->second) != 0) return current;
        current = alias->second;
    }
}

Krel::ClassObject Impl::resolveReference(const std::u16string& path) {
    const std::u16string p = updateReference(path);
    const auto range = pathToUuid.equal_range(p);
    for (auto it = range.first; it != range.second; ++it) {
        const Krel::ClassObject object = resolver->resolveReference(Krel::String(it->second));
        if (object.isValid()) return object;
    }
    return resolver->resolveReference(Krel::String(p));
}

LinkedElement Impl::handleReferences(const Krel::String&, const Reference& ref) {
    if (ref.value.empty()) return LinkedElement();
    const Krel::ClassObject target = resolveReference(ref.value.str());
    if (!target.isValid()) return LinkedElement();
    return LinkedElement(ref.object, ref.property, target);
}

void Impl::processReferenceElement(Krel::ClassObject object, Krel::ImmutableProperty property, const Context& context) {
    const Krel::ClassObject target = resolveReference(context.value().str());
    if (target.isValid()) {
        merger->setProperty(object, property, target);
        return;
    }
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderCannotResolve(context.value().str(),
                                                                                  location.getFileName(),
                                                                                  location.getLine()));
}

} // namespace Transforms
} // namespace mmArplatform
