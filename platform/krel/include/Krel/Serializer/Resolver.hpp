#pragma once
// Krel::Serializer::Resolver: the objects of an import by id, for reference resolution.
//
// The XMI reader registers every object an element Context creates or matches under the Context's
// value, at once, so resolveReference answers during the parse for everything read so far. Readers
// register objects they make themselves (proxies) the same way.
//
// Objects imported earlier: while a read runs, the reader gives the resolver the domain it reads
// into and the merger's tool id. An id the resolver does not know is then looked up among the
// objects that domain had when the read began (the read registers the ones it makes): first as an
// external id stored under the tool id (a UUID), then as a qualified name — the names of the named
// objects on the containment path below the top object's children (the AUTOSAR root), "/" +
// "/"-joined, a "." inside a name also separating ("/Pkg/Types/Speed"). The domain index is built
// on the first such miss and dropped when the read ends.
#include <cstddef>
#include <memory>

#include "Krel/Object.hpp"

namespace Krel {
namespace Serializer {

class Resolver {
public:
    Resolver();
    virtual ~Resolver();
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;

    // Afterwards resolveReference(id) answers with object; a later registration replaces an earlier one.
    void registerElement(const String& id, const ClassObject& object);
    // Says that registerElement with this id comes next, so that the registry's memory for it is
    // fetched meanwhile. Changes nothing else.
    void expectElement(const String& id) noexcept;
    // Says that about `count` more registrations are to come (an estimate), so that the registry
    // makes room for them at once. Changes nothing else.
    void expectElements(std::size_t count);
    // The live object registered under exactly that text (no normalisation); else, while a domain is
    // attached, the domain's object with that UUID or qualified name; else null.
    ClassObject resolveReference(const String& id) const;
    // Only what was registered, without the domain.
    ClassObject findRegistered(const String& id) const;
    // The same, for a caller that asks for ids in about the order they were registered, with the
    // texts they were registered with: the registrations just after `cursor` are tried first, and
    // `cursor` follows the registration found. Start it at 0.
    ClassObject findRegisteredFrom(const String& id, std::size_t& cursor) const;
    std::size_t registeredCount() const;
    // The number of the registration under exactly that text, kNoRegistration when there is none,
    // for a caller with many ids to look up before it needs their objects. It makes no handle and
    // changes nothing, so several threads may ask at once while nothing is registered or expected.
    static constexpr std::size_t kNoRegistration = static_cast<std::size_t>(-1);
    std::size_t registrationOf(const String& id) const noexcept;
    // The same for ids asked for in about the order they were registered, as findRegisteredFrom.
    std::size_t registrationOf(const String& id, std::size_t& cursor) const noexcept;
    // The live object of a registration numbered by registrationOf (a later registration under the
    // same id replaces it in place); null when it holds none. Several threads may ask at once while
    // nothing is registered: the handle's count is atomic.
    ClassObject registeredAt(std::size_t registration) const;
    // Starts fetching what registeredAt(registration) reads: the registration, or (reading the
    // registration) its object. Changes nothing.
    void prefetchRegistration(std::size_t registration) const noexcept;
    void prefetchRegisteredObject(std::size_t registration) const noexcept;

    // The domain for ids not registered (set by the reader for the duration of a read). A null model
    // detaches it.
    void attachDomain(const Model& model, const String& toolId);
    void detachDomain();

    // Empties the registry, handing its ids and tables back instead of freeing them: the objects are
    // let go here, so that what is returned holds memory alone and may be freed on any thread (a
    // read registers most elements it reads). Null when the holder cannot be made: the registry is
    // then emptied here.
    std::shared_ptr<void> takeRegistered() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

} // namespace Serializer
} // namespace Krel
