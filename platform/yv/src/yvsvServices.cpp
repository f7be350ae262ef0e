/*
 * Frees a group of arrays slot by slot and then the block itself, and looks up message texts in
 * the catalog under the global locale.
 */
#include "yv/yvsvServices.hpp"

#include "bx/BaseMsgID.hpp"
#include "bx/MessageCatalog.hpp"
#include "zq/Array.hpp"

void yvsvZqArrayDestroyer::operator()(zqArray_tag** slots) const {
    if (!slots) return;
    for (std::size_t i = 0; i < fSlotCount; ++i) zqDestroyArray(slots[i]);
    delete[] slots;
}

std::u16string yvsvGetMessageFromMessageIDAsUString(const resource_core::BaseMsgID& identifier, bool) {
    return bx::i18n::MessageCatalog::get_message(identifier, bx::i18n::QzLocale::global());
}
