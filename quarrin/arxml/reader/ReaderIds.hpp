#pragma once
// Ids of the elements the reader names after the identifiable being read.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

// The identifiable's qualified name, then `suffix`, then (when `numbered`) the identifiable's next
// number (nextIdentifiableNumber()); made in one piece, without the copies and regrowths of
// appending to a Krel::String.
Krel::String qualifiedId(ArxmlReadTransformer4p0::ArxmlReadTransformerImpl& impl, const Krel::String& suffix,
                         bool numbered = false);

} // namespace Transforms
} // namespace mmArplatform
