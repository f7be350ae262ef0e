#pragma once
// A small metamodel for the framework's own tests, defined through Krel::meta:
//
//   Root                     (top object) Name, children: Node*, single: Node 0..1
//   Named (abstract)         Name
//   Node : Named             count Integer 0..1, ratio Real 0..1, flag Boolean 1, color Color 1,
//                            size DataSize 0..1, tags String*, dims Integer*, kids Node*, target -> Node,
//                            targets -> Node*, referrers = inverse(Node.target), owner = container,
//                            leaves = filter(kids), reds = select(kids, color=Red), label = fn(label),
//                            owned = union(), factor Real 1 (default 1)
//   Leaf : Node
//   Mixin (abstract)         extra String 0..1
//   Both : Node, Mixin       own String 0..1, parts: Leaf* subsets owned
//   Holder                   item: Leaf 0..1
#include <string>

#include "Krel/Krel.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace testmodel {

void define();

Krel::ImmutableClass cls(const char* simpleName);
Krel::ImmutableProperty prop(const char* simpleClassName, const char* role);
// A new model with a Root on top.
Krel::Model newModel();
// A new unplaced object of the class in the model.
Krel::ClassObject make(const Krel::Model& model, const char* simpleName);

// The message of the framework assertion f raises ("(no assertion)" when it raises none).
using quarrin::testing::assertionMessage;

} // namespace testmodel
