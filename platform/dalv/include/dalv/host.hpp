#pragma once
// What the host does with the class-object system: finding classes and functions by their full
// script names, registering a class's members on first use, constructing script objects and
// calling members with host arrays.
#include <string>
#include <vector>

#include "dalv/factory.hpp"

namespace dalv {
namespace host {

using Member = factory::impl::MemberDescription;

// "Package.Name.Class" -> the class info, or null.
KVXClassInfo* findClassInfo(const std::string& fullName);
// The members of the class, in registration order, registering them on the first request; null
// for an unknown class. A registration that throws leaves the class without members and throws.
const std::vector<Member*>* membersOf(const std::string& fullName);
// "Package.Name.function" -> the package function, or null.
factory::FunctionInfo* findFunction(const std::string& fullName);
// Whether a package of that name exists.
bool isPackage(const std::string& name);

// Runs a constructor: the host makes the script object, hands it over as the first output and
// returns it (the invoker has bound it). Throws what the invoker throws.
zqArray_tag* construct(const std::string& fullName, Member& constructor, int nIn, const zqArray_tag* in[]);
// Calls a method or package function; returns its first output (null when it set none).
zqArray_tag* call(Member& member, int nIn, const zqArray_tag* in[]);

// The first of the members of that name (constructors: the class's constructors, name ignored)
// whose inputs all take the given values (a last input "..." takes any number of texts); null when
// none does.
Member* choose(const std::vector<Member*>& members, Member::Kind kind, const std::string& name, int nIn,
               const zqArray_tag* const in[]);

// Whether the value fits the declared type name, as the invokers will convert it: used to choose
// among overloads.
bool fits(const zqArray_tag* value, const std::string& typeName);

} // namespace host
} // namespace dalv
