// An instrument's synthesis recipe as written in the song source: a kind (kick, tone, ...) and
// its key=value settings. Reading a setting marks it used, so that a misspelt key is reported
// instead of silently falling back to its default.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/songgen/song_error.h"

namespace retrace::songgen {

class Recipe {
  public:
    Recipe() = default;
    Recipe(std::string kind, std::map<std::string, std::string> settings)
        : kind_(std::move(kind)), settings_(std::move(settings)) {}

    const std::string& kind() const { return kind_; }
    double number(const std::string& key, double fallback, double low, double high) const;
    int integer(const std::string& key, int fallback, int low, int high) const;
    std::string word(const std::string& key, const std::string& fallback) const;
    std::vector<int> integers(const std::string& key, const std::vector<int>& fallback) const;
    // Throws when a setting was given that no reader asked for.
    void reject_unread() const;

  private:
    const std::string* find(const std::string& key) const;

    std::string kind_;
    std::map<std::string, std::string> settings_;
    mutable std::set<std::string> read_;
};

}  // namespace retrace::songgen
