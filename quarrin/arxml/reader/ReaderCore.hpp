#pragma once
// The reader core that the AUTOSAR readers share: the scoped rule frame and its scope tables, the
// AUTOSAR root, the placement check, the Context makers and readers, the identifiable content with
// its identity records, admin data and documentation texts, the generic leaves, reference resolution
// and the integer sizes of the creator hook. Each reader's implementation derives from it and adds its
// own shell, its package-level rules and its element families.
//
// A reader's handlers are member functions of its own class: a row maker or a rule converts each to
// the core's Handler (ReaderCore::asHandler), so that one frame serves every reader without a virtual
// call per event. What a core body asks of the reader is answered by a parameter given at
// construction (the source of its assertions) or by one of the few virtual hooks below, each called
// at most once per element end, per file or per reference resolved.
//
// The core's files (README.md):
//   ReaderCore.cpp               construction, the AUTOSAR root, elements not read, integer sizes
//   ReaderFrame.cpp              scopes and scope tables, name paths, identifiable counters, look-ahead,
//                                elements passed over
//   ReaderPlacement.cpp          what the rules hand on, kept to what the model can hold where it lands
//   ReaderContexts.cpp           Context makers and readers
//   ReaderIdentifiable.cpp       SHORT-NAME, LONG-NAME, DESC, CATEGORY, UUIDs
//   ReaderPathIndex.cpp          the qualified names read, as a tree of their parts
//   ReaderLeaves.cpp             the generic leaves of the scope tables, absolute reference paths
//   ReaderAdminData.cpp          ADMIN-DATA, documentation texts, special data groups
//   ReaderReferences.cpp         reference resolution and stand-ins
//   ReaderModelHooks.cpp         the replay of recorded Contexts (beside the 4.0 reader's hooks)
//   types/ReaderTypeBuildingSemantics.cpp, DecimalValue.cpp
//                                what compu scales say: enumeration or fixed-point scaling
//   ReaderProxies.cpp            ports from their records (beside the 4.0 reader's proxies)
// and, of the element families, the bodies both schemas share with rows of each (the banners
// "shared by both schemas" below): values/ReaderValueSpecs.cpp (constants and values),
// types/ReaderTypeDefinitions.cpp (package elements recorded whole, units, dimensions, address
// methods).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/regex_fwd.hpp>

#include "Krel/Object.hpp"
#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/Serializer/Reference.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "Tamsk/Location.hpp"
#include "Velmora/metamodel/ValueTypeNames.hpp"
#include "Velmora/metamodel/arplatform/common/Names.hpp"
#include "Velmora/metamodel/arplatform/component/Names.hpp"
#include "Velmora/metamodel/arplatform/documentation/Names.hpp"
#include "Velmora/metamodel/arplatform/port/Names.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/Names.hpp"
#include "arxml/core/ExternalInfo.hpp"
#include "arxml/reader/ReaderPathIndex.hpp"
#include "arxml/reader/TextKeyedTable.hpp"
#include "arxml/reader/behaviour/ReaderBehaviourState.hpp"
#include "arxml/reader/components/ReaderComponentsState.hpp"
#include "arxml/reader/types/ReaderTypesState.hpp"
#include "arxml/reader/values/ReaderValuesState.hpp"
#include "arxml/reader/variants/ReaderVariantsState.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"
#include "quarrin/arxml/ArxmlReadTransformerBase.hpp"
#include "utils/BackgroundRelease.hpp"

namespace Krel {
class DomainRegistry;
class Merger;
namespace Serializer {
class Resolver;
}
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace types {
class Integer;
}
namespace arplatform {
namespace interface {
class PortInterface;
}
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

// The class script names and roles the reader gives the framework, generated from the metamodel's
// table: <package>Names::<Class>::kClass and ::kRole<Role>, the value types in valueNames.
namespace valueNames = Velmora::metamodel::names;
namespace foundationNames = Velmora::metamodel::foundation::names;
namespace commonNames = Velmora::metamodel::arplatform::common::names;
namespace componentNames = Velmora::metamodel::arplatform::component::names;
namespace docNames = Velmora::metamodel::arplatform::documentation::names;
namespace portNames = Velmora::metamodel::arplatform::port::names;

// The state of every element family is a struct of the family's own header, which the core derives
// from, so that a family's handler body serves the reader of either schema.
class ReaderCore : public Krel::Serializer::Transformer,
                   private boost::noncopyable,
                   public ReaderTypesState,
                   public ReaderValuesState,
                   public ReaderComponentsState,
                   public ReaderVariantsState,
                   public ReaderBehaviourState {
public:
    using Context = Krel::Serializer::Context;
    using ContextSequence = Krel::Serializer::ContextSequence;
    using Handler = ContextSequence (ReaderCore::*)(const Context&);

    // A handler of a reader derived from the core, as the core's rules call it.
    template <class Reader>
    static constexpr Handler asHandler(ContextSequence (Reader::*readerHandler)(const Context&)) {
        static_assert(std::is_base_of_v<ReaderCore, Reader>, "a handler of a reader derived from the core");
        return static_cast<Handler>(readerHandler);
    }

    // Where the core's assertions point: the reader's source name and the lines of its checks.
    struct AssertionSource {
        const char* name;
        int popScopeLine;
        int popContextLine;
    };

    // What the compu scales of a schema mean where the schemas differ; each reader gives its row.
    struct CompuScaleRules {
        // The CATEGORY of a rational function, a fixed-point scaling whatever its coefficients.
        const char16_t* rationalFunctionCategory;
        // A method holds at most one rational scale per direction: with a second of one direction,
        // or a third, it has no fixed-point scaling (xmlReaderTooManyCompuScales).
        bool oneRationalScalePerDirection;
    };

    // The role of the import's Domain, the framework's top object, which no class holds.
    static inline const Krel::String kRoleDomain = u"Domain";

    // ===== Reader core (reader/): frame, identifiables, admin data, leaves, references ===========

    // --- Records ---------------------------------------------------------------------------------

    // One saved look-ahead state.
    struct ContextInfo {
        bool recording = false;
        Context lookAheadContext;
        ContextSequence pendingSequence;
        Krel::String valueSpecRole;
    };

    // Where the rules of one scope begin: the lengths the transformer's rule lists had when it was
    // opened. Scopes nest, and every rule is added in the innermost one, so a scope's rules are the
    // ends of the lists from these on, and closing it takes the lists back to them.
    struct ScopeContexts {
        std::size_t enterBegin = 0;
        std::size_t leaveBegin = 0;
    };

    // A root rule: calls the handler on the reader, without the depth-counting wrapper of the
    // scoped rules. The reader's shell registers them for the catch-alls and the AUTOSAR root.
    struct RootRule {
        ReaderCore* impl;
        Handler handler;
        ContextSequence operator()(const Context& context) const;
    };
    // Binds the shell's hooks to the reader's: the creator, reference and proxy hooks and the
    // model post-processor.
    template <class Reader>
    static void bindHooks(ArxmlReadTransformerBase& shell, Reader* reader) {
        shell.setCreator([reader](const Context& c, Krel::ClassObject o) { reader->handleComposites(c, o); });
        shell.setLinker([reader](const Krel::String& text, const Krel::Serializer::Reference& ref) {
            return reader->handleReferences(text, ref);
        });
        shell.setProxyResolver([reader](const Krel::String& text, const Krel::Serializer::Reference& ref) {
            return reader->handleProxyReferences(text, ref);
        });
        shell.setPostModelTransform([reader](Krel::Model model) { reader->postProcessModel(model); });
    }
    // Registers on the shell the catch-alls, which count the depth of the elements no rule takes
    // (the framework may pass over an element that reaches only them, counted as not read), then
    // the rules of an AUTOSAR root in each of the namespaces. The reader's outermost scope begins
    // after them.
    template <std::size_t N>
    void registerRootRules(const Krel::String (&namespaces)[N]) { registerRootRules(namespaces, N); }
    // The same, with the namespaces of releases the reader knows but does not read: a root in one
    // of them is reported (processUnreadRoot) and nothing of its file is read.
    template <std::size_t N, std::size_t M>
    void registerRootRules(const Krel::String (&namespaces)[N], const Krel::String (&unread)[M]) {
        registerRootRules(namespaces, N, unread, M);
    }
    void registerRootRules(const Krel::String* namespaces, std::size_t count, const Krel::String* unread = nullptr,
                           std::size_t unreadCount = 0);
    ContextSequence processUnreadRoot(const Context& context);
    ContextSequence postProcessUnreadRoot(const Context& context);

    // --- Construction -------------------------------------------------------------------------

    // The reader reads root elements in `workingNamespace` first; `owner` is its shell.
    ReaderCore(Velmora::metamodel::foundation::Domain domain, Krel::Serializer::Resolver* resolver,
               Krel::Merger* merger, ArxmlReadTransformerBase& owner, const ArxmlImporterOptions& options,
               const Krel::String& workingNamespace, AssertionSource assertionSource,
               const CompuScaleRules& compuScaleRules);
    ~ReaderCore() override;

    // --- Root element rules ---------------------------------------------------------------------

    Context createAutosarContext(const Krel::String& tag, const Krel::String& uri, const Krel::String& parentTag,
                                 const Krel::String& parentUri) const;
    ContextSequence enterContext(const Context& context);
    ContextSequence leaveContext(const Context& context);
    ContextSequence processAutosar(const Context& context);
    ContextSequence postProcessAutosar(const Context& context);
    // The elements of a file that no rule reads (unknown kinds and children, families the reader
    // does not read) are counted by tag where each such subtree starts and reported once at the end
    // of the file (xmlReaderElementsNotRead). The framework offers each element whose own events
    // reach only the catch-alls (passedOverByFramework); an element a handler passes over because
    // the model holds nothing of it goes through passOverNotRead. An element offered with content
    // that goes on is held open: a rule that reads one of its children (other than the identifiable
    // texts an enclosing scope reads anywhere) makes it, and every element open around it, a mere
    // holder of what is read (AR-PACKAGES, ELEMENTS); its end with no such rule, an element not read.
    void passedOverByFramework(const Krel::String& tag, const std::string& file, unsigned line, bool whole);
    void passOverNotRead(const Context& context);
    void noteNotRead(const Krel::String& tag, const std::string& file, unsigned line);
    void noteReadInNotRead(const Context& event);
    void closeNotRead();
    void countHeldNotRead();
    void reportNotRead();
    // Registers the reader's package-level rules at the start of each root (once per file).
    virtual void registerPackageLevelRules() = 0;

    // --- Scope tables ---------------------------------------------------------------------------
    //
    // A child scope is a constant table with one row per rule (see ReaderScopeTable.hpp for the
    // row makers): the tag, whether the rule fires at the element's start or its end, and either
    // a handler with logic of its own or a leaf record that one generic leaf serves. The rule the
    // framework keeps points at its row, so registering a row allocates nothing.

    enum class RuleStep : std::uint8_t { Enter, Leave };
    // What a generic leaf makes of the element.
    enum class LeafKind : std::uint8_t {
        Consume,       // nothing: the element is read without output
        Attribute,     // postProcessAttribGeneric: an attribute of the text, into pendingSequence
        Reference,     // postProcessReferenceBaseGeneric: a reference to the absolute path of the text
        Text,          // postProcessTextGeneric: an attribute of the text, handed on as it comes
        LanguageText,  // postProcessLanguageTextGeneric: an object with the text and its language
        Boolean,       // postProcessBooleanGeneric: "true" for the texts true and 1, else "false", handed
                       // on as it comes
    };
    struct LeafRecord {
        LeafKind kind = LeafKind::Consume;
        const Krel::String* typeName = nullptr;
        const Krel::String* role = nullptr;
        bool removesItself = false;
    };
    struct ScopeRow {
        const Krel::String& tag;
        RuleStep step;
        Handler handler;  // null for a leaf row
        LeafRecord leaf;
        // The handler's name (or the leaf's), for traces and grep.
        const char* name;
    };
    struct ScopeTable {
        const ScopeRow* rows;
        std::size_t size;
        template <std::size_t N>
        constexpr ScopeTable(const ScopeRow (&table)[N]) : rows(table), size(N) {}
    };

    // Registers the rows' rules in the scope open now.
    void registerScope(ScopeTable table);
    // Opens a scope of its own and registers the rows' rules in it.
    void openScope(ScopeTable table);
    ContextSequence serveLeaf(const LeafRecord& leaf, const Context& context);

    // The recorded package-element pattern. openIdentifiableElement opens the element's scope with
    // its identifiable content and the table's rules, and holds the element's Context back as the
    // look-ahead until its SHORT-NAME gives it its id; openRecordedElement also saves the look-ahead
    // state of the element around it, and closeRecordedElement ends such an element: it emits what
    // the element held back, restores the saved state and closes the scope.
    void openIdentifiableElement(const Context& context, const Krel::String& className, const Krel::String& role,
                                 ScopeTable table);
    void openRecordedElement(const Context& context, const Krel::String& className, const Krel::String& role,
                             ScopeTable table);
    ContextSequence closeRecordedElement(const Context& context);

    // --- Scoped rule frame ----------------------------------------------------------------------

    void registerPreTransform(const Krel::String& tag, Handler handler);
    // The same for a handler of the reader.
    template <class Reader>
    void registerPreTransform(const Krel::String& tag, ContextSequence (Reader::*readerHandler)(const Context&)) {
        registerPreTransform(tag, asHandler(readerHandler));
    }
    // What a rule hands to the framework, less every element the model cannot hold where it would
    // land (with everything inside it and its end) and every value for a role the open object does
    // not have: each is reported with the event's file and line and skipped, so that the framework's
    // open objects stay in step with the reader's (ReaderPlacement.cpp).
    ContextSequence checkPlacement(ContextSequence sequence, const Context& event);
    // False, with a message at the element's position, when the text cannot be a value of the value
    // type (a boolean, real or integer text as the schema writes it: xmlReaderBadValueText, and
    // xmlReaderUnreadableInteger for an integer); else true, and `text` is what the framework's
    // conversion reads (the white space around it dropped, an integer as its decimal text).
    bool acceptValueText(const Krel::ImmutableType& type, Krel::String& text, const Context& element);
    bool acceptValueText(const Krel::String& typeName, Krel::String& text, const Context& element);
    // The same for the element `tag`, at the position of `at` (the current one for a Context made
    // by the reader).
    bool acceptValueText(const Krel::String& typeName, Krel::String& text, const Krel::String& tag,
                         const Context& at);
    bool acceptValueText(const Krel::ImmutableType& type, Krel::String& text, const Krel::String& tag,
                         const Context& at);
    void registerPostTransform(const Krel::String& tag, Handler handler,
                               const Krel::String& parentTag = Krel::String());
    template <class Reader>
    void registerPostTransform(const Krel::String& tag, ContextSequence (Reader::*readerHandler)(const Context&),
                               const Krel::String& parentTag = Krel::String()) {
        registerPostTransform(tag, asHandler(readerHandler), parentTag);
    }
    const Context& enterElement(const Context& context);
    // An element inside one whose content is a text (a SHORT-NAME, SHORT-LABEL, CATEGORY, V or VT, the
    // VALUE of a literal): at its start it is skipped as misplaced with its content (true), so that
    // no rule of the elements around it takes it; the end of one that no start rule took is reported
    // and handed to no rule.
    bool standsInText(const Context& context) const;
    bool skipsElementInText(const Context& context);
    bool leavesElementInText(const Context& context);
    ContextSequence leaveElement(ContextSequence sequence, const Context& context);
    void pushScope();
    void popScope();
    ContextSequence postProcessElement(const Context& context);
    ContextSequence postProcessIdentifiableElement(const Context& context);
    void removeLastPostTransform(const Context& context);
    void removeLastPreTransform(const Context& context);
    ContextSequence popShortNamePath();
    ContextSequence popShortNamePath2();
    std::u16string getQualifiedName(const std::u16string& extra) const;
    // getQualifiedName(u"") in a text the reader keeps and refills on each call, for looking a
    // table up without making a text per element; valid until the next call.
    const std::u16string& currentQualifiedName() const;
    void pushIdentifiableCounters();
    void popIdentifiableCounters();
    std::u16string nextIdentifiableNumber();
    // Direct child of the identifiable being read: evaluated inside the element's own handler.
    bool isDirectChild() const { return nestingDepth - 1 == identifiableDepth; }
    // The identifiable being read has no SHORT-NAME (yet): it has no object of its own, so its
    // content would land in its container's object.
    bool isUnnamedIdentifiable() const {
        return !shortNameDepthStack.empty() && shortNamePath.size() <= shortNameDepthStack.back();
    }
    // The Contexts are taken by value: the handlers mostly pass ones they have just made, which
    // then move into the sequence without a count on their records.
    ContextSequence handleContext(int endCount);
    ContextSequence handleContext(Context c1, int endCount);
    ContextSequence handleContext(Context c1, Context c2, int endCount);
    ContextSequence handleContext(Context c1, Context c2, Context c3, int endCount);
    void resetLookAhead();
    void pushContextInfo();
    void popContextInfo();
    // An end Context: closes the innermost open object.
    static Context endContext();
    // A copy of an element Context marked as its end.
    static Context endOf(const Context& element);

    // --- Context construction -------------------------------------------------------------------

    // The value (the path) is taken by value: a text made for the Context moves in without a count.
    Context createElement(const Krel::String& typeName, const Krel::String& roleName, Krel::String value,
                          const Context& parent);
    Context createAttribute(const Krel::String& typeName, const Krel::String& roleName, Krel::String value,
                            const Context& parent);
    Context createReference(const Krel::String& typeName, const Krel::String& roleName, Krel::String path,
                            const Context& parent, const Tamsk::Location& location);
    std::u16string getTypeUri(const std::u16string& typeName);
    Krel::String getValue(const Context& context);
    std::u16string getAttributeValue(const Krel::String& name, const Context& context) const;
    // The same text as the event holds it, shared rather than copied ("" when absent).
    // The text of the attribute (empty when the element has none), as long as the Context lives.
    const Krel::String& getAttributeText(const Krel::String& name, const Context& context) const;
    Tamsk::Location getLocation(const Context& context) const;
    std::u16string getUniqueIdentifier(const std::u16string& path, const Krel::String& typeName);
    // The same in two steps: the running number is taken where the id is due, the id made only when
    // it is kept (an instance reference that joins a pooled one needs none).
    static std::uint64_t takeIdNumber();
    static std::u16string getUniqueIdentifier(const std::u16string& path, const Krel::String& typeName,
                                              std::uint64_t number);
    // The number of the element's text; a text that is none is reported at the element
    // (xmlReaderBadRealNumber) and gives -1.
    double realFromString(const Context& context);
    // The same for a text read elsewhere, reported at `location`.
    double realFromString(const Krel::String& text, const Tamsk::Location& location);
    void getDecimalValueThrows(const Context& context, const Krel::String& text, double& value);
    // The value of the integer text of the element `context` ends, an AR:INTEGER or, with
    // `axisIndex`, a decimal axis index; a text of another form, or beyond the 32-bit range, is
    // reported at the element (xmlReaderUnreadableInteger) and leaves the value unset (false).
    bool readIntegerText(const Context& context, const Krel::String& text, std::int32_t& value,
                         bool axisIndex = false);

    // --- Identifiable content -------------------------------------------------------------------

    ContextSequence registerIdentifiable(const Context& context, Handler shortNameHandler);
    ContextSequence registerIdentifiable2(const Context& context, Handler shortNameHandler);
    // registerIdentifiable with processShortName, then registerScope(table), in one step.
    void registerIdentifiableScope(ScopeTable table);
    void processUuid(const Context& event, Context& element);
    Context addShortName(Context& element, const std::u16string& name);
    ContextSequence processShortName(const Context& context);
    ContextSequence postProcessShortName(const Context& context);
    ContextSequence processLongName(const Context& context);
    ContextSequence postProcessLongName(const Context& context);
    ContextSequence processDesc(const Context& context);
    ContextSequence postProcessDesc(const Context& context);
    ContextSequence postProcessCategory(const Context& context);
    ContextSequence processLongName2(const Context& context);
    ContextSequence processDesc2(const Context& context);

    // --- Generic leaves and reference paths -----------------------------------------------------

    // True for an event the rules must not see: while a region the reader guards is open
    // (passOverRegionOpen) or an element misplaced in it is passed over (passedOverDepth), the
    // reader's passesOverInRegion judges each event. Every rule asks first; byRule is false for the
    // catch-all rules.
    // While an element that may be not read is open (notRead.openDepth), every rule tells it too.
    bool passesOver(const Context& event, bool byRule = true) {
        if (__builtin_expect(notRead.openDepth != 0, 0) && byRule) noteReadInNotRead(event);
        return (passOverRegionOpen || passedOverDepth > 0) && passesOverInRegion(event, byRule);
    }
    // Called only inside a guarded region; a reader without one has none open.
    virtual bool passesOverInRegion(const Context& event, bool byRule);
    ContextSequence postProcessAttribGeneric(const Context& context, const Krel::String& typeName,
                                             const Krel::String& property, bool removeRule);
    ContextSequence postProcessReferenceBaseGeneric(const Context& context, const Krel::String& typeName,
                                                    const Krel::String& role, const Krel::String& path,
                                                    bool removeRule);
    ContextSequence postProcessTextGeneric(const Context& context, const Krel::String& typeName,
                                           const Krel::String& role, bool removeRule);
    ContextSequence postProcessBooleanGeneric(const Context& context, const Krel::String& role, bool removeRule);
    ContextSequence postProcessLanguageTextGeneric(const Context& context, const Krel::String& className,
                                                   const Krel::String& role);
    Krel::String getAbsoluteReference(const Context& context);
    // The absolute path of a relative reference path, as the reader's packages declare it; the path
    // stays as it is where none does. Called for each relative path getAbsoluteReference reads.
    virtual void resolveRelativeReference(const Context& context, Krel::String& path);

    // --- Admin data, documentation, special data groups ----------------------------------------

    ContextSequence processAdminData(const Context& context);
    ContextSequence postProcessAdminData(const Context& context);
    ContextSequence processUsedLanguages(const Context& context);
    ContextSequence postProcessUsedLanguages(const Context& context);
    ContextSequence processDocRevision(const Context& context);
    ContextSequence postProcessDocRevision(const Context& context);
    ContextSequence processModification(const Context& context);
    ContextSequence postProcessModification(const Context& context);
    ContextSequence processChangeReason(const Context& context);
    ContextSequence postProcessChangeReason(const Context& context);
    ContextSequence processSdgs(const Context& context);
    ContextSequence postProcessSdgs(const Context& context);
    ContextSequence processSdg(const Context& context);
    ContextSequence postProcessSdg(const Context& context);
    ContextSequence processSdgCaption(const Context& context);
    ContextSequence postProcessSdgCaptionRef(const Context& context);
    ContextSequence processSd(const Context& context);
    ContextSequence postProcessSd(const Context& context);
    ContextSequence postProcessSdx(const Context& context);
    ContextSequence processL4Ex(const Context& context);
    ContextSequence processL2Ex(const Context& context);
    void recordIdentifiableText(const std::u16string& key, const Context& context);

    // --- Reference resolution -------------------------------------------------------------------

    Krel::Serializer::LinkedElement handleReferences(const Krel::String& text, const Krel::Serializer::Reference& ref);
    // The object that stands in for the target of a reference that no file defined, so that the
    // path it was read with is not lost: an unplaced object of the first class the reference can
    // hold, named after the path's last segment, with the path and the DEST of the reference as
    // its tool information (kOrgPathKind, kReferenceDestKind). One per path and class. Null when
    // the reference's property holds no class that can be made.
    Krel::ClassObject standInTarget(const Krel::Serializer::Reference& ref);
    Krel::ClassObject resolveReference(const std::u16string& path);
    // The same for a text as read: without aliases (most reads have none) it is looked up without
    // a copy.
    Krel::ClassObject resolveReferenceText(const Krel::String& path);
    // The path a reference path leads to through the reader's aliases (referenceAliases): the path
    // itself where it has none. Resolution asks only for a path that has one (isAliased).
    virtual std::u16string updateReference(const std::u16string& path) const = 0;
    // Whether resolution follows aliases at all, and whether a path may have one: a whole-path
    // alias in referenceAliases, or any path once the reader keeps aliases of its own
    // (ownAliases: the 2.x/3.x reader's path prefixes).
    bool followsAliases() const { return ownAliases || !referenceAliases.empty(); }
    bool isAliased(const std::u16string& path) const {
        return ownAliases || (!referenceAliases.empty() && referenceAliases.has(path));
    }
    // The object this import made for `path` (through its aliases and the UUIDs read under it),
    // without looking among the objects of earlier imports.
    Krel::ClassObject resolveReadElement(const std::u16string& path);
    // The same for the path of a node of the index.
    Krel::ClassObject resolveReadElement(PathIndex::Node node);
    // resolveReference(path) for the path of a node, without looking the path up in the index again.
    Krel::ClassObject resolveReference(PathIndex::Node node);
    // For a pass with many paths to resolve: the registration of the object that the first UUID
    // read under a path names, the first answer resolveReference(path) tries;
    // Resolver::kNoRegistration where there is none, or where aliases are to be followed. Several
    // threads may ask at once while nothing is read, registered or expected.
    std::size_t registrationOf(const std::u16string& path) const;
    // The same for many paths, looked up at once on a few threads.
    std::vector<std::size_t> registrationsOf(const std::vector<const std::u16string*>& texts) const;
    // resolveReference(path) through the registration registrationsOf gave for the path.
    Krel::ClassObject resolveReference(const std::u16string& path, std::size_t registration);
    // resolveReference of each path, in order, for a pass that registers nothing before it uses
    // the answers.
    std::vector<Krel::ClassObject> resolveAll(const std::vector<const std::u16string*>& texts);
    // The first answers of resolveAll: the live objects the registrations of registrationsOf hold,
    // null where none does. Thread-safe as registrationOf.
    std::vector<Krel::ClassObject> registeredObjectsOf(const std::vector<const std::u16string*>& texts) const;
    // The same for registrations looked up before (Resolver::kNoRegistration: none).
    std::vector<Krel::ClassObject> registeredObjectsAt(const std::vector<std::size_t>& registrations) const;
    // resolveAll, given its first answers (registeredObjectsOf, with nothing registered since): the
    // paths without one are resolved here.
    std::vector<Krel::ClassObject> resolveAll(const std::vector<const std::u16string*>& texts,
                                              std::vector<Krel::ClassObject> registered);
    // For a walk that takes the objects of `registrations` in order, at number i: fetches the
    // registrations and the objects it takes a few numbers later.
    void fetchAhead(const std::vector<std::size_t>& registrations, std::size_t i) const noexcept;
    void processReferenceElement(Krel::ClassObject object, Krel::ImmutableProperty property, const Context& context);

    // --- Replay of recorded Contexts, shared by both schemas -------------------------------------
    //
    // Objects the reader makes itself after reading (ports from their records, types built later)
    // get the Contexts recorded for them replayed through the merger (ReaderModelHooks.cpp):
    // elements become child objects, attributes and value elements property values, references
    // links. A role the current object's class lacks is reported and its element left out with all
    // it holds; a sequence whose ends do not match its elements raises the reader's assertion.
    void applyContextSequence(const Krel::ClassObject& object, const ContextSequence& sequence);
    void applyAttributeContext(const Krel::ClassObject& object, const Context& context);
    void processValueObject(const Krel::ClassObject& object, const Context& context);
    Krel::ClassObject processNestedObjectElement(const Krel::ClassObject& object,
                                                 const Krel::ImmutableProperty& property, const Context& context);
    // The property of the context's role; one the object's class lacks is reported
    // (xmlReaderNoSuchProperty, with the context's position) and comes back invalid.
    Krel::ImmutableProperty getMetaProperty(const Krel::ClassObject& object, const Context& context);
    // The same for a role and the position a message names (a proxy reference's).
    Krel::ImmutableProperty getMetaProperty(const Krel::ClassObject& object, const Krel::String& role,
                                            const Tamsk::Location& location);
    // The property of the role, through metaPropertySlots; invalid, unreported, when the class lacks it.
    Krel::ImmutableProperty findMetaProperty(const Krel::ClassObject& object, const Krel::String& role);
    void reportNoSuchProperty(const Krel::ClassObject& object, const Krel::String& role,
                              const Tamsk::Location& location);

    // --- Ports, shared by both schemas (ReaderProxies.cpp) ------------------------------------------
    //
    // A port prototype is read into a record (PortProxy, components/ReaderComponentsState.hpp) and a
    // proxy reference of kind PortPrototypeProxy; once every file is read, its interface's class
    // and kind give the port's class, and the port is made, named, typed and given its recorded
    // contents. Each reader's proxy hook picks the creator by the interface's class.

    // The location, when given, is where messages about the proxied object point.
    Context createProxyReference(const Krel::String& kind, const Krel::String& roleName, const Krel::String& path,
                                 const Context& parent, const Tamsk::Location& location = Tamsk::Location());
    // The record of the port whose proxy holds `portPath`, null when none was kept.
    const PortProxy* findPortProxy(const Krel::String& portPath);
    // The interface the record names, resolved without a stand-in; null, reported at the reference
    // (xmlReaderCreatePortFailedIntf), when nothing answers its path.
    Krel::ClassObject portInterfaceOf(const PortProxy& proxy, const Krel::String& portPath,
                                      const Krel::Serializer::Reference& ref);
    // The DEST texts of the interfaces a flow port is made for, as the reader's schema spells them.
    struct FlowPortDests {
        const Krel::String& senderReceiver;
        const Krel::String& nvData;
        const Krel::String& parameter;
    };
    // A sender-receiver, NV data or parameter port, and a client or server port: the class of the
    // record's DEST when the interface is of that kind (else xmlReaderCreatePortFailed). A
    // sender-receiver port gets a default port info and com spec for each data element of
    // `queuedElements` (path to queued) that its contents describe by none.
    Krel::ClassObject createFlowPort(const Krel::Serializer::Reference& ref, Krel::ClassObject iface,
                                     const PortProxy& proxy, const Krel::String& portPath,
                                     const FlowPortDests& dests, const std::map<std::u16string, bool>& queuedElements);
    Krel::ClassObject createClientServerPort(const Krel::Serializer::Reference& ref, Krel::ClassObject iface,
                                             const PortProxy& proxy, const Krel::String& portPath);
    ContextSequence addMissingComSpecs(const PortProxy& proxy,
                                       const Velmora::metamodel::arplatform::interface::PortInterface& iface,
                                       const std::map<std::u16string, bool>& queuedElements);
    ContextSequence addMissingComSpecs(const PortProxy& proxy, ContextSequence contents,
                                       const Velmora::metamodel::arplatform::interface::PortInterface& iface,
                                       const std::map<std::u16string, bool>& queuedElements);
    // The property of the owner that holds the port, by the port's class; "invalid_port_kind" (which
    // no class has) for a port of no known class or none.
    Krel::ImmutableProperty getPortOwnerRole(Krel::ClassObject owner, Krel::ClassObject port);

    // --- Integer sizes -----------------------------------------------------------------------------

    // The size of an Integer the creator hook hands over: the one recorded for its id, else the word
    // length of its limits. With `setsSignedness` (the 2.x/3.x reader) its signedness is set too,
    // that of its minimum where both limits are set and the minimum is no +infinity, else false.
    void processInteger(Velmora::metamodel::types::Integer& integer, bool setsSignedness = false);

    // --- Data types, shared by both schemas ------------------------------------------------------

    // The two kinds of compu scale: one of a text table (with a text), and a rational one (with
    // numerator and denominator, without a text).
    static bool isTextScale(const SemanticInfo& scale) { return !scale.text.empty(); }
    static bool isRationalScale(const SemanticInfo& scale) {
        return scale.text.empty() && !scale.numerator.empty() && !scale.denominator.empty();
    }
    static void partitionCompuScales(const std::vector<SemanticInfo>& scales,
                                     std::vector<std::size_t>& textTableIndices,
                                     std::vector<std::size_t>& rationalIndices);
    // Text-table scales and no rational one.
    bool isEnumSemantics(const std::vector<SemanticInfo>& semantics);
    // Whether the scales make a fixed-point scaling, with the bias and slope of its rational scale
    // set (and an identity's empty category named IDENTICAL).
    bool updateSemanticsForFixedPoint(std::vector<SemanticInfo>& semantics);
    // What updateSemanticsForFixedPoint finds and reports, without changing the scales: the number
    // of the rational scale (npos without one), its bias and slope as the update leaves them, and
    // whether the update names its category IDENTICAL when it has none.
    struct FixedPointScaling {
        std::size_t scale = std::u16string::npos;
        double bias = 0;
        double slope = 0;
        bool identical = false;
    };
    bool fixedPointScaling(const std::vector<SemanticInfo>& semantics, FixedPointScaling& scaling);
    // --- Passes after reading, shared by both schemas (types/ReaderPostPasses.cpp) ---------------

    // What a reader adds to the tool-information pass: work of its own run while the objects of the
    // recorded texts are looked up on other threads (it may read the resolver but register nothing
    // in it), work run once they are found, work run between the identifiables' texts and the
    // compu methods' scales, and the fixed-point test that fills in the slope and bias of a compu
    // method's scales in place (with its messages). Each may be left empty. With aliases, whether
    // the path of a node is one no alias rewrites (several threads may ask at once): such a path's
    // object is looked up through the first UUID read under it, as without aliases; left empty, every
    // path is taken through the aliases by its text.
    struct ToolInfoSteps {
        std::function<void()> whileFinding;
        std::function<void()> afterFinding;
        std::function<void()> beforeCompuMethods;
        std::function<void(std::vector<SemanticInfo>&)> fillSlopes;
        std::function<bool(PathIndex::Node)> keepsPath;
    };
    // Keeps as tool information what the model has no place for but an export needs: the
    // per-language texts of identifiables ("IDENTIFIABLE_INFO"), in the order of their paths, and
    // the scales of compu methods ("CompuMethodInfo"); a compu method read without CATEGORY first
    // takes the category its types imply.
    void storeRecordedToolInfo(const ToolInfoSteps& steps);
    // Stores texts[i] as the tool information `kind` of objects[i] (each valid one), in order; on a
    // few threads when no object comes twice.
    void storeToolInfo(const std::vector<Krel::ClassObject>& objects, const std::vector<Krel::String>& texts,
                       const Krel::String& kind) const;
    // How often the UUID check reports the conflicts of a path: once, or once for each identifier
    // recorded under it (the 2.x/3.x reader's walk meets the path once per entry).
    enum class UuidReports : std::uint8_t { OncePerPath, OncePerRecordedEntry };
    // Reports the paths read with conflicting UUIDs, in the order of their texts
    // (xmlReaderTooManyUuids: path, previous UUID, current UUID), and those read with a UUID and
    // also without one (path, "", the last UUID).
    void tooManyUuidsCheck(UuidReports reports);

    // --- Elements passed over ----------------------------------------------------------------------

    // An element the reader passes over with everything inside it: its content meets no rule of the
    // elements around it, and its end closes the scope it opened.
    void ignoreElement();
    // An element where it does not belong: reported with its parent at its position
    // (xmlReaderMisplacedElement); skipMisplacedElement then passes it over as ignoreElement does,
    // an end handler only leaves out what the element would have made.
    void reportMisplacedElement(const Context& context);
    void skipMisplacedElement(const Context& context);
    ContextSequence dontProcessIgnoredContent(const Context& context);
    ContextSequence dontPostProcessIgnoredContent(const Context& context);
    // Passes the element over with its content, counted as not read (passOverNotRead).
    ContextSequence dontProcessElement(const Context& context);

    // ===== Data types, shared by both schemas (reader/types/) ======================================

    // The CATEGORY of the type or element being read (empty without one).
    const std::u16string& currentTypeCategory();
    // The INVALID-VALUE of a type's data properties: its literal becomes a value in role
    // "InvalidValue" of the type (types/ReaderSwDataDefProps.cpp).
    ContextSequence processInvalidValue(const Context& context);
    // Type references (types/ReaderTypeReferences.cpp).
    ContextSequence postProcessTypeReference(const Context& context);
    // Computation methods (types/ReaderCompuMethods.cpp).
    ContextSequence processCompuMethod(const Context& context);
    ContextSequence postProcessCompuMethod(const Context& context);
    ContextSequence postProcessCompuMethodCategory(const Context& context);
    ContextSequence postProcessDisplayFormat(const Context& context);
    ContextSequence processCompuInternalToPhys(const Context& context);
    ContextSequence processCompuPhysToInternal(const Context& context);
    ContextSequence processCompuScale(const Context& context);
    ContextSequence postProcessCompuScale(const Context& context);
    ContextSequence postProcessCompuScaleShortLabel(const Context& context);
    ContextSequence postProcessCompuScaleSymbol(const Context& context);
    ContextSequence postProcessCompuScaleMask(const Context& context);
    ContextSequence postProcessLowerLimit(const Context& context);
    ContextSequence postProcessUpperLimit(const Context& context);
    ContextSequence postProcessLimit(const Context& context, bool lower);
    ContextSequence processCompuConst(const Context& context);
    ContextSequence postProcessVt(const Context& context);
    ContextSequence processCompuRationalCoeffs(const Context& context);
    ContextSequence processCompuNumerator(const Context& context);
    ContextSequence processCompuDenominator(const Context& context);
    ContextSequence processCompuNumeratorOrDenominator(const Context& context, bool numerator);
    ContextSequence postProcessV(const Context& context);
    // Whether a text-table SYMBOL that is no C identifier ends the import: a schema whose pattern
    // lets none pass its validation says so; else it is reported and the scale named without it.
    virtual bool endsAtBadTextTableSymbol() const { return false; }
    // ===== Port interfaces, shared by both schemas (reader/components/) =========================

    // The rules of an interface's content as one schema names its elements, given by each reader.
    struct InterfaceRules {
        ScopeTable clientServerInterface;
        ScopeTable senderReceiverInterface;
        ScopeTable parameterInterface;
        ScopeTable nvDataInterface;
        ScopeTable operation;
        ScopeTable argument;
        ScopeTable modeGroupPrototype;
        ScopeTable modeDeclarationGroup;
        ScopeTable modeDeclaration;
        // The children of a data prototype's or argument's SW-DATA-DEF-PROPS.
        ScopeTable dataDefProps;
        // An NV data interface without IS-SERVICE is reported, as a client-server or sender-receiver
        // interface is.
        bool nvDataNeedsIsService;
        // The IN arguments of the operations ReadBlock and RestoreBlockDefaults are read as OUT.
        bool blockOperationsReadInAsOut;
    };
    // Asked at the start of each element whose rules it gives, at a DIRECTION and at the end of an
    // NV data interface.
    virtual const InterfaceRules& interfaceRules() const = 0;

    // Interfaces, IS-SERVICE, operations, arguments, application errors, mode group prototypes and
    // mode declaration groups (components/ReaderInterfaces.cpp).
    ContextSequence processClientServerInterface(const Context& context);
    ContextSequence postProcessClientServerInterface(const Context& context);
    ContextSequence processSenderReceiverInterface(const Context& context);
    ContextSequence postProcessSenderReceiverInterface(const Context& context);
    ContextSequence processCalPrmInterface(const Context& context);
    ContextSequence processNvDataInterface(const Context& context);
    ContextSequence postProcessNvDataInterface(const Context& context);
    ContextSequence processDataInterface(const Context& context, bool parameter);
    ContextSequence postProcessIsService(const Context& context);
    ContextSequence processOperationPrototype(const Context& context);
    ContextSequence processApplicationError(const Context& context);
    ContextSequence postProcessErrorCode(const Context& context);
    ContextSequence processArgumentPrototype(const Context& context);
    ContextSequence postProcessDirection(const Context& context);
    ContextSequence postProcessArgumentPrototype(const Context& context);
    ContextSequence postProcessPossibleErrorRef(const Context& context);
    ContextSequence createErrorArgument();
    ContextSequence processModeDeclGroupPrototype(const Context& context);
    ContextSequence processElementPrototype(const Context& context);
    ContextSequence postProcessModeDeclarationGroupPrototype(const Context& context);
    ContextSequence processModeDeclarationGroup(const Context& context);
    ContextSequence postProcessModeDeclarationGroup(const Context& context);
    ContextSequence processModeDeclaration(const Context& context);
    ContextSequence postProcessModeDeclaration(const Context& context);
    // A recorded data prototype's end, and the SW-DATA-DEF-PROPS of data prototypes and arguments
    // (components/ReaderDataPrototypes.cpp).
    ContextSequence postProcessDataPrototype(const Context& context);
    ContextSequence processSwDataDefProps(const Context& context);
    ContextSequence postProcessSwCalibrationAccess(const Context& context);
    // --- Components, ports and com specs, shared by both schemas (reader/components/) ---------------
    //
    // The bodies are one for both readers; where the schemas differ, each reader gives its rows (its
    // component kinds and scopes, its port and com-spec rows) through the pointers below, which its
    // construction sets.

    // The kind of an atomic component by its element.
    struct AtomicKindRow {
        const Krel::String& tag;
        const char* kind;
    };
    // What a reader's component types read: the atomic kinds, and the scope of each component type.
    struct ComponentRows {
        const AtomicKindRow* atomicKinds;
        std::size_t atomicKindCount;
        ScopeTable atomicScope;
        ScopeTable parameterScope;
        ScopeTable compositionScope;
    };
    // A com spec: its port-info and com-spec classes and roles, and its children.
    struct ComSpecRow {
        const Krel::String& tag;
        const Krel::String& infoClass;
        const Krel::String& infoRole;
        const Krel::String& comSpecClass;
        const Krel::String& comSpecRole;
        ScopeTable table;
        // The com spec holds a data filter (registerDataFilters).
        bool readsDataFilter = false;
    };
    // What a reader's ports read and how a port's record is put together.
    struct PortRows {
        // The interface reference of each port kind (by PortKind), and the port's further rows
        // (null for none).
        ScopeTable interfaceRows[3];
        const ScopeTable* portScope;
        // The DEST of a parameter interface, whose receiver com specs and annotations become
        // parameter ones, and the role of the initial value such a com spec keeps.
        const Krel::String& parameterInterfaceDest;
        const Krel::String& keptInitValueRole;
        // The port-info blocks of one data element or operation become one port info (its last
        // block's class, the first reference), in the order of their paths, instead of staying
        // blocks of their own in the order of the file; and a block discarded for want of its
        // reference is reported with what it held (a com spec or an annotation).
        bool joinsBlocksOfOneKey;
        bool namesDiscardedPart;
    };
    // The com specs a provided and a required port read, and the rows of each com spec.
    struct ComSpecRows {
        ScopeTable providedComSpecs;
        ScopeTable requiredComSpecs;
        const ComSpecRow* comSpecs;
        std::size_t comSpecCount;
        // The element that holds a data filter's kind, with its parameters inside.
        ScopeTable dataFilterRows;
    };
    const ComponentRows* componentRows = nullptr;
    const PortRows* portRows = nullptr;
    const ComSpecRows* comSpecRows = nullptr;

    ContextSequence processSoftwareComponent(const Context& context);
    ContextSequence processParameterComponent(const Context& context);
    ContextSequence processCompositionComponent(const Context& context);
    ContextSequence postProcessCompositionComponent(const Context& context);

    // Port prototypes (components/ReaderPorts.cpp).
    ContextSequence processRPortPrototype(const Context& context);
    ContextSequence postProcessRPortPrototype(const Context& context);
    ContextSequence processPPortPrototype(const Context& context);
    ContextSequence postProcessPPortPrototype(const Context& context);
    ContextSequence processPortPrototype(const Krel::String& interfaceTag, PortKind kind, const Context& context);
    ContextSequence postProcessPortPrototype(const Krel::String& interfaceTag, PortKind kind, const Context& context);
    // A port-info block of a port: its data element or operation, and where its Contexts stand in
    // the port's recorded sequence [begin, end).
    struct PortInfoBlock {
        Krel::String key;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    using PortInfoBlocks = std::vector<PortInfoBlock>;
    // The blocks' Contexts of `recorded`, in the order the file has their keys (of their first
    // blocks); the blocks of one key joined in the order read. The sequence has room for `room` more
    // Contexts.
    ContextSequence joinPortInfoSequences(PortInfoBlocks& blocks, const ContextSequence& recorded,
                                          std::size_t room);
    void fixPortInfos(ContextSequence& contents, const Context& interfaceRef);

    // Com specs, port annotations and data filters (components/ReaderComSpecs.cpp).
    void registerComSpecs(PortKind kind);
    ContextSequence processComSpec(const Context& context);
    ContextSequence postProcessComSpec(const Context& context);
    ContextSequence postProcessDataElementRef(const Context& context);
    ContextSequence postProcessOperationRef(const Context& context);
    ContextSequence postProcessTimeout(const Context& context);
    void registerPortAnnotations();
    ContextSequence processPortAnnotation(const Context& context);
    ContextSequence postProcessPortAnnotation(const Context& context);
    ContextSequence postProcessLimitKind(const Context& context);
    ContextSequence postProcessProcessingKind(const Context& context);
    ContextSequence postProcessSignalAge(const Context& context);
    // The rows of a data filter, in the scope of its com spec.
    void registerDataFilters();
    ContextSequence processDataFilter(const Context& context);
    ContextSequence postProcessDataFilter(const Context& context);
    // The class name without its package, as the ids of port infos and com specs take it.
    static Krel::String shortClassNameOf(const Krel::String& className);
    // ===== Element families shared by both schemas ==============================================
    //
    // The bodies stay in the family's folder; what the schemas do differently is a table of rows
    // each reader gives at construction.

    // --- Values, shared by both schemas (values/ReaderValueSpecs.cpp) ---------------------------

    // The schema's holders, value kinds and naming of values (values/ReaderValueRows.hpp).
    struct ValueRows;
    const ValueRows* valueRows = nullptr;

    ContextSequence processConstantSpecification(const Context& context);
    ContextSequence postProcessConstantSpecification(const Context& context);
    // The entry of an element that holds value specifications (VALUE-SPEC, ELEMENTS, FIELDS,
    // INIT-VALUE, INVALID-VALUE; VALUE, PORT-ARG-VALUES); its values are created in role valueSpecRole.
    ContextSequence processValueSpecification(const Context& context);
    ContextSequence postProcessValueSpecification(const Context& context);
    ContextSequence postProcessShortLabel(const Context& context);
    ContextSequence processLiteral(const Context& context);
    ContextSequence postProcessValue(const Context& context);
    ContextSequence postProcessLiteral(const Context& context);
    ContextSequence processConstantReference(const Context& context);
    ContextSequence postProcessConstantReference(const Context& context);
    ContextSequence processArraySpecification(const Context& context);
    ContextSequence postProcessArraySpecification(const Context& context);
    ContextSequence processRecordSpecification(const Context& context);
    ContextSequence postProcessRecordSpecification(const Context& context);

    // The value-specification frame. Every value kind opens with openValueSpecification and closes
    // with closeValueSpecification: a scope, the Cell or Slot around an array element or record
    // field, the saved mode of the value around it, its default name and, at its end, its name, its
    // aliases and the hand-over of what it made to the pending sequence of the element around it.

    // Opens the frame with the kind's rules (after the value's name rules); with a class, also
    // creates the value's element as the look-ahead in role valueSpecRole.
    void openValueSpecification(const Context& context, ScopeTable table, const Krel::String* className);
    // Closes the frame; withName false when the value's "Name" has already been handed over.
    void closeValueSpecification(const Context& context, bool withName);
    void pushConstantSpecMode();
    void popConstantSpecMode();
    // A value holder that starts a value of its own (a constant, an INIT-VALUE, an INVALID-VALUE)
    // while a value is open around it stands where it does not belong: it is reported at its
    // position and passed over with its content, so that the open value keeps its saved modes.
    bool valueHolderMisplaced(const Context& context);
    void encapsulateValueSpec();
    void endEncapsulateValueSpec();
    // The "Name" of a Cell or Slot, whose name is part of its values' paths in the model.
    Context addWrapperName(Context& wrapper, const std::u16string& name);
    // The name of the value being read: its SHORT-LABEL, else the identifier generated (once, when
    // first asked for) from the innermost short name at its start.
    const std::u16string& valueSpecName();
    // The path of the second short-name path stack (the path as the file writes it, without the
    // Cells and Slots of values), followed by "/" and the name when it is not empty.
    std::u16string getQualifiedNameAr(const std::u16string& name) const;
    // The value attribute of the LiteralReal `literal` (not yet in a sequence) for the value text of
    // the element `tag`: integer notations become their exact decimal number; an infinity word or
    // "NaN" marks `literal` for the creator hook instead and gives an empty Context, as does a text
    // that is no number or beyond the real range (reported at the current position).
    Context realValueAttribute(Context& literal, const Krel::String& text, const Context& parent,
                               const Krel::String& tag);
    void addRealValue(Context& literal, const Krel::String& text, const Context& parent, const Krel::String& tag);
    // The creator hook's part for a LiteralReal whose value is no finite number: its element
    // Context carries the word (realValueAttribute), which gives the object its value here.
    void setNonFiniteValue(const Context& context, const Krel::ClassObject& object);

    // --- Package elements recorded whole, shared by both schemas (types/ReaderTypeDefinitions.cpp)

    // The recorded package-element pattern: the element is held back as the look-ahead, with what
    // its children give, until its end emits it whole. The model-identifiable form keeps LONG-NAME,
    // DESC and CATEGORY in the model.
    void openPackageElement(const Context& context, const Krel::String& className, ScopeTable table,
                            bool modelIdentifiable = false);
    // The same with the element's rows, none when null.
    void openPackageElement(const Context& context, const Krel::String& className, const ScopeTable* table,
                            bool modelIdentifiable = false);
    ContextSequence closePackageElement(const Context& context);

    // --- Units, physical dimensions and address methods, shared by both schemas
    // (types/ReaderTypeDefinitions.cpp)

    // The schema's rows of a UNIT's content, and of a SW-ADDR-METHOD's (null: it has none but its
    // identifiable content); each reader gives its own.
    struct TypeDefinitionRows {
        ScopeTable unit;
        const ScopeTable* swAddrMethod;
    };
    const TypeDefinitionRows* typeDefinitionRows = nullptr;

    ContextSequence processUnit(const Context& context);
    ContextSequence postProcessUnit(const Context& context);
    ContextSequence postProcessDisplayName(const Context& context);
    ContextSequence processPhysicalDimension(const Context& context);
    ContextSequence postProcessPhysicalDimension(const Context& context);
    ContextSequence postProcessBaseExponent(const Context& context);
    ContextSequence processSwAddrMethod(const Context& context);
    ContextSequence postProcessSwAddrMethod(const Context& context);

    // --- Behaviour, shared by both schemas (reader/behaviour/) ------------------------------------
    //
    // Where the schemas differ in the RTE events, each reader gives its rows (eventRows, set by its
    // construction).

    // An event kind: element, class, child rules, and whether the operation flag marks it (the data
    // and mode flag marks the others).
    struct EventRow {
        const Krel::String& tag;
        const Krel::String& className;
        ScopeTable table;
        bool operationInvoked;
    };
    // An event that names its operation or data element through an instance reference of its own:
    // the id word and class of that instance reference, the reference slot of its target and the
    // target's text in the message about an event without it.
    struct InstanceRefEventRow {
        const Krel::String& tag;
        const Krel::String idWord;
        const Krel::String& instanceClass;
        Context ReaderBehaviourState::*target;
        const char* targetTag;
    };
    // An ACTIVATION text and its ModeActivationKind literal.
    struct ActivationRow {
        const char16_t* text;
        const char16_t* literal;
    };
    // The texts of a mode instance reference: the id word, the owner its messages name (null: the
    // element around it), and the text of each missing part (port, mode group, mode) in its
    // message; a null text leaves the part out without a message.
    struct ModeInstanceRefTexts {
        const Krel::String& idWord;
        const Krel::String* owner;
        const char* missing[3];
    };
    struct EventRows {
        const EventRow* events;
        std::size_t eventCount;
        const InstanceRefEventRow* instanceRefEvents;
        std::size_t instanceRefEventCount;
        const ActivationRow* activations;
        std::size_t activationCount;
        // The assertion's text for an ACTIVATION outside the table, with %s for the text.
        const char* badActivation;
        // The references a disabled mode reads, and the texts of its instance reference.
        const ScopeTable* disabledModeScope;
        const ModeInstanceRefTexts& disabledModeTexts;
        // The texts of the mode instance reference a mode switch event makes at its end from the
        // references it read; null where its MODE-IREF makes its own.
        const ModeInstanceRefTexts* modeSwitchTexts;
    };
    const EventRows* eventRows = nullptr;

    // RTE events (behaviour/ReaderEvents.cpp): each recorded from its start to its end and handed
    // on there as one block (Period first among what it recorded), with its own instance reference
    // pooled in the component; processRteEvent opens every kind.
    ContextSequence processRteEvent(const Context& context);
    // The end of an event without instance reference of its own.
    ContextSequence postProcessRteEvent(const Context& context);
    // The end of an operation-invoked, data-received or data-receive-error event: its operation or
    // data instance reference right after the event's element.
    ContextSequence postProcessInstanceRefEvent(const Context& context);
    ContextSequence postProcessModeSwitchEvent(const Context& context);
    ContextSequence postProcessPeriod(const Context& context);
    ContextSequence postProcessActivation(const Context& context);
    // The event's block: its element, the Contexts given (its instance reference or activation,
    // each when set), what it recorded and its end; nothing for an event whose element was never
    // made.
    ContextSequence eventBlock(const Context& first, const Context& second = Context()) const;
    // Forgets the references an event gathered.
    void clearEventReferences();

    // Disabled modes of events (behaviour/ReaderEventInstanceRefs.cpp): each saves the event's
    // recording state while it is read and records the link to its pooled object for the event.
    ContextSequence processDisabledMode(const Context& context);
    ContextSequence postprocessDisabledMode(const Context& context);
    // The mode instance reference of the port, mode group and mode references read (each missing one
    // reported with the owner's tag and the part's text of `texts`), pooled, and its link in the
    // role; the references are emptied.
    Context modeInstanceRefLink(const Context& context, const Krel::String& owner, const ModeInstanceRefTexts& texts,
                                const Krel::String& linkRole);
    // The same link recorded for the event (recordEventLink).
    void recordModeInstanceRef(const Context& context, const Krel::String& owner, const ModeInstanceRefTexts& texts,
                               const Krel::String& linkRole);
    // Appends the link to a pooled instance reference, what was recorded inside the instance
    // reference and the link's end to the event's recording, restored from the saved state.
    void recordEventLink(const Context& link);

    // The reference handlers that events, disabled modes and access points share
    // (behaviour/ReaderAccessPoints.cpp).
    ContextSequence postProcessPortPrototypeRef(const Context& context);
    ContextSequence postProcessOperationPrototypeRef(const Context& context);
    ContextSequence postProcessElementPrototypeRef(const Context& context);
    ContextSequence postProcessModeDeclGroupProtoRef(const Context& context);
    ContextSequence postProcessModeDeclRef(const Context& context);
    // A Context with the reference element's kinds and position and its absolute path as value
    // (all that is read of it), so that an access names its target as every other reference does.
    // An empty path stays empty: the element is there, but it makes no reference.
    Context accessReference(const Context& context);
    Context accessReference(const Context& context, const Krel::String& path);

    // The instance-reference pool of the component being read (components/ReaderInstanceRefPool.cpp):
    // the id under which an equal block is kept, or the given one, with the block kept under it.
    // The pool keeps each id as one text that every reference to its block shares.
    Krel::String uniqueInstanceRef(const ContextSequence& sequence, const std::u16string& id);
    static std::u16string instanceRefPoolKey(const ContextSequence& sequence);
    // The same for a block whose first Context and its end (the block's last) have no id yet: a
    // new block gets the id of `path`, `idWord` and `number`, the one an equal block was kept under
    // is returned without making one.
    Krel::String uniqueInstanceRef(ContextSequence& sequence, const std::u16string& path,
                                   const Krel::String& idWord, std::uint64_t number);
    // A reference of an instance-reference block by its role and value, as the pool's key reads it.
    struct InstanceRefPart {
        const Krel::String* role;
        const Krel::String* value;
    };
    // The id the pool keeps for a block whose first Context has the type `typeName` and whose
    // references are `parts` (in block order), null when it keeps none: a block pooled already is
    // found without being made. Null also when a role is not one of the key's, so that the caller
    // makes the block and the pool judges it.
    const Krel::String* pooledInstanceRef(const Krel::String& typeName, const InstanceRefPart* parts,
                                          std::size_t count) const;

    // --- Behaviour elements, shared by both schemas (behaviour/ReaderBehaviourElements.cpp) ------

    // What a reader's behaviour elements read where the schemas name them apart (exclusive areas
    // and per-instance memories read alike), each reader's rows.
    struct BehaviourElementRows {
        ScopeTable serviceDependency;
        // A port API option's rows besides its PORT-REF, without (null for none) and with the
        // import option portApiOptionContents, and those of one of its argument values.
        const ScopeTable* portApiOptionWithoutArguments;
        ScopeTable portApiOptionArguments;
        ScopeTable portDefinedArgument;
        // Without portApiOptionContents the option is read and then dropped with a log warning
        // (the model has no place for its contents), instead of kept with its port only.
        bool dropsPortApiOptionWithoutContents;
    };
    const BehaviourElementRows* behaviourElementRows = nullptr;

    ContextSequence processExclusiveArea(const Context& context);
    ContextSequence processPerInstanceMemory(const Context& context);
    ContextSequence processServiceDependency(const Context& context);
    ContextSequence processPortApiOption(const Context& context);
    ContextSequence postProcessPortApiOption(const Context& context);
    ContextSequence processPortDefinedArgument(const Context& context);
    ContextSequence postProcessPortDefinedArgumentType(const Context& context);
    ContextSequence postProcessPortDefinedArgument(const Context& context);
    // Opens / closes an element that holds its Contexts back until its end, saving and restoring
    // the recording state of the element around it; the close hands the block on, or records it
    // for the element around it when that one records.
    void openRecordingElement(ScopeTable table);
    // The same for an identifiable element of the class and role, with its identifiable rules
    // before the table's; its end is postProcessRecordedIdentifiable (or a handler that calls
    // closeRecordingElement).
    void openRecordingIdentifiable(const Context& context, const Krel::String& className, const Krel::String& role,
                                   ScopeTable table);
    ContextSequence postProcessRecordedIdentifiable(const Context& context);
    // The block of the recorded element: its element, what its content recorded and its end; an
    // element Context that was never made (an unnamed element's) gives no element and no end.
    ContextSequence recordedBlock() const;
    // Forgets the accesses recorded since the innermost open runnable (or wrapper) began.
    void dropRecordedAccesses();
    ContextSequence closeRecordingElement(const Context& context, ContextSequence block, bool identifiable);

    // A data prototype by the element that holds it: its class and role, a "Kind" attribute where
    // the row names one, and its rows. The parent is tested before any scope opens: a prototype
    // of an unlisted holder is passed over with its content (components/ReaderDataPrototypes.cpp).
    struct PrototypeRow {
        const Krel::String& parentTag;
        const Krel::String& className;
        const Krel::String& role;
        const Krel::String* kindType;
        const char* kind;
        ScopeTable table;
    };
    ContextSequence openDataPrototype(const Context& context, const PrototypeRow* rows, std::size_t count);

    // Component prototypes and connectors (components/ReaderCompositions.cpp). A connector's port
    // instance reference is of its provided or its required port, or (an inner port that the DEST
    // of its one port reference names) of either.
    enum class ConnectorIrefKind : std::int32_t { Provided = 0, Required = 1, Inner = 2 };
    // Where an instance reference of a kind may stand (the connector's or an element's tag), the
    // role it takes there, and the texts that name its port or component reference when missing.
    struct ConnectorIrefPlacement {
        ConnectorIrefKind kind;
        const Krel::String& parentTag;
        const Krel::String& role;
        const char* missingPort;
        const char* missingComponent;
    };
    // What a reader's connectors read (a component prototype's type and an assembly connector's two
    // instance references are alike in both schemas).
    struct CompositionRows {
        ScopeTable delegationConnectorScope;
        // The two references of an instance reference of each kind (by ConnectorIrefKind), in the
        // connector's scope; a kind the reader has not points at any table (it is never used).
        ScopeTable irefScopes[3];
        // The element a port reference of each kind must stand in; null where any will do.
        const Krel::String* portRefParents[3];
        const ConnectorIrefPlacement* placements;
        std::size_t placementCount;
    };
    const CompositionRows* compositionRows = nullptr;

    ContextSequence processComponentPrototype(const Context& context);
    ContextSequence postProcessComponentPrototype(const Context& context);
    ContextSequence processAssemblyConnector(const Context& context);
    ContextSequence postProcessAssemblyConnector(const Context& context);
    ContextSequence processDelegationConnector(const Context& context);
    ContextSequence postProcessDelegationConnector(const Context& context);
    ContextSequence processPPortInConnectorIref(const Context& context);
    ContextSequence postProcessPPortInConnectorIref(const Context& context);
    ContextSequence processRPortInConnectorIref(const Context& context);
    ContextSequence postProcessRPortInConnectorIref(const Context& context);
    ContextSequence postProcessPPortInConnectorRef(const Context& context);
    ContextSequence postProcessRPortInConnectorRef(const Context& context);
    ContextSequence postProcessContextComponentRef(const Context& context);
    ContextSequence postProcessOuterPortInConnectorRef(const Context& context);
    // An inner port's instance reference whose one port reference is of the kind its DEST names.
    ContextSequence processInnerPortInConnectorIref(const Context& context);
    ContextSequence postProcessInnerPortInConnectorIref(const Context& context);
    ContextSequence postProcessInnerPortInConnectorRef(const Context& context);
    // What a connector emits at its end: what it held back, the outer-port references given, its end.
    ContextSequence closeConnector(const Context& context, std::initializer_list<Context*> references);
    // The slot of an outer-port reference, once per registration.
    void storeConnectorReference(const Context& context, const Krel::String& className, const Krel::String& role,
                                 Context& slot);

    // --- State of the core -----------------------------------------------------------------------

    ArxmlReadTransformerBase& owner;
    // Where the core's assertions point.
    AssertionSource assertionSource;
    const CompuScaleRules& compuScaleRules;
    Krel::DomainRegistry* domainRegistry;
    Krel::String arplatformUri;
    Krel::String typesUri;
    Krel::String krelUri;
    Krel::String workingNamespace;
    // The releases of the namespaces the reader reads, as a message names them.
    std::u16string readReleases;
    Krel::Serializer::Resolver* resolver;
    Krel::Merger* merger;
    bool recording = false;
    bool uuidSeen = false;
    // A suffix the id of the next identifiable whose SHORT-NAME is read takes (the 2.x/3.x reader
    // names the placeholder component of an internal behaviour so).
    bool nameSuffixPending = false;
    std::u16string nameSuffix;
    Velmora::metamodel::foundation::Domain domain;
    std::deque<std::u16string> shortNamePath;
    std::deque<std::u16string> shortNamePath2;
    mutable std::u16string qualifiedNameText;  // currentQualifiedName
    bool ownAliases = false;
    // The qualified names read, as a tree of their parts (ReaderPathIndex.hpp), with the UUIDs read
    // under each, the element of each UUID and the elements read without one; and the node of each
    // part of shortNamePath, made when first asked for (currentPathNode).
    PathIndex paths;
    PathUuidTable pathToUuid{paths};
    PathAliasTable referenceAliases{paths};
    UuidPathTable uuidToPath{paths};
    PathFlagTable pathsWithoutUuid{paths};
    std::vector<PathIndex::Node> shortNameNodes;
    PathIndex::Node currentPathNode();
    // Starts fetching what currentPathNode reads first when only the last part of shortNamePath
    // is new (PathIndex::expect). Changes nothing.
    void expectPathNode() const noexcept;
    // The path an element's id stands for: that of an id made by PathIndex::idOf, else the id.
    Krel::String pathOfId(const Krel::String& id) const;
    // The reader itself, for the merger's calls of pathOfId: they stop when the reader goes.
    using Self = const ReaderCore* const;
    const std::shared_ptr<Self> self{std::make_shared<Self>(this)};
    // The texts read under each path. An array's element is part of its matrix and no object of
    // its own, so its texts are matched only with the objects this import made
    // (resolveReadElement), not looked up among the objects of earlier imports.
    struct RecordedTexts : IdentifiableMap {
        bool ofArrayElement = false;
        PathIndex::Node node = PathIndex::kNone;  // of the path the texts were read under
    };
    // The texts by the node of their path, in the order their paths were first read: recording a
    // text costs no look-up of its path's text.
    class RecordedTextTable {
    public:
        explicit RecordedTextTable(PathIndex& index) : fIndex(index) {}
        // The entry of `node`, made when new.
        RecordedTexts& at(PathIndex::Node node) {
            if (node >= fSlots.size()) fSlots.resize(node + 1, kNoEntry);
            if (fSlots[node] == kNoEntry) {
                fSlots[node] = static_cast<std::uint32_t>(fEntries.size());
                fEntries.emplace_back().node = node;
            }
            return fEntries[fSlots[node]];
        }
        RecordedTexts& operator[](std::u16string_view path) { return at(fIndex.add(path)); }
        // The entry of `path`, null when no text was read under it.
        RecordedTexts* find(std::u16string_view path) {
            const PathIndex::Node node = fIndex.find(path);
            if (node == PathIndex::kNone || node >= fSlots.size() || fSlots[node] == kNoEntry) return nullptr;
            return &fEntries[fSlots[node]];
        }
        std::size_t size() const { return fEntries.size(); }
        const std::deque<RecordedTexts>& entries() const { return fEntries; }
        // The texts, taken to be freed on a thread of their own (utils/BackgroundRelease.hpp).
        std::unique_ptr<utils::Releasable> takeForRelease() noexcept { return utils::takeForRelease(fSlots, fEntries); }

    private:
        static constexpr std::uint32_t kNoEntry = UINT32_MAX;
        PathIndex& fIndex;
        std::vector<std::uint32_t> fSlots;  // by node: its entry, kNoEntry when none
        std::deque<RecordedTexts> fEntries;
    };
    RecordedTextTable identifiableInfos{paths};
    std::map<std::u16string, std::int32_t> integerTypeNames;
    // A region the reader guards (passesOverInRegion) is open, and how deep inside an element
    // passed over in it the input stands (passesOver).
    bool passOverRegionOpen = false;
    int passedOverDepth = 0;
    // The DEST of each reference path as read (getAbsoluteReference records it), for stand-ins.
    ReferenceDestTable referenceDests;
    // The stand-ins by path and class (standInTarget), and the class made for each property type.
    // Hashed: the paths of one package share long beginnings, which an ordered look-up compares
    // again at every level. Keyed by the reference's own text, so that a look-up copies nothing, and
    // the key keeps its hash: a file of unresolved references makes a stand-in for nearly each of
    // them, and each growth of the table would otherwise read every path text again.
    struct StandInKey {
        Krel::String path;
        const void* cls;
        std::size_t hash;
        StandInKey(const Krel::String& p, const void* c) noexcept
            : path(p), cls(c), hash(p.hash() ^ (reinterpret_cast<std::uintptr_t>(c) * 0x9E3779B97F4A7C15ull)) {}
        bool operator==(const StandInKey& other) const noexcept { return cls == other.cls && path == other.path; }
    };
    struct StandInHash {
        std::size_t operator()(const StandInKey& key) const noexcept { return key.hash; }
    };
    std::unordered_map<StandInKey, Krel::ClassObject, StandInHash> standIns;
    std::map<const void*, Krel::ImmutableClass> standInClasses;
    int nestingDepth = 0;
    struct NotReadTally {
        // The tags in the order first seen, with their counts; kindIndex: a tag's index in kinds.
        std::vector<std::pair<Krel::String, std::uint64_t>> kinds;
        std::unordered_map<Krel::String, std::size_t> kindIndex;
        std::uint64_t total = 0;
        Tamsk::Location first;
        // The elements found while one is held open, in file order, with their lines; an empty tag
        // for one found to hold what is read.
        std::vector<std::pair<Krel::String, unsigned>> held;
        // Their file: the reader's name of the file it reads, which lasts while it reads it.
        const std::string* heldFile = nullptr;
        // The elements held open, outermost first: nestingDepth inside each, its index in held, and
        // whether an identifiable text of it is open.
        struct Open {
            int depth;
            std::size_t entry;
            bool inIdentifiableText;
        };
        std::vector<Open> open;
        // open.back().depth; 0 when none is open.
        int openDepth = 0;
    };
    NotReadTally notRead;
    // The classes of the objects the framework has open, as checkPlacement hands them on (invalid
    // for an entry without an object), and how deep inside a skipped element the output stands.
    std::vector<Krel::ImmutableClass> placedClasses;
    int skippedDepth = 0;
    // What the placement check looked up: the class of an element Context's type name, and the
    // property of a role in a class (with whether its type is a value type), in direct-mapped tables
    // by the address of the name's text. A slot holds its text, so that the address names that text
    // alone; the names are mostly the program's shared constants.
    struct PlacementClass {
        Krel::String name;
        Krel::ImmutableClass cls;
    };
    struct PlacementProperty {
        const void* cls = nullptr;
        Krel::String role;
        Krel::ImmutableProperty property;
        bool dataType = false;
        // The property's type is one whose conversion of a text can fail (a boolean or a number).
        bool checksText = false;
        // The class last opened on the property, and whether the property holds it.
        mutable const void* heldFor = nullptr;
        mutable bool holds = false;
    };
    static constexpr std::size_t kPlacementClasses = 64;
    static constexpr std::size_t kPlacementProperties = 256;
    PlacementClass placementClasses[kPlacementClasses];
    PlacementProperty placementProperties[kPlacementProperties];
    Krel::ImmutableClass placementClassOf(const Context& context);
    const PlacementProperty& placementPropertyOf(const Krel::ImmutableClass& cls, const Krel::String& role);
    std::vector<Krel::String> openTags;
    // The id of the LONG-NAME or DESC being read (empty outside one), and how many texts of each
    // language it has had (postProcessLanguageTextGeneric).
    Krel::String paragraphId;
    std::vector<std::pair<Krel::String, int>> paragraphLanguages;
    std::u16string textIdScratch;
    // The number of the file being read: a package's node is marked with it, so that a second
    // sibling package of one SHORT-NAME in one file is reported (postProcessShortName).
    std::uint32_t fileNumber = 1;
    bool packageReadBefore(PathIndex::Node node);
    int identifiableDepth = 0;
    int identifiableCounter = 0;
    // The role of the values made next: one of a few constant texts, shared by every value made in it.
    Krel::String valueSpecRole;
    Context lookAheadContext;
    ContextSequence pendingSequence;
    std::deque<ContextInfo> contextInfoStack;
    ScopeContexts currentScope;
    std::vector<ScopeContexts> scopeStack;
    // A scope table's rules, made once per table (and again when the working namespace changes):
    // registering a scope appends them in one step.
    struct CompiledScope {
        Krel::String workingNamespace;
        Krel::Serializer::Transformer::RuleList enterRules;
        Krel::Serializer::Transformer::RuleList leaveRules;
    };
    std::unordered_map<const ScopeRow*, CompiledScope> compiledScopes;
    // The entries of compiledScopes by their table's address, direct-mapped: a scope is opened for
    // most elements, from a few dozen tables. The map's entries never move.
    struct CompiledScopeSlot {
        const ScopeRow* rows = nullptr;
        CompiledScope* compiled = nullptr;
    };
    static constexpr unsigned kCompiledScopeSlotBits = 6;
    CompiledScopeSlot compiledScopeSlots[std::size_t(1) << kCompiledScopeSlotBits];
    const CompiledScope& compiledScope(ScopeTable table);
    // The same for an identifiable's scopes (registerIdentifiableScope): the identifiable's content
    // and the element's table, by the table.
    std::unordered_map<const ScopeRow*, CompiledScope> compiledIdentifiableScopes;
    CompiledScopeSlot compiledIdentifiableSlots[std::size_t(1) << kCompiledScopeSlotBits];
    const CompiledScope& compiledIdentifiableScope(ScopeTable table);
    // The entry of the table in a cache of compiled scopes when its slot holds it with its rules for
    // the working namespace; null when not (cachedScope then finds or empties it).
    const CompiledScope* readyScope(const CompiledScopeSlot* slots, ScopeTable table) const {
        const CompiledScopeSlot& slot = slots[compiledScopeSlot(table)];
        if (slot.rows != table.rows) return nullptr;
        const CompiledScope& compiled = *slot.compiled;
        if (compiled.enterRules.empty() && compiled.leaveRules.empty()) return nullptr;
        if (compiled.workingNamespace.view().data() != workingNamespace.view().data() &&
            compiled.workingNamespace != workingNamespace)
            return nullptr;
        return &compiled;
    }
    static std::size_t compiledScopeSlot(ScopeTable table) noexcept {
        return Krel::internal::slotOfKey(reinterpret_cast<std::uintptr_t>(table.rows), kCompiledScopeSlotBits);
    }
    // The entry of the table in a cache of compiled scopes, found through its direct-mapped slots.
    // An entry made for another working namespace is emptied; `ready` tells whether it holds its rules.
    CompiledScope& cachedScope(std::unordered_map<const ScopeRow*, CompiledScope>& scopes, CompiledScopeSlot* slots,
                               ScopeTable table, bool& ready);
    // The patterns registerPreTransform and registerPostTransform made last, by the texts of their tag
    // and parent tag (direct-mapped): a handler registers the rule of the same tag for every element
    // it opens, and a pattern is equal to any made of the same texts. The slot keeps the texts, so
    // that a text found by its address is the one the pattern was made of.
    struct PatternSlot {
        Krel::String tag;
        Krel::String parentTag;
        Krel::String workingNamespace;
        Context pattern;
    };
    static constexpr unsigned kPatternSlotBits = 6;
    PatternSlot patternSlots[std::size_t(1) << kPatternSlotBits];
    const Context& rulePattern(const Krel::String& tag, const Krel::String& parentTag);
    // The rules of a row, added to the compiled scope's lists.
    void compileRow(CompiledScope& compiled, const ScopeRow& row);
    // Registers the rules of a compiled scope in the scope open now.
    void registerCompiled(const CompiledScope& compiled);
    ArxmlImporterOptions options;
    std::deque<int> identifiableDepthStack;
    std::deque<int> identifiableCounterStack;
    // The depth of the name paths when each open identifiable started, so that one without a
    // SHORT-NAME pops nothing at its end.
    std::deque<std::size_t> shortNameDepthStack;
    // How deep inside an ignored element the reader stands (0: at its own level).
    int ignoredDepth = 0;
    // The last path that resolveReferenceText found in the path index, and its node: the
    // references of a component mostly name a few targets in a row, and a node, once in the index,
    // stays its path's.
    Krel::String lastResolvedPath;
    PathIndex::Node lastResolvedNode = PathIndex::kNone;
    // The last path it did not find, and the index's size then: while the index has no new node,
    // the path is not in it.
    Krel::String lastMissedPath;
    std::size_t lastMissedIndexSize = SIZE_MAX;
    // The properties getMetaProperty found, by the class and the address of the role's text: the
    // Contexts replayed onto ports and types share a few role texts, and a property found by its
    // name hashed the name each time. Each slot keeps its text, so an address it holds is that
    // text's; a role the class lacks is not kept.
    struct MetaPropertySlot {
        const void* cls = nullptr;
        Krel::String role;
        Krel::ImmutableProperty property;
    };
    static constexpr unsigned kMetaPropertySlotBits = 7;
    MetaPropertySlot metaPropertySlots[std::size_t(1) << kMetaPropertySlotBits];

    // getTypeUri without copies, for the makers.
    const Krel::String& typeUriOf(const Krel::String& typeName);

private:
    std::u16string lookUpTypeUri(const std::u16string& typeName) const;

    // Type URIs by type name: the makers ask for the same few names again and again.
    std::unordered_map<Krel::String, Krel::String> fTypeUris;
    // Type names asked for, by the address of their text in a direct-mapped table, held (so that the
    // address of a held text names that text alone) with their URIs: the makers pass a few dozen
    // shared constants in turn, more than a short list scanned in order would keep.
    struct TypeUriEntry {
        Krel::String typeName;
        Krel::String typeUri;
    };
    static constexpr std::size_t kTypeUriEntries = 256;
    TypeUriEntry fRecentTypeUris[kTypeUriEntries];
};

} // namespace Transforms
} // namespace mmArplatform
