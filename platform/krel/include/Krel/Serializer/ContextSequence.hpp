#pragma once
// Krel::Serializer::ContextSequence: an ordered list of Contexts with value semantics (a copy is
// independent), counting the element Contexts it was given (end Contexts count too).
#include <cstddef>
#include <utility>
#include <vector>

#include "Krel/Serializer/Context.hpp"

namespace Krel {
namespace Serializer {

class ContextSequence {
public:
    using List = std::vector<Context, internal::SmallAllocator<Context>>;
    using value_type = Context;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;
    using const_reverse_iterator = List::const_reverse_iterator;

    ContextSequence() = default;

    // Appends; counts the Context when isElement is set.
    void addContext(const Context& context) {
        if (context.isElement()) ++fElementCount;
        fContexts.push_back(context);
    }
    void addContext(Context&& context) {
        if (context.isElement()) ++fElementCount;
        fContexts.push_back(std::move(context));
    }
    // Appends every Context of the other sequence, in order.
    void append(const ContextSequence& other);
    // Inserts at the front.
    void prependContext(const Context& context);
    // Removes every Context equal (Context::operator==) to the given one, keeping the order of the
    // others; the element count goes down by the element Contexts removed.
    void removeContext(const Context& context);

    // The element Contexts given so far (less those removed).
    std::size_t elementCount() const noexcept { return fElementCount; }
    std::size_t size() const noexcept { return fContexts.size(); }
    bool empty() const noexcept { return fContexts.empty(); }
    void clear() noexcept {
        fContexts.clear();
        fElementCount = 0;
    }
    void reserve(std::size_t n) { fContexts.reserve(n); }

    const Context& operator[](std::size_t i) const { return fContexts[i]; }
    Context& operator[](std::size_t i) { return fContexts[i]; }
    const Context& at(std::size_t i) const { return fContexts.at(i); }
    const Context& front() const { return fContexts.front(); }
    Context& front() { return fContexts.front(); }
    const Context& back() const { return fContexts.back(); }
    Context& back() { return fContexts.back(); }

    const_iterator begin() const noexcept { return fContexts.begin(); }
    const_iterator end() const noexcept { return fContexts.end(); }
    iterator begin() noexcept { return fContexts.begin(); }
    iterator end() noexcept { return fContexts.end(); }
    const_reverse_iterator rbegin() const noexcept { return fContexts.rbegin(); }
    const_reverse_iterator rend() const noexcept { return fContexts.rend(); }

    // A copy in reverse order (same element count).
    ContextSequence reversed() const;

private:
    List fContexts;
    std::size_t fElementCount = 0;
};

} // namespace Serializer
} // namespace Krel
