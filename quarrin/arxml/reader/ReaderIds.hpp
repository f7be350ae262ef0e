#pragma once
// Ids of the elements the reader names after the identifiable being read.
#include "arxml/reader/ReaderCore.hpp"

namespace mmArplatform {
namespace Transforms {

// The id of an element that the identifiable being read holds and that has no UUID of its own:
// "/", the number of the identifiable's path in the reader's PathIndex, then `suffix` (a letter for
// the kind of element), then (when `numbered`) the identifiable's next number. A path and its node
// go one to one while a read lasts, so two such ids are equal exactly when path, suffix and number
// are; the node's number stands for the path's text, which would cost a copy of the whole path per
// element and its hashing. The id is only the merger's key (see createLocalIdElement).
Krel::String qualifiedId(ReaderCore& impl, const Krel::String& suffix, bool numbered = false);

// An element whose id (one made by qualifiedId, or a text's id made from its paragraph's) only
// finds the element again when it is read twice; no reference names it, so it is kept from the
// resolver (and from taking the place of an element of that path there).
Krel::Serializer::Context createLocalIdElement(ReaderCore& impl, const Krel::String& className,
                                               const Krel::String& role, Krel::String id);

} // namespace Transforms
} // namespace mmArplatform
