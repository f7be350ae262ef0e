#pragma once
// Host arrays: the values that host functions take and give.
//
// An array has a class, a size (rows x columns) and data: doubles, unsigned 32-bit integers,
// logicals, a text (character arrays are rows of UTF-16 code units; a string scalar holds one text
// that may be "missing"), or elements with named fields (structures and objects; an object element
// may also carry a native payload). Arrays are created by the makers below or by host functions
// and are owned by whoever received them; zqDestroyArray (or yvsvZqArrayDestroyer) frees one.
// A structure owns the arrays of its fields.
//
// The accessors accept a null array and answer as for an array of class Other with no data, so a
// missing output or field takes the same path as an answer of the wrong kind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct zqArray_tag;

enum class zqClass { Char, Double, UInt32, Logical, Struct, Object, String, Other };

void zqDestroyArray(zqArray_tag* array);
// A deep copy (fields included; object payloads are shared).
zqArray_tag* zqDuplicateArray(const zqArray_tag* array);

namespace matrix {
namespace detail {
namespace noninlined {
namespace zq_array_api {

// A 1 x n character array from UTF-8 (invalid sequences become U+FFFD) or UTF-16 text. A null text
// gives an empty 1 x 0 array.
zqArray_tag* zqTextArray(const char* text);
zqArray_tag* zqTextArray16(const char16_t* text);

// The field `fieldName` of element `index` of a structure or object array; null when the array is
// of another class, the element does not exist or has no such field. The array keeps ownership.
zqArray_tag* zqFieldOf(const zqArray_tag* array, std::size_t index, const char* fieldName);

zqClass zqClassOf(const zqArray_tag* array);
std::size_t zqRowCount(const zqArray_tag* array);
std::size_t zqColumnCount(const zqArray_tag* array);
// rows x columns values in column order; null unless the array is of that class and not empty.
const double* zqDoubleData(const zqArray_tag* array);
const std::uint32_t* zqUInt32Data(const zqArray_tag* array);
// Logical arrays: each value is 0 or 1.
const std::uint8_t* zqLogicalData(const zqArray_tag* array);
// String scalars: whether the text is "missing" (an unset text).
bool zqIsMissing(const zqArray_tag* array);
// Object arrays: the native payload of element `index`, or null.
void* zqObjectPayload(const zqArray_tag* array, std::size_t index);

} // namespace zq_array_api
} // namespace noninlined
} // namespace detail

// The text of a character array (its code units in order) or of a string scalar; empty for
// every other array.
std::u16string textOf(const zqArray_tag* array);

} // namespace matrix

namespace zq {

using Field = std::pair<std::string, zqArray_tag*>;

// One element of an object array: its properties (owned by the array once made) and an optional
// native payload.
struct ObjectElement {
    std::vector<Field> fields;
    std::shared_ptr<void> payload;
};

// Makers. Sizes must match the number of values (std::invalid_argument otherwise). Ownership of
// field arrays passes to the made array.
zqArray_tag* makeDouble(std::size_t rows, std::size_t cols, const std::vector<double>& values);
zqArray_tag* makeDouble(double value);
zqArray_tag* makeUInt32(std::size_t rows, std::size_t cols, const std::vector<std::uint32_t>& values);
zqArray_tag* makeLogical(bool value);
zqArray_tag* makeText(const std::u16string& text);
zqArray_tag* makeText(const std::string& utf8);
zqArray_tag* makeStringScalar(const std::u16string& text, bool missing = false);
// A 1 x 1 structure with these fields, in order (a later field of the same name replaces an earlier one).
zqArray_tag* makeStruct(std::vector<Field> fields);
// A 1 x n object array.
zqArray_tag* makeObjectArray(std::vector<ObjectElement> elements);

// Owns one array; for code that builds answers step by step.
struct ArrayDeleter {
    void operator()(zqArray_tag* array) const { zqDestroyArray(array); }
};
using ArrayPtr = std::unique_ptr<zqArray_tag, ArrayDeleter>;

namespace testing {
using zq::makeDouble;
using zq::makeLogical;
using zq::makeObjectArray;
using zq::makeStringScalar;
using zq::makeStruct;
using zq::makeText;
using zq::makeUInt32;
} // namespace testing

} // namespace zq
