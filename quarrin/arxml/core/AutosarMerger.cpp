#include "arxml/core/AutosarMerger.hpp"

#include "arxml/core/MessageBuilders.hpp"
#include "quarrin/arxml/Utils.hpp"

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Tamsk/Exception.hpp"

#include <string_view>
#include <utility>

namespace mmArplatform {

namespace {
// The classes whose objects the merger does not make, compared with the class name of every object
// it makes: as UTF-16 views, so that most names differ by their length alone.
constexpr std::u16string_view kDomainClass = u"Velmora.metamodel.foundation.Domain";
constexpr std::u16string_view kAutosarClass = u"Velmora.metamodel.arplatform.common.AUTOSAR";
} // namespace

AutosarMerger::AutosarMerger(Krel::Model model, Krel::ClassObject root, const Krel::String& toolId)
    : Krel::Merger(model, root, toolId), model(model) {}

// The ids of every object an import made, freed one by one, would cost the caller a few percent of
// a large import.
AutosarMerger::~AutosarMerger() { utils::releaseInBackground(createdIds.takeForRelease()); }

// The index holds an id for most elements the import read: the objects are let go here, the ids
// and tables freed on the thread of their own.
void AutosarMerger::teardownImpl() {
    std::shared_ptr<void> index = takeIndex();
    utils::releaseInBackground(index);
}

Krel::String AutosarMerger::getExternalId(Krel::ClassObject object) { return Krel::Merger::getExternalId(object); }

Krel::String AutosarMerger::getExternalId(Krel::ClassObject object, bool fromCreated) {
    if (!fromCreated) return getExternalId(object);
    return createdIds.get(object.identity());
}

Krel::String AutosarMerger::indexedTextOf(const Krel::String& externalId) {
    if (!pathOfId) return Krel::String();
    Krel::String path = pathOfId(externalId);
    return path == externalId ? Krel::String() : path;
}

Krel::Sequence<Krel::String> AutosarMerger::getMultiValuedExternalId(Krel::ClassObject object) {
    const Krel::String uuid = object.getExternalToolInfo(getToolId()).getExternalId();
    // An element read with an empty SHORT-NAME (reported then) has no qualified name of its own.
    const Krel::String qname(Krel::getName(object).empty() ? std::u16string() : Utils::getAutosarQualifiedName(object));
    Krel::Sequence<Krel::String> ids = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    if (uuid.empty() && qname.empty()) {
        // The root, packages and the domain may be anonymous; anything else must be identifiable.
        const Krel::String className = Krel::getClassName(object);
        const bool anonymousAllowed = className == "Velmora.metamodel.arplatform.common.AUTOSAR" ||
                                      className == "Velmora.metamodel.arplatform.common.Package" ||
                                      className == "Velmora.metamodel.foundation.Domain";
        KREL_ASSERT_AT("arxml/AutosarMerger", 46, anonymousAllowed, "%s has neither UUID nor qualified name",
                       className.c_str());
    }
    if (!uuid.empty()) ids.append(uuid);
    if (!qname.empty()) ids.append(qname);
    return ids;
}

Krel::ClassObject AutosarMerger::createObjectImpl(Krel::Model model, const Krel::String& elementTypeNsUri,
                                                  const Krel::String& elementTypeName,
                                                  const Krel::String& externalId) {
    if (krelLogEnabled(Krel::LogInfo))
        krelLogInfo("createObjectImpl: type = '%s', externalId = '%s'", elementTypeName.c_str(), externalId.c_str());
    Krel::ClassObject result;
    if (elementTypeName.view() == kDomainClass && externalId == "AUTOSAR")
        result = this->model.getTopObject(); // the ARXML root is the domain the import goes into
    else if (elementTypeName.view() == kAutosarClass)
        result = existingAutosarRoot(); // the domain keeps one AUTOSAR root across imports
    bool fresh = false;
    if (!result.isValid()) {
        result = Krel::Merger::createObjectImpl(std::move(model), elementTypeNsUri, elementTypeName, externalId);
        fresh = lastCreatedFresh();
    }
    KREL_ASSERT_AT("arxml/AutosarMerger", 70, result.isValid(),
                   "Failed to create object with elementTypeNsUri=%s, elementTypeName=%s, externalId=%s",
                   elementTypeNsUri.c_str(), elementTypeName.c_str(), externalId.c_str());
    if (!fresh && isPathId(externalId)) {
        // A path id: hand the tool information read for the tool id back to the object (a new
        // object has none yet).
        const Krel::ExternalToolInfo info = result.getExternalToolInfo(getToolId());
        if (!info.getExternalId().empty()) result.addExternalToolInfo(info);
    }
    createdIds.set(result.identity(), externalId);
    return result;
}

std::size_t AutosarMerger::IdsByIdentity::slotOf(std::uint64_t identity, std::size_t mask) noexcept {
    identity ^= identity >> 33;
    identity *= 0xFF51AFD7ED558CCDull;
    identity ^= identity >> 33;
    return static_cast<std::size_t>(identity) & mask;
}

Krel::String AutosarMerger::IdsByIdentity::get(std::uint64_t identity) const {
    if (fBase != 0 && identity >= fBase && identity - fBase < fDense.size()) {
        const Krel::String& id = fDense[static_cast<std::size_t>(identity - fBase)];
        if (!id.empty() || fUsed == 0) return id;
    }
    return getHashed(identity);
}

void AutosarMerger::IdsByIdentity::set(std::uint64_t identity, const Krel::String& id) {
    if (identity == 0) return;
    if (fBase == 0 && !id.empty()) fBase = identity;
    if (fBase != 0 && identity >= fBase) {
        const std::uint64_t offset = identity - fBase;
        if (offset < fDense.size() + kDenseReach) {
            if (offset >= fDense.size()) {
                if (id.empty()) return setHashed(identity, id);
                fDense.growTo(static_cast<std::size_t>(offset) + 1);
            }
            // The entries a line on are fetched for writing: the table's chunks were made long
            // before their entries are set, one per object made.
            if (offset + kDenseFetchAhead < fDense.capacity())
                __builtin_prefetch(&fDense[static_cast<std::size_t>(offset + kDenseFetchAhead)], 1);
            fDense[static_cast<std::size_t>(offset)] = id;
            // The table may have reached an identity kept in the hashed table before.
            if (fUsed != 0) setHashed(identity, Krel::String());
            return;
        }
    }
    setHashed(identity, id);
}

Krel::String AutosarMerger::IdsByIdentity::getHashed(std::uint64_t identity) const {
    if (fSlots.empty() || identity == 0) return Krel::String();
    const std::size_t mask = fSlots.size() - 1;
    for (std::size_t i = slotOf(identity, mask);; i = (i + 1) & mask) {
        if (fSlots[i].identity == identity) return fSlots[i].id;
        if (fSlots[i].identity == 0) return Krel::String();
    }
}

void AutosarMerger::IdsByIdentity::setHashed(std::uint64_t identity, const Krel::String& id) {
    if (!fSlots.empty()) {
        const std::size_t mask = fSlots.size() - 1;
        for (std::size_t i = slotOf(identity, mask); fSlots[i].identity != 0; i = (i + 1) & mask)
            if (fSlots[i].identity == identity) {
                fSlots[i].id = id;  // an empty id leaves the slot, holding nothing
                return;
            }
    }
    if (id.empty()) return;
    if ((fUsed + 1) * 4 > fSlots.size() * 3) grow();
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = slotOf(identity, mask);
    while (fSlots[i].identity != 0) i = (i + 1) & mask;
    fSlots[i].identity = identity;
    fSlots[i].id = id;
    ++fUsed;
}

std::unique_ptr<utils::Releasable> AutosarMerger::IdsByIdentity::takeForRelease() noexcept {
    std::unique_ptr<utils::Releasable> held = utils::takeForRelease(fDense.chunks(), fSlots);
    if (held) {
        fDense = Dense();
        fBase = 0;
        fUsed = 0;
    }
    return held;
}

void AutosarMerger::IdsByIdentity::Dense::addChunks(std::size_t n) {
    while (fChunks.size() * kChunk < n) fChunks.emplace_back(new Krel::String[kChunk]);
}

void AutosarMerger::IdsByIdentity::grow() {
    std::vector<Slot> old;
    old.swap(fSlots);
    fSlots.resize(old.empty() ? 1024 : old.size() * 2);
    const std::size_t mask = fSlots.size() - 1;
    for (Slot& slot : old) {
        if (slot.identity == 0) continue;
        std::size_t i = slotOf(slot.identity, mask);
        while (fSlots[i].identity != 0) i = (i + 1) & mask;
        fSlots[i] = std::move(slot);
    }
}

Krel::ClassObject AutosarMerger::existingAutosarRoot() const {
    // The root has no identity of its own without a stored UUID (its qualified name is empty), so
    // a later import would otherwise add a second root beside the first.
    const Krel::ClassObject domain = model.getTopObject();
    const Krel::ImmutableProperty roots = domain.getMetaClass().getProperty("RootPackage");
    if (!roots.isValid()) return Krel::ClassObject();
    for (const Krel::Object& root : domain.getValues(roots)) {
        const Krel::ClassObject object(root);
        if (object.isValid() && Krel::getClassName(object) == "Velmora.metamodel.arplatform.common.AUTOSAR")
            return object;
    }
    return Krel::ClassObject();
}

bool AutosarMerger::setValueProperty(Krel::ClassObject object, const Krel::ImmutableProperty& property,
                                     const Krel::ValueObject& value) {
    return detail::setReportingConversionFailure(object, property,
                                                 [&] { object.set(property, Krel::Object(value)); });
}

namespace detail {

bool setReportingConversionFailure(const Krel::ClassObject& object, const Krel::ImmutableProperty& property,
                                   const std::function<void()>& set) {
    try {
        set();
        return true;
    } catch (const Tamsk::Exception& e) {
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::xmlReaderNotValueObject2(Krel::getName(object).to_string(),
                                                              property.getName().to_string(), e.what()));
    } catch (const Krel::UnImplementedException& e) {
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::xmlReaderNotValueObject2(Krel::getName(object).to_string(),
                                                              property.getName().to_string(), e.GetMessageTxt()));
    }
    return false;
}

} // namespace detail

} // namespace mmArplatform
