#pragma once
// An analytics event's parameter table: names in insertion order, each with a text, integer,
// floating or boolean value.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class AnalyticValue {
public:
    using Storage = std::variant<std::string, bool, int, int64_t, float, double>;

    AnalyticValue() : value_(std::string()) {}
    AnalyticValue(const char* v) : value_(std::string(v ? v : "")) {}
    AnalyticValue(std::string v) : value_(std::move(v)) {}
    AnalyticValue(bool v) : value_(v) {}
    AnalyticValue(int v) : value_(v) {}
    AnalyticValue(int64_t v) : value_(v) {}
    AnalyticValue(float v) : value_(v) {}
    AnalyticValue(double v) : value_(v) {}

    const Storage& value() const { return value_; }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }
    // The value as the back-ends write it.
    std::string ToString() const;

    bool operator==(const AnalyticValue&) const = default;

private:
    Storage value_;
};

class AnalyticParameters {
public:
    using Entry = std::pair<std::string, AnalyticValue>;

    AnalyticParameters() = default;
    AnalyticParameters(std::initializer_list<Entry> entries);

    // False (and nothing changes) when the name is already there.
    bool Add(const std::string& name, AnalyticValue value);
    // Adds or replaces.
    void Set(const std::string& name, AnalyticValue value);
    bool ContainsKey(const std::string& name) const;
    const AnalyticValue* Find(const std::string& name) const;
    bool Remove(const std::string& name);
    // Adds the other table's entries whose names are not here yet, keeping ours.
    void AddRangeSkipExisting(const AnalyticParameters& other);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const AnalyticParameters&) const = default;

private:
    std::vector<Entry> entries_;
};
