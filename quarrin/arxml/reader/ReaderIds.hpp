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

// An element whose id (one made by qualifiedId, or a text's id made from its paragraph's) only
// finds the element again when it is read twice; no reference names it, so it is kept from the
// resolver (and from taking the place of an element of that path there).
Krel::Serializer::Context createLocalIdElement(ArxmlReadTransformer4p0::ArxmlReadTransformerImpl& impl,
                                               const Krel::String& className, const Krel::String& role,
                                               const Krel::String& id);

} // namespace Transforms
} // namespace mmArplatform
