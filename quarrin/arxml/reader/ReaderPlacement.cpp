// The placement check of what the rules hand on. The rules are registered per scope and an outer
// scope's rules still match inside inner elements, so well-formed input with an element where it
// does not belong (an AR-PACKAGE inside a LONG-NAME, an AUTOSAR inside ELEMENTS) would make the
// framework place an object on a role its container's class does not have, or one that holds
// another class. The check follows the framework's open objects as the Contexts are handed on and
// leaves such an element out, with its content and its end, with a message naming the element, its
// parent and its position. A value whose text its property's type cannot hold is left out the same
// way, with its position, instead of reaching the framework, whose conversion would only log the text.
#include "arxml/reader/ReaderCore.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "Krel/Domain.hpp"
#include "Krel/Values.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/NumberText.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

// The slot of a direct-mapped table of 2^bits slots for a pair of addresses.
std::size_t slotOf(const void* a, const void* b, unsigned bits) noexcept {
    return Krel::internal::slotOfKey(reinterpret_cast<std::uintptr_t>(a) ^ (reinterpret_cast<std::uintptr_t>(b) << 1),
                                     bits);
}

constexpr unsigned bitsOf(std::size_t n) noexcept { return n <= 1 ? 0 : 1 + bitsOf(n / 2); }

// Whether the object of class `cls` an element Context opens can stand in the property: a role of the same name
// can hold another class in another container (the MODE-GROUP of an interface holds a group
// prototype, the one of a prototype names its group).
bool holdsClass(const Impl::PlacementProperty& slot, const Krel::ImmutableClass& cls) {
    if (slot.dataType || !cls.isValid()) return true;
    if (slot.heldFor != cls.desc()) {
        slot.heldFor = cls.desc();
        slot.holds = cls.conformsTo(Krel::ImmutableClass(slot.property.getType()));
    }
    return slot.holds;
}

// Rewritten: the value is handed on with the text the framework reads.
enum class Placement { Fits, Rewritten, Misplaced, Skipped };

// The value types whose conversion of a text can fail.
struct CheckedTypes {
    Krel::ImmutableType boolean = Krel::DomainRegistry::instance().findType(valueNames::kBoolean);
    Krel::ImmutableType integer = Krel::DomainRegistry::instance().findType(valueNames::kInteger);
    Krel::ImmutableType real = Krel::DomainRegistry::instance().findType(valueNames::kReal);
    Krel::ImmutableType dbl = Krel::DomainRegistry::instance().findType(valueNames::kDouble);
};
const CheckedTypes& checkedTypes() {
    static const CheckedTypes types;
    return types;
}

bool textCanFail(const Krel::ImmutableType& type) {
    const CheckedTypes& t = checkedTypes();
    return type == t.boolean || type == t.integer || type == t.real || type == t.dbl;
}

// For the types whose conversion can fail: null when the framework's conversion reads `text` as the
// schema means it, which becomes the text to hand on (the white space around a number or boolean
// dropped, an integer's hexadecimal, octal or binary notation as its decimal text); else what the
// text had to be.
const char* unconvertible(const Krel::ImmutableType& type, Krel::String& text) {
    const CheckedTypes& t = checkedTypes();
    if (type != t.boolean && type != t.integer && type != t.real && type != t.dbl) return nullptr;
    const std::u16string_view collapsed = numbertext::collapsed(text.view());
    if (type == t.integer) {
        std::int64_t value = 0;
        if (numbertext::readInteger(collapsed, value) != numbertext::IntegerText::Read) return "an integer";
        // Most texts are the decimal text already.
        char digits[24];
        const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const std::u16string_view given = text.view();
        if (!std::equal(static_cast<const char*>(digits), end, given.begin(), given.end())) text = Krel::String(numbertext::decimalText(value));
        return nullptr;
    }
    if (collapsed.size() != text.size()) text = Krel::String(collapsed);
    if (type == t.boolean)
        return text == u"true" || text == u"false" || text == u"1" || text == u"0" ? nullptr
                                                                                   : "a boolean (true, false, 1 or 0)";
    try {
        (void)Krel::Real::fromString(text);
        return nullptr;
    } catch (const std::exception&) {
        return "a real number";
    }
}

} // namespace

// The class the framework makes for an element Context, as its merger looks it up.
Krel::ImmutableClass Impl::placementClassOf(const Context& context) {
    const Krel::String& name = context.typeName();
    if (name.empty()) return Krel::ImmutableClass();
    const std::u16string_view text = name.view();
    PlacementClass& slot = placementClasses[slotOf(text.data(), nullptr, bitsOf(kPlacementClasses))];
    if (Krel::internal::isSameText(slot.name, text)) return slot.cls;
    Krel::ImmutableClass cls = Krel::DomainRegistry::instance().findClass(name);
    if (cls.isValid() && !cls.isClass()) cls = Krel::ImmutableClass();
    slot.name = name;
    slot.cls = cls;
    return cls;
}

// The property of the role in the class (invalid when it has none), as the class looks it up.
const Impl::PlacementProperty& Impl::placementPropertyOf(const Krel::ImmutableClass& cls, const Krel::String& role) {
    const std::u16string_view text = role.view();
    // Two slots per pair (an even slot and the next), the one last filled first: a few dozen pairs
    // in turn collide in a direct-mapped table, and two that share a slot would drive each other
    // out at every element.
    const std::size_t at = slotOf(cls.desc(), text.data(), bitsOf(kPlacementProperties)) & ~std::size_t(1);
    PlacementProperty& slot = placementProperties[at];
    const auto holds = [&](const PlacementProperty& p) {
        return p.cls == cls.desc() && !text.empty() && Krel::internal::isSameText(p.role, text);
    };
    if (holds(slot)) return slot;
    PlacementProperty& other = placementProperties[at + 1];
    if (holds(other)) return other;
    other = std::move(slot);
    slot.property = cls.getProperty(role);
    slot.dataType = slot.property.isValid() && Krel::isDataType(slot.property.getType());
    slot.checksText = slot.property.isValid() && textCanFail(slot.property.getType());
    slot.heldFor = nullptr;
    slot.cls = cls.desc();
    slot.role = role;
    return slot;
}

ContextSequence Impl::checkPlacement(ContextSequence sequence, const Context& event) {
    // The tags of the open elements, for the message: every element start and end comes through a
    // rule, the catch-all ones included.
    const bool starts = event.isElement() && !event.isEndElement();
    if (starts) openTags.push_back(event.roleName());
    struct PopAtEnd {
        std::vector<Krel::String>& tags;
        bool pop;
        ~PopAtEnd() {
            if (pop && !tags.empty()) tags.pop_back();
        }
    } popAtEnd{openTags, event.isEndElement()};
    ContextSequence kept;
    bool dropped = false;
    for (std::size_t i = 0, n = sequence.size(); i < n; ++i) {
        const Context& c = sequence[i];

        const std::uint16_t k = c.kinds();
        const bool opens = (k & Context::ElementKind) && !(k & (Context::EndElementKind | Context::ReferenceKind |
                                                                 Context::AttributeKind | Context::ValueElementKind));
        const bool closes = (k & Context::ElementKind) && (k & Context::EndElementKind) &&
                            !(k & (Context::ReferenceKind | Context::AttributeKind | Context::ValueElementKind));
        const bool sets = (k & Context::AttributeKind) || ((k & Context::ValueElementKind) && !(k & Context::EndElementKind));
        Placement placement = Placement::Fits;
        Context rewritten;
        if (skippedDepth > 0) {
            placement = Placement::Skipped;
            if (opens) ++skippedDepth;
            if (closes) --skippedDepth;
        } else if (closes) {
            // An end with nothing open would close what the framework holds for another file.
            if (placedClasses.empty())
                placement = Placement::Skipped;
            else
                placedClasses.pop_back();
        } else if (opens || sets) {
            const Krel::ImmutableClass parent = placedClasses.empty() ? Krel::ImmutableClass() : placedClasses.back();
            const Krel::ImmutableClass opened = opens ? placementClassOf(c) : Krel::ImmutableClass();
            const PlacementProperty* slot = nullptr;
            if (parent.isValid()) {
                slot = &placementPropertyOf(parent, c.roleName());
                if (!slot->property.isValid() || (opens && !holdsClass(*slot, opened))) placement = Placement::Misplaced;
            }
            // Values the leaves did not check yet, reported at the event, and handed on as the
            // framework reads them.
            if (placement == Placement::Fits && sets && !opens && slot && slot->checksText) {
                Krel::String text = c.value();
                if (!acceptValueText(slot->property.getType(), text, event)) {
                    placement = Placement::Skipped;
                } else if (text.data() != c.value().data()) {
                    placement = Placement::Rewritten;
                    rewritten = c;
                    rewritten.setValue(text);
                }
            }
            if (placement == Placement::Fits && opens) {
                const bool value = slot && slot->dataType;
                placedClasses.push_back(value ? Krel::ImmutableClass() : opened);
            } else if (placement == Placement::Misplaced && opens) {
                skippedDepth = 1;
            }
        }
        if (placement == Placement::Misplaced) {
            const Tamsk::Location at = c.location().getLine() != 0 ? c.location() : getLocation(event);
            // An identifiable is handed on when its SHORT-NAME has been read: the element is the name's parent.
            std::size_t element = openTags.size();
            if (element > 0 && openTags[element - 1] == tags::kShortName) --element;
            const Krel::String tag = element > 0 ? openTags[element - 1] : event.roleName();
            const Krel::String parent = element > 1 ? openTags[element - 2] : event.parentRoleName();
            Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderMisplacedElement(
                                                         tag.str(), parent.str(), at.getFileName(), at.getLine()));
        }
        if (placement != Placement::Fits && !dropped) {
            dropped = true;
            kept.reserve(n);
            for (std::size_t j = 0; j < i; ++j) kept.addContext(sequence[j]);
        }
        if (placement == Placement::Rewritten)
            kept.addContext(std::move(rewritten));
        else if (placement == Placement::Fits && dropped)
            kept.addContext(c);
    }
    if (dropped) return kept;
    return sequence;
}

bool Impl::acceptValueText(const Krel::ImmutableType& type, Krel::String& text, const Context& element) {
    return acceptValueText(type, text, element.roleName(), element);
}

bool Impl::acceptValueText(const Krel::ImmutableType& type, Krel::String& text, const Krel::String& tag,
                           const Context& at) {
    const Krel::String given = text;
    const char* expected = unconvertible(type, text);
    if (!expected) return true;
    // An empty value element is reported where it is read: it is left out without a second message.
    if (given.empty()) return false;
    const Tamsk::Location location = getLocation(at);
    if (type == checkedTypes().integer)
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderUnreadableInteger(tag.str(), given.str(), location.getFileName(),
                                                                location.getLine()));
    else
        Utils::pushMsg(Krel::UserMessage::Warning,
                       qdk::autosar::xmlReaderBadValueText(given.str(), tag.str(), expected, location.getFileName(),
                                                           location.getLine()));
    return false;
}

bool Impl::acceptValueText(const Krel::String& typeName, Krel::String& text, const Context& element) {
    return acceptValueText(typeName, text, element.roleName(), element);
}

bool Impl::acceptValueText(const Krel::String& typeName, Krel::String& text, const Krel::String& tag,
                           const Context& at) {
    if (typeName == valueNames::kString) return true;
    return acceptValueText(Krel::DomainRegistry::instance().findType(typeName), text, tag, at);
}

} // namespace Transforms
} // namespace mmArplatform
