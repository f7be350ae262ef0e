#pragma once
// Krel::Serializer::Transformer: the polymorphic base of the readers' and writers' transformers.
//
// Reading. The XMI reader offers every start of an element to the enter rules (preTransforms), every
// end of an element and every text node to the leave rules (postTransforms). A rule is a pattern
// Context and a handler; per event exactly one rule runs: the LAST one in its list whose pattern
// matches the event (Context::matches: each of roleName, uri, parentRoleName, parentUri empty or
// equal), so an empty pattern is a catch-all that runs only when nothing later matches, and a rule
// added later overrides an equal one until it is removed. The reader copies the winning handler and
// calls the copy: a handler may add and remove rules, its own included; the change applies from the
// next event on. (The reader's handlers are small enough to sit inside the function object, so the
// copy allocates nothing.) The sequence a handler returns is materialised at once (see XmiReader.hpp).
//
// Text nodes (isTextNode, the character data between child elements) are offered only when the leave
// rule they would reach names a parent (non-empty parentRoleName): "content of that parent" rules.
//
// Writing. multiFileMode is the pass flag of the two-pass write (XmiWriter.hpp): clear during the
// first pass, whose output is discarded, set during the second, which writes the file.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/function.hpp>

#include "Krel/Object.hpp"
#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/Serializer/Reference.hpp"

namespace Krel {
namespace Serializer {

namespace internal {
class RuleIndex;
struct RuleIndexAccess;
} // namespace internal

class Transformer {
public:
    using RuleFunction = boost::function<ContextSequence(const Context&)>;
    using Rule = std::pair<Context, RuleFunction>;
    using RuleList = std::vector<Rule>;
    using CreatorHook = boost::function<void(const Context&, ClassObject)>;
    using LinkerHook = boost::function<LinkedElement(const String&, const Reference&)>;
    using PostModelHook = boost::function<void(Model)>;

    Transformer();
    virtual ~Transformer();
    Transformer(const Transformer&) = delete;
    Transformer& operator=(const Transformer&) = delete;

    // The pass flag of writing; false at construction. Kept as the first data member.
    bool multiFileMode = false;

    // Enter and leave rules, in registration order. May also be edited directly.
    RuleList preTransforms;
    RuleList postTransforms;

    // Set by a transformer whose first rule of each list has an empty pattern and a handler that,
    // run for the start and the end of an element and of everything inside it, leaves nothing as it
    // changed it (such as a depth count up at the start and down at the end). The reader then passes
    // over an element whose start, end, text and content would all reach those two rules, without
    // running them.
    bool passOverCatchAlls = false;
    // With passOverCatchAlls: called once for each element whose own start, end and text would reach
    // only those two rules (no rule reads it), before its start, with its tag, the file and line of its
    // start and whether the reader passed over its content too (not for an element that holds no
    // attribute and no text but blanks, in it or in its elements). When it did not (the content holds
    // an element a rule reads, or lies beyond what the reader holds), the element's events follow
    // and reach the catch-alls, and this is called again for such elements inside it. Unset, nothing
    // is called.
    using PassOverHook =
        boost::function<void(const String& roleName, const std::string& fileName, unsigned line, bool whole)>;
    PassOverHook passOverHandler;

    // The hooks of a read (unset: the creator and post-model hooks do nothing, the linker resolves the
    // reference's value with the file's resolver, proxies are dropped).
    // Creator: once per object an element Context created or matched, when its entry is closed.
    CreatorHook compositeHandler;
    // Linker: once per reference, after all files and after the proxies.
    LinkerHook referenceHandler;
    // Proxy resolver: once per proxy reference, after all files, in recording order.
    LinkerHook proxyReferenceHandler;
    // Post-model transform: once per read, after references are resolved.
    PostModelHook modelPostProcessor;

    // Append copies at the end of the list.
    void addPreTransform(const Context& pattern, const RuleFunction& handler);
    void addPostTransform(const Context& pattern, const RuleFunction& handler);
    // Append copies of a table of rules at the end of the list, in table order: one call for a whole
    // scope, as if each rule were added on its own.
    void addPreTransforms(const RuleList& rules);
    void addPostTransforms(const RuleList& rules);
    // Walk the list from the back and erase the first rule whose Context == the given one; no equal
    // Context, no change. Return whether one was erased.
    bool removeLastPreTransform(const Context& pattern);
    bool removeLastPostTransform(const Context& pattern);
    // Take rules off the end of the list until `size` remain: the rules added since the list had
    // that many, newest first, as removeLast... of each of them in turn would.
    void truncatePreTransforms(std::size_t size);
    void truncatePostTransforms(std::size_t size);
    bool removePreTransform(const Context& pattern) { return removeLastPreTransform(pattern); }
    bool removePostTransform(const Context& pattern) { return removeLastPostTransform(pattern); }

    void setCreator(const CreatorHook& hook) { compositeHandler = hook; }
    void setLinker(const LinkerHook& hook) { referenceHandler = hook; }
    void setProxyResolver(const LinkerHook& hook) { proxyReferenceHandler = hook; }
    void setPostModelTransform(const PostModelHook& hook) { modelPostProcessor = hook; }

    // The index of the rule that runs for the event (the last matching one); -1 when none matches.
    static long findRule(const RuleList& rules, const Context& event);

    // What the reader's rule look-ups cost so far: the events looked up and the patterns tested for
    // them. The reader finds rules through an index by tag (kept in step by the add and remove
    // calls; a direct edit of a list that changes its length or storage is noticed too), so a
    // look-up tests about one pattern however many rules are registered.
    struct LookupCounts {
        std::uint64_t lookups = 0;
        std::uint64_t patternsTested = 0;
    };
    const LookupCounts& lookupCounts() const noexcept { return fLookupCounts; }

private:
    friend struct internal::RuleIndexAccess;
    std::unique_ptr<internal::RuleIndex> fPreIndex;
    std::unique_ptr<internal::RuleIndex> fPostIndex;
    LookupCounts fLookupCounts;
};

} // namespace Serializer
} // namespace Krel
