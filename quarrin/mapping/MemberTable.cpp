/*
 * Turns table rows into member descriptions that a class builder or a package takes over in row
 * order, and wraps framework records as script results. Both registration loops go through
 * describe, which builds one signature from the row and gives it to the description and to the
 * invoker, so the declared type names also steer argument conversion when the host calls. The
 * result conversion runs later, during such calls, and works from the same declared names.
 */
#include "MemberTable.hpp"

#include <stdexcept>

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

using dalv::factory::impl::Invoker;

dalv::KVXMethodSignaturePtr signatureOf(const MemberRow& row, const char* scriptName) {
    std::vector<const char*> inputs;
    // A method whose attribute word says its first argument is the self has no self type.
    if (row.kind == MemberRow::Kind::Method && !(row.attributes & dalv::factory::kFirstArgumentIsSelf))
        inputs.push_back(scriptName);
    // Unused argument slots are null and are skipped, so a method with two arguments gives three
    // inputs: the self at 0, then positions 1 and 2, where its invoker looks for them.
    for (const char* argument : row.arguments)
        if (argument) inputs.push_back(argument);
    const char* result = row.kind == MemberRow::Kind::Constructor ? scriptName : row.result;
    const char* help = row.help ? row.help : "";
    const char* const* a = inputs.data();
    dalv::KVXMethodSignaturePtr signature;
    // The number of names picks the overload; a self type plus six arguments makes seven and ends
    // in the throw.
    switch (inputs.size()) {
    case 0: Invoker::createSignature(help, result, signature); break;
    case 1: Invoker::createSignature(help, result, a[0], signature); break;
    case 2: Invoker::createSignature(help, result, a[0], a[1], signature); break;
    case 3: Invoker::createSignature(help, result, a[0], a[1], a[2], signature); break;
    case 4: Invoker::createSignature(help, result, a[0], a[1], a[2], a[3], signature); break;
    case 5: Invoker::createSignature(help, result, a[0], a[1], a[2], a[3], a[4], signature); break;
    case 6: Invoker::createSignature(help, result, a[0], a[1], a[2], a[3], a[4], a[5], signature); break;
    default: throw std::logic_error("a member with more than six inputs");
    }
    return signature;
}

namespace {
template <class Description>
std::unique_ptr<Description> describe(const MemberRow& row, const char* name, const char* scriptName) {
    // Held by a unique_ptr until the caller releases it to the builder or package, so a throw
    // while the signature or the invoker is made frees the half-built description.
    std::unique_ptr<Description> description(new Description(name, row.attributes, ""));
    dalv::KVXMethodSignaturePtr signature = signatureOf(row, scriptName);
    description->setSignature(signature);
    description->setStatic(row.kind == MemberRow::Kind::Static);
    description->setInvoker(row.makeInvoker(scriptName, signature));
    return description;
}
} // namespace

void registerRows(dalv::ClassBuilder& builder, const char* scriptName, const MemberRow* rows, std::size_t count) {
    dalv::factory::detail::initStringDataTypes();
    for (std::size_t i = 0; i < count; ++i) {
        const MemberRow& row = rows[i];
        if (row.kind == MemberRow::Kind::Constructor)
            builder.addMember(describe<dalv::factory::impl::DalvConstructor>(row, builder.getClassName().c_str(),
                                                                             scriptName).release());
        else
            builder.addMember(describe<dalv::factory::impl::MethodImpl>(row, row.name, scriptName).release());
    }
}

void addFunctions(dalv::KVXPackage* package, const MemberRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        package->addFunction(describe<dalv::factory::FunctionInfo>(rows[i], rows[i].name, QZ_SCRIPT_PACKAGE).release());
}

zqArray_tag* frameworkResult(Krel::Interface* record, const std::string& typeName, bool immutable, bool ownName) {
    if (!record) return dalv::makeScriptArray(*dalv::makeScriptObject(typeName));
    std::string name = ownName ? Krel::DeviantRegistry::getScriptClassName(record, immutable).to_string() : typeName;
    if (name.empty()) name = typeName;
    bool created = false;
    zqArray_tag* script =
        BindingRegistry::announce(Krel::DeviantRegistry::getId(record, Krel::Deviant(), immutable), name.c_str(), created);
    // A binding that already existed has its reference; retaining on every call would raise the
    // count beyond one per binding.
    if (created) Krel::internal::retain(record);
    return script;
}

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
