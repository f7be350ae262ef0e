#pragma once
// The state of a reader's data types while it reads: the records of base types, compu scales,
// constraints, type maps and lookup-table axes, and the tables the type building and the passes
// after reading take them from. The reader that reads the family derives from it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/String.hpp"
#include "arxml/reader/TextKeyedTable.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderTypesState {
    // One SW-BASE-TYPE.
    struct SwBaseTypeInfo {
        int size = 0;
        std::u16string encoding;
        std::u16string category = u"FIXED_LENGTH";
        std::u16string nativeDeclaration;
        // The end of the SW-BASE-TYPE, the position of later messages.
        Krel::Serializer::Context context;
        // What the file held, as the stored tool information names it ("Category", "Size", "Encoding",
        // "MemAlignment", "ByteOrder", "NativeDeclaration"), in the order read: the export writes the
        // base type back from these, and writes no element the file did not have.
        std::vector<std::pair<std::u16string, std::u16string>> read;
    };

    // One COMPU-SCALE.
    struct SemanticInfo {
        double lowerLimit = std::numeric_limits<double>::infinity();
        double upperLimit = std::numeric_limits<double>::infinity();
        double bias = std::numeric_limits<double>::infinity();
        double slope = std::numeric_limits<double>::infinity();
        bool flag = true;
        std::u16string symbol;
        std::u16string shortLabel;
        // VT, or for a text table the symbol or short label that names the scale.
        std::u16string text;
        std::u16string mask;
        // The block that holds the scale: COMPU-INTERNAL-TO-PHYS or COMPU-PHYS-TO-INTERNAL.
        Krel::String direction;
        // The compu method's CATEGORY as written.
        Krel::String category;
        std::vector<double> numerator;
        std::vector<double> denominator;
        // The start of the COMPU-SCALE, the position of later messages.
        Krel::Serializer::Context context;
    };

    // One set of limits of a DATA-CONSTR rule.
    struct DataConstrInfo {
        double lowerLimit = std::numeric_limits<double>::infinity();
        double upperLimit = std::numeric_limits<double>::infinity();
        bool lowerLimitOpen = false;
        bool upperLimitOpen = false;
        bool isInternal = false;
    };

    // One DATA-TYPE-MAP, by the application type it maps.
    struct DataTypeMapInfo {
        std::u16string implementationTypeRef;
        // The DATA-TYPE-MAPPING-SET that holds the map.
        std::u16string mappingSetPath;
    };

    // One axis of a lookup table.
    struct AxisData {
        // 1, 2, ... for the axes of an axis set, 0 for the value data of a table, -1 when unset.
        std::int32_t index = -1;
        Krel::String category;
        std::u16string compuMethodRef;
        std::u16string dataConstrRef;
        std::u16string unitRef;
        std::u16string baseTypeRef;
        // The maximum number of points as decimal text, "1" when it is symbolic.
        Krel::String dimensions;
        std::u16string symbolicDimensions;
        Krel::Serializer::Context context;
    };

    // One lookup-table type.
    struct LUTData {
        Krel::String category;
        std::vector<AxisData> axes;
    };

    // The tables keyed by path are hash tables, looked up per type and element; the lookup tables
    // and the application types of an implementation type, walked in the order of their keys,
    // stay ordered. A hash table a pass walks in key order is sorted for it (entriesInKeyOrder).

    // Paths compared four UTF-16 units at a time: the order of std::less and the equality of
    // operator== on the texts, without their loops over one unit at a time. Paths of one package
    // share long beginnings, which every comparison passes over.
    struct PathLess {
        bool operator()(const std::u16string& a, const std::u16string& b) const noexcept {
            const std::size_t n = a.size() < b.size() ? a.size() : b.size();
            std::size_t i = 0;
            for (; i + 4 <= n; i += 4) {
                std::uint64_t x, y;
                std::memcpy(&x, a.data() + i, sizeof x);
                std::memcpy(&y, b.data() + i, sizeof y);
                if (x != y) break;
            }
            for (; i < n; ++i)
                if (a[i] != b[i]) return a[i] < b[i];
            return a.size() < b.size();
        }
    };
    struct PathEqual {
        bool operator()(const std::u16string& a, const std::u16string& b) const noexcept {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
        }
    };
    template <class T>
    using PathTable = TextKeyedTable<std::u16string, T>;
    template <class T>
    using OrderedPathTable = std::map<std::u16string, T, PathLess>;
    // The entries of a path table in the order of their paths. The entries and their texts lie at
    // random in memory, and the paths mostly share a long beginning: each is sorted by the eight
    // UTF-16 units that follow the beginning all its paths share, kept beside it as two numbers
    // whose order is that of the units (a text that ends before them counts as continuing with
    // zeros), and its text is compared only where those are equal.
    template <class T>
    static std::vector<typename PathTable<T>::value_type*> entriesInKeyOrder(PathTable<T>& table) {
        using Entry = typename PathTable<T>::value_type;
        struct Item {
            std::uint64_t high = 0;
            std::uint64_t low = 0;
            Entry* entry;
        };
        std::vector<Item> items;
        items.reserve(table.size());
        std::size_t common = 0;
        for (auto& entry : table) {
            const std::u16string& key = entry.first;
            if (items.empty()) {
                common = key.size();
            } else {
                const std::u16string& first = items.front().entry->first;
                std::size_t i = 0;
                const std::size_t n = std::min(common, key.size());
                while (i < n && first[i] == key[i]) ++i;
                common = i;
            }
            items.push_back(Item{0, 0, &entry});
        }
        for (Item& item : items) {
            const std::u16string& key = item.entry->first;
            for (std::size_t i = 0; i < 8; ++i) {
                const std::uint64_t unit = common + i < key.size() ? key[common + i] : 0;
                (i < 4 ? item.high : item.low) |= unit << (16 * (3 - i % 4));
            }
        }
        std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
            if (x.high != y.high) return x.high < y.high;
            if (x.low != y.low) return x.low < y.low;
            return PathLess()(x.entry->first, y.entry->first);
        });
        std::vector<Entry*> entries;
        entries.reserve(items.size());
        for (const Item& item : items) entries.push_back(item.entry);
        return entries;
    }

    bool inDenominator = false;
    bool inArrayElement = false;
    bool inRecordElement = false;
    bool inTypeMap = false;
    Krel::Serializer::ContextSequence implTypeSequence;
    PathTable<Krel::Serializer::ContextSequence> implementationTypeSequences;
    PathTable<std::pair<Krel::Serializer::ContextSequence, Krel::String>> applicationTypes;
    std::map<std::u16string, Krel::Serializer::Context> applicationComplexTypes;
    std::map<std::u16string, Krel::Serializer::ContextSequence> baseTypeSequences;
    PathTable<std::u16string> typeBaseTypeRefs;
    PathTable<std::u16string> typeDataConstrRefs;
    PathTable<std::u16string> typeCompuMethodRefs;
    // A 2.x/3.x data type that names a compu method, by its path: the Contexts it recorded (its
    // element first, without an end), from which its compu method's proxy builds it after reading.
    PathTable<Krel::Serializer::ContextSequence> typeContents;
    PathTable<DataTypeMapInfo> dataTypeMaps;
    // Implementation type -> each application type mapped to it, in reading order (a multimap,
    // hashed by the implementation type's path).
    PathTable<std::vector<std::u16string>> dataTypeMapsByImplementation;
    PathTable<std::u16string> modeRequestTypeMaps;
    // The types data prototypes refer to (a set: the value is always true).
    PathTable<bool> referencedTypeNames;
    std::u16string typeMapApplicationRef;
    std::u16string typeMapImplementationRef;
    std::u16string typeMapModeGroupRef;
    bool inImplementationType = false;
    bool inSwDataDefProps = false;
    PathTable<std::u16string> typeCategories;
    PathTable<std::u16string> implementationTypeRefs;
    PathTable<std::u16string> arraySizes;
    std::set<std::u16string> inlinedTypeNames;
    std::u16string currentImplementationType;
    SemanticInfo currentSemanticInfo;
    // The direction block open now; every scale in it carries its tag.
    Krel::String compuDirection;
    std::vector<SemanticInfo> semanticInfos;
    // Looked up per type and axis; the tool-information pass walks it in the order of its keys.
    PathTable<std::vector<SemanticInfo>> compuMethodSemantics;
    SwBaseTypeInfo currentSwBaseType;
    // Looked up per type and axis; the tool-information pass walks it in the order of its keys.
    PathTable<SwBaseTypeInfo> swBaseTypes;
    double lowerLimit = std::numeric_limits<double>::infinity();
    double upperLimit = std::numeric_limits<double>::infinity();
    bool lowerLimitFlag = false;
    bool upperLimitFlag = false;
    bool internalConstraint = false;
    PathTable<std::vector<DataConstrInfo>> dataConstraints;
    std::map<std::u16string, bool> swImplPolicyElements;
    Krel::Serializer::Context axisContext;
    int recordLayoutIndex = 0;
    std::u16string currentRecordLayout;
    std::map<std::u16string, std::vector<std::u16string>> recordLayoutAxes;
    // The SW-AXIS-INDEX of the axis being read, -1 without one.
    int axisIndex = -1;
    // The axis being read has an Axis object open (its type's category has axes).
    bool axisElementOpen = false;
    std::u16string sharedAxisTypeRef;
    PathTable<int> sharedAxisTypes;
    std::map<std::u16string, std::u16string> lookupTableTypeNames;
    AxisData currentAxis;
    // The value axis a value-block type owns, while it is built.
    Krel::Serializer::Context currentAxisContext;
    OrderedPathTable<LUTData> lookupTables;
    // Looked up per type; setTypeAttribute walks it in the order of its keys.
    PathTable<std::u16string> typeNameIds;
    // The target of the IMPLEMENTATION-DATA-TYPE-REF read inside the implementation type open now.
    std::u16string implementationTypeRef;
    // The package of the implementation type open now, where its inline types are placed.
    std::u16string typePackagePath;
    bool inImplementationElement = false;
    // Package paths given to matrices made from array elements, unique over the whole import.
    std::unordered_set<std::u16string, std::hash<std::u16string>, PathEqual> generatedArrayNames;
    // Implementation type -> the word length chosen for it; the first entry stays.
    PathTable<std::int32_t> implementationWordLengths;
    PathTable<std::u16string> recordLayoutRefs;
    // The element flags of each open implementation data type element, restored at its end.
    std::vector<std::pair<bool, bool>> elementFlagStack;

    // --- The 2.x/3.x data types: what their reader records for the types built after reading ---

    // NUMBER-OF-BITS of the REAL-, INTEGER- or OPAQUE-TYPE being read; -1 without one.
    int numberOfBits = -1;
    // The proxies of the INTEGER-TYPE being read, empty until its COMPU-METHOD-REF or BASE-TYPE-REF
    // makes them: the compu method's builds the type from its scales after reading, the base
    // type's gives it the base type's limits first. Emptied at the end of every integer type. Both
    // are valued with the type's path, under which typeContents, typeCompuMethodRefs and
    // typeBaseTypeRefs keep what it read (the first entry of a path stays).
    Krel::Serializer::Context compuMethodProxyContext;
    Krel::Serializer::Context baseTypeProxyContext;
};

} // namespace Transforms
} // namespace mmArplatform
