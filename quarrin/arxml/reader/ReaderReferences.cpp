// Reference resolution. A reference names its target by path; with UUIDs the objects are known by
// their UUIDs, so the UUIDs read under a path are tried first. Some elements are created under
// another path than the one by which others refer to them; their handlers record aliases, which
// the reader follows (updateReference).
#include "arxml/reader/ReaderCore.hpp"

#include "Krel/UserMessage.hpp"

#include <utility>

#include "Krel/Domain.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/reader/ReaderInParts.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::LinkedElement;
using Krel::Serializer::Reference;


std::size_t Impl::registrationOf(const std::u16string& path) const {
    // Aliases are followed by text, one path at a time.
    if (followsAliases() || path.empty()) return Krel::Serializer::Resolver::kNoRegistration;
    const PathIndex::Node node = paths.findQuietly(path);
    if (node == PathIndex::kNone) return Krel::Serializer::Resolver::kNoRegistration;
    const UuidList uuids = paths.uuids(node);
    return uuids.empty() ? Krel::Serializer::Resolver::kNoRegistration : resolver->registrationOf(uuids.front());
}

std::vector<std::size_t> Impl::registrationsOf(const std::vector<const std::u16string*>& texts) const {
    std::vector<std::size_t> registrations(texts.size(), Krel::Serializer::Resolver::kNoRegistration);
    inParts(texts.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) registrations[i] = registrationOf(*texts[i]);
    });
    return registrations;
}

namespace {

// The object `look` finds for the first of the UUIDs read under the path of `node` (kNone: a path
// not read) that names one, else for the id of the element read there without a UUID
// (PathIndex::idOf), else for the path itself, whose Krel::String `pathText` gives only when
// neither answers: the objects of earlier imports, and those the reader makes under a path, are
// known by it.
template <class Look, class PathText>
Krel::ClassObject firstAnswer(const PathIndex& paths, PathIndex::Node node, Look&& look, PathText&& pathText) {
    if (node != PathIndex::kNone) {
        for (const Krel::String& uuid : paths.uuids(node)) {
            const Krel::ClassObject object = look(uuid);
            if (object.isValid()) return object;
        }
        if (paths.withoutUuid(node)) {
            const Krel::ClassObject object = look(PathIndex::idOf(node));
            if (object.isValid()) return object;
        }
    }
    return look(pathText());
}

// The look-up of what this import registered, without the objects of earlier imports.
auto registeredIn(const Krel::Serializer::Resolver& resolver) {
    return [&resolver](const Krel::String& id) { return resolver.findRegistered(id); };
}

// firstAnswer through the resolver's whole look-up, earlier imports included.
template <class PathText>
Krel::ClassObject resolveUpdated(const Krel::Serializer::Resolver& resolver, const PathIndex& paths,
                                 PathIndex::Node node, PathText&& pathText) {
    return firstAnswer(paths, node, [&resolver](const Krel::String& id) { return resolver.resolveReference(id); },
                       std::forward<PathText>(pathText));
}

} // namespace

Krel::ClassObject Impl::resolveReference(const std::u16string& path) {
    // Most paths have no alias: they are looked up as they are, without a copy.
    const bool aliased = isAliased(path);
    const std::u16string updated = aliased ? updateReference(path) : std::u16string();
    const std::u16string& p = aliased ? updated : path;
    return resolveUpdated(*resolver, paths, paths.find(p), [&] { return Krel::String(p); });
}

Krel::ClassObject Impl::resolveReference(const std::u16string& path, std::size_t registration) {
    // The first UUID read under the path answers when its registration holds a live object: the
    // registration stays where it is, and a later one under that UUID replaces its object there.
    if (registration != Krel::Serializer::Resolver::kNoRegistration) {
        const Krel::ClassObject object = resolver->registeredAt(registration);
        if (object.isValid()) return object;
    }
    return resolveReference(path);
}

void Impl::fetchAhead(const std::vector<std::size_t>& registrations, std::size_t i) const noexcept {
    using Krel::Serializer::Resolver;
    // Each registration is fetched some answers before it is taken, and its object some answers
    // later, once the registration has come: both lie at random in memory, and taking an answer
    // is quick beside a wait for memory.
    constexpr std::size_t kRegistrationAhead = 32;
    constexpr std::size_t kObjectAhead = 16;
    if (i + kRegistrationAhead < registrations.size() &&
        registrations[i + kRegistrationAhead] != Resolver::kNoRegistration)
        resolver->prefetchRegistration(registrations[i + kRegistrationAhead]);
    if (i + kObjectAhead < registrations.size() && registrations[i + kObjectAhead] != Resolver::kNoRegistration)
        resolver->prefetchRegisteredObject(registrations[i + kObjectAhead]);
}

std::vector<Krel::ClassObject> Impl::resolveAll(const std::vector<const std::u16string*>& texts) {
    return resolveAll(texts, registeredObjectsOf(texts));
}

std::vector<Krel::ClassObject> Impl::registeredObjectsOf(const std::vector<const std::u16string*>& texts) const {
    return registeredObjectsAt(registrationsOf(texts));
}

std::vector<Krel::ClassObject> Impl::registeredObjectsAt(const std::vector<std::size_t>& registrations) const {
    std::vector<Krel::ClassObject> objects(registrations.size());
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        fetchAhead(registrations, i);
        if (registrations[i] == Krel::Serializer::Resolver::kNoRegistration) continue;
        Krel::ClassObject object = resolver->registeredAt(registrations[i]);
        if (object.isValid()) objects[i] = std::move(object);
    }
    return objects;
}

std::vector<Krel::ClassObject> Impl::resolveAll(const std::vector<const std::u16string*>& texts,
                                                std::vector<Krel::ClassObject> registered) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (registered[i].isNull()) registered[i] = resolveReference(*texts[i]);
    return registered;
}

Krel::ClassObject Impl::resolveReference(PathIndex::Node node) {
    // Aliases are looked up by text: with any, the path goes the way of every other.
    if (followsAliases()) return resolveReference(paths.path(node));
    // The node is the one the index has for the path: its UUIDs are those the path look-up finds.
    return resolveUpdated(*resolver, paths, node, [&] { return Krel::String(paths.path(node)); });
}

Krel::ClassObject Impl::resolveReadElement(const std::u16string& path) {
    const std::u16string updated = isAliased(path) ? updateReference(path) : path;
    return firstAnswer(paths, paths.find(updated), registeredIn(*resolver), [&] { return Krel::String(updated); });
}

Krel::ClassObject Impl::resolveReadElement(PathIndex::Node node) {
    // Aliases are looked up by text; without any, the node's UUIDs are those of its path.
    if (followsAliases()) return resolveReadElement(paths.path(node));
    return firstAnswer(paths, node, registeredIn(*resolver), [&] { return Krel::String(paths.path(node)); });
}

Krel::ClassObject Impl::resolveReferenceText(const Krel::String& path) {
    if (followsAliases()) return resolveReference(std::u16string(path.view()));
    // The UUIDs and the id read under the path, by the path's node; the node of the last
    // path found is taken again for an equal text instead of being looked up piece by piece, and
    // so is the answer for the last path not found while the index has had no node added.
    PathIndex::Node node = PathIndex::kNone;
    if (lastResolvedNode != PathIndex::kNone && lastResolvedPath == path) {
        node = lastResolvedNode;
    } else if (!(lastMissedIndexSize == paths.size() && lastMissedPath == path)) {
        node = paths.find(path.view());
        if (node != PathIndex::kNone) {
            lastResolvedPath = path;
            lastResolvedNode = node;
        } else {
            lastMissedPath = path;
            lastMissedIndexSize = paths.size();
        }
    }
    return resolveUpdated(*resolver, paths, node, [&]() -> const Krel::String& { return path; });
}

LinkedElement Impl::handleReferences(const Krel::String&, const Reference& ref) {
    if (ref.value.empty()) return LinkedElement();
    const Krel::ClassObject target = resolveReferenceText(ref.value);
    if (target.isValid()) return LinkedElement(ref.object, ref.property, target);
    // No file defined the target: the reference is set to a stand-in here, in its place among the
    // references of its property, and the framework is told nothing was linked, so that it reports
    // the reference as unresolved with its file and line, as for any missing target.
    if (ref.object.isValid() && ref.property.isValid()) {
        const Krel::ClassObject standIn = standInTarget(ref);
        if (standIn.isValid()) merger->setProperty(ref.object, ref.property, standIn);
    }
    return LinkedElement();
}

Krel::ClassObject Impl::standInTarget(const Reference& ref) {
    const Krel::ImmutableClass type(ref.property.getType());
    if (!type.isValid() || Krel::isDataType(type)) return Krel::ClassObject();
    auto made = standInClasses.find(type.desc());
    if (made == standInClasses.end()) {
        // The type itself, else the first class of the registry that specialises it.
        Krel::ImmutableClass chosen;
        if (!type.isAbstract()) {
            chosen = type;
        } else {
            for (const Krel::ImmutableClass& cls : Krel::DomainRegistry::instance().getClasses()) {
                if (!cls.isAbstract() && cls.conformsTo(type)) {
                    chosen = cls;
                    break;
                }
            }
        }
        made = standInClasses.emplace(type.desc(), chosen).first;
    }
    const Krel::ImmutableClass cls = made->second;
    if (!cls.isValid()) return Krel::ClassObject();
    Krel::ClassObject& standIn = standIns[StandInKey(ref.value, cls.desc())];
    if (standIn.isValid()) return standIn;
    standIn = Krel::createFactory(Krel::getPackageUri(cls), ref.object.getModel()).create(cls.getQualifiedName());
    if (!standIn.isValid()) return standIn;
    const std::u16string_view path = ref.value.view();
    const std::size_t slash = path.rfind(u'/');
    const Krel::ImmutableProperty name = cls.getProperty("Name");
    if (name.isValid())
        standIn.setFromText("Name", Krel::String(slash == std::u16string_view::npos ? path : path.substr(slash + 1)));
    // The stand-in keeps the reference's own texts, the DEST under the kind of the file's schema.
    static const Krel::String kOrgPath(kOrgPathKind);
    static const Krel::String kReferenceDest(kReferenceDestKind);
    static const Krel::String kRelease3ReferenceDest(kRelease3ReferenceDestKind);
    ToolInfoHelper::setExternalText(standIn, kOrgPath, ref.value);
    if (const Krel::String* dest = referenceDests.find(ref.value))
        ToolInfoHelper::setExternalText(
            standIn, workingNamespace == tags::kAutosarNamespace ? kReferenceDest : kRelease3ReferenceDest, *dest);
    return standIn;
}

void Impl::processReferenceElement(Krel::ClassObject object, Krel::ImmutableProperty property, const Context& context) {
    const Krel::ClassObject target = resolveReferenceText(context.value());
    if (target.isValid()) {
        merger->setProperty(object, property, target);
        return;
    }
    // A target that no file defined: the reference keeps its path through a stand-in, as the
    // references the framework resolves do.
    if (object.isValid() && property.isValid() && !context.isProxy()) {
        Reference ref;
        ref.object = object;
        ref.property = property;
        ref.roleName = context.roleName();
        ref.value = context.value();
        ref.typeName = context.typeName();
        const Krel::ClassObject standIn = standInTarget(ref);
        if (standIn.isValid()) {
            merger->setProperty(object, property, standIn);
            // Reported as the framework reports the references it leaves unresolved.
            if (Krel::UserMessage::MessageStream* stream = krelGetMessageStream()) {
                const Tamsk::Location location = getLocation(context);
                Krel::UserMessage message(Krel::UserMessage::Warning, "Krel serializer unresolvedReference", "Krel",
                                          Krel::String(u"Unresolved reference '") + context.value() + u"' (" +
                                              context.roleName() + u")",
                                          "Krel:serializer");
                message.file = location.getFileName();
                message.line = static_cast<int>(location.getLine());
                stream->addMessage(message);
            }
            return;
        }
    }
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderCannotResolve(context.value().str(),
                                                                                  location.getFileName(),
                                                                                  location.getLine()));
}

} // namespace Transforms
} // namespace mmArplatform
