#pragma once
// Row makers for the reader's scope tables. A scope reads as a constant table, one row per rule:
//
//   const Impl::ScopeRow kDocRevisionScope[] = {
//       QZ_LEAF(kTagIssuedBy, Text, valueNames::kString, kRoleIssuedBy, false, "postProcessIssuedBy"),
//       QZ_ENTER(kTagModification, processModification),
//       QZ_LEAVE(kTagDocRevision, postProcessDocRevision),
//   };
//   ... openScope(kDocRevisionScope);
//
// Rows register in table order, which is the order in which rules of the same tag override one
// another. A row keeps the name of its handler (for a leaf row, the name given) for traces.
// The makers expect the alias Impl for the class whose handlers the file's tables name (a reader's
// implementation, or ReaderCore for the core's own tables), as every reader file has; a handler of a
// reader converts to the core's Handler.
#include "arxml/reader/ReaderCore.hpp"

// A rule at the element's start, served by a handler with logic of its own.
#define QZ_ENTER(tag, handler) Impl::ScopeRow{tag, Impl::RuleStep::Enter, Impl::asHandler(&Impl::handler), {}, #handler}
// A rule at the element's end, served by a handler with logic of its own.
#define QZ_LEAVE(tag, handler) Impl::ScopeRow{tag, Impl::RuleStep::Leave, Impl::asHandler(&Impl::handler), {}, #handler}
// A rule at the element's end, served by the generic leaf of the kind (Impl::LeafKind) with the
// value type or class, the role and whether the rule removes itself after its first element.
#define QZ_LEAF(tag, kind, typeName, role, removesItself, name)                                                      \
    Impl::ScopeRow{tag, Impl::RuleStep::Leave, nullptr, {Impl::LeafKind::kind, &(typeName), &(role), removesItself}, \
                   name}
// A rule that consumes its element without output, at its start (Enter) or its end (Leave).
#define QZ_CONSUME(tag, step, name) Impl::ScopeRow{tag, Impl::RuleStep::step, nullptr, {}, name}
