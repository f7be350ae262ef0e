/*
 * Implements a tagged union: the kind set by a factory decides which union member counts, and it
 * travels with the value through copy, move and clear. Only a text owns anything, so these
 * operations treat that kind apart and handle the rest as plain bits. Getters for objects and
 * descriptors check the kind and give null on a mismatch, while the number getters read the bits
 * with little or no check, so callers look at the kind first. The set flag lives beside the value
 * and follows its own rules: assignment brings the source's flag along, clearing leaves it alone.
 */
#pragma once
// One stored value of the framework: what a property slot or a sequence entry holds. Sixteen bytes:
// an object pointer (not owned), a text (owned), a number, an enumeration value, a DataSize (count and
// unit) or a descriptor pointer. Used by the templates of the public headers and by generated code;
// not an API of its own.
#include <cstdint>
#include <new>

#include "Krel/Interface.hpp"
#include "Krel/String.hpp"

namespace Krel {
namespace internal {

enum class VK : std::uint8_t { None, Object, String, Integer, Real, Boolean, Enum, DataSize, Descriptor, Sequence };

class Value {
public:
    Value() noexcept : fInt(0) {}
    Value(const Value& o) noexcept : fInt(0) { copyFrom(o); }
    Value(Value&& o) noexcept : fInt(0) { moveFrom(o); }
    Value& operator=(const Value& o) noexcept {
        // Self-assignment has to stop here: clear() would destroy the text before copyFrom reads
        // it.
        if (this != &o) {
            clear();
            copyFrom(o);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            clear();
            moveFrom(o);
        }
        return *this;
    }
    ~Value() { clear(); }

    // A null pointer stays None, so isNone() is also the test for "no object".
    static Value object(Interface* rep) noexcept {
        Value v;
        if (rep) {
            v.fKind = VK::Object;
            v.fObj = rep;
        }
        return v;
    }
    static Value string(const String& s) noexcept {
        Value v;
        v.fKind = VK::String;
        // Placement new, because fStr is raw bytes in the union with no String alive in it yet.
        new (v.fStr) String(s);
        return v;
    }
    static Value string(String&& s) noexcept {
        Value v;
        v.fKind = VK::String;
        new (v.fStr) String(std::move(s));
        return v;
    }
    static Value integer(std::int64_t i) noexcept {
        Value v;
        v.fKind = VK::Integer;
        v.fInt = i;
        return v;
    }
    static Value real(double d) noexcept {
        Value v;
        v.fKind = VK::Real;
        v.fReal = d;
        return v;
    }
    static Value boolean(bool b) noexcept {
        Value v;
        v.fKind = VK::Boolean;
        v.fInt = b ? 1 : 0;
        return v;
    }
    static Value enumeration(std::int32_t e) noexcept {
        Value v;
        v.fKind = VK::Enum;
        v.fInt = e;
        return v;
    }
    static Value dataSize(std::int64_t count, std::int32_t unit) noexcept {
        Value v;
        v.fKind = VK::DataSize;
        v.fInt = count;
        v.fAux = unit;
        return v;
    }
    static Value descriptor(const void* d) noexcept {
        Value v;
        if (d) {
            v.fKind = VK::Descriptor;
            v.fDesc = d;
        }
        return v;
    }

    VK kind() const noexcept { return fKind; }
    bool isNone() const noexcept { return fKind == VK::None; }
    Interface* obj() const noexcept { return fKind == VK::Object ? fObj : nullptr; }
    const String& str() const noexcept;
    // A Real is cut toward zero, 2.9 to 2 and -2.9 to -2, and must fit in 64 bits. Other kinds
    // return their bits unchanged, 0 for None.
    std::int64_t integer() const noexcept { return fKind == VK::Real ? static_cast<std::int64_t>(fReal) : fInt; }
    double real() const noexcept { return fKind == VK::Real ? fReal : static_cast<double>(fInt); }
    bool boolean() const noexcept { return fInt != 0; }
    std::int32_t enumeration() const noexcept { return static_cast<std::int32_t>(fInt); }
    std::int64_t count() const noexcept { return fInt; }
    std::int32_t unit() const noexcept { return fAux; }
    const void* descriptor() const noexcept { return fKind == VK::Descriptor ? fDesc : nullptr; }
    void* rawPointer() const noexcept { return fPtr; }
    // Whatever was held is released first, and the set flag stays. With kind String the pointer
    // would be taken over as an owned text, which clear() later destroys.
    void setRawPointer(VK kind, void* p) noexcept {
        clear();
        fKind = kind;
        fPtr = p;
    }

    // Slot state: a single-valued property has a set flag apart from its value.
    bool isSetFlag() const noexcept { return (fFlags & 1) != 0; }
    // Values from the factories start with the flag off, so assigning one to a slot turns its flag
    // off; set it after the assignment.
    void setSetFlag(bool on) noexcept { fFlags = on ? (fFlags | 1) : (fFlags & ~1); }

    void clear() noexcept {
        if (fKind == VK::String)
            reinterpret_cast<String*>(fStr)->~String();
        // Zeroing makes the numeric getters return 0 afterwards. fFlags is left out on purpose of
        // the set state, which outlives the value.
        fKind = VK::None;
        fInt = 0;
        fAux = 0;
    }

private:
    void copyFrom(const Value& o) noexcept {
        fKind = o.fKind;
        fAux = o.fAux;
        fFlags = o.fFlags;
        if (o.fKind == VK::String)
            new (fStr) String(*reinterpret_cast<const String*>(o.fStr));
        else
            fInt = o.fInt;
    }
    void moveFrom(Value& o) noexcept {
        fKind = o.fKind;
        fAux = o.fAux;
        fFlags = o.fFlags;
        fInt = o.fInt;  // a String is one pointer: moving the bits moves it
        // The source gives up the pointer, else both destructors would release the same text.
        o.fKind = VK::None;
        o.fInt = 0;
    }

    union {
        Interface* fObj;
        std::int64_t fInt;
        double fReal;
        const void* fDesc;
        void* fPtr;
        alignas(String) unsigned char fStr[sizeof(String)];
    };
    std::int32_t fAux = 0;
    VK fKind = VK::None;
    std::uint8_t fFlags = 0;
};

// moveFrom carries a text over in the eight bytes of fInt, so a larger String would be cut off.
static_assert(sizeof(String) == sizeof(void*), "Krel::String is one pointer");
static_assert(sizeof(Value) == 16, "a slot is sixteen bytes");

bool valuesEqual(const Value& a, const Value& b) noexcept;

} // namespace internal
} // namespace Krel
