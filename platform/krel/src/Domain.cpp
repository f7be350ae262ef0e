/*
 * Looks up types, classes and domains in the type registry by script name, wraps the descriptors
 * it finds in handles, and makes objects and values from them. A name goes to findTypeDescU() or
 * findTypeDesc(), which run matching loaders when it is not yet known, while the lookups over the
 * whole registry run all pending loaders first. A name that is not found gives an empty string or
 * a null handle, but a null model or type handle raises an Exception.
 */
#include "Krel/Domain.hpp"

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Records.hpp"

namespace Krel {
namespace internal {
void runAllLoaders();
} // namespace internal

using namespace internal;

DomainRegistry& DomainRegistry::instance() {
    static DomainRegistry r;
    registry();
    return r;
}

String DomainRegistry::getDomainCanonicalUri(const String& domainName) const {
    // Domains are recorded by define(), and a domain name does not tell which loader would define
    // it, so all pending loaders run first.
    runAllLoaders();
    const Registry& r = registry();
    auto it = r.domains.find(domainName.to_string());
    return it == r.domains.end() ? String() : String::fromUtf8(it->second);
}

ImmutableType DomainRegistry::findType(const String& scriptName) const {
    return ImmutableType(findTypeDescU(scriptName));
}

ImmutableClass DomainRegistry::findClass(const String& scriptName) const {
    return ImmutableClass(findTypeDescU(scriptName));
}

ImmutableClass DomainRegistry::findClass(const char* scriptName) const {
    // A null name gives a null handle here, because building a string view from a null pointer is
    // undefined.
    return ImmutableClass(scriptName ? findTypeDesc(scriptName) : nullptr);
}

FactoryObject DomainRegistry::createFactory(const String& packageUri, const Model& model) const {
    return FactoryObject(packageUri, model);
}

std::vector<ImmutableClass> DomainRegistry::getClasses() const {
    runAllLoaders();
    std::vector<ImmutableClass> out;
    for (const ClassDesc* c : registry().classes)
        out.emplace_back(c);
    return out;
}

FactoryObject createFactory(const String& packageUri, const Model& model) {
    return DomainRegistry::instance().createFactory(packageUri, model);
}

String getPackageUri(const ImmutableType& type) {
    if (!type.desc())
        nullRefFailure(__PRETTY_FUNCTION__);
    return type.desc()->packageUri;
}

ClassObject FactoryObject::create(const String& qualifiedScriptName) const {
    if (!fModel.isValid())
        nullRefFailure(__PRETTY_FUNCTION__);
    const ClassObject object = fModel.createObject(qualifiedScriptName);
    // An unknown class is only logged at debug level; the caller gets an invalid object and has to
    // test it with isValid().
    if (!object.isValid())
        krelLogDebug("No class to create for %s", qualifiedScriptName.c_str());
    return object;
}

ValueObject FactoryObject::createValue(const String& typeName, const String& text) const {
    const TypeDesc* t = findTypeDescU(typeName);
    // Class types are refused along with unknown names: what is made here is a value converted
    // from text.
    if (!t || t->tk == TK::Class) {
        krelLogWarning("Cannot convert '%s' to %s", text.c_str(), typeName.c_str());
        return ValueObject();
    }
    Value v;
    if (!convertText(t, text, v)) {
        krelLogWarning("Cannot convert '%s' to %s", text.c_str(), typeName.c_str());
        return ValueObject();
    }
    return HandleAccess::make<ValueObject>(newValueRep(t, v));
}

DeviantRegistry::VariantInfo DeviantRegistry::getVariantInfo(const void* data) {
    VariantInfo info;
    info.interface = static_cast<Interface*>(const_cast<void*>(data));
    return info;
}

DeviantRegistry::BindingId DeviantRegistry::getId(const Interface* interface, Deviant, bool immutable) {
    BindingId id;
    // Identity 0 stands for no interface; nextIdentity() starts at 1, so no record it numbers has
    // it.
    id.identity = interface ? interface->identity : 0;
    id.immutable = immutable;
    id.interface = interface;
    return id;
}

String DeviantRegistry::getScriptClassName(const Interface* interface, bool immutable) {
    if (!interface)
        return String();
    switch (interface->kind) {
    case Interface::ObjectKind: {
        const auto* rec = static_cast<const ObjectRecord*>(interface);
        if (!immutable)
            return rec->cls->qualifiedNameU;
        const std::string& q = rec->cls->qualifiedName;
        // Puts "Immutable" before the simple name: "A.B.Part" becomes "A.B.ImmutablePart". Without
        // a dot, rfind gives npos and dot + 1 wraps to 0, so "Part" becomes "ImmutablePart".
        const auto dot = q.rfind('.');
        return String::fromUtf8(q.substr(0, dot + 1) + "Immutable" + q.substr(dot + 1));
    }
    case Interface::ValueKind:
        return String(immutable ? u"Krel.ImmutableObject" : u"Krel.Object");
    case Interface::ModelKind:
        return String(u"Krel.Model");
    case Interface::TypeKind:
        return String(u"Krel.ImmutableClass");
    case Interface::PropertyKind:
        return String(u"Krel.ImmutableProperty");
    case Interface::SequenceKind: {
        const auto* s = static_cast<const SeqRep*>(interface);
        const TypeDesc* t = s->elementType;
        if (t && t->tk == TK::Class)
            return String(immutable ? u"Krel.ImmutableSequenceOfImmutableObject" : u"Krel.SequenceOfClassObject");
        if (t && t->tk == TK::String)
            return String(u"Krel.SequenceOfString");
        return String();
    }
    default:
        return String();
    }
}

} // namespace Krel
