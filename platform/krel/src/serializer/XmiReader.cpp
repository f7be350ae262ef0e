#include "Krel/Serializer/XmiReader.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ChunkedList.hpp"
#include "ContextInternal.hpp"
#include "RuleIndex.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Interface.hpp"
#include "Krel/Log.hpp"
#include "Krel/Merger.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Krel/UserMessage.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "Tamsk/Uri.hpp"
#include "Tamsk/XmlReader.hpp"
#include "bx/i18n.hpp"

namespace Krel {
namespace Serializer {

using internal::ContextAccess;
using internal::ContextData;
using internal::EventKey;

XmiReader::XmiReader(const XmiReaderSettings& settings) : fSettings(settings) {}
XmiReader::~XmiReader() = default;
Tamsk::XmlReader* XmiReader::getReader() const { return nullptr; }

namespace {

const String kEmptyText;
const std::uint64_t kEmptyKey = internal::hashText(std::u16string_view());

// An interned XML name or namespace: its UTF-16 text, shared by every event that carries it, and its
// match key.
struct Name {
    std::string utf8;
    String text;
    std::uint64_t key = 0;
};

// Whether n bytes at a and b are the same. Names and namespaces are mostly up to 32 bytes: those are
// compared a word at a time with overlapping loads (never outside the n bytes), without a call.
inline bool sameBytes(const char* a, const char* b, std::size_t n) noexcept {
    auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    if (n >= 8) {
        if (n > 32) return std::memcmp(a, b, n) == 0;
        std::uint64_t diff = (word(a) ^ word(b)) | (word(a + n - 8) ^ word(b + n - 8));
        if (n > 16) diff |= (word(a + 8) ^ word(b + 8)) | (word(a + n - 16) ^ word(b + n - 16));
        return diff == 0;
    }
    if (n >= 4) {
        std::uint32_t x0, x1, y0, y1;
        std::memcpy(&x0, a, 4);
        std::memcpy(&x1, a + n - 4, 4);
        std::memcpy(&y0, b, 4);
        std::memcpy(&y1, b + n - 4, 4);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

class NameTable {
public:
    NameTable() { fEmpty.key = kEmptyKey; }

    // Inline where it is called (twice per element start, twice per attribute); a miss of the
    // cache is apart.
    __attribute__((always_inline)) const Name* get(std::string_view utf8) {
        if (utf8.empty()) return &fEmpty;
        // A small direct-mapped cache in front of the hash table: documents use few names.
        const std::size_t n = utf8.size();
        const std::size_t slot = internal::textCacheSlot(utf8, kCacheSlots);
        const Name* cached = fCache[slot];
        if (__builtin_expect(cached && cached->utf8.size() == n && sameBytes(cached->utf8.data(), utf8.data(), n), 1))
            return cached;
        return miss(utf8, slot);
    }
    const Name* empty() const { return &fEmpty; }

private:
    static constexpr std::size_t kCacheSlots = 512;

    __attribute__((noinline)) const Name* miss(std::string_view utf8, std::size_t slot) {
        const Name* found = lookUp(utf8);
        fCache[slot] = found;
        return found;
    }

    const Name* lookUp(std::string_view utf8) {
        auto it = fIndex.find(utf8);
        if (it == fIndex.end()) {
            fNames.emplace_back();
            Name& n = fNames.back();
            n.utf8.assign(utf8.data(), utf8.size());
            n.text = Krel::internal::permanentText(utf8);
            n.key = internal::hashText(n.text.view());
            it = fIndex.emplace(std::string_view(n.utf8), &n).first;
        }
        return it->second;
    }

    Name fEmpty;
    std::deque<Name> fNames;
    std::unordered_map<std::string_view, const Name*> fIndex;
    const Name* fCache[kCacheSlots] = {};
};

// Remembers the objects whose creator hook ran in this read: a bitmap over the creation serials of
// objects made during the read, a set for older ones.
class HookedObjects {
public:
    explicit HookedObjects(std::uint64_t base) : fBase(base) {}
    // True the first time for an object.
    bool first(std::uint64_t id) {
        if (id < fBase) return fOld.insert(id).second;
        const std::uint64_t bit = id - fBase;
        const std::size_t word = static_cast<std::size_t>(bit / 64);
        if (word >= fBits.size()) fBits.resize(std::max<std::size_t>(word + 1, fBits.size() * 2), 0);
        const std::uint64_t mask = 1ull << (bit % 64);
        if (fBits[word] & mask) return false;
        fBits[word] |= mask;
        return true;
    }

private:
    std::uint64_t fBase;
    std::vector<std::uint64_t> fBits;
    std::unordered_set<std::uint64_t> fOld;
};

struct FileWiring {
    Resolver* resolver = nullptr;
    Merger* merger = nullptr;
};

// An open entry of materialisation: an object (with the element Context that opened it) or a
// placeholder (null object).
struct Entry {
    ClassObject object;
    Context context;
    ImmutableClass cls;  // the object's class
};

// A property found by (class, role), with what materialisation asks of it.
struct PropertySlot {
    const void* cls = nullptr;
    String role;
    ImmutableProperty property;
    bool derived = false;
    bool dataType = false;  // a value property
};

// What few recorded references need: the Context's location, which most reference Contexts do not
// give, and the role name of one whose object's class has no property of that name (for the others
// it is the property's name).
struct RecordedExtra {
    Tamsk::Location location;
    String roleName;
};

// A reference recorded for the end of the read: the fields of its Reference, but for those kept
// apart (48 bytes instead of 80 for each of the hundreds of thousands of references an import
// records). The Reference handed to a hook is made of it when it is resolved.
struct Recorded {
    ClassObject object;
    ImmutableProperty property;
    String value;
    String typeName;
    std::uint32_t file : 31;
    // Recorded in a parse: eventLine is the line of the parser's event, in `file`. A location is
    // made of them only for a message.
    std::uint32_t inParse : 1;
    unsigned eventLine;
    // Its extra, from 1 in the session's list of them; 0: none (no location, and a property).
    std::uint32_t extra;

    Recorded() : file(0), inParse(0), eventLine(0), extra(0) {}
};
static_assert(sizeof(Recorded) <= 48, "a recorded reference stays small: an import records hundreds of thousands");

// The references recorded for the end of the read. A hook that records more while they are walked
// leaves the one it was handed in place.
using RecordedList = internal::ChunkedList<Recorded, 8>;
using RecordedExtraList = internal::ChunkedList<RecordedExtra, 6>;

// One open XML element of the parse.
struct Level {
    const Name* role = nullptr;
    const Name* ns = nullptr;
    Context event;          // its start event, turned into its end event at the end
    std::string text;       // its direct character data, UTF-8, or its runs while it is blank
    bool blank = true;      // `text` is white space kept as runs (appendBlankRuns)
    bool runOpen = false;   // a text run is being collected
    std::size_t runBegin = 0;
    unsigned runLine = 0;
};

void clearText(String& s) {
    if (!s.empty()) s.clear();
}

// The location of the parser's current event; an event record reused within a file keeps its file
// name and takes only the line, inline; a new record takes the whole location apart.
__attribute__((noinline)) void setWholeEventLocation(Tamsk::Location& location, const Tamsk::XmlReader& xr) {
    location = xr.getLocation();
}

inline void setEventLocation(Tamsk::Location& location, const Tamsk::XmlReader& xr) {
    if (__builtin_expect(&location.getFileName() == &xr.getFileName(), 1))
        location.setLine(xr.getLineNumber());
    else
        setWholeEventLocation(location, xr);
}

void resetEventData(ContextData& d) {
    clearText(d.value);
    d.valuePending = false;
    d.pendingBlank = false;
    d.pendingValue.clear();
    clearText(d.typeName);
    clearText(d.typeUri);
    clearText(d.parentTypeName);
    clearText(d.parentTypeUri);
    d.attributes.clear();
    d.matchReady = false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// One read: everything it needs lives here, so nothing stays behind when it ends or fails.

class ReadSession {
public:
    ReadSession(TransformingXmiReader::Impl& reader, Transformer* transformer, Model model)
        : fReader(reader), fTransformer(transformer), fModel(std::move(model)), fTop(fModel.getTopObject()),
          fHooked(Krel::internal::nextIdentity()) {}

    void wire(const Sequence<String>& files);
    void initializeMergers();
    void teardownMergers();
    void abortMergers() noexcept;
    void parseFile(std::size_t index);
    void resolveProxies();
    void resolveReferences();
    void postProcess();
    std::size_t fileCount() const { return fFiles.size(); }

private:
    // Parse events.
    // The names of an element start and, once looked up, its enter rule.
    struct StartNames {
        const Name* role;
        const Name* ns;
        long enterRule = kRuleUnknown;
    };
    static constexpr long kRuleUnknown = -2;
    void onStart(Tamsk::XmlReader& xr, StartNames& names);
    bool passOver(Tamsk::XmlReader& xr, StartNames& names);
    bool reachesOnlyCatchAlls(const Name* role, const Name* parentRole, bool texts);
    void onEnd(Tamsk::XmlReader& xr);
    void onCharacters(Tamsk::XmlReader& xr);
    void endTextRun(Level& level);
    void dispatch(bool enter, const EventKey& key, const Context& event);
    void run(bool enter, long rule, const Context& event);

    // Materialisation.
    // The element Contexts of a handler's result are taken over by the entries they open.
    void materialise(ContextSequence& contexts);
    void materialise(Context& c);
    void openElement(Context& c);
    void closeEntry();
    // The value of an attribute Context nothing else holds moves into the model.
    void setAttribute(Context& c);
    void recordReference(const Context& c, const ClassObject& object, bool proxy);
    void closeRemaining();
    const PropertySlot& propertyOf(const ImmutableClass& cls, const String& role);
    // The slot of (class, role), whose property is invalid when the class has none.
    const PropertySlot& slotOf(const ImmutableClass& cls, const String& role);
    const PropertySlot& fillSlot(PropertySlot* pair, const ImmutableClass& cls, const String& role);

    // The Reference of a recorded one, its texts and handle moved out of it: each is resolved once.
    Reference takeReference(Recorded& r);
    // Asks the processor to fetch what takeReference and the hooks read of `r` first.
    void prefetchRecorded(const Recorded& r) const noexcept;
    void apply(const LinkedElement& link, const Recorded& r, const Reference& ref, bool proxy);

    TransformingXmiReader::Impl& fReader;
    Transformer* fTransformer;
    Model fModel;
    ClassObject fTop;

    std::vector<std::string> fFiles;
    std::vector<FileWiring> fWiring;
    std::vector<Merger*> fMergers;  // distinct, in order of registration and use
    std::vector<Resolver*> fResolvers;
    boost::shared_ptr<Resolver> fDefaultResolver;
    boost::shared_ptr<Merger> fDefaultMerger;

    // The file being parsed.
    std::size_t fFile = 0;
    FileWiring fCurrent;
    Tamsk::XmlReader* fXml = nullptr;
    std::vector<Level> fLevels;
    std::size_t fDepth = 0;
    std::vector<Entry> fEntries;

    // Properties by (class, role), looked up in the class once.
    static constexpr unsigned kPropertySlotBits = 9;
    PropertySlot fProperties[std::size_t(1) << kPropertySlotBits];

    NameTable fTags;  // element and attribute names
    NameTable fUris;  // namespaces
    internal::ShortTextCache fValues;  // short attribute values
    HookedObjects fHooked;
    RecordedList fProxies;
    RecordedList fReferences;
    RecordedExtraList fExtras;  // of the recorded references that need one
};

struct TransformingXmiReader::Impl {
    Model initialModel;
    std::vector<Transformer*> transformers;
    std::vector<std::pair<std::u16string, boost::shared_ptr<Resolver>>> resolvers;
    std::vector<std::pair<std::u16string, boost::shared_ptr<Merger>>> mergers;
    Tamsk::XmlReader* current = nullptr;
    bool reading = false;
};

// ---------------------------------------------------------------------------------------------------
// Wiring and lifecycle.

namespace {
template <class T>
T* lookUp(const std::vector<std::pair<std::u16string, boost::shared_ptr<T>>>& list, const std::u16string& uri) {
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].first == uri) return list[i].second.get();
    return list.empty() ? nullptr : list.front().second.get();
}

template <class T>
void addDistinct(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
} // namespace

void ReadSession::wire(const Sequence<String>& files) {
    for (const auto& m : fReader.mergers) addDistinct(fMergers, m.second.get());
    for (const auto& r : fReader.resolvers) addDistinct(fResolvers, r.second.get());
    const std::size_t n = files.size();
    for (std::size_t i = 0; i < n; ++i) {
        const String file = files.at(i);
        fFiles.push_back(file.to_string());
        const std::u16string uri = bx::i18n::to_ustring(Tamsk::Uri::fromLocalFileOrUri(file.str()).toString());
        FileWiring w{lookUp(fReader.resolvers, uri), lookUp(fReader.mergers, uri)};
        if (!w.resolver) {
            if (!fDefaultResolver) fDefaultResolver.reset(new Resolver);
            w.resolver = fDefaultResolver.get();
            addDistinct(fResolvers, w.resolver);
        }
        if (!w.merger) {
            if (!fDefaultMerger) fDefaultMerger.reset(new Merger(fModel, fTop, String()));
            w.merger = fDefaultMerger.get();
            addDistinct(fMergers, w.merger);
        }
        fWiring.push_back(w);
    }
    // Ids the resolvers do not know are looked up among the objects of earlier imports, with the tool
    // id of the merger that serves the same file.
    for (Resolver* r : fResolvers) {
        String toolId;
        for (const FileWiring& w : fWiring)
            if (w.resolver == r) {
                toolId = w.merger->getToolId();
                break;
            }
        r->attachDomain(fModel, toolId);
    }
}

// A file of AUTOSAR text holds an element the merger matches by id (an identifiable or an element
// with a local id, such as a LONG-NAME's language text) in about every this many bytes at most, and
// one the resolver registers (an identifiable) in about every this many (a file of bare packages;
// files of richer elements hold fewer).
constexpr std::uintmax_t kBytesPerMatchedIdAtMost = 48;
constexpr std::uintmax_t kBytesPerIdAtMost = 128;
// Beyond this many the indexes grow as they fill.
constexpr std::uintmax_t kMostExpectedIds = std::uintmax_t(1) << 24;

void ReadSession::initializeMergers() {
    for (Merger* m : fMergers) m->initializeImpl();
    // Each index is sized once for the ids its files may hold, instead of growing step by step as
    // they come: growing hashes every id again at each step. A file that cannot be measured counts
    // for nothing here; its parse reports it.
    std::vector<std::uintmax_t> bytes(fFiles.size(), 0);
    for (std::size_t i = 0; i < fFiles.size(); ++i) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(fFiles[i], error);
        if (!error) bytes[i] = size;
    }
    const auto expected = [&](std::uintmax_t bytesPerId, auto wired) {
        std::uintmax_t total = 0;
        for (std::size_t i = 0; i < fWiring.size(); ++i)
            if (wired(fWiring[i])) total += bytes[i];
        return static_cast<std::size_t>(std::min<std::uintmax_t>(total / bytesPerId, kMostExpectedIds));
    };
    for (Merger* m : fMergers)
        m->expectObjects(expected(kBytesPerMatchedIdAtMost, [m](const FileWiring& w) { return w.merger == m; }));
    for (Resolver* r : fResolvers)
        r->expectElements(expected(kBytesPerIdAtMost, [r](const FileWiring& w) { return w.resolver == r; }));
}

void ReadSession::teardownMergers() {
    for (Merger* m : fMergers) m->teardownImpl();
    for (Resolver* r : fResolvers) r->detachDomain();
}

void ReadSession::abortMergers() noexcept {
    for (Merger* m : fMergers) {
        try {
            m->abortImpl();
        } catch (...) {
            // The exception that ended the read goes on; a second one from the clean-up is dropped.
        }
    }
    for (Resolver* r : fResolvers) r->detachDomain();
}

// ---------------------------------------------------------------------------------------------------
// Parsing.

void ReadSession::parseFile(std::size_t index) {
    fFile = index;
    fCurrent = fWiring[index];
    Tamsk::XmlReader xr(fFiles[index]);
    struct Current {
        TransformingXmiReader::Impl& reader;
        ReadSession& session;
        Current(TransformingXmiReader::Impl& r, ReadSession& s, Tamsk::XmlReader* x) : reader(r), session(s) {
            reader.current = x;
            session.fXml = x;
        }
        ~Current() {
            reader.current = nullptr;
            session.fXml = nullptr;
        }
    } current(fReader, *this, &xr);
    fDepth = 0;
    fEntries.clear();
    while (xr.hasNext()) {
        switch (xr.next()) {
        case Tamsk::XmlReader::StartElement:
        {
            StartNames names{fTags.get(xr.getLocalName()), fUris.get(xr.getNamespaceUri())};
            if (!passOver(xr, names)) onStart(xr, names);
        }
            break;
        case Tamsk::XmlReader::EndElement:
            onEnd(xr);
            break;
        case Tamsk::XmlReader::Characters:
            onCharacters(xr);
            break;
        default:
            break;
        }
    }
    closeRemaining();
}

void ReadSession::dispatch(bool enter, const EventKey& key, const Context& event) {
    run(enter, internal::findIndexedRule(*fTransformer, enter, key), event);
}

void ReadSession::run(bool enter, long i, const Context& event) {
    if (i < 0) return;
    const Transformer::RuleList& rules = enter ? fTransformer->preTransforms : fTransformer->postTransforms;
    // A copy: the handler may add or remove rules, its own included.
    const Transformer::RuleFunction handler = rules[static_cast<std::size_t>(i)].second;
    if (!handler) return;
    ContextSequence result = handler(event);
    materialise(result);
}

// Whether the start, the end and the text of an element of this tag under this parent are sure to
// reach the first rule of each list (for its text: no rule that takes text), whatever the namespaces.
bool ReadSession::reachesOnlyCatchAlls(const Name* role, const Name* parentRole, bool texts) {
    Transformer& t = *fTransformer;
    if (!internal::reachesOnlyFirstRule(t, true, role->key, parentRole->key) ||
        !internal::reachesOnlyFirstRule(t, false, role->key, parentRole->key))
        return false;
    // A text node inside it has no tag and the element as its parent.
    return !texts || internal::reachesOnlyFirstRule(t, false, kEmptyKey, role->key);
}

// An element whose events would all reach the transformer's pass-over catch-alls (see
// Transformer::passOverCatchAlls) is passed over as a whole when the reader holds all of it
// already: no event record, rule or text of it is made. Its start still ends its parent's text run.
bool ReadSession::passOver(Tamsk::XmlReader& xr, StartNames& names) {
    Transformer& t = *fTransformer;
    if (!t.passOverCatchAlls) return false;
    Level* parent = fDepth > 0 ? &fLevels[fDepth - 1] : nullptr;
    if (parent) endTextRun(*parent);
    const Name* parentRole = parent ? parent->role : fTags.empty();
    // The element's own enter rule is the one its start runs when it is not passed over.
    const EventKey key{&names.role->text, &names.ns->text, &parentRole->text,
                       parent ? &parent->ns->text : &kEmptyText, names.role->key, parentRole->key};
    names.enterRule = internal::findIndexedRule(t, true, key);
    if (names.enterRule != 0) return false;
    // No rule runs until the element's end, so the rules stay as they are now.
    const bool texts = internal::offersTextNodes(t);
    if (!reachesOnlyCatchAlls(names.role, parentRole, texts)) return false;
    const unsigned line = xr.getLineNumber();
    const bool empty = t.passOverHandler && xr.holdsNothing();
    const bool whole = xr.skipElement(names.role, [&](Tamsk::XmlStringRef local, Tamsk::XmlStringRef, const Name* in,
                                                      const Name*& element) {
        element = fTags.get(local);
        return reachesOnlyCatchAlls(element, in, texts);
    });
    if (t.passOverHandler && !empty) t.passOverHandler(names.role->text, xr.getFileName(), line, whole);
    return whole;
}

void ReadSession::onStart(Tamsk::XmlReader& xr, StartNames& names) {
    if (fDepth > 0) endTextRun(fLevels[fDepth - 1]);
    if (fDepth == fLevels.size()) fLevels.emplace_back();
    const Level* parent = fDepth > 0 ? &fLevels[fDepth - 1] : nullptr;
    Level& level = fLevels[fDepth++];
    level.role = names.role;
    level.ns = names.ns;
    level.text.clear();
    level.blank = true;
    level.runOpen = false;

    // The record of the previous element at this depth is reused unless a handler kept it.
    if (!level.event.isUnique() || !ContextAccess::data(level.event))
        level.event = ContextAccess::adopt(new ContextData);
    ContextData& d = *ContextAccess::data(level.event);
    resetEventData(d);
    d.kinds = Context::ElementKind;
    internal::assignText(d.roleName, level.role->text);
    internal::assignText(d.uri, level.ns->text);
    const Name* parentRole = parent ? parent->role : fTags.empty();
    internal::assignText(d.parentRoleName, parentRole->text);
    internal::assignText(d.parentUri, parent ? parent->ns->text : kEmptyText);
    const int attributes = xr.getAttributeCount();
    for (int i = 0; i < attributes; ++i)
        d.attributes.emplace_back(fUris.get(xr.getAttributeNamespace(i))->text,
                                  fTags.get(xr.getAttributeLocalName(i))->text,
                                  fValues.get(xr.getAttributeValue(i).view()));
    setEventLocation(d.location, xr);

    const EventKey key{&d.roleName, &d.uri, &d.parentRoleName, &d.parentUri, level.role->key, parentRole->key};
    // No handler ran since passOver looked the rule up.
    if (names.enterRule != kRuleUnknown)
        run(true, names.enterRule, level.event);
    else
        dispatch(true, key, level.event);
}

void ReadSession::onEnd(Tamsk::XmlReader& xr) {
    Level& level = fLevels[fDepth - 1];
    endTextRun(level);
    // Copied first when a handler kept the start event.
    ContextData& d = ContextAccess::edit(level.event);
    d.kinds = Context::ElementKind | Context::EndElementKind;
    // The text is converted when a handler first reads it. It is copied, not swapped, so that the
    // level keeps the buffer it grew: the next element at this depth collects its text without
    // growing one again (a record a handler kept is a new one, with no buffer to swap back).
    clearText(d.value);
    if (!level.text.empty()) {
        d.pendingValue.assign(level.text);
        d.valuePending = true;
        d.pendingBlank = level.blank;
    }
    setEventLocation(d.location, xr);
    const Name* parentRole = fDepth > 1 ? fLevels[fDepth - 2].role : fTags.empty();
    const EventKey key{&d.roleName, &d.uri, &d.parentRoleName, &d.parentUri, level.role->key, parentRole->key};
    dispatch(false, key, level.event);
    --fDepth;
}

void ReadSession::onCharacters(Tamsk::XmlReader& xr) {
    if (fDepth == 0) return;
    Level& level = fLevels[fDepth - 1];
    if (!level.runOpen) {
        level.runOpen = true;
        level.runBegin = level.text.size();
        level.runLine = xr.getLineNumber();
    }
    const Tamsk::XmlStringRef ref = xr.getText();
    std::string_view text(ref.data(), ref.size());
    if (level.blank) {
        const std::size_t blank = internal::appendBlankRuns(level.text, level.runBegin, text);
        if (blank == text.size()) return;
        level.blank = false;
        text.remove_prefix(blank);
        if (!level.text.empty()) {
            // The first text that is not white space: the runs, with the white space it begins
            // with, become the text they stand for.
            std::string plain;
            internal::appendBlankText(plain, level.text);
            level.runBegin = internal::blankRunsLength(std::string_view(level.text).substr(0, level.runBegin));
            level.text.swap(plain);
        }
    }
    level.text.append(text);
}

void ReadSession::endTextRun(Level& level) {
    if (!level.runOpen) return;
    level.runOpen = false;
    // A text node has no tag; it is offered when the leave rule it reaches names its parent.
    if (!internal::offersTextNodes(*fTransformer)) return;
    const EventKey key{&kEmptyText, &level.ns->text, &level.role->text, &level.ns->text, kEmptyKey, level.role->key};
    const long i = internal::findIndexedRule(*fTransformer, false, key);
    const Transformer::RuleList& rules = fTransformer->postTransforms;
    if (i < 0 || rules[static_cast<std::size_t>(i)].first.parentRoleName().empty()) return;
    Context node = ContextAccess::adopt(new ContextData);
    ContextData& d = *ContextAccess::data(node);
    d.kinds = Context::TextNodeKind;
    const std::string_view piece = std::string_view(level.text).substr(level.runBegin);
    if (level.blank) {
        std::string blank;
        internal::appendBlankText(blank, piece);
        d.value = internal::textFromUtf8(blank);
    } else {
        d.value = internal::textFromUtf8(piece);
    }
    d.uri = level.ns->text;
    d.parentRoleName = level.role->text;
    d.parentUri = level.ns->text;
    d.location = fXml->getLocation();
    d.location.setLine(level.runLine);
    run(false, i, node);
}

// ---------------------------------------------------------------------------------------------------
// Materialisation.

void ReadSession::materialise(ContextSequence& contexts) {
    for (Context& c : contexts) materialise(c);
}

void ReadSession::materialise(Context& c) {
    const std::uint16_t k = c.kinds();
    if (k == 0) return;
    if (k & Context::ReferenceKind) {
        // A link marked as element end records nothing and closes nothing.
        if (k & Context::EndElementKind) return;
        const ClassObject object = fEntries.empty() ? ClassObject() : fEntries.back().object;
        recordReference(c, object, (k & Context::ProxyKind) != 0);
        return;
    }
    if (k & Context::AttributeKind) {
        setAttribute(c);
        return;
    }
    if (k & Context::ValueElementKind) {
        if (!(k & Context::EndElementKind)) setAttribute(c);
        return;
    }
    if (k & Context::ElementKind) {
        if (k & Context::EndElementKind)
            closeEntry();
        else
            openElement(c);
    }
}

inline const PropertySlot& ReadSession::slotOf(const ImmutableClass& cls, const String& role) {
    // The class's address and the role's length and end units, mixed so that every bit of them picks
    // the slot: the class records lie at even steps, and their low address bits alone would crowd a
    // few slots.
    const std::u16string_view r = role.view();
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(cls.desc());
    if (!r.empty())
        h ^= std::uint64_t(r.size()) << 48 ^ std::uint64_t(r.front()) << 32 ^ std::uint64_t(r.back()) << 16;
    // Two slots per hash (an even slot and the next), the one last filled first: two pairs that
    // share a slot would otherwise drive each other out at every element.
    PropertySlot* const pair = &fProperties[Krel::internal::slotOfKey(h, kPropertySlotBits) & ~std::size_t(1)];
    if (pair[0].cls == cls.desc() && internal::sameText(pair[0].role, role)) return pair[0];
    if (pair[1].cls == cls.desc() && internal::sameText(pair[1].role, role)) return pair[1];
    return fillSlot(pair, cls, role);
}

const PropertySlot& ReadSession::fillSlot(PropertySlot* pair, const ImmutableClass& cls, const String& role) {
    pair[1] = std::move(pair[0]);
    PropertySlot& slot = pair[0];
    const ImmutableProperty p = cls.getProperty(role);
    slot.cls = cls.desc();
    slot.role = role;
    slot.property = p;
    slot.derived = p.isValid() && p.isDerived();
    slot.dataType = p.isValid() && isDataType(p.getType());
    return slot;
}

inline const PropertySlot& ReadSession::propertyOf(const ImmutableClass& cls, const String& role) {
    const PropertySlot& slot = slotOf(cls, role);
    if (!slot.property.isValid())
        assertionFailed("krel/serializer/XmiReader", __LINE__, __PRETTY_FUNCTION__, "Invalid property %s for class %s",
                        role.c_str(), cls.getQualifiedName().c_str());
    return slot;
}

void ReadSession::openElement(Context& c) {
    const Entry* parent = fEntries.empty() ? nullptr : &fEntries.back();
    ImmutableProperty property;
    if (parent && parent->object.isValid()) {
        const PropertySlot& slot = propertyOf(parent->cls, c.roleName());
        property = slot.property;
        if (slot.dataType) {
            // An element on a value property carries the value; it opens no object.
            fCurrent.merger->setProperty(parent->object, property, c.value());
            fEntries.push_back(Entry{ClassObject(), std::move(c), ImmutableClass()});
            return;
        }
    }
    if (c.typeName().empty()) {
        krelLogError("Element context without type name for role %s; nothing created", c.roleName().c_str());
        fEntries.push_back(Entry{ClassObject(), std::move(c), ImmutableClass()});
        return;
    }
    // An id the resolver registers is asked for in both indexes first: their memory is fetched at
    // once, not one after the other. A local id goes to the merger's index alone: announcing it
    // here, just before the look-up, would fetch nothing sooner (a reader that makes such ids
    // announces each one itself, as soon as it has made it).
    const bool registered = !c.value().empty() && !c.isLocalId();
    if (registered) {
        fCurrent.resolver->expectElement(c.value());
        fCurrent.merger->expectExternalId(c.value());
    }
    ClassObject object = fCurrent.merger->createObject(fModel, c.typeUri(), c.typeName(), c.value());
    if (!object.isValid()) {
        krelLogError("Cannot create an object of type %s (id '%s')", c.typeName().c_str(), c.value().c_str());
        fEntries.push_back(Entry{ClassObject(), std::move(c), ImmutableClass()});
        return;
    }
    // An id that only matches the element read again names nothing a reference could reach.
    if (registered) fCurrent.resolver->registerElement(c.value(), object);
    if (parent) {
        if (parent->object.isValid())
            fCurrent.merger->setProperty(parent->object, property, object);
        else
            krelLogDebug("Object of type %s under a placeholder stays unplaced", c.typeName().c_str());
    }
    ImmutableClass cls = object.getMetaClass();
    fEntries.push_back(Entry{std::move(object), std::move(c), cls});
}

void ReadSession::closeEntry() {
    if (fEntries.empty()) {
        krelLogWarning("End context with nothing open ignored in %s", fFiles[fFile].c_str());
        return;
    }
    Entry entry = std::move(fEntries.back());
    fEntries.pop_back();
    if (!entry.object.isValid() || !fTransformer->compositeHandler || !fHooked.first(entry.object.identity())) return;
    const Transformer::CreatorHook hook = fTransformer->compositeHandler;
    // The entry's handle goes to the hook: the entry ends here.
    hook(entry.context, std::move(entry.object));
}

void ReadSession::setAttribute(Context& c) {
    const Entry* entry = fEntries.empty() ? nullptr : &fEntries.back();
    if (!entry || !entry->object.isValid()) {
        krelLogDebug("Attribute %s without an open object dropped", c.roleName().c_str());
        return;
    }
    const PropertySlot& slot = propertyOf(entry->cls, c.roleName());
    if (slot.derived) return;
    if (!slot.dataType) {
        recordReference(c, entry->object, false);
        return;
    }
    // The Context goes when its sequence is materialised: a value held by it alone moves on.
    if (ContextAccess::data(c) && c.isUnique())
        fCurrent.merger->setProperty(entry->object, slot.property, std::move(ContextAccess::edit(c).value));
    else
        fCurrent.merger->setProperty(entry->object, slot.property, c.value());
}

void ReadSession::recordReference(const Context& c, const ClassObject& object, bool proxy) {
    if (!proxy && !object.isValid()) {
        krelLogDebug("Reference %s without an open object dropped", c.value().c_str());
        return;
    }
    Recorded& r = (proxy ? fProxies : fReferences).append();
    r.object = object;
    if (object.isValid()) {
        r.property = slotOf(object.getMetaClass(), c.roleName()).property;
    }
    r.value = c.value();
    r.typeName = c.typeName();
    // A property found by the role name has that name.
    const bool named = r.property.isValid();
    if (!named || !c.location().isEmpty()) {
        RecordedExtra& extra = fExtras.append();
        extra.location = c.location();
        if (!named) extra.roleName = c.roleName();
        r.extra = static_cast<std::uint32_t>(fExtras.size());
    }
    r.file = static_cast<std::uint32_t>(fFile);
    if (fXml) {
        r.eventLine = fXml->getLineNumber();
        r.inParse = 1;
    }
}

void ReadSession::closeRemaining() {
    if (fEntries.empty()) return;
    krelLogWarning("Unbalanced context sequence at end of %s: %d open", fFiles[fFile].c_str(),
                   static_cast<int>(fEntries.size()));
    while (!fEntries.empty()) closeEntry();
}

// ---------------------------------------------------------------------------------------------------
// After all files.

void ReadSession::prefetchRecorded(const Recorded& r) const noexcept {
    r.value.prefetch();
    if (r.extra != 0) __builtin_prefetch(&fExtras[r.extra - 1]);
}

Reference ReadSession::takeReference(Recorded& r) {
    Reference ref;
    ref.object = std::move(r.object);
    ref.property = r.property;
    if (r.property.isValid()) ref.roleName = r.property.getName();
    ref.value = std::move(r.value);
    ref.typeName = std::move(r.typeName);
    if (r.extra != 0) {
        RecordedExtra& extra = fExtras[r.extra - 1];
        ref.location = std::move(extra.location);
        if (!r.property.isValid()) ref.roleName = std::move(extra.roleName);
    }
    return ref;
}

void ReadSession::apply(const LinkedElement& link, const Recorded& r, const Reference& ref, bool proxy) {
    if (link.isComplete()) {
        fWiring[r.file].merger->setProperty(link.object, link.property, link.target);
        return;
    }
    if (proxy || link.target.isValid() || ref.value.empty()) {
        krelLogDebug("Unresolved reference %s", ref.value.c_str());
        return;
    }
    // The target found no object: the user should see what was dropped.
    UserMessage::MessageStream* stream = krelGetMessageStream();
    if (!stream) return;
    const Tamsk::Location where = !ref.location.isEmpty() ? ref.location
                                  : r.inParse            ? Tamsk::Location(fFiles[r.file], r.eventLine)
                                                         : Tamsk::Location();
    UserMessage message(UserMessage::Warning, "Krel serializer unresolvedReference", "Krel",
                        String(u"Unresolved reference '") + ref.value + u"' (" + ref.roleName + u")",
                        "Krel:serializer");
    message.file = where.getFileName();
    message.line = static_cast<int>(where.getLine());
    stream->addMessage(message);
}

// Proxies first: plain references name the ports and types they create.
void ReadSession::resolveProxies() {
    for (std::size_t i = 0; i < fProxies.size(); ++i) {
        if (!fTransformer->proxyReferenceHandler) break;
        const Transformer::LinkerHook hook = fTransformer->proxyReferenceHandler;
        Recorded& r = fProxies[i];
        // The references are resolved long after they were recorded: the next one's text and
        // location are fetched while this one is resolved.
        if (i + 1 < fProxies.size()) prefetchRecorded(fProxies[i + 1]);
        const Reference ref = takeReference(r);
        apply(hook(ref.value, ref), r, ref, true);
    }
}

void ReadSession::resolveReferences() {
    for (std::size_t i = 0; i < fReferences.size(); ++i) {
        Recorded& r = fReferences[i];
        if (i + 1 < fReferences.size()) prefetchRecorded(fReferences[i + 1]);
        const Reference ref = takeReference(r);
        if (fTransformer->referenceHandler) {
            const Transformer::LinkerHook hook = fTransformer->referenceHandler;
            apply(hook(ref.value, ref), r, ref, false);
        } else {
            const ClassObject target = fWiring[r.file].resolver->resolveReference(ref.value);
            apply(LinkedElement(ref.object, ref.property, target), r, ref, false);
        }
    }
}

void ReadSession::postProcess() {
    if (fTransformer->modelPostProcessor) {
        const Transformer::PostModelHook hook = fTransformer->modelPostProcessor;
        hook(fModel);
    }
}

// ---------------------------------------------------------------------------------------------------

namespace {

ReadPhaseTimes& phaseTimes() {
    thread_local ReadPhaseTimes times;
    return times;
}

// Seconds since the previous lap, of the wall clock and of the thread's CPU time.
struct PhaseClock {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double lastCpu = cpuNow();
    double lap(double& cpu) {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        const double nowCpu = cpuNow();
        cpu = nowCpu - lastCpu;
        lastCpu = nowCpu;
        return seconds;
    }
    static double cpuNow() {
        timespec ts;
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

} // namespace

const ReadPhaseTimes& lastReadPhaseTimes() { return phaseTimes(); }

TransformingXmiReader::TransformingXmiReader(const XmiReaderSettings& settings)
    : XmiReader(settings), fImpl(new Impl) {}

TransformingXmiReader::~TransformingXmiReader() = default;

Tamsk::XmlReader* TransformingXmiReader::getReader() const { return fImpl->current; }

Model TransformingXmiReader::createInitialModel() { return fImpl->initialModel; }

void TransformingXmiReader::setInitialModel(const Model& model) { fImpl->initialModel = model; }

void TransformingXmiReader::addTransformer(Transformer* transformer) {
    if (transformer) fImpl->transformers.push_back(transformer);
}

void TransformingXmiReader::addResolver(const std::u16string& uri, const boost::shared_ptr<Resolver>& resolver) {
    fImpl->resolvers.emplace_back(uri, resolver);
}

void TransformingXmiReader::addMerger(const std::u16string& uri, const boost::shared_ptr<Merger>& merger) {
    fImpl->mergers.emplace_back(uri, merger);
}

Object TransformingXmiReader::read(const Sequence<String>& files) {
    KREL_ASSERT(!fImpl->reading, "XMI read started while another read of the same reader runs");
    struct Running {
        Impl& impl;
        explicit Running(Impl& i) : impl(i) { impl.reading = true; }
        ~Running() {
            impl.reading = false;
            impl.current = nullptr;
        }
    } running(*fImpl);

    const Model model = createInitialModel();
    KREL_ASSERT(model.isValid(), "No model to read into");
    if (fImpl->transformers.size() > 1)
        krelLogWarning("XMI reader has %d transformers; only the last one appended is driven",
                       static_cast<int>(fImpl->transformers.size()));
    // Without a transformer nothing is created; the files are still parsed (and checked).
    Transformer none;
    Transformer* transformer = fImpl->transformers.empty() ? &none : fImpl->transformers.back();

    ReadSession session(*fImpl, transformer, model);
    ReadPhaseTimes& times = phaseTimes();
    times = ReadPhaseTimes();
    PhaseClock clock;
    try {
        session.wire(files);
        session.initializeMergers();
        for (std::size_t i = 0; i < session.fileCount(); ++i) session.parseFile(i);
        times.parse = clock.lap(times.parseCpu);
        session.resolveProxies();
        times.proxies = clock.lap(times.proxiesCpu);
        session.resolveReferences();
        times.references = clock.lap(times.referencesCpu);
        session.postProcess();
        times.postProcess = clock.lap(times.postProcessCpu);
        session.teardownMergers();
    } catch (...) {
        session.abortMergers();
        throw;
    }
    return model.getTopObject();
}

} // namespace Serializer
} // namespace Krel
