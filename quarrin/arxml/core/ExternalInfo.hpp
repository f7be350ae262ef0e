#pragma once
// Structured views of the texts that import keeps on model objects as external tool information,
// and that the host and the writers read back. The stored formats are an external interface:
//   plain              the text itself (UUIDs, ORGPATH, META_MODEL_UUID, role UUIDs)
//   IB_INFO            the qualified name of an internal behaviour
//   IDENTIFIABLE_INFO  <ROOT><LONG-NAME><L-4 L="EN">..</L-4></LONG-NAME><DESC><L-2>..</L-2></DESC></ROOT>
//   options            "<value>#<type>"
//   generic pairs      "<count>#<key>#<value>#<key>#<value>..." (nothing escaped)
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Krel/String.hpp"

namespace mmArplatform {

class ExternalInfo {
public:
    ExternalInfo() = default;
    explicit ExternalInfo(const Krel::String& text) : data(text) {}
    virtual ~ExternalInfo();

    virtual Krel::String getUuid() const;
    virtual void setUuid(const Krel::String& uuid);
    // The text to store.
    virtual Krel::String str() const;

protected:
    Krel::String data;
};

struct IdentifiableInfo {
    std::u16string language; // the attribute L; empty: no attribute
    std::u16string text;
};

// "L-4": long-name texts, "L-2": description texts, each in document order.
using IdentifiableMap = std::map<std::u16string, std::vector<IdentifiableInfo>>;

class ExternalInfo_identifiable : public ExternalInfo {
public:
    using ExternalInfo::ExternalInfo;
    ~ExternalInfo_identifiable() override;
    Krel::String str() const override;

    // Builds the document from the "L-4" and "L-2" entries; other keys are ignored.
    void SetData(const IdentifiableMap& map);
    // The document SetData builds. Reads only the map, so that documents can be built on another
    // thread than the one that stores them.
    static Krel::String documentOf(const IdentifiableMap& map);
    // Parses the document. Never throws: on a fault the entries read before it stay in the map, and
    // the fault is logged once at error level with the name of the object the text came from.
    void GetData(IdentifiableMap& map) const;

    // The object the text was read from, for the log line of a fault.
    void setOwnerName(const Krel::String& name) { ownerName = name; }

private:
    Krel::String ownerName;
};

class ExternalInfo_ib : public ExternalInfo {
public:
    using ExternalInfo::ExternalInfo;
    ~ExternalInfo_ib() override;
    // Always empty: the text is a qualified name, not a UUID.
    Krel::String getUuid() const override;
    // Does nothing.
    void setUuid(const Krel::String& uuid) override;
    Krel::String str() const override;

    void setQname(const Krel::String& qualifiedName) { data = qualifiedName; }
    Krel::String getQname() const { return data; }
};

class ExternalInfo_XmlOptions : public ExternalInfo {
public:
    ExternalInfo_XmlOptions() = default;
    explicit ExternalInfo_XmlOptions(const Krel::String& text);
    ~ExternalInfo_XmlOptions() override;
    // value + "#" + type.
    Krel::String str() const override;

    // Exactly two "#"-separated parts become value and type; any other text leaves both as they are.
    void parse();
    // "ReadOnly", "ReadWrite", "NotAccessible" as "READ-ONLY", "READ-WRITE", "NOT-ACCESSIBLE"; any
    // other value unchanged.
    Krel::String getDefaultValue() const;
    const Krel::String& getType() const { return type; }

private:
    Krel::String value;
    Krel::String type;
};

class ExternalInfo_Generic : public ExternalInfo {
public:
    using ExternalInfo::ExternalInfo;
    using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

    void SetData(const Pairs& pairs);
    // The text SetData stores for the pairs.
    static Krel::String textOf(const Pairs& pairs);
    // The pairs in stored order; the count is not checked, and a last key without a value gets an
    // empty one.
    void GetData(Pairs& pairs) const;
};

} // namespace mmArplatform
