// Port prototypes. A port's class follows the kind of its interface, which may not have been read
// yet: the port records what its children give, sorts it at its end into port-info blocks by data
// element or operation (then its variation point), files the record under its path and hands on a
// proxy reference that the proxy resolution turns into the port (ReaderProxies.cpp).
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <algorithm>
#include <utility>

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ProxyKinds.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

// The role of the placeholder a port records under; it never leaves the reader.
const Krel::String kPlaceholderRole = u"foo_bar";
const Krel::String kRoleInfoNv = u"Info";
const Krel::String kRoleVariationPoint = u"variationPoint";
const Krel::String kRoleType = u"Type";
const Krel::String kRoleInitValue = u"InitValue";
const std::u16string kNotSpecified = u"[not specified]";
const Krel::String kComSpecOrAnnotation = u"comSpec or annotation";

const Impl::ScopeRow kPortScope[] = {
    QZ_ENTER(tags::kVariationPoint, processVariationPoint),
};
const Impl::ScopeTable kPortScopeTable(kPortScope);

// The interface reference of each port element.
const Impl::ScopeRow kProvidedInterfaceRow[] = {QZ_LEAVE(tags::kProvidedInterfaceTref, postProcessTypeReference)};
const Impl::ScopeRow kRequiredInterfaceRow[] = {QZ_LEAVE(tags::kRequiredInterfaceTref, postProcessTypeReference)};
const Impl::ScopeRow kProvidedRequiredInterfaceRow[] = {
    QZ_LEAVE(tags::kProvidedRequiredInterfaceTref, postProcessTypeReference)};

bool isInfoRole(const Krel::String& role) { return role == portNames::Port::kRoleInfo || role == kRoleInfoNv; }

// The classes a receiver com spec or annotation read on a parameter interface becomes.
struct ConversionRow {
    const Krel::String& from;
    const Krel::String& to;
    const char* comSpecTag;  // null: not a com spec
};
const ConversionRow kParameterConversions[] = {
    {portNames::DataReceiverQueuedPortComSpec::kClass, portNames::ParameterReceiverPortComSpec::kClass,
     "QUEUED-RECEIVER-COM-SPEC"},
    {portNames::DataReceiverNonqueuedPortComSpec::kClass, portNames::ParameterReceiverPortComSpec::kClass,
     "NONQUEUED-RECEIVER-COM-SPEC"},
    {portNames::DataReceiverPortAnnotation::kClass, portNames::ParameterReceiverPortAnnotation::kClass, nullptr},
    {portNames::DataReceiverPortInfo::kClass, portNames::ParameterReceiverPortInfo::kClass, nullptr},
};

// The blocks of each key joined into one port info, the keys in the order of their code units: the
// info is the last block's (its class wins), holding the content of every block of the key in the
// order read and the first reference to the data element or operation.
ContextSequence joinPortInfosByKey(ReaderCore::PortInfoBlocks& blocks, const ContextSequence& recorded,
                                   std::size_t room) {
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const ReaderCore::PortInfoBlock& a, const ReaderCore::PortInfoBlock& b) {
                         return a.key.view() < b.key.view();
                     });
    std::size_t size = room;
    for (const ReaderCore::PortInfoBlock& block : blocks) size += block.end - block.begin;
    ContextSequence result;
    result.reserve(size);
    for (std::size_t first = 0; first < blocks.size();) {
        std::size_t last = first;
        while (last + 1 < blocks.size() && blocks[last + 1].key.view() == blocks[first].key.view()) ++last;
        result.addContext(recorded[blocks[last].begin]);
        bool referenced = false;
        for (std::size_t b = first; b <= last; ++b)
            for (std::size_t i = blocks[b].begin + 1; i + 1 < blocks[b].end; ++i) {
                const Context& c = recorded[i];
                const Krel::String& role = c.roleName();
                if (c.isReference() && (role == portNames::DataPortInfo::kRoleDataElements ||
                                        role == portNames::ClientServerPortInfo::kRoleOperations)) {
                    if (referenced) continue;
                    referenced = true;
                }
                result.addContext(c);
            }
        result.addContext(recorded[blocks[last].end - 1]);
        first = last + 1;
    }
    return result;
}

} // namespace

const Impl::PortRows Impl::kPortRows = {
    {kProvidedInterfaceRow, kRequiredInterfaceRow, kProvidedRequiredInterfaceRow},
    &kPortScopeTable,
    tags::kParameterInterface,
    kRoleInitValue,
    false,
    false,
};

ContextSequence Impl::processPRPortPrototype(const Context& context) {
    return processPortPrototype(tags::kProvidedRequiredInterfaceTref, PortKind::ProvidedRequiredPort, context);
}
ContextSequence Impl::postProcessPRPortPrototype(const Context& context) {
    return postProcessPortPrototype(tags::kProvidedRequiredInterfaceTref, PortKind::ProvidedRequiredPort, context);
}

// --- Shared by both schemas --------------------------------------------------------------------------

ContextSequence ReaderCore::processRPortPrototype(const Context& context) {
    return processPortPrototype(tags::kRequiredInterfaceTref, PortKind::RequiredPort, context);
}
ContextSequence ReaderCore::postProcessRPortPrototype(const Context& context) {
    return postProcessPortPrototype(tags::kRequiredInterfaceTref, PortKind::RequiredPort, context);
}
ContextSequence ReaderCore::processPPortPrototype(const Context& context) {
    return processPortPrototype(tags::kProvidedInterfaceTref, PortKind::ProvidedPort, context);
}
ContextSequence ReaderCore::postProcessPPortPrototype(const Context& context) {
    return postProcessPortPrototype(tags::kProvidedInterfaceTref, PortKind::ProvidedPort, context);
}

ContextSequence ReaderCore::processPortPrototype(const Krel::String&, PortKind kind, const Context& context) {
    pushScope();
    recording = true;
    registerIdentifiable(context, &ReaderCore::processShortName);
    registerComSpecs(kind);
    registerPortAnnotations();
    registerScope(portRows->interfaceRows[static_cast<std::size_t>(kind)]);
    if (portRows->portScope) registerScope(*portRows->portScope);
    lookAheadContext = createAutosarContext(kPlaceholderRole, Krel::String(), Krel::String(), Krel::String());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPortPrototype(const Krel::String&, PortKind kind, const Context& context) {
    ContextSequence result;
    const std::u16string portPath = getQualifiedName(std::u16string());
    // The text of the proxy reference and the key of the record.
    const Krel::String portPathText(portPath);
    // The record goes into its table below, once the recorded Contexts are sorted out.
    portProxies.prefetch(portPathText);
    const Tamsk::Location portEnd = getLocation(context);
    PortProxy proxy;
    proxy.elementId = lookAheadContext.value();
    Context interfaceRef;
    ContextSequence variationPoint;
    // The port-info blocks as ranges of the recorded Contexts, each with its key: they are copied
    // once, into the joined contents, instead of into a sequence per block first.
    PortInfoBlocks blocks;
    std::size_t blockBegin = 0;
    Krel::String blockKey;
    // What the block being read holds, for the message when it is discarded.
    const Krel::String* blockPart = &kComSpecOrAnnotation;
    bool inBlock = false;
    bool inVariationPoint = false;
    // The recorded Contexts are completed where they stand: the sequence is dropped below.
    for (std::size_t i = 0; i < pendingSequence.size(); ++i) {
        Context& c = pendingSequence[i];
        if (c.location().getFileName().empty()) c.setLocation(portEnd);
        const Krel::String& role = c.roleName();
        if (!inBlock && !(c.isElement() && isInfoRole(role))) {
            if (inVariationPoint || (c.isElement() && role == kRoleVariationPoint)) {
                // Room for the rest of the record at once: the variation point takes most of it.
                if (variationPoint.empty()) variationPoint.reserve(pendingSequence.size() - i);
                variationPoint.addContext(c);
                if (role == kRoleVariationPoint) inVariationPoint = !c.isEndElement();
            } else if (c.isReference() && role == kRoleType) {
                // The port's end is where messages about making the port point.
                result.addContext(createProxyReference(proxykinds::kPortPrototypeProxy, componentNames::Component::kRoleOwnedPort,
                                                       portPathText, Context(), portEnd));
                proxy.interfacePath = c.value();
                proxy.interfaceDest = c.typeName();
                proxy.kind = kind;
                interfaceRef = c;
            } else if (c.isAttribute() && role == foundationNames::NamedElement::kRoleName) {
                proxy.name = c.value();
            }
            continue;
        }
        if (!inBlock) blockBegin = i;
        if (c.isReference() &&
            (role == portNames::DataPortInfo::kRoleDataElements || role == portNames::ClientServerPortInfo::kRoleOperations))
            blockKey = c.value();
        if (portRows->namesDiscardedPart && c.isElement() && !c.isEndElement() &&
            (role == portNames::PortInfo::kRoleComSpec || role == portNames::PortInfo::kRoleAnnotation))
            blockPart = role == portNames::PortInfo::kRoleComSpec ? &portNames::PortInfo::kRoleComSpec
                                                                  : &portNames::PortInfo::kRoleAnnotation;
        inBlock = true;
        if (c.isEndElement() && isInfoRole(role)) {
            if (blockKey.empty()) {
                const Tamsk::Location location = c.location();
                Utils::pushMsg(Krel::UserMessage::Warning,
                               qdk::autosar::xmlReaderDiscardingPortInfo(std::u16string(blockPart->view()), portPath,
                                                                         location.getFileName(), location.getLine()));
            } else {
                blocks.push_back({std::move(blockKey), blockBegin, i + 1});
            }
            blockKey = Krel::String();
            blockPart = &kComSpecOrAnnotation;
            inBlock = false;
        }
    }
    ContextSequence contents = joinPortInfoSequences(blocks, pendingSequence, variationPoint.size());
    contents.append(variationPoint);
    fixPortInfos(contents, interfaceRef);
    if (!proxy.interfacePath.empty()) {
        if (!portContextShapes) portContextShapes = std::make_shared<PortContextShapes>();
        proxy.contents = PortContents(contents, portContextShapes);
        portProxies.emplace(portPathText, std::move(proxy));
    } else {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderNoSuchInterface(portPath, portEnd.getFileName(), portEnd.getLine()));
    }
    recording = false;
    resetLookAhead();
    postProcessIdentifiableElement(context);
    return result;
}

ContextSequence ReaderCore::joinPortInfoSequences(PortInfoBlocks& blocks, const ContextSequence& recorded,
                                                  std::size_t room) {
    if (portRows->joinsBlocksOfOneKey) return joinPortInfosByKey(blocks, recorded, room);
    // As the file has them, so that the com specs of a port come back in its order; a later block of
    // a key joins the blocks read before of that key. A port has few blocks: each later one is moved
    // back behind the last earlier block of its key, which keeps the order of the rest.
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        std::size_t last = i;
        for (std::size_t j = 0; j < i; ++j)
            if (blocks[j].key.view() == blocks[i].key.view()) last = j;
        for (std::size_t j = i; j > last + 1 && last != i; --j) std::swap(blocks[j], blocks[j - 1]);
    }
    std::size_t size = room;
    for (const PortInfoBlock& block : blocks) size += block.end - block.begin;
    ContextSequence result;
    result.reserve(size);
    for (const PortInfoBlock& block : blocks)
        for (std::size_t i = block.begin; i < block.end; ++i) result.addContext(recorded[i]);
    return result;
}

void ReaderCore::fixPortInfos(ContextSequence& contents, const Context& interfaceRef) {
    if (!(interfaceRef.typeName() == portRows->parameterInterfaceDest) || contents.empty()) return;
    std::u16string dataElement = kNotSpecified;
    const char* comSpecTag = nullptr;
    Context comSpec;
    // Inside a converted com spec: how many elements are open (the com spec counted), and whether
    // the element open at its first level is its initial value, which the converted com spec keeps.
    // Its attribute values and other content (a filter) are dropped.
    int depth = 0;
    bool keeping = false;
    ContextSequence output;
    for (const Context& c : contents) {
        if (c.isReference() && c.roleName() == portNames::DataPortInfo::kRoleDataElements)
            dataElement = std::u16string(c.value().view());
        if (depth > 0) {
            if (c.isElement()) depth += c.isEndElement() ? -1 : 1;
            if (depth > 0) {
                const bool kept = c.roleName() == portRows->keptInitValueRole;
                if (depth == 2 && c.isElement() && !c.isEndElement() && kept) keeping = true;
                // A reference to the initial value stands in the com spec itself.
                if (keeping || (depth == 1 && !c.isElement() && kept)) output.addContext(c);
                if (depth == 1) keeping = false;
                continue;
            }
        }
        const ConversionRow* conversion = nullptr;
        if (c.isElement())
            for (const ConversionRow& row : kParameterConversions)
                if (c.typeName() == row.from) conversion = &row;
        if (!conversion) {
            output.addContext(c);
            continue;
        }
        Context replacement = createElement(
            conversion->to, c.roleName(),
            Krel::String(getUniqueIdentifier(getQualifiedName(std::u16string()), shortClassNameOf(conversion->to))),
            Context());
        if (c.isEndElement()) replacement.setIsEndElement(true);
        replacement.setLocation(c.location());
        if (conversion->comSpecTag && !c.isEndElement()) {
            comSpec = c;
            comSpecTag = conversion->comSpecTag;
            depth = 1;
            output.addContext(replacement);
            continue;
        }
        output.addContext(replacement);
        if (c.isEndElement() && c.typeName() == portNames::DataReceiverPortInfo::kClass) {
            if (comSpecTag) {
                const Tamsk::Location location = comSpec.location();
                Utils::pushMsg(Krel::UserMessage::Warning,
                               qdk::autosar::xmlReaderCalprmComSpec(Krel::String(comSpecTag).str(),
                                                                    getQualifiedName(std::u16string()), dataElement,
                                                                    location.getFileName(), location.getLine()));
            }
            dataElement = kNotSpecified;
            comSpecTag = nullptr;
        }
    }
    contents = std::move(output);
}

} // namespace Transforms
} // namespace mmArplatform
