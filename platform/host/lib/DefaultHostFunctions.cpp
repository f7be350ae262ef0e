// The host functions that answer without a real host, as a stand-alone program would: the real
// local date, the parts of a path, and "not loaded" for every model query.
#include "ervask/inCallByName.hpp"
#include "zq/Array.hpp"

#include "bx/i18n.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <stdexcept>

#ifndef HOST_PRODUCT_VERSION
// Used when the build does not define the version; productInfo reports it as text.
#define HOST_PRODUCT_VERSION "0.0"
#endif

namespace zq {
namespace detail {

namespace {

using namespace matrix::detail::noninlined::zq_array_api;

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Sunday is index 0, which the weekday formula in formatTime relies on.
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Day numbers count days from the year 0 of the proleptic Gregorian calendar, so that
// 1 January 1970 is day 719529.
constexpr std::int64_t kUnixEpochDay = 719529;

// Days since 1970-01-01 of a civil date (any year, month 1..12).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day falls on the last
    // day of the shifted year and does not move the months before it.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years: year -1 falls in era -1, and yoe stays within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March. The term (153 * month + 2) / 5 gives the days before a
    // month, with March as 0; for 1 January the month is 10 and the result is 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970 the shifted year is 1969, so era is 4, yoe 369 and doe 135080; 4 * 146097
    // + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years and eras. Day 0 gives doe 135080,
// yoe 369, doy 306 and mp 10, which is 1 January 1970.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing by 365. The last term keeps the final
    // day of an era in year 399 instead of year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Needs m from the line above: January and February go back to the following calendar year.
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// The index counts from 0, while the message counts from 1. A missing argument and one of another
// class, a string scalar included, give the same error.
std::string inputText(int count, zqArray_tag** inputs, int index, const char* function) {
    if (index >= count || zqClassOf(inputs[index]) != zqClass::Char)
        throw std::runtime_error(std::string(function) + ": argument " + std::to_string(index + 1) +
                                 " must be a character array");
    return bx::i18n::to_string(matrix::textOf(inputs[index]));
}

// Takes ownership of the value. If the caller asked for fewer outputs, the value is freed here, so
// a function can offer all its answers without checking the count.
void answer(int outputCount, zqArray_tag** outputs, int index, zqArray_tag* value) {
    ArrayPtr owned(value);
    if (index < outputCount) outputs[index] = owned.release();
}

std::string buildDate() {
    // __DATE__ is "Mmm dd yyyy" (day padded with a blank).
    const char* date = __DATE__;
    // A day written as " 5" becomes "05", so the result has the fixed form dd-Mmm-yyyy.
    char day[3] = {date[4] == ' ' ? '0' : date[4], date[5], 0};
    return std::string(day) + "-" + std::string(date, 3) + "-" + std::string(date + 7, 4);
}

void productInfo(int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
    const std::string key = inputText(nIn, in, 0, "productInfo");
    // The key is echoed as the name without any lookup, so an unknown product gets an answer too.
    answer(nOut, out, 0,
           makeStruct({{"Name", makeText(key)},
                       {"Version", makeText(std::string(HOST_PRODUCT_VERSION))},
                       {"Release", makeText(std::string("(standalone)"))},
                       {"Date", makeText(buildDate())}}));
}

void currentTime(int nOut, zqArray_tag** out, int, zqArray_tag**) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const double day = static_cast<double>(daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                                         static_cast<unsigned>(local.tm_mday)) +
                                           kUnixEpochDay);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // The time of day is the fraction of the day number: noon adds 0.5.
    answer(nOut, out, 0, makeDouble(day + seconds / 86400.0));
}

// [year month day hour minute second] of a day number; the time of day is rounded to the second.
std::vector<double> dateVector(double dayNumber) {
    double whole = std::floor(dayNumber);
    double seconds = std::round((dayNumber - whole) * 86400.0);
    // Rounding can reach a full day. A fraction of 0.999999 is 86399.9 seconds and rounds to
    // 86400, which must become 00:00:00 of the next day and not hour 24.
    if (seconds >= 86400.0) {
        whole += 1;
        seconds -= 86400.0;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(static_cast<std::int64_t>(whole) - kUnixEpochDay, y, m, d);
    const int s = static_cast<int>(seconds);
    // For example, 3661 seconds give hour 1, minute 1, second 1.
    return {static_cast<double>(y), double(m), double(d), double(s / 3600), double(s / 60 % 60), double(s % 60)};
}

void timeVector(int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
    const double* value = nIn > 0 ? zqDoubleData(in[0]) : nullptr;
    // The finite test must come before dateVector, which casts the number to an integer. Only the
    // first value of a larger array is used.
    if (!value || !std::isfinite(*value)) throw std::runtime_error("timeVector: argument 1 must be a day number");
    answer(nOut, out, 0, makeDouble(1, 6, dateVector(*value)));
}

std::string twoDigits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

void formatTime(int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
    std::vector<double> v;
    // Six values in any shape count as a date vector; a single value is split by dateVector first.
    if (nIn > 0 && zqClassOf(in[0]) == zqClass::Double && zqRowCount(in[0]) * zqColumnCount(in[0]) == 6) {
        const double* data = zqDoubleData(in[0]);
        v.assign(data, data + 6);
    } else if (nIn > 0 && zqClassOf(in[0]) == zqClass::Double && zqRowCount(in[0]) * zqColumnCount(in[0]) == 1) {
        v = dateVector(*zqDoubleData(in[0]));
    } else {
        throw std::runtime_error("formatTime: argument 1 must be a date vector or a day number");
    }
    const std::string pattern = inputText(nIn, in, 1, "formatTime");
    for (double x : v)
        if (!std::isfinite(x)) throw std::runtime_error("formatTime: the date vector holds a value that is not finite");

    const std::int64_t year = static_cast<std::int64_t>(v[0]);
    const int month = static_cast<int>(v[1]);
    const int day = static_cast<int>(v[2]);
    // Keeps month - 1 inside the name tables used below.
    if (month < 1 || month > 12 || day < 1 || day > 31) throw std::runtime_error("formatTime: invalid date vector");
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Adding 7 keeps the sum positive for dates before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    const int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday

    struct Token {
        const char* text;
        std::string value;
    };
    // The first match wins, so a longer token must stand before its own prefix: with "dd" first,
    // "dddd" would print the day number twice. Case matters too: "mm" is the month and "MM" the
    // minute.
    const Token tokens[] = {
        {"dddd", kDayNames[weekday]},
        {"ddd", kDays[weekday]},
        {"dd", twoDigits(day)},
        {"mmmm", kMonthNames[month - 1]},
        {"mmm", kMonths[month - 1]},
        {"mm", twoDigits(month)},
        {"yyyy", std::to_string(year)},
        {"YYYY", std::to_string(year)},
        {"yy", twoDigits(static_cast<int>(((year % 100) + 100) % 100))},
        {"YY", twoDigits(static_cast<int>(((year % 100) + 100) % 100))},
        {"HH", twoDigits(static_cast<int>(v[3]))},
        {"MM", twoDigits(static_cast<int>(v[4]))},
        {"SS", twoDigits(static_cast<int>(v[5]))},
    };
    std::string text;
    for (std::size_t i = 0; i < pattern.size();) {
        const Token* match = nullptr;
        for (const Token& t : tokens) {
            // Near the end of the pattern compare sees only the characters left, so a token that
            // does not fit fails to match.
            if (pattern.compare(i, std::strlen(t.text), t.text) == 0) {
                match = &t;
                break;
            }
        }
        if (match) {
            text += match->value;
            // Skips the token in the pattern only. The inserted value is not scanned again, so
            // letters in a month or day name are not taken for tokens.
            i += std::strlen(match->text);
        } else {
            // Anything that starts no token, such as a separator or a single "d", is copied as it
            // is.
            text += pattern[i++];
        }
    }
    answer(nOut, out, 0, makeText(text));
}

// Does not return, so the callers leave their outputs alone. A missing or non-text first argument
// shows as an empty model name.
[[noreturn]] void modelNotLoaded(int nIn, zqArray_tag** in, const char* function) {
    const std::string model = nIn > 0 ? bx::i18n::to_string(matrix::textOf(in[0])) : std::string();
    throw std::runtime_error(std::string(function) + ": model '" + model + "' is not loaded");
}

void modelParam(int, zqArray_tag**, int nIn, zqArray_tag** in) { modelNotLoaded(nIn, in, "modelParam"); }

void checksumOf(int, zqArray_tag**, int nIn, zqArray_tag** in) {
    modelNotLoaded(nIn, in, "Velmora.Model.checksumOf");
}

void buildInfoStore(int, zqArray_tag**, int, zqArray_tag**) {
    throw std::runtime_error("ravik.internal.buildInfoStore: no build information is available");
}

void swVersionOfModel(int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
    const std::string text = inputText(nIn, in, 0, "arxml.util.swVersionOfModel");
    std::vector<double> parts;
    std::size_t i = 0;
    while (parts.size() < 3 && i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            double n = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') n = n * 10 + (text[i++] - '0');
            parts.push_back(n);
        } else {
            ++i;
        }
    }
    if (parts.empty())
        throw std::runtime_error("arxml.util.swVersionOfModel: '" + text + "' holds no version number");
    // Missing parts become 0, so "v12.3" gives 12, 3, 0.
    parts.resize(3, 0.0);
    answer(nOut, out, 0, makeDouble(1, 3, parts));
}

void splitPath(int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
    if (nIn < 1 || zqClassOf(in[0]) != zqClass::Char)
        throw std::runtime_error("splitPath: argument 1 must be a character array");
    const std::u16string path = matrix::textOf(in[0]);
    const std::size_t slash = path.rfind(u'/');
    std::u16string folder, file;
    if (slash == std::u16string::npos) {
        file = path;
    } else {
        // A slash at position 0 is kept as the folder, so "/a.txt" gives "/" and not an empty
        // folder.
        folder = slash == 0 ? std::u16string(u"/") : path.substr(0, slash);
        file = path.substr(slash + 1);
    }
    // The search covers the file part only, so a dot in a folder name does not count. "a.tar.gz"
    // splits into "a.tar" and ".gz", while ".profile" has an empty base and is all extension.
    const std::size_t dot = file.rfind(u'.');
    const std::u16string base = dot == std::u16string::npos ? file : file.substr(0, dot);
    const std::u16string extension = dot == std::u16string::npos ? std::u16string() : file.substr(dot);
    answer(nOut, out, 0, makeText(folder));
    answer(nOut, out, 1, makeText(base));
    answer(nOut, out, 2, makeText(extension));
}

} // namespace

// Assignment overwrites entries of the same name and leaves others in place, so a caller that
// wants only the defaults must pass an empty map.
void addDefaultHostFunctions(std::map<std::string, HostFunction>& registry) {
    registry["productInfo"] = productInfo;
    registry["currentTime"] = currentTime;
    registry["timeVector"] = timeVector;
    registry["formatTime"] = formatTime;
    registry["modelParam"] = modelParam;
    registry["arxml.util.swVersionOfModel"] = swVersionOfModel;
    registry["ravik.internal.buildInfoStore"] = buildInfoStore;
    registry["Velmora.Model.checksumOf"] = checksumOf;
    registry["splitPath"] = splitPath;
}

} // namespace detail
} // namespace zq
