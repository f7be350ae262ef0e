#include "Krel/Uuid.hpp"

#include <charconv>
#include <string>
#include <vector>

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

namespace {

// The containment path's records, innermost first, and the key text: what one key is made in.
struct KeyRoom {
    std::vector<const ObjectRecord*> chain;
    std::string key;
};

// Makes the key of `object` in `room`.
void makeUuidKey(KeyRoom& room, const ImmutableClassObject& object, const String& seed) {
    ObjectRecord* rec = liveRecord(object.getInterface(), __PRETTY_FUNCTION__);
    ensureNumbered(rec->model);
    std::vector<const ObjectRecord*>& chain = room.chain;
    chain.clear();
    const ObjectRecord* r = rec;
    for (; r->container && r != r->model->top; r = r->container)
        chain.push_back(r);
    std::string& key = room.key;
    key.clear();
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
}

} // namespace

std::string getUuidKey(const ImmutableClassObject& object, const String& seed) {
    KeyRoom room;
    makeUuidKey(room, object, seed);
    return std::move(room.key);
}

String getUuid(const ImmutableClassObject& object, const String& seed) {
    // Each key is made in the room the thread's keys before it left: an object's key is as long as
    // its containment path, so a text and a list of its own per object would make the UUIDs of
    // objects nested N deep cost N*N bytes.
    thread_local KeyRoom room;
    makeUuidKey(room, object, seed);
    std::uint8_t d[Tamsk::MessageDigest::kMaxSize];
    Tamsk::MessageDigest::digestOf(Tamsk::MessageDigest::MD5, room.key.data(), room.key.size(), d);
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
