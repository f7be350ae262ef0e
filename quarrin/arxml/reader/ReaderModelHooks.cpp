// The reader's hooks into the framework's read: the creator hook (integer sizes) and the work after
// all files; and the replay of recorded Contexts onto objects a reader makes itself (ports from port
// proxies, types built after reading), which the readers of both schemas share.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <cstdint>
#include <vector>

#include "Krel/Exception.hpp"
#include "Krel/Merger.hpp"
#include "Krel/internal/SlotHash.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/values/ReaderValueText.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

void Impl::handleComposites(const Context& context, const Krel::ClassObject& object) {
    Velmora::metamodel::types::Integer integer(object);
    if (integer.isValid()) processInteger(integer);
    // A value that is no finite number has no decimal text: its literal's element carries the word.
    if (context.attributes().empty()) return;
    setNonFiniteValue(context, object);
    const Krel::String word = context.attribute(valuetext::kNonFiniteValueMark);
    double value = 0;
    // The same for a timing event's period (behaviour/ReaderEvents.cpp).
    Velmora::metamodel::arplatform::behavior::TimingEvent timing(object);
    if (timing.isValid() && valuetext::nonFiniteValue(word, value)) timing.setPeriod(Krel::Double(value));
}

void Impl::postProcessModel(Krel::Model) {
    SetIdentifiableToolInfo();
    tooManyUuidsCheck(UuidReports::OncePerPath);
    setDataElementFlowDataInvalidationPolicies();
}

void ReaderCore::applyContextSequence(const Krel::ClassObject& object, const ContextSequence& sequence) {
    Krel::ClassObject current = object;
    // The objects of the open elements: a vector, which takes no memory until the first nested
    // element (a deque takes two blocks at once, for every port and type replayed).
    std::vector<Krel::ClassObject> stack;
    const auto unbalanced = [this] {
        Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__, "%s",
                              "Unbalanced context sequence, or an object was not created as expected");
    };
    // The objects the sequence makes are matched by id in the merger's index, whose slots are hit
    // at random: they are all fetched first, so that the waits for them overlap.
    if (merger)
        for (const Context& c : sequence)
            if (c.isElement() && !c.isEndElement() && !c.isAttribute() && !c.isValueElement() && !c.isReference())
                merger->expectExternalId(c.value());
    // Depth inside a nested element left out because its object's class has no such property.
    std::size_t skipped = 0;
    for (const Context& c : sequence) {
        if (skipped > 0) {
            if (c.isElement()) c.isEndElement() ? --skipped : ++skipped;
        } else if (c.isAttribute()) {
            applyAttributeContext(current, c);
        } else if (c.isValueElement()) {
            processValueObject(current, c);
        } else if (c.isReference()) {
            const Krel::ImmutableProperty property = getMetaProperty(current, c);
            if (property.isValid()) processReferenceElement(current, property, c);
        } else if (c.isElement() && c.isEndElement()) {
            if (stack.empty()) unbalanced();
            current = stack.back();
            stack.pop_back();
        } else if (c.isElement()) {
            const Krel::ImmutableProperty property = getMetaProperty(current, c);
            if (!property.isValid()) {
                skipped = 1;
                continue;
            }
            const Krel::ClassObject child = processNestedObjectElement(current, property, c);
            if (child.isValid()) {
                // Room for a few levels at once: replayed records nest two or three deep.
                if (stack.capacity() == 0) stack.reserve(4);
                stack.push_back(current);
                current = child;
            }
        }
    }
    if (current != object) unbalanced();
}

Krel::ImmutableProperty ReaderCore::getMetaProperty(const Krel::ClassObject& object, const Context& context) {
    const Krel::ImmutableProperty property = findMetaProperty(object, context.roleName());
    if (!property.isValid()) reportNoSuchProperty(object, context.roleName(), getLocation(context));
    return property;
}

Krel::ImmutableProperty ReaderCore::getMetaProperty(const Krel::ClassObject& object, const Krel::String& role,
                                                    const Tamsk::Location& location) {
    const Krel::ImmutableProperty property = findMetaProperty(object, role);
    if (!property.isValid()) reportNoSuchProperty(object, role, location);
    return property;
}

Krel::ImmutableProperty ReaderCore::findMetaProperty(const Krel::ClassObject& object, const Krel::String& role) {
    const Krel::ImmutableClass cls = object.getMetaClass();
    const std::u16string_view text = role.view();
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(cls.desc()) ^
                              (reinterpret_cast<std::uintptr_t>(text.data()) * 0xC2B2AE3D27D4EB4Full);
    MetaPropertySlot& slot = metaPropertySlots[Krel::internal::slotOfKey(key, kMetaPropertySlotBits)];
    if (slot.cls == cls.desc() && slot.cls && Krel::internal::isSameText(slot.role, text)) return slot.property;
    const Krel::ImmutableProperty property = cls.getProperty(role);
    if (property.isValid() && cls.desc() && text.data()) {
        slot.cls = cls.desc();
        slot.role = role;
        slot.property = property;
    }
    return property;
}

void ReaderCore::reportNoSuchProperty(const Krel::ClassObject& object, const Krel::String& role,
                                      const Tamsk::Location& location) {
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderNoSuchProperty(role.str(), object.getMetaClass().getQualifiedName().str(),
                                                         location.getFileName(), location.getLine()));
}

void ReaderCore::applyAttributeContext(const Krel::ClassObject& object, const Context& context) {
    const Krel::ImmutableProperty property = getMetaProperty(object, context);
    if (!property.isValid()) return;
    if (Krel::isDataType(property.getType()))
        merger->setProperty(object, property, context.value());
    else if (!property.isDerived())
        processReferenceElement(object, property, context);
}

void ReaderCore::processValueObject(const Krel::ClassObject& object, const Context& context) {
    const Krel::ImmutableProperty property = getMetaProperty(object, context);
    if (!property.isValid()) return;
    if (Krel::isDataType(property.getType())) {
        merger->setProperty(object, property, context.value());
        return;
    }
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderNotValueObject(object.getMetaClass().getQualifiedName().str(),
                                                         context.roleName().str(), location.getFileName(),
                                                         location.getLine()));
}

Krel::ClassObject ReaderCore::processNestedObjectElement(const Krel::ClassObject& object,
                                                         const Krel::ImmutableProperty& property,
                                                         const Context& context) {
    if (Krel::isDataType(property.getType())) {
        merger->setProperty(object, property, context.value());
        return Krel::ClassObject();
    }
    const Krel::ClassObject child =
        merger->createObject(domain.getModel(), context.typeUri(), context.typeName(), context.value());
    merger->setProperty(object, property, child);
    return child;
}

} // namespace Transforms
} // namespace mmArplatform
