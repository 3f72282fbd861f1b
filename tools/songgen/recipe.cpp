/*
 * Reads typed values out of a recipe's key=value settings. Every lookup goes through find, which
 * records the key as read, so after a synthesiser has asked for its keys reject_unread can name
 * any given setting that it never asked for. Each reader returns the fallback when the key is
 * absent. It throws SongError naming the key, the value and the reason when the text does not
 * parse or lies outside its inclusive range.
 */
#include "tools/songgen/recipe.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace retrace::songgen {

namespace {

SongError bad_setting(const std::string& key, const std::string& value, const std::string& why) {
    return SongError("setting " + key + "=" + value + ": " + why);
}

}  // namespace

const std::string* Recipe::find(const std::string& key) const {
    read_.insert(key);
    const auto found = settings_.find(key);
    return found == settings_.end() ? nullptr : &found->second;
}

double Recipe::number(const std::string& key, double fallback, double low, double high) const {
    const std::string* text = find(key);
    if (!text) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // strtod must consume the whole text; the empty check is needed because an empty value stops
    // strtod at once on the terminator and would otherwise read as 0.
    if (text->empty() || *end != '\0') throw bad_setting(key, *text, "not a number");
    if (value < low || value > high) {
        std::ostringstream range;
        range << "outside " << low << " to " << high;
        throw bad_setting(key, *text, range.str());
    }
    return value;
}

int Recipe::integer(const std::string& key, int fallback, int low, int high) const {
    const std::string* text = find(key);
    if (!text) return fallback;
    int value = 0;
    // from_chars accepts no leading '+' or spaces, so "+5" and " 5" are rejected as not whole
    // numbers.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size()) {
        throw bad_setting(key, *text, "not a whole number");
    }
    if (value < low || value > high) {
        throw bad_setting(key, *text,
                          "outside " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
}

std::string Recipe::word(const std::string& key, const std::string& fallback) const {
    const std::string* text = find(key);
    return text ? *text : fallback;
}

std::vector<int> Recipe::integers(const std::string& key, const std::vector<int>& fallback) const {
    const std::string* text = find(key);
    if (!text) return fallback;
    std::vector<int> values;
    std::istringstream items(*text);
    // getline splits at commas: "3,,7" throws on the empty middle item, a single trailing comma
    // adds no item, and an empty value gives an empty list.
    for (std::string item; std::getline(items, item, ',');) {
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || error != std::errc{} || end != item.data() + item.size()) {
            throw bad_setting(key, *text, "not a list of whole numbers");
        }
        values.push_back(value);
    }
    return values;
}

void Recipe::reject_unread() const {
    // The map is walked in key order, so when several keys are unread the alphabetically first one
    // is reported.
    for (const auto& [key, value] : settings_) {
        if (!read_.contains(key)) throw SongError("unknown setting " + key + " for a " + kind_);
    }
}

}  // namespace retrace::songgen
