#pragma once
// ArxmlWriteTransformerImpl: the state of one export, shared by both writers.
//
// Settings from the exporter, options from the AUTOSAR root, and the bookkeeping of the run:
// qualified names, visited marks, the package path stack, queues of elements written at another
// package or in another file, split files, caches and the shared value texts.
//
// The framework writes every file in two passes (Krel::Serializer::Transformer::multiFileMode clear,
// then set; the first pass's output is discarded). While the flag is clear the writers place,
// name and queue elements; while it is set they write from the per-file queues. The state lives
// across both passes and across the split files of one export.
//
// Element writers follow one pattern (see AutosarElement.hpp):
//   if (impl.moveElement(element, role)) return;  // belongs elsewhere (queued there) or done
//   const std::u16string name = impl.setQName(element, role);
//   PathScope scope(impl.fPathStack, name);
//   ... open the element, writeIdentifiable, children ...
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Krel/Sequence.hpp"
#include "Krel/internal/Blocks.hpp"
#include "Krel/String.hpp"
#include "arxml/writer/DelayedElement.hpp"

namespace Krel {
namespace Serializer {
class TransformingXmiWriter;
}
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace foundation {
class NamedElement;
class Package;
class Type;
class ValueSpecification;
} // namespace foundation
namespace types {
class DataSize;
class FixedPoint;
} // namespace types
namespace arplatform {
namespace common {
class AUTOSAR;
}
namespace port {
class Port;
}
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

class ArxmlWriteTransformer;

// The package paths of one export as a tree of levels: a level is the level it stands in plus the
// text it adds (a SHORT-NAME and "/"), so that a level costs its name, not its whole path, and the
// qualified names recorded for the output point at a level instead of holding their path. A path is
// made whole only where it is written, compared or used as a key. A level opened again (both passes
// open every package, emptiness tests open sub-packages) is found, not added again.
class PathLevels {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = ~Id(0);
    // The hash of the empty text; extend() continues a hash over more text, so that the hash of a
    // level's whole path is its parent's continued over its own text (FNV-1a over UTF-16 units).
    static constexpr std::uint64_t kEmptyHash = 0xcbf29ce484222325ull;
    static std::uint64_t extend(std::uint64_t hash, std::u16string_view text) noexcept;

    // The level of `text` below `parent` (kNone: a level standing alone), found or added.
    Id level(Id parent, std::u16string_view text);
    std::uint64_t hash(Id id) const noexcept { return id == kNone ? kEmptyHash : fLevels[id].hash; }
    std::size_t length(Id id) const noexcept { return id == kNone ? 0 : fLevels[id].length; }
    // Appends the whole path of the level (nothing for kNone).
    void appendPath(Id id, std::u16string& out) const;
    // The whole path of the level followed by `name`.
    std::u16string path(Id id, std::u16string_view name = std::u16string_view()) const;
    // True when the whole path of the level followed by `name` is `text`; makes no text.
    bool pathEquals(Id id, std::u16string_view name, std::u16string_view text) const noexcept;

private:
    // A level's own text lies in fTexts, the texts of all levels one after another, so that a level
    // costs no allocation of its own.
    struct Level {
        Id parent;
        std::uint32_t length;  // of the whole path
        std::uint64_t hash;    // of the whole path
        std::size_t textAt;
        std::uint32_t textSize;
    };
    std::u16string_view textOf(const Level& level) const noexcept {
        return std::u16string_view(fTexts).substr(level.textAt, level.textSize);
    }
    void grow();
    std::vector<Level> fLevels;
    std::u16string fTexts;
    // The levels by whole-path hash: open addressing with linear probing over a power-of-two table
    // at most half full, each slot a level's id (kNone: free). Every element written opens a level
    // in both passes, the second finding what the first added, so a look-up reads one slot line and
    // the level it names.
    std::vector<Id> fSlots;
};

// The open package path while writing: one scope per open name, innermost last, and the whole text
// of the innermost, which grows and shrinks with the scopes (so it costs the deepest path, not the
// sum of the paths). A scope's level is made when it is first asked for: most scopes are elements
// whose content names nothing, and they never need one. Copies share the levels.
class PathStack {
public:
    PathStack() : fLevels(std::make_shared<PathLevels>()) {}

    // Opens `name` inside the top: top + name + "/" (the name itself on an empty stack).
    void push(std::u16string_view name);
    void pop();
    // Opens a whole path: the top's text is replaced by `path` (a path below the top, or the first
    // one, costs only its own part).
    void push_back(std::u16string_view path);
    void assign(std::initializer_list<std::u16string_view> paths);
    void clear() noexcept;
    bool empty() const noexcept { return fOpen.empty(); }
    std::size_t size() const noexcept { return fOpen.size(); }
    // The whole path of the top (empty text on an empty stack).
    const std::u16string& top() const noexcept { return fText; }
    PathLevels::Id topLevel() const {
        if (fOpen.empty()) return PathLevels::kNone;
        return fOpen.back().made ? fOpen.back().level : makeLevels();
    }
    PathLevels& levels() const noexcept { return *fLevels; }

private:
    // An open scope: its own text is fText[start, end), and its level, once made, stands below the
    // level of the scope before it unless it stands alone (a first scope, or a whole path not below
    // the top).
    struct Open {
        std::size_t start;
        std::size_t end;
        bool alone;
        bool made;
        PathLevels::Id level;
    };
    // Makes the levels of the open scopes that have none, outermost first; the top's level.
    PathLevels::Id makeLevels() const;
    std::shared_ptr<PathLevels> fLevels;
    mutable std::vector<Open> fOpen;
    std::u16string fText;
};

// Opens a name on the path stack for its lifetime (PathStack::push).
class PathScope {
public:
    PathScope(PathStack& stack, std::u16string_view name) : fStack(stack) { stack.push(name); }
    ~PathScope() { fStack.pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    PathStack& fStack;
};

// Elements queued under one package path: insertion order, each (object, role) pair once.
class QueuedElements {
public:
    // False when the pair is queued already.
    bool add(const DelayedElement& element);
    bool remove(const DelayedElement& element);
    bool empty() const noexcept { return fOrder.empty(); }
    std::size_t size() const noexcept { return fOrder.size(); }
    // Removes and returns the first pair.
    DelayedElement takeFirst();
    std::deque<DelayedElement>::const_iterator begin() const noexcept { return fOrder.begin(); }
    std::deque<DelayedElement>::const_iterator end() const noexcept { return fOrder.end(); }

private:
    std::deque<DelayedElement> fOrder;
    std::unordered_set<DelayedElement, DelayedElement::Hash> fMembers;
};

class ArxmlWriteTransformerImpl {
public:
    using NamedElement = Velmora::metamodel::foundation::NamedElement;
    using Package = Velmora::metamodel::foundation::Package;
    using Type = Velmora::metamodel::foundation::Type;
    using ElementQueues = std::unordered_map<std::u16string, std::unique_ptr<QueuedElements>>;
    using PackageQueues = std::unordered_map<std::u16string, std::set<std::u16string>>;
    // Role (UTF-16) to AUTOSAR path.
    using RolePaths = std::map<std::u16string, std::u16string>;

    explicit ArxmlWriteTransformerImpl(ArxmlWriteTransformer* transformer);
    ~ArxmlWriteTransformerImpl();
    ArxmlWriteTransformerImpl(const ArxmlWriteTransformerImpl&) = delete;
    ArxmlWriteTransformerImpl& operator=(const ArxmlWriteTransformerImpl&) = delete;

    // The framework's pass flag of the writer (Krel::Serializer::Transformer::multiFileMode).
    bool multiFileMode() const noexcept;

    // --- Placement and names ----------------------------------------------------------------------

    // True when the caller must not write the element here: written already (first pass), or
    // belonging to another package (user path, recorded path, default package) or another split
    // file, where it is queued in the first pass and written from the queue in the second. False:
    // write it here; in the first pass it is then marked visited.
    bool moveElement(const NamedElement& element, const Krel::String& role);
    bool alreadyVisited(const NamedElement& element, const Krel::String& role) const;
    void goingToVisit(const NamedElement& element, const Krel::String& role);
    bool hasUserName(const NamedElement& element, const Krel::String& role) const;
    // The mapped user path of (element, role), empty when none.
    std::u16string getUserName(const NamedElement& element, const Krel::String& role) const;
    // The package part of the user path, or the default when none is mapped.
    std::u16string getUserPath(const NamedElement& element, const std::u16string& defaultPath,
                               const Krel::String& role) const;
    // The package part of a path: up to and including its last "/" (empty without "/").
    static std::u16string getPath(const std::u16string& qualifiedName);
    // The last segment of a path (empty for an empty path or one ending in "/").
    static std::u16string getName(const std::u16string& path);
    // The element's name in the host model, or "[not a named element]".
    static std::u16string getName(const Krel::ClassObject& object);
    // The recorded AUTOSAR path ("ORGPATH" information) of the element; false when there is none.
    bool getOriginalQname(const NamedElement& element, std::u16string& qualifiedName) const;
    bool hasDefaultPkg(const NamedElement& element) const;
    std::u16string getDefaultPkg(const NamedElement& element);
    // name when it is absolute ("/..."), else parent + "/" + name.
    static std::u16string getPackage(const std::u16string& parent, const std::u16string& name);
    // The SHORT-NAME of (object, role); the first call records top of the path stack + SHORT-NAME as
    // its qualified name and gives an element of the written model its UUID for the role.
    std::u16string setQName(const Krel::ClassObject& object, const Krel::String& role);
    // The qualified name recorded for (object, role); for an object this export does not write, its
    // AUTOSAR path (unwrittenPath); "NO REF FOUND" for an object without any (with the message
    // xmlWriterCannotReference in the second pass, naming the element being written).
    std::u16string getQName(const Krel::ClassObject& object, const Krel::String& role) const;
    // In the second pass: xmlWriterIncompleteElement for the element being written (the innermost
    // open one), which lacks `part`.
    void reportIncomplete(const Krel::String& part) const;
    // The AUTOSAR path of an object that this export does not write: the path recorded on it
    // ("ORGPATH": what the host recorded, or the path of a reference target that no file defined),
    // else the SHORT-NAMEs of the object and its named containers below the AUTOSAR root, made as
    // for the written elements. Empty for an object without a name.
    std::u16string unwrittenPath(const Krel::ClassObject& object, const Krel::String& role) const;
    // The recorded qualified name without any message; none when the pair is not named.
    std::optional<std::u16string> findQName(const Krel::ClassObject& object, const Krel::String& role) const;
    // The SHORT-NAME of the schema-3 and schema-4 writers (their getAutosarShortName).
    std::u16string computeShortName(const NamedElement& element, const Krel::String& role);
    // True when the role's short names carry the role as prefix (a missing role is entered as false).
    bool isPrefixRole(const Krel::String& role);

    // --- Queues and split files -----------------------------------------------------------------

    void split(const Krel::ClassObject& object, const std::u16string& file, const Krel::String& role);
    void split(const Krel::String& qualifiedName, const std::u16string& file, const Krel::String& role);
    // Writes every split file, in ascending order of names, through the writer registered for it;
    // one that cannot be written sets the failed flag of the main writer (the export then fails and
    // writes no main file) and ends the loop.
    void writeSplitFiles(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    void visitAdditionalElements();
    bool takeAdditionalElement(DelayedElement& element, std::u16string& path);
    void addAdditionalElements(std::u16string path, const DelayedElement& element, std::u16string file);
    void removeAdditionalElement(std::u16string path, const DelayedElement& element, std::u16string file);
    void addAdditionalPackage(std::u16string parent, const std::u16string& name, const std::u16string& file);
    // The queue of the path: all files in the first pass, the file's in the second; null when none.
    const QueuedElements* getAdditionalElements(const std::u16string& path, const std::u16string& file) const;
    const std::set<std::u16string>* getAdditionalPackages(const std::u16string& path, const std::u16string& file) const;
    std::size_t getAdditionalElementCount(const std::u16string& file, bool packages);
    std::size_t getAdditionalPackagesCount(const std::u16string& file);
    void packageDone(const std::u16string& parent, const std::u16string& name, const std::u16string& file);
    // Whether the package being written (its sub-packages given, as the caller has them) gets a
    // sub-package wrapper in the file.
    bool hasSubPackages(const Krel::Sequence<Package>& subPackages, const std::u16string& file);
    // The names of the set whose packages would not be written empty (a null set gives an empty one).
    std::unique_ptr<std::set<std::u16string>> filterEmptyPackages(const std::set<std::u16string>* names,
                                                                  const std::u16string& file);
    // True when the queued package is to be left out.
    bool filterPackage(const std::u16string& name, const std::u16string& file);
    bool isEmptyPackage(const Package& package);
    // Whether the package is written where it stands in the current file: not sent elsewhere, not
    // empty (outside split mode), and of content the schema's writer writes. A wrapper is opened
    // only for such packages, so that no file holds an empty one that its import would not give back.
    // Asked in the final pass only.
    bool writesPackage(const Package& package);
    // Whether the top-level packages wrapper gets a package: one of the root's, or one queued there.
    bool writesTopLevelPackages(const Krel::Sequence<Package>& packages);
    // The element named with that qualified name and role; null when none.
    NamedElement findElement(const std::u16string& qualifiedName, const Krel::String& role) const;
    // The split file of the longest path prefix split by qualified name, else the default.
    std::u16string getEffectiveFileName(const std::u16string& path, const std::u16string& defaultFile) const;
    // Diagnostic listing of the queues on standard error.
    void dumpAdditionalElements() const;

    // --- Caches ------------------------------------------------------------------------------------

    // Both builders read the objects found by one walk of the model (cacheSource), the first time
    // either is called in an export.
    void cacheQueuedness(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    bool hasIsQueued(const Krel::ClassObject& element, bool& queued) const;
    // Whether a sender-receiver port of the element's interface has no port info with a com spec for
    // it; its import gives such a port a default com spec for an element with an implementation policy.
    bool someSenderReceiverPortLacksComSpec(const Krel::ClassObject& element) const;
    void cacheApplicationTypeness(const Velmora::metamodel::arplatform::common::AUTOSAR& root);
    bool IsApplicationType(const Type& type) const;

    // --- Reference kinds and value texts ----------------------------------------------------------

    // The release-3.1.4 tag of a value, which is also the DEST of references to it: the literal tag
    // of a literal's type kind (REAL-LITERAL without one), that of an enumeration literal
    // reference's type, else REAL-LITERAL with a literal and STRING-LITERAL without.
    static const Krel::String& getValueSpecDest(const Velmora::metamodel::foundation::ValueSpecification& value);
    static const Krel::String& getValueSpecDest(const Type& type);
    // How a release-3.1.4 literal of the type is written: its tag and the form of its VALUE. A type
    // no file defined (a stand-in of a generic class) has the kind of the DEST a release-3 file
    // referenced it with; without one (a reference read from an AUTOSAR 4.0 file) it is untyped, as
    // a missing type is: REAL-LITERAL with a real number and no TYPE-TREF.
    enum class ValueForm { Real, Integer, Boolean };
    struct LiteralKind {
        const Krel::String* tag;  // one of the tag constants
        ValueForm form;
        bool typed;
    };
    static LiteralKind getLiteralKind(const Type& type);
    // The VALUE text of a number in the form; a REAL-LITERAL's infinities are "INF" and "-INF", as
    // its xs:double has them.
    static std::u16string getValueText(const Krel::Real& value, const LiteralKind& kind);
    static const Krel::String& getTypeDest(const Type& type);
    static std::u16string getAppTypeDest(const Type& type);
    std::u16string get4p0TypeDest(const Type& type) const;
    static bool isProvided(const Velmora::metamodel::arplatform::port::Port& port);
    static std::u16string getPortString(const Velmora::metamodel::arplatform::port::Port& port);
    static std::u16string getPortDest(const Velmora::metamodel::arplatform::port::Port& port);
    static std::u16string getBoolString(bool value);
    static std::u16string getRealStringCompact(Krel::Double value);
    // The compact text of a number the release-3.1.4 schema types xs:double (PERIOD, TIMEOUT), whose
    // infinities are "INF" and "-INF".
    static std::u16string getDoubleStringCompact(Krel::Double value);
    static std::u16string getRealStringCompact(Krel::Double value, const Velmora::metamodel::types::FixedPoint& type);
    static std::u16string getIntegerString(const Krel::Real& value);
    static std::u16string getIntegerString(const Krel::Integer& value);
    static std::u16string getUIntegerString(const Krel::Integer& value);
    static std::u16string getString(const Krel::Real& value, const Type& type);
    static std::int64_t getValue(const Velmora::metamodel::types::DataSize& size);
    static std::u16string getSwBaseTypeName(const Type& type);
    static std::int64_t getSwBaseTypeSize(const Type& type);

    // --- Members -------------------------------------------------------------------------------

    ArxmlWriteTransformer* fTransformer;
    std::map<std::u16string, RolePaths> fQnameUserPaths;
    std::map<Krel::ClassObject, RolePaths, ByObjectIdentity> fElementUserPaths;
    std::map<std::u16string, bool, std::less<>> fPrefixRoles;
    std::map<std::u16string, bool> fWrittenSwBaseTypes;
    std::map<std::u16string, std::u16string> fSwBaseTypeQNames;
    // The output paths of the model's SW base types that are written (found in the first pass): a
    // synthesized SW base type of the same path is not written beside one.
    std::set<std::u16string> fModelSwBaseTypePaths;
    std::u16string fModelName;
    std::uint32_t fMaxShortNameLength = 32;
    std::u16string fBehaviorPkgName;
    std::u16string fInterfacePkgName;
    std::u16string fDataTypesPkgName;
    std::u16string fSemanticsPkgName;
    std::u16string fConstantSpecPkgName;
    std::u16string fImplementationPkgName;
    std::u16string fSwBaseTypePkgName;
    Krel::Sequence<Krel::String> fCodeDescriptorFiles;
    bool fSplitMode = false;
    std::u16string fCurrentFile;
    std::map<std::u16string, Krel::Serializer::TransformingXmiWriter*> fFileWriters;
    std::map<std::u16string, std::u16string> fFilePaths;
    std::map<Krel::ClassObject, Krel::ClassObject, ByObjectIdentity> fImplementationTypes;
    std::map<Krel::ClassObject, Krel::ClassObject, ByObjectIdentity> fParameterDataByType;
    std::map<Krel::ClassObject, Krel::ClassObject, ByObjectIdentity> fVoidPointerByBaseType;
    Krel::String fSwCalibrationAccessDefault;
    Krel::String fCompuMethodDirection;
    bool fInternalDataConstraintExport = false;
    PathStack fPathStack;
    PathStack fSavedPathStack;
    std::map<Krel::ClassObject, bool, ByObjectIdentity> fQueuedness;
    std::set<Krel::ClassObject, ByObjectIdentity> fElementsWithoutComSpec;
    std::map<Krel::ClassObject, bool, ByObjectIdentity> fApplicationTypes;
    ElementQueues fAdditionalElements;
    PackageQueues fAdditionalPackages;
    std::unordered_map<std::u16string, ElementQueues> fFileAdditionalElements;
    std::unordered_map<std::u16string, PackageQueues> fFileAdditionalPackages;
    std::map<DelayedElement, std::u16string> fSplitElements;
    std::map<std::u16string, std::u16string> fSplitQNames;
    std::set<std::u16string> fSplitFiles;

    // The top of the path stack (empty text on an empty stack).
    const std::u16string& topPath() const noexcept { return fPathStack.top(); }
    // The path of the element being written: the top of the path stack without its last "/".
    std::u16string pathBeingWritten() const;

    // What the writer records of one rendering (object, role): its visited mark (the first pass
    // accepted it for writing where it was met) and, once it is named, its qualified name: the level
    // of the path stack it was named in and its SHORT-NAME. Neither changes again in an export.
    struct Rendering {
        explicit Rendering(DelayedElement e) : element(std::move(e)) {}
        DelayedElement element;
        std::u16string shortName;
        PathLevels::Id package = PathLevels::kNone;
        bool named = false;
        bool visited = false;
    };
    // The qualified name of a named record: the path of its level + its SHORT-NAME.
    std::u16string qualifiedName(const Rendering& record) const;
    // The record of (object, role); null when there is none.
    const Rendering* findRendering(const Krel::ClassObject& object, const Krel::String& role) const;
    // The record of (object, role), made now when there is none.
    Rendering& rendering(const Krel::ClassObject& object, const Krel::String& role);

private:
    // The renderings in the order they were first recorded (a deque keeps their addresses), and
    // their index by object identity and role: open addressing with linear probing over a
    // power-of-two table at most 3/4 full. A slot holds the record and the whole hash of its object
    // and role (0: the slot is free), so a probe reads no record unless the hashes match, a lookup
    // copies no handle and no text, and growing places the records again without reading them. Each
    // object written is looked up several times in each pass, at random places of a table with a
    // slot per named element: a large table lies on huge pages, since each look-up would also miss
    // the address translation cache.
    struct RenderingSlot {
        Rendering* record;
        std::uint64_t hash;
    };
    static std::uint64_t renderingHash(const void* object, std::u16string_view role) noexcept;
    Rendering* findInIndex(const void* object, std::u16string_view role) const noexcept;
    void addToIndex(Rendering* record);
    void placeInIndex(Rendering* record, std::uint64_t hash) noexcept;
    RenderingSlot* renderingSlots() const noexcept { return fRenderingSlots.as<RenderingSlot>(); }
    std::deque<Rendering> fRenderings;
    Krel::internal::ZeroedSlots fRenderingSlots;
    // The record found or made last: placement, naming and the element's own SHORT-NAME ask for
    // the same pair one after the other.
    mutable Rendering* fLastRendering = nullptr;
    bool isLastRendering(const Krel::ClassObject& object, const Krel::String& role) const noexcept {
        return fLastRendering && fLastRendering->element.getObject().getInterface() == object.getInterface() &&
               fLastRendering->element.getRole() == role;
    }

    // The hash of (qualified name, role) to the records named so, in naming order, for findElement.
    mutable std::unordered_multimap<std::uint64_t, const Rendering*> fNamedElements;
    mutable bool fNamedElementsIndexed = false;
    static std::uint64_t nameKey(std::uint64_t pathHash, const Krel::String& role) noexcept;
    void indexName(const Rendering& record) const;
    // Second pass: whether a package is empty, found once per package while what decides it stays
    // as it is (the file being written, and the queues and recorded names, whose changes
    // fPlacementChanges counts); without it each package would test its whole subtree again, in a
    // time that grows with the square of the nesting depth.
    std::uint64_t fPlacementChanges = 0;
    std::unordered_map<const void*, bool> fEmptyPackages;
    std::uint64_t fEmptyPackagesAt = 0;  // fPlacementChanges when fEmptyPackages was begun
    std::u16string fEmptyPackagesFile;
    bool testEmptyPackage(const Package& package);
    // The default package computed for an element that had no qualified name yet (relative package
    // settings), kept so that the element stays where it was first sent.
    std::unordered_map<DelayedElement, std::u16string, DelayedElement::Hash> fDefaultPackages;
    // The objects of the classes the caches are built from, one list per class, in walk order; found
    // on first use.
    std::vector<std::vector<Krel::ClassObject>> fCacheSources;
    const std::vector<Krel::ClassObject>& cacheSource(const Velmora::metamodel::arplatform::common::AUTOSAR& root,
                                                      int source);
};

} // namespace Transforms
} // namespace mmArplatform
