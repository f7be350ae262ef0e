/*
 * Keeps host arrays of all classes in one record, where the class tag decides which member holds
 * the data. The makers check sizes, allocate the record and fill that one member; the accessors
 * test the class again and hand out pointers into the array's own storage, so such a pointer lasts
 * only as long as the array. Structures and objects form a tree: a field is itself an array owned
 * by its parent, and freeing or copying the parent walks down through it.
 */
#include "zq/Array.hpp"

#include "bx/i18n.hpp"

#include <stdexcept>

// Members that do not belong to the class stay empty. For Double, UInt32 and Logical the makers
// keep rows * cols equal to the length of the filled vector; for Char, cols is the length of the
// text; a String is 1 x 1 whatever its text length.
struct zqArray_tag {
    zqClass cls = zqClass::Other;
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> reals;
    std::vector<std::uint32_t> u32;
    std::vector<std::uint8_t> logicals;
    std::u16string text;
    bool missing = false;
    // Structures and objects: the fields of each element.
    std::vector<std::vector<zq::Field>> elements;
    // Runs parallel to `elements` for objects, with a null entry where an element has no payload.
    // Structures leave it empty.
    std::vector<std::shared_ptr<void>> payloads;

    // Deleting a field runs this destructor again for the nested array, so a whole tree goes at
    // once. A plain copy of the record would hold the same field pointers and free them twice;
    // copies must go through zqDuplicateArray.
    ~zqArray_tag() {
        for (auto& fields : elements)
            for (auto& field : fields) zqDestroyArray(field.second);
    }
};

namespace {

zqArray_tag* makeArray(zqClass cls, std::size_t rows, std::size_t cols) {
    auto* a = new zqArray_tag;
    a->cls = cls;
    a->rows = rows;
    a->cols = cols;
    return a;
}

// The makers call this before they allocate, so a throw leaves nothing to free. A 0 x n size with
// no values passes.
void checkSize(std::size_t rows, std::size_t cols, std::size_t count) {
    if (rows * cols != count) throw std::invalid_argument("host array: the number of values does not match the size");
}

// The columns count UTF-16 code units, so a character outside the basic plane takes two. The size
// is read before the text is moved away.
zqArray_tag* textArray(std::u16string text) {
    zqArray_tag* a = makeArray(zqClass::Char, 1, text.size());
    a->text = std::move(text);
    return a;
}

// Stores the fields of one element; a later field of the same name replaces an earlier one.
std::vector<zq::Field> uniqueFields(std::vector<zq::Field> fields) {
    std::vector<zq::Field> out;
    out.reserve(fields.size());
    for (auto& field : fields) {
        bool replaced = false;
        for (auto& existing : out) {
            if (existing.first == field.first) {
                // The earlier array has no other owner and is freed here. The new value takes over
                // the earlier position: a=1, b=2, a=3 becomes a=3, b=2.
                zqDestroyArray(existing.second);
                existing.second = field.second;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(std::move(field));
    }
    return out;
}

// Gives the array back only if it has the wanted class and at least one value, which lets the data
// accessors share one test for null, wrong class and empty.
const zqArray_tag* ofClass(const zqArray_tag* a, zqClass cls) {
    return a && a->cls == cls && a->rows * a->cols > 0 ? a : nullptr;
}

} // namespace

void zqDestroyArray(zqArray_tag* array) { delete array; }

zqArray_tag* zqDuplicateArray(const zqArray_tag* array) {
    if (!array) return nullptr;
    auto* copy = new zqArray_tag;
    copy->cls = array->cls;
    copy->rows = array->rows;
    copy->cols = array->cols;
    copy->reals = array->reals;
    copy->u32 = array->u32;
    copy->logicals = array->logicals;
    copy->text = array->text;
    copy->missing = array->missing;
    copy->payloads = array->payloads;
    copy->elements.reserve(array->elements.size());
    for (const auto& fields : array->elements) {
        copy->elements.emplace_back();
        // Recursion gives the copy its own field arrays, so either tree can be freed without
        // touching the other. A null field stays null.
        for (const auto& field : fields) copy->elements.back().emplace_back(field.first, zqDuplicateArray(field.second));
    }
    return copy;
}

namespace matrix {
namespace detail {
namespace noninlined {
namespace zq_array_api {

zqArray_tag* zqTextArray(const char* text) { return textArray(text ? bx::i18n::to_ustring(text) : std::u16string()); }

zqArray_tag* zqTextArray16(const char16_t* text) { return textArray(text ? std::u16string(text) : std::u16string()); }

zqArray_tag* zqFieldOf(const zqArray_tag* array, std::size_t index, const char* fieldName) {
    if (!array || !fieldName || (array->cls != zqClass::Struct && array->cls != zqClass::Object)) return nullptr;
    if (index >= array->elements.size()) return nullptr;
    for (const auto& field : array->elements[index])
        if (field.first == fieldName) return field.second;
    return nullptr;
}

zqClass zqClassOf(const zqArray_tag* array) { return array ? array->cls : zqClass::Other; }
std::size_t zqRowCount(const zqArray_tag* array) { return array ? array->rows : 0; }
std::size_t zqColumnCount(const zqArray_tag* array) { return array ? array->cols : 0; }

const double* zqDoubleData(const zqArray_tag* array) {
    const zqArray_tag* a = ofClass(array, zqClass::Double);
    return a ? a->reals.data() : nullptr;
}

const std::uint32_t* zqUInt32Data(const zqArray_tag* array) {
    const zqArray_tag* a = ofClass(array, zqClass::UInt32);
    return a ? a->u32.data() : nullptr;
}

const std::uint8_t* zqLogicalData(const zqArray_tag* array) {
    const zqArray_tag* a = ofClass(array, zqClass::Logical);
    return a ? a->logicals.data() : nullptr;
}

bool zqIsMissing(const zqArray_tag* array) { return array && array->cls == zqClass::String && array->missing; }

void* zqObjectPayload(const zqArray_tag* array, std::size_t index) {
    // The class test comes first because a structure has elements but no payloads.
    if (!array || array->cls != zqClass::Object || index >= array->payloads.size()) return nullptr;
    return array->payloads[index].get();
}

} // namespace zq_array_api
} // namespace noninlined
} // namespace detail

// A missing string scalar also gives an empty text; only zqIsMissing tells it from a string that
// is set but empty.
std::u16string textOf(const zqArray_tag* array) {
    if (!array || (array->cls != zqClass::Char && array->cls != zqClass::String)) return std::u16string();
    return array->text;
}

} // namespace matrix

namespace zq {

zqArray_tag* makeDouble(std::size_t rows, std::size_t cols, const std::vector<double>& values) {
    checkSize(rows, cols, values.size());
    zqArray_tag* a = makeArray(zqClass::Double, rows, cols);
    a->reals = values;
    return a;
}

zqArray_tag* makeDouble(double value) { return makeDouble(1, 1, {value}); }

zqArray_tag* makeUInt32(std::size_t rows, std::size_t cols, const std::vector<std::uint32_t>& values) {
    checkSize(rows, cols, values.size());
    zqArray_tag* a = makeArray(zqClass::UInt32, rows, cols);
    a->u32 = values;
    return a;
}

zqArray_tag* makeLogical(bool value) {
    zqArray_tag* a = makeArray(zqClass::Logical, 1, 1);
    a->logicals.push_back(value ? 1 : 0);
    return a;
}

zqArray_tag* makeText(const std::u16string& text) { return textArray(text); }
zqArray_tag* makeText(const std::string& utf8) { return textArray(bx::i18n::to_ustring(utf8)); }

zqArray_tag* makeStringScalar(const std::u16string& text, bool missing) {
    zqArray_tag* a = makeArray(zqClass::String, 1, 1);
    // The text is dropped when missing is set, so textOf cannot return a stale value for an unset
    // string.
    a->text = missing ? std::u16string() : text;
    a->missing = missing;
    return a;
}

zqArray_tag* makeStruct(std::vector<Field> fields) {
    zqArray_tag* a = makeArray(zqClass::Struct, 1, 1);
    a->elements.push_back(uniqueFields(std::move(fields)));
    return a;
}

zqArray_tag* makeObjectArray(std::vector<ObjectElement> elements) {
    zqArray_tag* a = makeArray(zqClass::Object, 1, elements.size());
    a->elements.reserve(elements.size());
    // Both vectors grow in step, so one index finds an element's fields and its payload. An empty
    // input gives a 1 x 0 array, for which the lookups return null.
    for (auto& element : elements) {
        a->elements.push_back(uniqueFields(std::move(element.fields)));
        a->payloads.push_back(std::move(element.payload));
    }
    return a;
}

} // namespace zq
