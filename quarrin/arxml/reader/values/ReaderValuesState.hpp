#pragma once
// The state of a reader's value specifications while it reads: the mode of the value being read,
// the modes of those around it and the values of an application value specification. The reader
// that reads the family derives from it.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderValuesState {
    // One saved value-specification mode: that of the value specification around the one being read.
    struct ConstantSpecMode {
        int arrayIndex = 0;
        int recordIndex = 0;
        bool inArray = false;
        bool inRecord = false;
        std::u16string name;
        bool namePending = false;
    };

    // The values of one APPLICATION-VALUE-SPECIFICATION, as read.
    struct ApplValueSpecValues {
        Krel::String category;
        std::vector<std::vector<Krel::String>> axisValues;
        std::vector<std::uint64_t> dimensions;
        std::vector<Krel::String> values;
        // The last value read in SW-VALUE-CONT was a VT.
        bool isText = false;
        // A value was read inside a VG.
        bool isGrouped = false;
    };

    ApplValueSpecValues currentApplValues;
    int arrayIndex = 0;
    int recordIndex = 0;
    bool inArray = false;
    bool inRecord = false;
    // A value-specification holder was entered since the constant specification began.
    bool inConstantSpecification = false;
    std::u16string valueSpecLabel;
    // valueSpecLabel holds the short name the default name is made from, not the name yet.
    bool valueSpecLabelPending = false;
    std::deque<ConstantSpecMode> constantSpecModeStack;
};

} // namespace Transforms
} // namespace mmArplatform
