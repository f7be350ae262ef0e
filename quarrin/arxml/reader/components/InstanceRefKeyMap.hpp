#pragma once
// The instance references of the component being read, by key text and by their Contexts. Kept
// out of the reader's main header: only the component reader and the reader's construction need it.
#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>

#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {

// Orders instance-reference Context sequences by the key text the component reader makes of them.
struct InstanceRefCtxSeqCompare {
    bool operator()(const Krel::Serializer::ContextSequence& a, const Krel::Serializer::ContextSequence& b) const;
};

struct ArxmlReadTransformer4p0::ArxmlReadTransformerImpl::InstanceRefKeyMap {
    using Map = boost::bimap<boost::bimaps::set_of<std::u16string>,
                             boost::bimaps::set_of<Krel::Serializer::ContextSequence, InstanceRefCtxSeqCompare>>;
    Map map;
};

} // namespace Transforms
} // namespace mmArplatform
