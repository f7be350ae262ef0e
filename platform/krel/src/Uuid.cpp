#include "Krel/Uuid.hpp"

#include "Krel/Exception.hpp"
#include "Records.hpp"
#include "Tamsk/MessageDigest.hpp"

namespace Krel {

using namespace internal;

std::string getUuidKey(const ImmutableClassObject& object, const String& seed) {
    ObjectRecord* rec = liveRecord(object.getInterface(), __PRETTY_FUNCTION__);
    ensureNumbered(rec->model);
    std::vector<const ObjectRecord*> chain;
    const ObjectRecord* r = rec;
    for (; r->container && r != r->model->top; r = r->container)
        chain.push_back(r);
    std::string key;
    if (r != r->model->top)
        key = "#" + std::to_string(r->identity);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const ObjectRecord* step = *it;
        // Fresh records of a model numbered earlier get their sibling index now.
        if (step->model == rec->model && step->numberedEpoch != rec->model->structureEpoch) {
            rec->model->numberedEpoch = 0;
            ensureNumbered(rec->model);
        }
        if (!key.empty())
            key += "/";
        key += step->containingProp->name + "[" + std::to_string(step->siblingIndex) + "]";
    }
    key += "#";
    key += seed.to_string();
    return key;
}

String getUuid(const ImmutableClassObject& object, const String& seed) {
    const std::string key = getUuidKey(object, seed);
    Tamsk::MessageDigest md(Tamsk::MessageDigest::MD5);
    md.addData(key);
    std::vector<std::uint8_t> d = md.result();
    d.resize(16, 0);
    d[6] = static_cast<std::uint8_t>((d[6] & 0x0F) | 0x30);
    d[8] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[d[i] >> 4];
        out += hex[d[i] & 0x0F];
    }
    return String::fromUtf8(out);
}

String getUuid(const ClassObject& object, const String& seed) { return getUuid(ImmutableClassObject(object), seed); }

} // namespace Krel
