#pragma once
// Host services: destruction of host arrays held in groups, and message texts by identifier.
#include <cstddef>
#include <string>

struct zqArray_tag;

namespace resource_core {
class BaseMsgID;
}

// Destroys a group of host arrays: a block of `slotCount` slots allocated with new[]. Null slots
// are skipped; the block itself is freed afterwards. Used as the deleter of a shared holder:
//   boost::shared_ptr<zqArray_tag*> outputs(new zqArray_tag*[3](), yvsvZqArrayDestroyer(3));
class yvsvZqArrayDestroyer {
public:
    explicit yvsvZqArrayDestroyer(std::size_t slotCount) : fSlotCount(slotCount) {}
    void operator()(zqArray_tag** slots) const;
    std::size_t slotCount() const { return fSlotCount; }

private:
    std::size_t fSlotCount;
};

// The catalog text of the identifier with its arguments filled in (bx::i18n::MessageCatalog in the
// global locale). The flag is the host's and has no effect here.
std::u16string yvsvGetMessageFromMessageIDAsUString(const resource_core::BaseMsgID& identifier, bool flag);
