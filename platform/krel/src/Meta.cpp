// Metamodel registry: the framework's own types, the definition of metamodels, and the read-only
// descriptor handles.
#include <algorithm>
#include <cstring>
#include <functional>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Records.hpp"

namespace Krel {
namespace internal {

namespace {
// The identities taken so far. A thread takes them kIdentityRun at a time and numbers what it makes
// from its run: a locked add per record waits for every store before it, and a large import makes
// a million records while it writes to fresh memory.
constexpr std::uint64_t kIdentityRun = 1024;
// The highest identity handed out in any run. It starts at 0, so the first identity is 1 and 0 is
// left to mean a null handle.
std::atomic<std::uint64_t> identityCounter{0};
// The calling thread's run: its next identity and the end. Initial-exec, as the block lists: read
// straight off the thread's own block.
struct IdentityRun {
    // Both start at 0, and equal values mean an empty run, so a thread takes its first run when it
    // first asks for an identity.
    std::uint64_t next = 0;
    std::uint64_t end = 0;
};
__attribute__((tls_model("initial-exec"))) thread_local IdentityRun tIdentityRun;
} // namespace

std::uint64_t nextIdentity() noexcept {
    IdentityRun& run = tIdentityRun;
    if (__builtin_expect(run.next == run.end, 0)) {
        // The first caller gets 0 back and numbers 1 to 1024, with end at 1025; the next run
        // starts at 1025. Relaxed order is enough because only the uniqueness of the ranges
        // matters. Identities are therefore unique, but do not show the order of creation across
        // threads.
        run.next = identityCounter.fetch_add(kIdentityRun, std::memory_order_relaxed) + 1;
        run.end = run.next + kIdentityRun;
    }
    return run.next++;
}

// Every identity given so far, on any thread, is at most the counter. The calling thread's run ends
// here, so that what it makes afterwards numbers from above it.
std::uint64_t lastIdentity() noexcept {
    // An empty run makes the next nextIdentity() on this thread take a new one; the unused numbers
    // are skipped. Other threads keep their runs and may still hand out numbers below the value
    // returned.
    tIdentityRun = IdentityRun();
    return identityCounter.load(std::memory_order_relaxed);
}

namespace {
// Hashes UTF-16 units. For ASCII text it gives the same value as the byte version below, which
// lets RoleTable be built from UTF-16 names and searched with plain chars. Change both together.
std::uint64_t fnv(std::u16string_view s) noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (char16_t c : s)
        h = (h ^ c) * 1099511628211ull;
    return h | 1;  // never 0: 0 marks a free entry
}
std::uint64_t fnv(std::string_view s) noexcept {
    std::uint64_t h = 1469598103934665603ull;
    // The cast keeps a byte of 0x80 or above from being sign-extended where char is signed.
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h | 1;
}
} // namespace

// Builds an open-addressed table with linear probing. Its size is a power of two, so that a mask
// can replace the modulo, and at least twice the number of properties: 4 properties give 8
// entries, 5 give 16. At least half the entries thus stay free, which is what ends the probing in
// find().
void RoleTable::build(const std::vector<const PropertyDesc*>& props) {
    std::size_t size = 8;
    while (size < props.size() * 2)
        size *= 2;
    fEntries.assign(size, Entry());
    // Later (more derived) names win the lookup.
    for (const PropertyDesc* p : props) {
        // newProperty() computed this hash from nameU with the same function that find() applies
        // to the role.
        const std::uint64_t h = p->roleHash;
        for (std::size_t i = h & (size - 1);; i = (i + 1) & (size - 1)) {
            // An entry with the same name is overwritten. As finishClass() lists inherited
            // properties first, a class's own property hides an inherited one, and among several
            // superclasses the later one wins.
            if (!fEntries[i].property || fEntries[i].property->name == p->name) {
                fEntries[i] = {h, p};
                break;
            }
        }
    }
}

const PropertyDesc* RoleTable::find(std::u16string_view role) const noexcept {
    // A table that was not built has no entries, and the mask below would wrap around.
    if (fEntries.empty())
        return nullptr;
    const std::size_t mask = fEntries.size() - 1;
    const std::uint64_t h = fnv(role);
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Entry& e = fEntries[i];
        if (!e.property)
            return nullptr;
        // The hash only sorts out most mismatches cheaply; two names can share one, so the text
        // decides.
        if (e.hash == h && sameUnits(e.property->nameU.view(), role))
            return e.property;
    }
}

const PropertyDesc* RoleTable::find(std::string_view role) const noexcept {
    // Names are ASCII in practice; hash the UTF-8 bytes as code units when they are.
    for (char c : role)
        if (static_cast<unsigned char>(c) >= 0x80)
            return find(String::fromUtf8(role).view());
    if (fEntries.empty())
        return nullptr;
    const std::size_t mask = fEntries.size() - 1;
    const std::uint64_t h = fnv(role);
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Entry& e = fEntries[i];
        if (!e.property)
            return nullptr;
        if (e.hash == h && e.property->name == role)
            return e.property;
    }
}

namespace {

// Strips spaces and tabs only, no line breaks; text made up of them alone gives an empty string.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> splitList(const char* text) {
    std::vector<std::string> out;
    if (!text)
        return out;
    std::string_view s(text);
    std::size_t start = 0;
    // The bound is inclusive so that the end of the text closes the last item; start then becomes
    // size + 1 and the loop stops. Blank items are dropped: "A, B,,C" gives A, B and C, and empty
    // text gives nothing.
    while (start <= s.size()) {
        auto comma = s.find(',', start);
        if (comma == std::string_view::npos)
            comma = s.size();
        std::string item = trim(s.substr(start, comma - start));
        if (!item.empty())
            out.push_back(std::move(item));
        start = comma + 1;
    }
    return out;
}

std::string simpleNameOf(const std::string& scriptName) {
    const auto dot = scriptName.rfind('.');
    return dot == std::string::npos ? scriptName : scriptName.substr(dot + 1);
}

void nameType(TypeDesc* t, const std::string& scriptName, const std::string& domain) {
    // Sets identity and names together. It has to run before the type is registered, since both
    // type maps are keyed by the names set here.
    t->identity = nextIdentity();
    t->qualifiedName = scriptName;
    t->name = simpleNameOf(scriptName);
    t->qualifiedNameU = String::fromUtf8(t->qualifiedName);
    t->nameU = String::fromUtf8(t->name);
    t->domain = domain;
}

// Makes a property without adding it to its owner; the caller puts it into own. The type must not
// be null, as its kind is read here. Slot and number are given later by colourSlots(), and the
// composite flag of a derived property may still be changed by its rule.
PropertyDesc* newProperty(ClassDesc* owner, const char* name, meta::PropertyKind kind, const TypeDesc* type,
                          std::int32_t lower, std::int32_t upper) {
    auto* p = new PropertyDesc;
    p->identity = nextIdentity();
    p->name = name;
    p->nameU = String::fromUtf8(p->name);
    p->roleHash = fnv(p->nameU.view());
    p->qualifiedName.reserve(owner->qualifiedName.size() + 1 + p->name.size());
    p->qualifiedName.append(owner->qualifiedName).append(1, '.').append(p->name);
    p->qualifiedNameU = String::fromUtf8(p->qualifiedName);
    p->owner = owner;
    p->type = type;
    p->kind = kind;
    p->lower = lower;
    p->upper = upper;
    p->composite = kind == meta::PropertyKind::Containment;
    p->derived = kind == meta::PropertyKind::Derived;
    p->classTyped = type->tk == TK::Class;
    return p;
}

// One bit per class index, in words of 64: index 70 sets bit 6 of word 1. The set grows to the
// word it needs.
void setConforms(ClassDesc* c, std::uint32_t index) {
    const std::size_t w = index / 64;
    if (c->conforms.size() <= w)
        c->conforms.resize(w + 1, 0);
    c->conforms[w] |= std::uint64_t(1) << (index % 64);
}

// Fills in what a class inherits. Its superclasses must be finished already, since their property
// lists and bit sets are copied as they are; define() sees to this by taking bases first.
void finishClass(ClassDesc* c) {
    // All properties: the superclasses' first (depth first, declaration order, each once), then own.
    // A finished class lists each property once, so a single superclass's list is taken whole and
    // the few own properties are looked for in it; several superclasses may share properties, and
    // their lists go through a set.
    c->all.clear();
    // An upper bound for the reservation: properties shared by several superclasses are counted
    // more than once.
    std::size_t total = c->own.size();
    for (const ClassDesc* s : c->supers)
        total += s->all.size();
    c->all.reserve(total);
    if (c->supers.size() <= 1) {
        if (!c->supers.empty())
            c->all = c->supers.front()->all;
        for (const PropertyDesc* p : c->own)
            if (std::find(c->all.begin(), c->all.end(), p) == c->all.end())
                c->all.push_back(p);
    } else {
        std::unordered_set<const PropertyDesc*> seen;
        seen.reserve(total);
        for (const ClassDesc* s : c->supers)
            for (const PropertyDesc* p : s->all)
                if (seen.insert(p).second)
                    c->all.push_back(p);
        for (const PropertyDesc* p : c->own)
            if (seen.insert(p).second)
                c->all.push_back(p);
    }
    // Own properties are at the end of the list by now, which lets them win the lookup by name.
    c->roles.build(c->all);
    setConforms(c, c->index);
    // Each superclass set already holds its own ancestors, so one pass over the direct ones is
    // enough. A class of index 5 whose superclass 2 derives from the root 0 ends up with bits 0, 2
    // and 5.
    for (const ClassDesc* s : c->supers)
        for (std::size_t w = 0; w < s->conforms.size(); ++w) {
            if (c->conforms.size() <= w)
                c->conforms.resize(w + 1, 0);
            c->conforms[w] |= s->conforms[w];
        }
}

// Creates the built-in value types and the root class. It runs inside the initialiser of the
// static in registry(), so nothing called from here may call registry(): entering that initialiser
// again is undefined.
Registry* buildRegistry() {
    auto* r = new Registry;
    auto builtin = [r](const char* name, TK tk) {
        auto* t = new TypeDesc;
        t->tk = tk;
        nameType(t, name, "Krel");
        t->packageUri = String(u"urn:krel");
        r->types[t->qualifiedName] = t;
        r->typesU[t->qualifiedNameU.view()] = t;
        return t;
    };
    r->stringType = builtin("Krel.String", TK::String);
    r->integerType = builtin("Krel.Integer", TK::Integer);
    r->realType = builtin("Krel.Real", TK::Real);
    r->doubleType = builtin("Krel.Double", TK::Double);
    r->booleanType = builtin("Krel.Boolean", TK::Boolean);
    r->domains["Krel"] = "urn:krel";

    auto* root = new ClassDesc;
    root->tk = TK::Class;
    nameType(root, "Krel.ClassObject", "Krel");
    root->packageUri = String(u"urn:krel");
    root->isAbstract = true;
    // The root takes index 0, its place in classes; define() numbers later classes from the size
    // of that list.
    root->index = 0;
    r->classes.push_back(root);
    r->types[root->qualifiedName] = root;
    r->typesU[root->qualifiedNameU.view()] = root;
    r->root = root;
    PropertyDesc* content = newProperty(root, "content", meta::PropertyKind::Derived, root, 0, -1);
    // newProperty() makes only containments composite, and this property is derived, so the flag
    // is set by hand.
    content->composite = true;
    content->derivation = Derivation::Content;
    PropertyDesc* ids = newProperty(root, "externalId", meta::PropertyKind::Derived, r->stringType, 0, -1);
    ids->derivation = Derivation::ExternalIds;
    PropertyDesc* infos = newProperty(root, "externalToolInfo", meta::PropertyKind::Derived, r->stringType, 0, -1);
    infos->derivation = Derivation::ExternalToolInfos;
    content->association = new AssociationDesc;
    content->association->identity = nextIdentity();
    content->association->ends[0] = content;
    // The own list has to be complete before finishClass() builds the lookup table from it.
    root->own = {content, ids, infos};
    finishClass(root);
    return r;
}

// Raises an Exception through assertionFailed(), which does not return, so the checks that call
// this need no return of their own.
[[noreturn]] void definitionError(const std::string& text) {
    assertionFailed("krel/Meta", __LINE__, "Krel::meta::define", "Invalid metamodel: %s", text.c_str());
}

// `context` gives the name of what refers to the type, for the message.
template <class Context>
const TypeDesc* resolveType(const char* name, const Context& context) {
    // The lookup may run a loader, so another define() can run to its end in here.
    const TypeDesc* t = name ? findTypeDesc(name) : nullptr;
    if (!t)
        definitionError(context() + ": unknown type " + (name ? name : "(none)"));
    return t;
}

// Resolves a derivation rule once every class of the batch exists.
void resolveRule(PropertyDesc* p, const ClassDesc* owner) {
    const std::string rule = trim(p->rule);
    const std::string ctx = p->qualifiedName + " = " + rule;
    auto argsOf = [&](const char* head) -> std::string {
        const std::size_t n = std::strlen(head);
        // The marker "\x01" means that the rule has another head. An empty string will not do,
        // because "union()" has a valid empty argument. For "filter(parts)", n is 6 and the length
        // 13, so 5 characters from position 7 are taken: "parts".
        if (rule.compare(0, n, head) != 0 || rule.size() < n + 2 || rule[n] != '(' || rule.back() != ')')
            return std::string("\x01");
        return trim(std::string_view(rule).substr(n + 1, rule.size() - n - 2));
    };
    auto ownRole = [&](const std::string& role) {
        const PropertyDesc* s = owner->find(std::string_view(role));
        if (!s)
            definitionError(ctx + ": no property " + role);
        return s;
    };
    std::string a;
    if (rule == "container") {
        p->derivation = Derivation::Container;
    } else if ((a = argsOf("filter")) != "\x01") {
        p->derivation = Derivation::Filter;
        p->sources.push_back(ownRole(a));
    } else if ((a = argsOf("inverse")) != "\x01") {
        p->derivation = Derivation::Inverse;
        // The last dot splits class from role, as class names contain dots themselves:
        // "A.Part.whole" gives class "A.Part" and role "whole".
        const auto dot = a.rfind('.');
        if (dot == std::string::npos)
            definitionError(ctx + ": expected <class>.<role>");
        const TypeDesc* t = findTypeDesc(a.substr(0, dot));
        if (!t || t->tk != TK::Class)
            definitionError(ctx + ": unknown class " + a.substr(0, dot));
        const PropertyDesc* s = static_cast<const ClassDesc*>(t)->find(std::string_view(a).substr(dot + 1));
        // The source must be a class-typed property that is not composite; a composite one is
        // refused as not being a reference.
        if (!s || !s->classTyped || s->composite)
            definitionError(ctx + ": not a reference");
        p->sources.push_back(s);
    } else if ((a = argsOf("union")) != "\x01") {
        const auto roles = splitList(a.c_str());
        // With no roles named, the members are the properties that declare themselves subsets of
        // this one. No sources are noted here, and define() settles the composite flag once all
        // subsets are known.
        if (roles.empty()) {
            p->derivation = Derivation::UnionOfSubsets;
        } else {
            p->derivation = Derivation::Union;
            for (const std::string& r : roles)
                p->sources.push_back(ownRole(r));
        }
    } else if ((a = argsOf("select")) != "\x01") {
        p->derivation = Derivation::Select;
        const auto comma = a.find(',');
        const auto eq = a.find('=');
        // The comma has to come before the equals sign, as in "parts, kind=Small": source role
        // "parts", attribute "kind", literal "Small".
        if (comma == std::string::npos || eq == std::string::npos || eq < comma)
            definitionError(ctx + ": expected select(<role>, <attr>=<Literal>)");
        const PropertyDesc* s = ownRole(trim(std::string_view(a).substr(0, comma)));
        if (!s->classTyped)
            definitionError(ctx + ": source is not class-typed");
        // The cast relies on the classTyped check just above.
        const auto* member = static_cast<const ClassDesc*>(s->type);
        const std::string attr = trim(std::string_view(a).substr(comma + 1, eq - comma - 1));
        const std::string literal = trim(std::string_view(a).substr(eq + 1));
        const PropertyDesc* at = member->find(std::string_view(attr));
        if (!at || at->type->tk != TK::Enumeration)
            definitionError(ctx + ": " + attr + " is not an enumeration property of " + member->qualifiedName);
        const auto* e = static_cast<const EnumDesc*>(at->type);
        auto it = e->byName.find(std::u16string(String::fromUtf8(literal).view()));
        if (it == e->byName.end())
            definitionError(ctx + ": no literal " + literal);
        p->sources.push_back(s);
        p->selectAttribute = at;
        // The literal is turned into its number once, so a misspelt one fails at definition.
        p->selectValue = it->second;
    } else if ((a = argsOf("fn")) != "\x01") {
        Registry& r = registry();
        // Multi-valued and single-valued properties draw on separate tables, so a function
        // registered in the wrong one is reported as missing. It must be registered before
        // define() reaches the rule, because it is copied into the property now.
        if (p->multi()) {
            auto it = r.sequenceFunctions.find(a);
            if (it == r.sequenceFunctions.end())
                definitionError(ctx + ": no sequence function " + a + " registered");
            p->derivation = Derivation::SequenceFunction;
            p->sequenceFunction = it->second;
        } else {
            auto it = r.functions.find(a);
            if (it == r.functions.end())
                definitionError(ctx + ": no function " + a + " registered");
            p->derivation = Derivation::Function;
            p->function = it->second;
        }
    } else {
        definitionError(ctx + ": unknown rule");
    }
    if ((p->derivation == Derivation::Filter || p->derivation == Derivation::Union ||
         p->derivation == Derivation::Select) &&
        !p->sources.empty()) {
        // One source that is not composite is enough to make the result not composite. A source
        // that is itself derived counts with the flag it has at this moment, so it matters that
        // bases and earlier declarations are resolved first.
        bool allComposite = true;
        for (const PropertyDesc* s : p->sources)
            allComposite = allComposite && s->composite;
        p->composite = allComposite;
    }
}

// Gives every new stored property one slot number, the same in every class that has it, never shared
// with another property of a class that has both. Greedy colouring in declaration order.
void colourSlots(const std::vector<ClassDesc*>& batch) {
    // The new stored properties in declaration order. Until it has its colour, the slot of the k-th
    // holds -2 - k (negative, as an uncoloured slot, and it numbers the property for the table of
    // its holders below).
    std::vector<PropertyDesc*> fresh;
    for (ClassDesc* c : batch) {
        c->stored.clear();
        c->stored.reserve(c->all.size());
        // Takes inherited properties too, since an object of the class needs a slot for each of
        // them.
        for (const PropertyDesc* p : c->all)
            if (p->stored())
                c->stored.push_back(p);
        for (PropertyDesc* p : c->own)
            if (p->stored() && p->slot < 0) {
                // The first new property holds -2, the fourth -5; freshIndex() turns -5 back into
                // 3. The value -1 stays out of the range, so "slot < -1" picks out just the
                // properties still to be coloured here.
                p->slot = -2 - static_cast<std::int32_t>(fresh.size());
                fresh.push_back(p);
            }
    }
    const auto freshIndex = [](const PropertyDesc* p) { return static_cast<std::size_t>(-2 - p->slot); };
    // The classes of the batch that hold the k-th new property: holders[start[k]] to holders[start[k + 1]].
    std::vector<std::uint32_t> start(fresh.size() + 1, 0);
    // Counts the holders of property k in start[k + 1]; the running sum that follows turns counts
    // into offsets. Counts of 2, 1 and 3 become 0, 2, 3, 6, so the holders of the second property
    // are at index 2 alone.
    for (ClassDesc* c : batch)
        for (const PropertyDesc* p : c->stored)
            if (p->slot < -1)
                ++start[freshIndex(p) + 1];
    for (std::size_t k = 0; k < fresh.size(); ++k)
        start[k + 1] += start[k];
    std::vector<const ClassDesc*> holders(start.back());
    {
        // A copy of the offsets serves as the write positions, because start is still needed
        // unchanged to read the ranges.
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (ClassDesc* c : batch)
            for (const PropertyDesc* p : c->stored)
                if (p->slot < -1)
                    holders[next[freshIndex(p)]++] = c;
    }
    // Marks the slots that the current property must avoid. It is cleared for each property but
    // keeps its size, which saves allocations.
    std::vector<char> used;
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        PropertyDesc* p = fresh[k];
        used.assign(used.size(), 0);
        // Every property stored beside this one in some class is a conflict, including those
        // coloured in earlier batches; ones not yet coloured are negative and skipped. Looking at
        // this batch is enough, since earlier classes were finished before the property existed.
        for (std::uint32_t h = start[k]; h < start[k + 1]; ++h)
            for (const PropertyDesc* q : holders[h]->stored)
                if (q != p && q->slot >= 0) {
                    if (used.size() <= static_cast<std::size_t>(q->slot))
                        used.resize(static_cast<std::size_t>(q->slot) + 1, 0);
                    used[static_cast<std::size_t>(q->slot)] = 1;
                }
        // Takes the lowest free slot. If A stores x, and B derives from A and adds y, then x gets
        // 0 and y gets 1, while z in an unrelated class can use 0 again.
        std::size_t colour = 0;
        while (colour < used.size() && used[colour])
            ++colour;
        p->slot = static_cast<std::int32_t>(colour);
        std::vector<const PropertyDesc*>& numbered = registry().storedProperties;
        // The number is the position in storedProperties and has 16 bits, so the limit is checked
        // before the cast could cut it off.
        if (numbered.size() > UINT16_MAX)
            definitionError("more than " + std::to_string(UINT16_MAX) + " stored properties");
        p->number = static_cast<std::uint16_t>(numbered.size());
        numbered.push_back(p);
        if (used.size() <= colour)
            used.resize(colour + 1, 0);
    }
    for (ClassDesc* c : batch) {
        std::uint32_t n = 0;
        // The count is the highest slot plus one, not the number of stored properties: slots 0 and
        // 2 alone need three places.
        for (const PropertyDesc* p : c->stored)
            n = std::max<std::uint32_t>(n, static_cast<std::uint32_t>(p->slot) + 1);
        c->slotCount = n;
        c->composite.clear();
        std::size_t composites = 0;
        // A counting pass first, so that the list is allocated once at its exact size.
        for (const PropertyDesc* p : c->all)
            composites += p->composite && p->stored();
        c->composite.reserve(composites);
        for (const PropertyDesc* p : c->all)
            if (p->composite && p->stored())
                c->composite.push_back(p);
    }
}

// The domain is the first part of the name after the prefix: "X.Parts.Wheel" with prefix "X."
// gives "Parts". A name that lacks the prefix is used as it stands, and one without a dot is its
// own domain.
std::string domainOf(const std::string& scriptName, const char* prefix) {
    std::string_view rest(scriptName);
    if (prefix && rest.compare(0, std::strlen(prefix), prefix) == 0)
        rest.remove_prefix(std::strlen(prefix));
    const auto dot = rest.find('.');
    return std::string(dot == std::string_view::npos ? rest : rest.substr(0, dot));
}

} // namespace

Registry& registry() {
    // Built on first use and not deleted, so descriptors stay valid for static objects that are
    // destroyed late.
    static Registry* r = buildRegistry();
    return *r;
}

// Number 0 means no property. Any other number must be one that colourSlots() gave out, as the
// index is not checked.
const PropertyDesc* storedProperty(std::uint16_t number) noexcept {
    return number == 0 ? nullptr : registry().storedProperties[number];
}

// Finds a type by its UTF-8 name. On a miss it runs the pending loaders whose prefix starts the
// name, then looks again. Each loader runs once at most, so a name that stays unknown costs little
// more than the lookup and a pass over the loaders.
const TypeDesc* findTypeDesc(std::string_view scriptName) {
    Registry& r = registry();
    const std::string_view key = scriptName;
    auto it = r.types.find(key);
    if (it != r.types.end())
        return it->second;
    bool ran = false;
    // Goes by index and reads the size again on each round, because a loader may register further
    // loaders and so move the vector's elements.
    for (std::size_t i = 0; i < r.loaders.size(); ++i) {
        if (r.loaded[i] || key.compare(0, r.loaders[i].first.size(), r.loaders[i].first) != 0)
            continue;
        // Marked before the call: the loader's own define() looks types up by name, and would
        // otherwise start the same loader again.
        r.loaded[i] = true;
        r.loaders[i].second();
        ran = true;
    }
    if (!ran)
        return nullptr;
    // The loader may have added types, so the earlier search result no longer counts.
    it = r.types.find(key);
    return it == r.types.end() ? nullptr : it->second;
}

const TypeDesc* findTypeDescU(const String& scriptName) {
    Registry& r = registry();
    auto it = r.typesU.find(scriptName.view());
    if (it != r.typesU.end())
        return it->second;
    // Only a miss pays for the conversion to UTF-8; this path also runs the loaders, which the
    // UTF-16 map alone would not.
    return findTypeDesc(std::string_view(scriptName.to_string()));
}

void runAllLoaders() {
    Registry& r = registry();
    // Loaders registered while this runs are reached too, as the size is read on every round. The
    // flag is set before the call for the same reason as in findTypeDesc().
    for (std::size_t i = 0; i < r.loaders.size(); ++i)
        if (!r.loaded[i]) {
            r.loaded[i] = true;
            r.loaders[i].second();
        }
}

} // namespace internal

// ---------------------------------------------------------------------------------------------------

namespace meta {
using namespace internal;

// A second registration under the same name replaces the first for rules resolved afterwards;
// properties already defined keep the function they copied.
void registerDerivedFunction(const char* name, DerivedFunction fn) { registry().functions[name] = fn; }
void registerDerivedSequenceFunction(const char* name, DerivedSequenceFunction fn) {
    registry().sequenceFunctions[name] = fn;
}

void registerLoader(const char* scriptPrefix, void (*loader)()) {
    Registry& r = registry();
    // The same pair is taken once, but a prefix may have several different loaders, and a matching
    // lookup runs all of them.
    for (const auto& l : r.loaders)
        if (l.first == scriptPrefix && l.second == loader)
            return;
    r.loaders.emplace_back(scriptPrefix, loader);
    // The two vectors are parallel, so every loader needs its flag at the same index.
    r.loaded.push_back(false);
}

// Adds one batch of types in steps that build on each other: register all names, resolve bases,
// sort and number the classes, create properties, resolve what refers to other properties, and
// assign slots. Registering first lets types refer to each other whatever their order in the spec.
// An invalid spec raises an Exception through definitionError().
void define(const ModelSpec& spec) {
    Registry& r = registry();
    const std::string prefix = spec.scriptPrefix ? spec.scriptPrefix : "";
    if (!prefix.empty() && std::find(r.prefixes.begin(), r.prefixes.end(), prefix) == r.prefixes.end())
        r.prefixes.push_back(prefix);
    // Domains go in before the types, because registerType() reads their URIs.
    for (std::size_t i = 0; i < spec.domainCount; ++i)
        r.domains[spec.domains[i].name] = spec.domains[i].uri;
    const std::size_t typeCount = spec.valueTypeCount + spec.enumCount + spec.classCount;
    r.types.reserve(r.types.size() + typeCount);
    r.typesU.reserve(r.typesU.size() + typeCount);
    // The types of one domain share one text of its URI.
    std::vector<std::pair<std::string, String>> packageUris;
    auto registerType = [&](TypeDesc* t) {
        // Checks against earlier batches as well as this one, so a script name is unique in the
        // whole registry.
        if (r.types.count(t->qualifiedName))
            definitionError("duplicate type " + t->qualifiedName);
        auto known = std::find_if(packageUris.begin(), packageUris.end(),
                                  [&](const std::pair<std::string, String>& u) { return u.first == t->domain; });
        if (known == packageUris.end()) {
            auto d = r.domains.find(t->domain);
            // A type whose domain was not declared gets an empty package URI rather than an error.
            packageUris.emplace_back(t->domain, String::fromUtf8(d == r.domains.end() ? std::string() : d->second));
            known = packageUris.end() - 1;
        }
        t->packageUri = known->second;
        r.types[t->qualifiedName] = t;
        r.typesU[t->qualifiedNameU.view()] = t;
    };

    for (std::size_t i = 0; i < spec.valueTypeCount; ++i) {
        const ValueTypeSpec& v = spec.valueTypes[i];
        if (std::strcmp(v.kind, "DataSize") != 0)
            definitionError(std::string("value type ") + v.scriptName + ": unknown kind " + v.kind);
        auto* t = new TypeDesc;
        t->tk = TK::DataSize;
        nameType(t, v.scriptName, domainOf(v.scriptName, spec.scriptPrefix));
        registerType(t);
    }
    for (std::size_t i = 0; i < spec.enumCount; ++i) {
        const EnumSpec& e = spec.enums[i];
        auto* t = new EnumDesc;
        t->tk = TK::Enumeration;
        nameType(t, e.scriptName, domainOf(e.scriptName, spec.scriptPrefix));
        for (std::size_t k = 0; k < e.literalCount; ++k) {
            String name = String::fromUtf8(e.literals[k].name);
            // Names must be unique within the enumeration, while two literals may share a value.
            // byName serves lookups, and literals keeps the declared order.
            if (!t->byName.emplace(std::u16string(name.view()), e.literals[k].value).second)
                definitionError(t->qualifiedName + ": duplicate literal " + e.literals[k].name);
            t->literals.emplace_back(name, e.literals[k].value);
        }
        registerType(t);
    }

    std::vector<ClassDesc*> batch;
    batch.reserve(spec.classCount);
    std::unordered_map<const ClassDesc*, const ClassSpec*> specOf;
    specOf.reserve(spec.classCount);
    for (std::size_t i = 0; i < spec.classCount; ++i) {
        const ClassSpec& cs = spec.classes[i];
        auto* c = new ClassDesc;
        c->tk = TK::Class;
        nameType(c, cs.scriptName, domainOf(cs.scriptName, spec.scriptPrefix));
        c->isAbstract = cs.isAbstract;
        registerType(c);
        batch.push_back(c);
        specOf[c] = &cs;
    }
    for (ClassDesc* c : batch) {
        for (const std::string& b : splitList(specOf[c]->bases)) {
            // May run a loader that defines a whole batch of its own. Class indices are therefore
            // handed out only after all bases are resolved, from the size the class list has then.
            const TypeDesc* t = findTypeDesc(b);
            if (!t || t->tk != TK::Class)
                definitionError(c->qualifiedName + ": unknown base " + b);
            if (std::find(c->supers.begin(), c->supers.end(), t) != c->supers.end())
                definitionError(c->qualifiedName + ": base " + b + " given twice");
            c->supers.push_back(static_cast<const ClassDesc*>(t));
        }
        // A class without bases derives from the root, so it inherits the framework's properties
        // like the others.
        if (c->supers.empty())
            c->supers.push_back(r.root);
    }
    // Bases before their classes; a cycle is an error.
    std::vector<ClassDesc*> ordered;
    ordered.reserve(batch.size());
    std::unordered_map<const ClassDesc*, int> state;
    state.reserve(batch.size());
    std::function<void(ClassDesc*)> visit = [&](ClassDesc* c) {
        // 0 is not seen, 1 is being visited and 2 is done. Meeting a 1 means that the class was
        // reached through its own bases. The reference survives the recursion, since unordered_map
        // does not move its elements when it grows.
        int& s = state[c];
        if (s == 2)
            return;
        if (s == 1)
            definitionError(c->qualifiedName + ": cyclic base classes");
        s = 1;
        // Bases from earlier batches are finished already and are not in specOf, so only those of
        // this batch are followed. If C derives from B and B from A, the order is A, B, C however
        // the spec lists them.
        for (const ClassDesc* b : c->supers)
            if (specOf.count(b))
                visit(const_cast<ClassDesc*>(b));
        s = 2;
        ordered.push_back(c);
    };
    for (ClassDesc* c : batch)
        visit(c);
    for (ClassDesc* c : ordered) {
        // The index is the position in classes and also the bit in the conforms sets, so the list
        // must not be reordered later.
        c->index = static_cast<std::uint32_t>(r.classes.size());
        r.classes.push_back(c);
    }

    // Own properties.
    for (ClassDesc* c : ordered) {
        const ClassSpec& cs = *specOf[c];
        for (std::size_t k = 0; k < cs.propertyCount; ++k) {
            const PropertySpec& ps = cs.properties[k];
            // The property's name for a message; made only when there is one to give.
            const auto ctx = [&] { return c->qualifiedName + "." + ps.name; };
            for (std::size_t j = 0; j < k; ++j)
                if (!std::strcmp(cs.properties[j].name, ps.name))
                    definitionError(ctx() + ": declared twice");
            // The class's lookup table lets own names win, so one of these would hide the root's
            // property. Other inherited names may be declared again.
            if (!std::strcmp(ps.name, "content") || !std::strcmp(ps.name, "externalId") ||
                !std::strcmp(ps.name, "externalToolInfo"))
                definitionError(ctx() + ": the name belongs to the framework root");
            const TypeDesc* type = resolveType(ps.type, ctx);
            const bool classTyped = type->tk == TK::Class;
            if (ps.kind == PropertyKind::Attribute && classTyped)
                definitionError(ctx() + ": an attribute needs a value type");
            if ((ps.kind == PropertyKind::Containment || ps.kind == PropertyKind::Reference) && !classTyped)
                definitionError(ctx() + ": a containment or reference needs a class type");
            // A negative upper bound means no limit. So 0..1 and 1..-1 pass, while 0..0, 2..1 and
            // a negative lower bound fail.
            if (ps.upper == 0 || (ps.upper > 0 && ps.upper < ps.lower) || ps.lower < 0)
                definitionError(ctx() + ": bad multiplicity");
            PropertyDesc* p = newProperty(c, ps.name, ps.kind, type, ps.lower, ps.upper);
            p->ordered = ps.ordered;
            if (ps.hide)
                p->extensions.push_back("extension_krel_hide_in_dalv");
            if (p->derived) {
                if (!ps.rule || !*ps.rule)
                    definitionError(ctx() + ": derived without a rule");
                p->rule = ps.rule;
            }
            // The association starts with this property as its one end; setContainerOpposite() may
            // add the other.
            if (classTyped && !p->derived) {
                p->association = new AssociationDesc;
                p->association->identity = nextIdentity();
                p->association->ends[0] = p;
            }
            // Keeps own in step with the spec's properties, which the next pass relies on when it
            // pairs own[k] with properties[k].
            c->own.push_back(p);
        }
        finishClass(c);
    }
    // Subsets, redefinitions and derivation rules, now that every property exists.
    for (ClassDesc* c : ordered) {
        const ClassSpec& cs = *specOf[c];
        for (std::size_t k = 0; k < cs.propertyCount; ++k) {
            const PropertySpec& ps = cs.properties[k];
            PropertyDesc* p = c->own[k];
            for (const std::string& role : splitList(ps.subsets)) {
                // Looked up by name, so a role with the property's own name finds the property
                // itself, which is refused.
                const PropertyDesc* s = c->find(std::string_view(role));
                if (!s || s == p)
                    definitionError(p->qualifiedName + ": subsets unknown property " + role);
                p->subsets.push_back(s);
            }
            if (ps.redefines && *ps.redefines) {
                const std::string red = trim(ps.redefines);
                // Expects "<class>.<role>"; without a dot no type is found and the check below
                // fails.
                const auto dot = red.rfind('.');
                const TypeDesc* t = dot == std::string::npos ? nullptr : findTypeDesc(red.substr(0, dot));
                const PropertyDesc* s = (t && t->tk == TK::Class)
                                            ? static_cast<const ClassDesc*>(t)->find(std::string_view(red).substr(dot + 1))
                                            : nullptr;
                // The redefined property has to come from this class or one of its ancestors.
                if (!s || !c->conformsTo(s->owner))
                    definitionError(p->qualifiedName + ": redefines unknown or unrelated property " + red);
                p->redefines.push_back(s);
            }
            if (p->derived)
                resolveRule(p, c);
        }
    }
    // A union of subsets is composite when everything that subsets it is.
    for (ClassDesc* c : ordered)
        for (PropertyDesc* p : c->own)
            if (p->derivation == Derivation::UnionOfSubsets) {
                bool any = false, all = true;
                // Searches the classes of this batch. Two containments that subset the union make
                // it composite, one reference among them does not, and a union that nothing
                // subsets stays not composite.
                for (ClassDesc* k : ordered)
                    for (const PropertyDesc* q : k->own)
                        if (std::find(q->subsets.begin(), q->subsets.end(), p) != q->subsets.end()) {
                            any = true;
                            all = all && q->composite;
                        }
                p->composite = any && all;
            }
    // Comes after the rules, so that the composite flags have settled before the lists of
    // composites are made.
    colourSlots(ordered);
    // Classes of earlier batches keep their bit sets; later classes never precede them.
    for (ClassDesc* c : r.classes)
        if (c->conforms.size() < (r.classes.size() + 63) / 64)
            c->conforms.resize((r.classes.size() + 63) / 64, 0);
}

void setDefault(const ImmutableProperty& property, const String& text) {
    // Handles give read-only access, but the descriptors were created non-const, so writing
    // through the cast is allowed.
    auto* p = const_cast<PropertyDesc*>(property.desc());
    KREL_ASSERT(p, "setDefault on a null property");
    Value v;
    // The text is converted to the property's type right away, so a bad default fails here and not
    // when an object is made.
    if (!convertText(p->type, text, v))
        definitionError(p->qualifiedName + ": default '" + text.to_string() + "' does not convert");
    p->defaultValue = v;
}

void setContainerOpposite(const ImmutableProperty& reference, const ImmutableProperty& containment) {
    auto* ref = const_cast<PropertyDesc*>(reference.desc());
    auto* cont = const_cast<PropertyDesc*>(containment.desc());
    if (!ref || !cont || ref->composite || !ref->classTyped || ref->multi() || !cont->composite || ref->derived)
        definitionError("setContainerOpposite needs a single-valued reference and a containment");
    // Either type may be the more general one: the reference may name an ancestor or a descendant
    // of the class that owns the containment.
    if (!static_cast<const ClassDesc*>(ref->type)->conformsTo(cont->owner) &&
        !cont->owner->conformsTo(static_cast<const ClassDesc*>(ref->type)))
        definitionError(ref->qualifiedName + ": type does not fit " + cont->qualifiedName);
    // The reference keeps its slot number (unused); it stores nothing.
    ref->containerOf = cont;
    ref->opposite = cont;
    cont->opposite = ref;
    // Each side keeps its own association, with itself as the first end and the other as the
    // second.
    if (ref->association && cont->association) {
        ref->association->ends[1] = cont;
        cont->association->ends[1] = ref;
    }
}

// For code that knows the role exists: a null class or an unknown role is an assertion failure
// here, whereas getProperty() gives a null handle for an unknown role.
ImmutableProperty property(const ImmutableClass& cls, const char* role) {
    const ClassDesc* c = cls.classDesc();
    KREL_ASSERT(c, "No class for property %s", role);
    const PropertyDesc* p = c->find(std::string_view(role));
    KREL_ASSERT(p, "Invalid property %s for class %s", role, c->qualifiedName.c_str());
    return ImmutableProperty(p);
}

} // namespace meta

// ---------------------------------------------------------------------------------------------------
// Descriptor handles.

using internal::ClassDesc;
using internal::EnumDesc;
using internal::PropertyDesc;
using internal::TK;
using internal::TypeDesc;

std::uint64_t ImmutableType::identity() const noexcept { return fDesc ? fDesc->identity : 0; }
Interface* ImmutableType::getInterface() const noexcept { return const_cast<TypeDesc*>(fDesc); }
// An interface of another kind gives a null handle; the kind is tested first because the cast
// itself checks nothing.
ImmutableClass::ImmutableClass(Interface* interface, Deviant) noexcept
    : ImmutableType(interface && interface->kind == Interface::TypeKind ? static_cast<const TypeDesc*>(interface)
                                                                        : nullptr) {}
// The common gate of the accessors that need a descriptor: a null handle raises an Exception
// instead of being dereferenced.
const TypeDesc& ImmutableType::checked() const {
    if (!fDesc)
        internal::nullRefFailure(__PRETTY_FUNCTION__);
    return *fDesc;
}
String ImmutableType::getName() const { return checked().nameU; }
String ImmutableType::getQualifiedName() const { return checked().qualifiedNameU; }
// Asks without checked(), so a null handle simply answers false, as it does for isEnumeration().
bool ImmutableType::isClass() const { return fDesc && fDesc->tk == TK::Class; }
bool ImmutableType::isEnumeration() const { return fDesc && fDesc->tk == TK::Enumeration; }

std::vector<String> ImmutableType::getLiteralNames() const {
    std::vector<String> out;
    if (isEnumeration())
        for (const auto& l : static_cast<const EnumDesc*>(fDesc)->literals)
            out.push_back(l.first);
    return out;
}
// The value is written only on success; otherwise the caller's variable is left as it was.
bool ImmutableType::findLiteral(const String& name, std::int32_t& value) const {
    if (!isEnumeration())
        return false;
    const auto* e = static_cast<const EnumDesc*>(fDesc);
    auto it = e->byName.find(std::u16string(name.view()));
    if (it == e->byName.end())
        return false;
    value = it->second;
    return true;
}
String ImmutableType::getLiteralName(std::int32_t value) const {
    if (!isEnumeration())
        return String();
    const String* n = static_cast<const EnumDesc*>(fDesc)->nameOf(value);
    return n ? *n : String();
}

// Enumerations count as data types; a null handle does not.
bool isDataType(const ImmutableType& type) { return type.desc() && type.desc()->tk != TK::Class; }

// Null also for a handle that holds a value type, which findClass() can return since it wraps
// whatever type has the name. That is why the methods below call checked() and still test this
// result.
const internal::ClassDesc* ImmutableClass::classDesc() const noexcept {
    return fDesc && fDesc->tk == TK::Class ? static_cast<const ClassDesc*>(fDesc) : nullptr;
}
bool ImmutableClass::isAbstract() const {
    checked();
    return classDesc() && classDesc()->isAbstract;
}
bool ImmutableClass::conformsTo(const ImmutableClass& cls) const {
    checked();
    if (!cls.fDesc)
        return false;
    // Settles equal handles first, so that a value type also conforms to itself.
    if (fDesc == cls.fDesc)
        return true;
    return classDesc() && classDesc()->conformsTo(cls.classDesc());
}
std::vector<ImmutableClass> ImmutableClass::getSuperClasses() const {
    checked();
    std::vector<ImmutableClass> out;
    if (const ClassDesc* c = classDesc())
        for (const ClassDesc* s : c->supers)
            out.emplace_back(s);
    return out;
}
std::vector<ImmutableProperty> ImmutableClass::getOwnedProperties() const {
    checked();
    std::vector<ImmutableProperty> out;
    if (const ClassDesc* c = classDesc())
        for (const PropertyDesc* p : c->own)
            out.emplace_back(p);
    return out;
}
ImmutableProperty ImmutableClass::getProperty(const String& name) const {
    checked();
    const ClassDesc* c = classDesc();
    return ImmutableProperty(c ? c->find(name.view()) : nullptr);
}
ImmutableProperty ImmutableClass::getProperty(const char* name) const {
    checked();
    const ClassDesc* c = classDesc();
    return ImmutableProperty(c && name ? c->find(std::string_view(name)) : nullptr);
}
std::size_t ImmutableClass::propertyCount() const {
    checked();
    // Counts inherited properties too. Together with propertyAt() it walks the list in the order
    // finishClass() made: superclasses' properties first, then own.
    return classDesc() ? classDesc()->all.size() : 0;
}
ImmutableProperty ImmutableClass::propertyAt(std::size_t index) const {
    checked();
    const ClassDesc* c = classDesc();
    // An index past the end gives a null handle instead of failing.
    return ImmutableProperty(c && index < c->all.size() ? c->all[index] : nullptr);
}

std::vector<ImmutableProperty> ImmutableAssociation::getMemberEnds() const {
    std::vector<ImmutableProperty> out;
    // An end that is not set is left out, so a reference without an opposite gives one end.
    if (fDesc)
        for (const PropertyDesc* p : fDesc->ends)
            if (p)
                out.emplace_back(p);
    return out;
}

ImmutableProperty::ImmutableProperty(Interface* interface, Deviant) noexcept
    : fDesc(interface && interface->kind == Interface::PropertyKind ? static_cast<const PropertyDesc*>(interface)
                                                                     : nullptr) {}
std::uint64_t ImmutableProperty::identity() const noexcept { return fDesc ? fDesc->identity : 0; }
Interface* ImmutableProperty::getInterface() const noexcept { return const_cast<PropertyDesc*>(fDesc); }

const PropertyDesc& ImmutableProperty::checked() const {
    if (!fDesc)
        internal::nullRefFailure(__PRETTY_FUNCTION__);
    return *fDesc;
}

String ImmutableProperty::getName() const { return checked().nameU; }
String ImmutableProperty::getQualifiedName() const { return checked().qualifiedNameU; }
const std::string& ImmutableProperty::name() const { return checked().name; }
ImmutableClass ImmutableProperty::getOwner() const { return ImmutableClass(checked().owner); }
ImmutableType ImmutableProperty::getType() const { return ImmutableType(checked().type); }
std::int32_t ImmutableProperty::getLower() const { return checked().lower; }
std::int32_t ImmutableProperty::getUpper() const { return checked().upper; }
bool ImmutableProperty::isMultiValued() const { return checked().multi(); }
bool ImmutableProperty::isOrdered() const { return checked().ordered; }
bool ImmutableProperty::isComposite() const { return checked().composite; }
bool ImmutableProperty::isDerived() const { return checked().derived; }
ImmutableAssociation ImmutableProperty::getAssociation() const { return ImmutableAssociation(checked().association); }
ImmutableProperty ImmutableProperty::getOpposite() const { return ImmutableProperty(checked().opposite); }
bool ImmutableProperty::hasExtension(const char* name) const {
    // checked() runs before the name is looked at, so a null property fails even for a null name,
    // which otherwise matches nothing.
    for (const std::string& e : checked().extensions)
        if (name && e == name)
            return true;
    return false;
}
bool ImmutableProperty::hasExtension(const String& name) const { return hasExtension(name.c_str()); }

namespace {
// Fills a new sequence on every call, so appending to the result does not touch the descriptor's
// own list.
Sequence<ImmutableProperty> propertySequence(const std::vector<const PropertyDesc*>& props) {
    Sequence<ImmutableProperty> s = MakeSequence<ImmutableProperty>();
    for (const PropertyDesc* p : props)
        s.append(ImmutableProperty(p));
    return s;
}
} // namespace

Sequence<ImmutableProperty> ImmutableProperty::getRedefinedProperties() const {
    return propertySequence(checked().redefines);
}
Sequence<ImmutableProperty> ImmutableProperty::getSubsettedProperties() const {
    return propertySequence(checked().subsets);
}
Sequence<ImmutableProperty> ImmutableClass::getAllProperties() const {
    checked();
    const ClassDesc* c = classDesc();
    // A value type has no class descriptor and gives an empty sequence; a null handle has already
    // failed in checked().
    return propertySequence(c ? c->all : std::vector<const PropertyDesc*>());
}

} // namespace Krel
