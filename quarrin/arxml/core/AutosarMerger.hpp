#pragma once
// The merge policy of AUTOSAR imports: an object is known by its external id under the merger's
// tool id (its UUID when UUIDs are used) and by its AUTOSAR qualified name; the ARXML root maps
// onto the existing domain; every object the merger hands out remembers the id it was asked for.
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Merger.hpp"
#include "utils/BackgroundRelease.hpp"

namespace mmArplatform {

class AutosarMerger : public Krel::Merger {
public:
    // The importer passes the domain's model, the domain and the tool id ("ARXML" with UUIDs).
    AutosarMerger(Krel::Model model, Krel::ClassObject root, const Krel::String& toolId);
    ~AutosarMerger() override;

    // Drops the index as the base policy does; its ids and tables are freed on a thread of their own.
    void teardownImpl() override;
    // The base class's external id of the object.
    Krel::String getExternalId(Krel::ClassObject object) override;
    // With fromCreated, the id the object was last created or returned under (empty for an object
    // this merger never handed out); else the virtual getExternalId.
    Krel::String getExternalId(Krel::ClassObject object, bool fromCreated);
    // The UUID stored under the tool id, then the AUTOSAR qualified name, each when not empty. An
    // object with neither is a broken invariant, except the AUTOSAR root, packages and the domain.
    Krel::Sequence<Krel::String> getMultiValuedExternalId(Krel::ClassObject object) override;

    // Sets a value property; a failure of the framework becomes the warning
    // "xmlReaderNotValueObject2" and the answer false.
    bool setValueProperty(Krel::ClassObject object, const Krel::ImmutableProperty& property,
                          const Krel::ValueObject& value);

    // The ARXML root element (class "Velmora.metamodel.foundation.Domain", id "AUTOSAR") gives the
    // domain the merger was made for; everything else the base policy's object. The id asked for is
    // remembered for the object.
    Krel::ClassObject createObjectImpl(Krel::Model model, const Krel::String& elementTypeNsUri,
                                       const Krel::String& elementTypeName, const Krel::String& externalId) override;

    // The reader's answer to what an id it made stands for (the path of an element read without a
    // UUID): an object of the domain before the read is found under that text. Null: none.
    void setPathOfId(std::function<Krel::String(const Krel::String&)> pathOf) { pathOfId = std::move(pathOf); }

protected:
    Krel::String indexedTextOf(const Krel::String& externalId) override;

private:
    std::function<Krel::String(const Krel::String&)> pathOfId;
    // The AUTOSAR root the domain already holds, or null.
    Krel::ClassObject existingAutosarRoot() const;
    Krel::Model model;
    // The non-empty ids handed out, by object identity (which is never reused). An import hands out
    // one for most elements it reads, and the objects it makes have rising identities close to one
    // another: those sit in a dense table by their distance from the first identity kept, written
    // and read in order; any other identity (older, or far beyond the table) in a flat hashed table.
    class IdsByIdentity {
    public:
        // The id under the identity; empty when none.
        Krel::String get(std::uint64_t identity) const;
        // Keeps the id under the identity; an empty id forgets it.
        void set(std::uint64_t identity, const Krel::String& id);
        // The ids, taken to be freed on a thread of their own (utils/BackgroundRelease.hpp) as the
        // merger goes: none is left.
        std::unique_ptr<utils::Releasable> takeForRelease() noexcept;

    private:
        struct Slot {
            std::uint64_t identity = 0;  // 0: free (identities start at 1)
            Krel::String id;
        };
        // How far beyond the dense table's end an identity may lie and still extend it.
        static constexpr std::uint64_t kDenseReach = 1u << 16;
        // How far ahead of the entry set the dense table's entries are fetched for writing.
        static constexpr std::uint64_t kDenseFetchAhead = 64 / sizeof(Krel::String);
        static std::size_t slotOf(std::uint64_t identity, std::size_t mask) noexcept;
        Krel::String getHashed(std::uint64_t identity) const;
        void setHashed(std::uint64_t identity, const Krel::String& id);
        void grow();
        // The dense table: fixed chunks that never move, so that growing it copies nothing and an
        // import's last growth does not hold the old table and its copy at once.
        class Dense {
        public:
            std::size_t size() const noexcept { return fSize; }
            // The entries its chunks hold, the size and those after it.
            std::size_t capacity() const noexcept { return fChunks.size() * kChunk; }
            Krel::String& operator[](std::size_t i) noexcept { return fChunks[i >> kChunkBits][i & (kChunk - 1)]; }
            const Krel::String& operator[](std::size_t i) const noexcept {
                return fChunks[i >> kChunkBits][i & (kChunk - 1)];
            }
            // Grows to `n` entries, the new ones empty. Inline: it is asked once per object made;
            // a chunk holds the entries of thousands.
            void growTo(std::size_t n) {
                if (n > capacity()) addChunks(n);
                fSize = n;
            }
            std::vector<std::unique_ptr<Krel::String[]>>& chunks() noexcept { return fChunks; }

        private:
            void addChunks(std::size_t n);
            static constexpr unsigned kChunkBits = 12;
            static constexpr std::size_t kChunk = std::size_t(1) << kChunkBits;
            std::vector<std::unique_ptr<Krel::String[]>> fChunks;
            std::size_t fSize = 0;
        };
        std::uint64_t fBase = 0;  // the identity of fDense[0]; 0 before the first id
        Dense fDense;
        std::vector<Slot> fSlots;
        std::size_t fUsed = 0;
    };
    IdsByIdentity createdIds;
};

namespace detail {
// Runs `set`, the setting of `property` on `object`. The framework's conversion failures
// (Tamsk::Exception, Krel::UnImplementedException) become the warning "xmlReaderNotValueObject2"
// with the object's name, the property's name and the failure's text, and the answer false; other
// exceptions pass through. AutosarMerger::setValueProperty runs the framework's set through it.
bool setReportingConversionFailure(const Krel::ClassObject& object, const Krel::ImmutableProperty& property,
                                   const std::function<void()>& set);
} // namespace detail

} // namespace mmArplatform
