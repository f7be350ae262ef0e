#pragma once
// Domains, factories and the bindings' view of handles.
#include <memory>

#include "Krel/Object.hpp"

namespace Krel {

// Creates objects and values in one model.
class FactoryObject {
public:
    FactoryObject() = default;
    FactoryObject(String packageUri, Model model) : fPackageUri(std::move(packageUri)), fModel(std::move(model)) {}

    bool isValid() const noexcept { return fModel.isValid(); }
    const String& getPackageUri() const noexcept { return fPackageUri; }
    const Model& getModel() const noexcept { return fModel; }
    // A new unplaced object of the class with that script name; null for an unknown or abstract class.
    ClassObject create(const String& qualifiedScriptName) const;
    // A value of the type with that script name ("Krel.Integer", an enumeration, DataSize) from text,
    // converted as for properties; null (with a warning) when the text does not convert.
    ValueObject createValue(const String& typeName, const String& text) const;

private:
    String fPackageUri;
    Model fModel;
};

class DomainRegistry {
public:
    static DomainRegistry& instance();

    // "Krel" -> "urn:krel", "foundation" -> "urn:velmora:metamodel:foundation", ... ; empty when unknown.
    String getDomainCanonicalUri(const String& domainName) const;
    // The class (or enumeration, or value type) with that script name; invalid when unknown.
    ImmutableClass findClass(const String& scriptName) const;
    ImmutableClass findClass(const char* scriptName) const;
    ImmutableType findType(const String& scriptName) const;
    FactoryObject createFactory(const String& packageUri, const Model& model) const;
    // Every registered class, in registration order.
    std::vector<ImmutableClass> getClasses() const;

private:
    DomainRegistry() = default;
};

FactoryObject createFactory(const String& packageUri, const Model& model);
// The canonical URI of the domain the type belongs to ("urn:velmora:metamodel:arplatform" for every
// "Velmora.metamodel.arplatform.…" class, "urn:krel" for the framework's own types).
String getPackageUri(const ImmutableType& type);

// What the script bindings need to turn a stored native pointer back into a handle, and to bind a
// handle under a stable identity.
class DeviantRegistry {
public:
    struct VariantInfo {
        Interface* interface = nullptr;
        Deviant deviant;
    };
    struct BindingId {
        std::uint64_t identity = 0;
        bool immutable = false;
        // The record bound under this identity; not part of the comparison.
        const Interface* interface = nullptr;
        bool operator==(const BindingId& o) const { return identity == o.identity && immutable == o.immutable; }
        bool operator!=(const BindingId& o) const { return !(*this == o); }
        bool operator<(const BindingId& o) const {
            return identity != o.identity ? identity < o.identity : immutable < o.immutable;
        }
    };
    // data: a pointer obtained from a handle's getInterface().
    static VariantInfo getVariantInfo(const void* data);
    static BindingId getId(const Interface* interface, Deviant deviant, bool immutable);
    // "Velmora.metamodel.foundation.Domain" or, immutable, "Velmora.metamodel.foundation.ImmutableDomain";
    // "Krel.SequenceOf…" names for sequences.
    static String getScriptClassName(const Interface* interface, bool immutable);
};

} // namespace Krel
