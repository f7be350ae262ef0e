// The passes after all files of an import. Shared by the readers of both schemas (ReaderCore):
//   storeRecordedToolInfo    keeps as tool information what the model has no place for but an
//                            export needs: the per-language texts of identifiables and the scales
//                            of compu methods (a compu method read without CATEGORY first takes the
//                            category its types imply), with steps of the reader's own among them;
//   tooManyUuidsCheck        reports elements read with conflicting UUIDs.
// The AUTOSAR 4.0 reader's, in the order its postProcessModel runs them:
//   SetIdentifiableToolInfo  the shared pass, completing lookup tables and type references
//                            (ReaderLookupTables.cpp) while it runs, and keeping the data of SW base
//                            types too;
//   tooManyUuidsCheck        once per path;
//   setDataElementFlowDataInvalidationPolicies  sets the invalidation policies read in interfaces
//                            on their data elements.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <limits>
#include <system_error>
#include <tuple>

#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Transaction.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/SwBaseTypeInfo.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/reader/ReaderInParts.hpp"
#include "quarrin/arxml/Utils.hpp"
#include "quarrin/arxml/utils/String.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
namespace mt = Velmora::metamodel::types;
namespace mi = Velmora::metamodel::arplatform::interface;

namespace {

const Krel::String kIdentifiableInfo(u"IDENTIFIABLE_INFO");
const Krel::String kCompuMethodInfo(u"CompuMethodInfo");

std::u16string compact(double value) { return utils::String::getRealStringCompact(value); }

// A fixed-point type whose scaling is the identity within this tolerance says nothing about its
// compu method.
constexpr double kScalingTolerance = 1e-4;

// The category that the compu method's types imply, for a method read without CATEGORY: the first
// type that decides gives it. False when none decides.
bool deriveCompuMethodCategory(const mt::CompuMethod& method, bool hasText, bool hasRational,
                               mt::CompuMethodCategory& category, std::u16string& text) {
    for (const mt::PrimitiveType& type : method.Types()) {
        const mt::FixedPoint fixed(type);
        if (fixed.isValid()) {
            if (std::fabs(fixed.bias().value()) > kScalingTolerance ||
                std::fabs(fixed.Slope().value() - 1.0) > kScalingTolerance) {
                const bool both = hasText && hasRational;
                category = both ? mt::CompuMethodCategory::LinearAndTextTable : mt::CompuMethodCategory::Linear;
                text = both ? u"SCALE_LINEAR_AND_TEXTTABLE" : u"LINEAR";
                return true;
            }
            continue;
        }
        if (mt::Enumeration(type).isValid()) {
            category = mt::CompuMethodCategory::TextTable;
            text = u"TEXTTABLE";
            return true;
        }
        if (mt::FloatingPoint(type).isValid() && hasText && hasRational) {
            category = mt::CompuMethodCategory::LinearAndTextTable;
            text = u"SCALE_LINEAR_AND_TEXTTABLE";
            return true;
        }
    }
    return false;
}

// The paths of entries of a path table.
template <class Entry>
std::vector<const std::u16string*> keysOf(const std::vector<Entry*>& entries) {
    std::vector<const std::u16string*> keys;
    keys.reserve(entries.size());
    for (const Entry* entry : entries) keys.push_back(&entry->first);
    return keys;
}

// Whether the keys key(0) ... key(count - 1) of the valid objects (non-zero) are all different.
template <class Key>
bool allDistinct(std::size_t count, const Key& key) {
    std::vector<std::uint64_t> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (const std::uint64_t k = key(i)) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// Stores textOf(i) as the tool information `kind` of objectOf(i), for each i in order whose object
// is valid. The objects were made long before, at random in memory: each one's record and text are
// fetched a few objects before they are joined, and the tool information the record leads to a few
// later. With `inParallel` (no object comes twice, and no transaction journals the changes in
// order) each record is written by one thread alone, and the objects are taken in parts on a few
// threads.
template <class ObjectOf, class TextOf>
void storeTexts(std::size_t count, bool inParallel, const Krel::String& kind, const ObjectOf& objectOf,
                const TextOf& textOf) {
    constexpr std::size_t kRecordAhead = 16;
    constexpr std::size_t kToolInfoAhead = 8;
    const auto store = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kRecordAhead < end) {
                objectOf(i + kRecordAhead).prefetch();
                textOf(i + kRecordAhead).prefetch();
            }
            if (i + kToolInfoAhead < end) objectOf(i + kToolInfoAhead).prefetchToolInfo();
            const Krel::ClassObject& object = objectOf(i);
            if (object.isValid()) ToolInfoHelper::setExternalText(object, kind, textOf(i));
        }
    };
    if (inParallel)
        inParts(count, store);
    else
        store(0, count);
}

// The tool information of a compu method's scales: per text scale its value and text (with its
// short label and mask in a bit field), then the slope and bias of the first rational scale.
Krel::String compuMethodInfoText(const std::vector<Impl::SemanticInfo>& scales) {
    std::vector<std::size_t> text;
    std::vector<std::size_t> rational;
    Impl::partitionCompuScales(scales, text, rational);
    ExternalInfo_Generic::Pairs pairs;
    const bool bitfield = scales.front().category == u"BITFIELD_TEXTTABLE";
    for (const std::size_t i : text) {
        const Impl::SemanticInfo& s = scales[i];
        if (bitfield) {
            pairs.emplace_back(u"ShortLabel", s.shortLabel);
            pairs.emplace_back(u"Mask", s.mask);
        }
        pairs.emplace_back(u"LiteralValue", compact(s.lowerLimit));
        pairs.emplace_back(u"LiteralText", s.text);
    }
    if (!rational.empty()) {
        const Impl::SemanticInfo& s = scales[rational.front()];
        pairs.emplace_back(u"Slope", compact(s.slope));
        pairs.emplace_back(u"Bias", compact(s.bias));
    }
    return ExternalInfo_Generic::textOf(pairs);
}

bool storesCompuMethodInfo(const Krel::String& category) {
    static const char16_t* const kCategories[] = {u"IDENTICAL", u"LINEAR", u"TEXTTABLE", u"BITFIELD_TEXTTABLE",
                                                  u"SCALE_LINEAR_AND_TEXTTABLE"};
    for (const char16_t* c : kCategories)
        if (category == c) return true;
    return false;
}

} // namespace

void Impl::SetIdentifiableToolInfo() {
    // The type references and SW base types are walked in the order of their paths, sorted on a
    // thread of their own meanwhile (nothing is added to their tables after reading), where the
    // objects their paths' registrations hold are found too (registeredObjectsOf), while the lookup
    // tables are made: those add nothing to the resolver until they are all made.
    struct SortedTypes {
        TypeNameEntries typeReferences;
        std::vector<std::pair<const std::u16string, SwBaseTypeInfo>*> baseTypes;
        std::vector<Krel::ClassObject> typeReferenceObjects, baseTypeObjects;
    };
    const auto sortTypes = [this] {
        SortedTypes sorted;
        sorted.typeReferences = entriesInKeyOrder(typeNameIds);
        sorted.baseTypes = entriesInKeyOrder(swBaseTypes);
        sorted.typeReferenceObjects = registeredObjectsOf(typeReferenceTexts(sorted.typeReferences));
        sorted.baseTypeObjects = registeredObjectsOf(keysOf(sorted.baseTypes));
        return sorted;
    };
    std::future<SortedTypes> typesSorted;
    try {
        typesSorted = std::async(std::launch::async, sortTypes);
    } catch (const std::system_error&) {
    }
    MadeTypes made;
    SortedTypes sorted;
    ToolInfoSteps steps;
    steps.whileFinding = [&] { made = createLookupTableDataTypes(); };
    steps.afterFinding = [&] {
        sorted = typesSorted.valid() ? typesSorted.get() : sortTypes();
        registerMadeTypes(made);
        setTypeAttribute(sorted.typeReferences, std::move(sorted.typeReferenceObjects));
    };
    steps.beforeCompuMethods = [&] {
        // In the order of the paths: where two lead to one object, the last one's information stays.
        const auto& baseTypes = sorted.baseTypes;
        std::vector<Krel::ClassObject> baseTypeObjects =
            resolveAll(keysOf(baseTypes), std::move(sorted.baseTypeObjects));
        for (Krel::ClassObject& object : baseTypeObjects)
            if (!mt::SwBaseType(object).isValid()) object = Krel::ClassObject();
        std::vector<Krel::String> baseTypeTexts(baseTypes.size());
        inParts(baseTypes.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                if (!baseTypeObjects[i].isValid()) continue;
                // What the file held, so that the base type is written back as it was read.
                baseTypeTexts[i] = ExternalInfo_Generic::textOf(baseTypes[i]->second.read);
            }
        });
        storeToolInfo(baseTypeObjects, baseTypeTexts, kSwBaseTypeInfoKind);
    };
    steps.fillSlopes = [this](std::vector<SemanticInfo>& scales) { updateSemanticsForFixedPoint(scales); };
    storeRecordedToolInfo(steps);
}

void ReaderCore::storeRecordedToolInfo(const ToolInfoSteps& steps) {
    // The documents of the recorded texts are built on a thread of their own while the reader's
    // own steps and the objects of the texts are taken care of here: they depend on the texts
    // alone. Without a thread they are built when they are stored.
    const std::deque<RecordedTexts>& entries = identifiableInfos.entries();
    const auto buildDocuments = [&entries] {
        std::vector<Krel::String> documents;
        documents.reserve(entries.size());
        for (const RecordedTexts& texts : entries)
            documents.push_back(ExternalInfo_identifiable::documentOf(texts));
        return documents;
    };
    std::future<std::vector<Krel::String>> documentsBuilt;
    // The compu methods are walked in the order of their paths, sorted on a thread of their own
    // meanwhile (nothing is added to their table after reading), where the objects their paths'
    // registrations hold are found too (registeredObjectsOf).
    struct Sorted {
        std::vector<std::pair<const std::u16string, std::vector<SemanticInfo>>*> methods;
        std::vector<Krel::ClassObject> methodObjects;
        // The tool information of the compu methods whose scales the pass leaves as they are (a
        // category read, slopes filled); empty for the others.
        std::vector<Krel::String> methodTexts;
    };
    // The objects registered under the first UUID of each method's path that no alias rewrites, as
    // registeredObjectsOf finds them without aliases; null for the others, which are resolved by
    // their text afterwards. The registrations are looked up on a few threads.
    const auto registeredUnaliased = [this, &steps](const auto& methods) {
        std::vector<std::size_t> registrations(methods.size(), Krel::Serializer::Resolver::kNoRegistration);
        inParts(methods.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t m = begin; m < end; ++m) {
                const PathIndex::Node node = paths.findQuietly(methods[m]->first);
                if (node == PathIndex::kNone || !steps.keepsPath(node)) continue;
                const UuidList uuids = paths.uuids(node);
                if (!uuids.empty()) registrations[m] = resolver->registrationOf(uuids.front());
            }
        });
        return registeredObjectsAt(registrations);
    };
    const auto sortTables = [this, &steps, &registeredUnaliased] {
        Sorted sorted;
        sorted.methods = entriesInKeyOrder(compuMethodSemantics);
        sorted.methodObjects = followsAliases() && steps.keepsPath ? registeredUnaliased(sorted.methods)
                                                                   : registeredObjectsOf(keysOf(sorted.methods));
        sorted.methodTexts.resize(sorted.methods.size());
        inParts(sorted.methods.size(), [&sorted](std::size_t begin, std::size_t end) {
            for (std::size_t m = begin; m < end; ++m) {
                const std::vector<SemanticInfo>& scales = sorted.methods[m]->second;
                if (scales.empty() || scales.front().category.empty() ||
                    !storesCompuMethodInfo(scales.front().category) ||
                    (scales.front().slope == std::numeric_limits<double>::infinity() &&
                     std::any_of(scales.begin(), scales.end(), Impl::isRationalScale)))
                    continue;
                sorted.methodTexts[m] = compuMethodInfoText(scales);
            }
        });
        return sorted;
    };
    std::future<Sorted> tablesSorted;
    // The objects of the recorded texts, in the order their paths were read. The object of each
    // entry is mostly the one registered under its first UUID: those are found on a thread of their
    // own while the reader's own steps run, which add nothing to the resolver meanwhile. The
    // entries follow the order the elements were read and registered in, so each UUID is first
    // looked for among the registrations after the previous one's, instead of in the registry's
    // slots, which are hit at random. The texts of an array element go to an object this import
    // registered (resolveReadElement), looked up there too. An entry whose object is not found so
    // (null) is looked up here afterwards, by its path.
    struct Target {
        Krel::ClassObject object;
        std::size_t entry;
    };
    struct Registered {
        std::vector<Target> targets;          // one per entry, in their order
        std::vector<std::uint64_t> identities;  // of the objects found, sorted
        bool distinct = true;                 // no object found twice
    };
    const auto findRegistered = [this, &entries, &steps] {
        Registered found;
        found.targets.reserve(entries.size());
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Krel::ClassObject object;
            const UuidList uuids = paths.uuids(entries[i].node);
            // With aliases, every entry whose path they may rewrite is resolved afterwards, by its
            // path.
            if (!followsAliases() || (steps.keepsPath && steps.keepsPath(entries[i].node))) {
                if (entries[i].ofArrayElement) {
                    object = resolveReadElement(entries[i].node);
                } else if (!uuids.empty()) {
                    const std::size_t registration = resolver->registrationOf(uuids.front(), cursor);
                    if (registration != Krel::Serializer::Resolver::kNoRegistration)
                        object = resolver->registeredAt(registration);
                }
            }
            if (object.isValid())
                found.identities.push_back(object.identity());
            else
                object = Krel::ClassObject();
            found.targets.push_back({std::move(object), i});
        }
        std::sort(found.identities.begin(), found.identities.end());
        found.distinct = std::adjacent_find(found.identities.begin(), found.identities.end()) == found.identities.end();
        return found;
    };
    std::future<Registered> registeredFound;
    try {
        documentsBuilt = std::async(std::launch::async, buildDocuments);
        tablesSorted = std::async(std::launch::async, sortTables);
        registeredFound = std::async(std::launch::async, findRegistered);
    } catch (const std::system_error&) {
    }

    if (steps.whileFinding) steps.whileFinding();
    Registered registered = registeredFound.valid() ? registeredFound.get() : findRegistered();
    Sorted sorted = tablesSorted.valid() ? tablesSorted.get() : sortTables();
    if (steps.afterFinding) steps.afterFinding();

    // When two paths lead to one object, the texts of the path that comes last by its text are the
    // ones it keeps.
    std::vector<Target> targets;
    targets.reserve(registered.targets.size());
    std::vector<std::uint64_t> others;  // the identities of the objects found by path
    for (Target& target : registered.targets) {
        if (target.object.isNull()) {
            const RecordedTexts& texts = entries[target.entry];
            target.object = texts.ofArrayElement ? resolveReadElement(texts.node) : resolveReference(texts.node);
            if (!target.object.isValid()) continue;
            others.push_back(target.object.identity());
        }
        targets.push_back(std::move(target));
    }
    std::sort(others.begin(), others.end());
    const bool distinct =
        registered.distinct && std::adjacent_find(others.begin(), others.end()) == others.end() &&
        std::none_of(others.begin(), others.end(), [&](std::uint64_t identity) {
            return std::binary_search(registered.identities.begin(), registered.identities.end(), identity);
        });
    if (!distinct) {
        std::vector<std::pair<std::u16string, std::size_t>> byPath;
        byPath.reserve(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i)
            byPath.emplace_back(paths.path(entries[targets[i].entry].node), i);
        std::sort(byPath.begin(), byPath.end());
        std::vector<Target> ordered;
        ordered.reserve(targets.size());
        for (const auto& entry : byPath) ordered.push_back(targets[entry.second]);
        targets.swap(ordered);
    }
    const std::vector<Krel::String> documents = documentsBuilt.valid() ? documentsBuilt.get() : buildDocuments();
    storeTexts(
        targets.size(), distinct && !Krel::Transaction::isOpenOn(domain.getModel()), kIdentifiableInfo,
        [&](std::size_t i) -> const Krel::ClassObject& { return targets[i].object; },
        [&](std::size_t i) -> const Krel::String& { return documents[targets[i].entry]; });

    if (steps.beforeCompuMethods) steps.beforeCompuMethods();

    // The compu methods: their categories are derived and their slopes filled first, in order
    // (the slopes' messages keep it); the texts, which depend on the scales alone, are then made on
    // a few threads (those of the methods whose scales this leaves as they are were made with the
    // sorting), and stored in order.
    const auto& methods = sorted.methods;
    std::vector<Krel::ClassObject> methodObjects = resolveAll(keysOf(methods), std::move(sorted.methodObjects));
    std::vector<char> stored(methods.size(), 0);
    for (std::size_t m = 0; m < methods.size(); ++m) {
        std::vector<SemanticInfo>& scales = methods[m]->second;
        if (scales.empty() || !methodObjects[m].isValid()) continue;
        const bool hasText = std::any_of(scales.begin(), scales.end(), Impl::isTextScale);
        const bool hasRational = std::any_of(scales.begin(), scales.end(), Impl::isRationalScale);
        const mt::CompuMethod method(methodObjects[m]);
        if (scales.front().category.empty() && method.isValid() &&
            method.Category() == mt::CompuMethodCategory::Identical) {
            mt::CompuMethodCategory category;
            std::u16string categoryText;
            if (deriveCompuMethodCategory(method, hasText, hasRational, category, categoryText)) {
                method.setCategory(category);
                scales.front().category = Krel::String(categoryText);
            }
        }
        if (!storesCompuMethodInfo(scales.front().category)) continue;
        stored[m] = 1;
        // The slopes are filled once a fixed-point test has looked at the scales.
        if (hasRational && scales.front().slope == std::numeric_limits<double>::infinity() && steps.fillSlopes)
            steps.fillSlopes(scales);
    }
    std::vector<Krel::String> texts(methods.size());
    inParts(methods.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t m = begin; m < end; ++m)
            if (stored[m])
                texts[m] = sorted.methodTexts[m].empty() ? compuMethodInfoText(methods[m]->second)
                                                         : std::move(sorted.methodTexts[m]);
    });
    for (std::size_t m = 0; m < methods.size(); ++m)
        if (!stored[m]) methodObjects[m] = Krel::ClassObject();
    storeToolInfo(methodObjects, texts, kCompuMethodInfo);
}

void ReaderCore::storeToolInfo(const std::vector<Krel::ClassObject>& objects, const std::vector<Krel::String>& texts,
                               const Krel::String& kind) const {
    const bool distinct = allDistinct(objects.size(), [&](std::size_t i) { return objects[i].identity(); });
    storeTexts(
        objects.size(), distinct && !Krel::Transaction::isOpenOn(domain.getModel()), kind,
        [&](std::size_t i) -> const Krel::ClassObject& { return objects[i]; },
        [&](std::size_t i) -> const Krel::String& { return texts[i]; });
}

void ReaderCore::tooManyUuidsCheck(UuidReports reports) {
    // The paths with more than one UUID, or with a UUID and an element without one, in the order of
    // their texts: only these have their paths made. They are picked out on a few threads; a path
    // with one UUID and no element without one is passed over on its node's own flags, without a
    // look at the UUID's text, which lies elsewhere in memory.
    const std::vector<PathIndex::Node>& nodes = paths.nodesWithUuids();
    std::vector<char> conflicting(nodes.size(), 0);
    inParts(nodes.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const UuidList uuids = paths.uuids(nodes[i]);
            if (uuids.size() == 1 && !paths.withoutUuid(nodes[i])) continue;
            const Krel::String* previous = nullptr;
            bool differs = false;
            for (const Krel::String& current : uuids) {
                // A text that begins with "/" is a path recorded in place of a UUID.
                if (!current.empty() && current.view().front() == u'/') continue;
                if (previous && *previous != current) differs = true;
                previous = &current;
            }
            conflicting[i] = differs || (previous && paths.withoutUuid(nodes[i]));
        }
    });
    std::map<std::u16string, PathIndex::Node> reported;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (conflicting[i]) reported.emplace(paths.path(nodes[i]), nodes[i]);
    for (const auto& entry : reported) {
        const std::u16string& name = entry.first;
        const UuidList uuids = paths.uuids(entry.second);
        const std::size_t times = reports == UuidReports::OncePerRecordedEntry ? uuids.size() : 1;
        for (std::size_t time = 0; time < times; ++time) {
            const Krel::String* previous = nullptr;
            for (const Krel::String& current : uuids) {
                if (!current.empty() && current.view().front() == u'/') continue;
                if (previous && *previous != current)
                    Utils::pushMsg(Krel::UserMessage::Error,
                                   qdk::autosar::xmlReaderTooManyUuids(name, std::u16string(previous->view()),
                                                                       std::u16string(current.view())));
                previous = &current;
            }
            if (previous && paths.withoutUuid(entry.second))
                Utils::pushMsg(Krel::UserMessage::Error,
                               qdk::autosar::xmlReaderTooManyUuids(name, "", std::u16string(previous->view())));
        }
    }
}

bool ReaderComponentsState::invalidationPolicyOfText(const std::u16string& text, mi::InvalidationPolicyKind& kind) {
    static const struct {
        const char16_t* text;
        mi::InvalidationPolicyKind kind;
    } kPolicies[] = {{u"DONT-INVALIDATE", mi::InvalidationPolicyKind::DontInvalidate},
                     {u"KEEP", mi::InvalidationPolicyKind::Keep},
                     {u"REPLACE", mi::InvalidationPolicyKind::Replace}};
    for (const auto& policy : kPolicies) {
        if (text != policy.text) continue;
        kind = policy.kind;
        return true;
    }
    return false;
}

void Impl::setDataElementFlowDataInvalidationPolicies() {
    for (const auto& entry : invalidationPolicies) {
        const mi::FlowData data(resolveReference(entry.first));
        if (!data.isValid()) continue;
        mi::InvalidationPolicyKind kind;
        if (invalidationPolicyOfText(entry.second, kind))
            data.setInvalidationPolicy(kind);
        else
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::signalInvalidationUnsupportedInvalidationPolicy(entry.second));
    }
}

} // namespace Transforms
} // namespace mmArplatform
