#include "Krel/Uuid.hpp"

#include <charconv>

#include <boost/container/small_vector.hpp>

#include "Krel/Exception.hpp"
#include "Records.hpp"
#include "Tamsk/MessageDigest.hpp"
#include "bx/i18n.hpp"

namespace Krel {

using namespace internal;

namespace {

void appendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

std::string getUuidKey(const ImmutableClassObject& object, const String& seed) {
    ObjectRecord* rec = liveRecord(object.getInterface(), __PRETTY_FUNCTION__);
    ensureNumbered(rec->model);
    // The containment path, innermost step first (paths are short).
    boost::container::small_vector<const ObjectRecord*, 64> chain;
    const ObjectRecord* r = rec;
    for (; r->container && r != r->model->top; r = r->container)
        chain.push_back(r);
    std::string key;
    key.reserve(chain.size() * 24 + 2 * seed.size() + 24);
    if (r != r->model->top) {
        key += '#';
        appendNumber(key, r->identity);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const ObjectRecord* step = *it;
        // Fresh records of a model numbered earlier get their sibling index now.
        if (step->model == rec->model && !numberedNow(step)) {
            rec->model->numberedEpoch = 0;
            ensureNumbered(rec->model);
        }
        if (!key.empty())
            key += '/';
        key += step->containingProp()->name;
        key += '[';
        appendNumber(key, step->siblingIndex);
        key += ']';
    }
    key += '#';
    bx::i18n::append_utf8(key, seed.view());
    return key;
}

String getUuid(const ImmutableClassObject& object, const String& seed) {
    const std::string key = getUuidKey(object, seed);
    std::uint8_t d[Tamsk::MessageDigest::kMaxSize];
    Tamsk::MessageDigest::digestOf(Tamsk::MessageDigest::MD5, key.data(), key.size(), d);
    d[6] = static_cast<std::uint8_t>((d[6] & 0x0F) | 0x30);
    d[8] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);
    static const char16_t* hex = u"0123456789abcdef";
    std::u16string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += u'-';
        out += hex[d[i] >> 4];
        out += hex[d[i] & 0x0F];
    }
    return String(std::move(out));
}

String getUuid(const ClassObject& object, const String& seed) { return getUuid(ImmutableClassObject(object), seed); }

} // namespace Krel
