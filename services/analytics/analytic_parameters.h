#pragma once
// An analytics event's parameter table: names in insertion order, each with a text, integer,
// floating or boolean value, or null (a value the caller had none for; the hub removes those).
//
// A copy is a new table. Share() gives a second handle on the same table instead: the hub holds
// a call it can't deliver yet that way, so the table lives as long as the call, and what the hub
// changes at delivery (null entries removed) the caller's table shows too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class AnalyticValue {
public:
    using Storage = std::variant<std::string, bool, int, int64_t, float, double, std::nullptr_t>;

    AnalyticValue() : value_(std::string()) {}
    AnalyticValue(const char* v) : value_(std::string(v ? v : "")) {}
    AnalyticValue(std::string v) : value_(std::move(v)) {}
    AnalyticValue(bool v) : value_(v) {}
    AnalyticValue(int v) : value_(v) {}
    AnalyticValue(int64_t v) : value_(v) {}
    AnalyticValue(float v) : value_(v) {}
    AnalyticValue(double v) : value_(v) {}
    AnalyticValue(std::nullptr_t) : value_(nullptr) {}

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value_); }

    const Storage& value() const { return value_; }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }
    // The value as the back-ends write it; empty for null.
    std::string ToString() const;

    bool operator==(const AnalyticValue&) const = default;

private:
    Storage value_;
};

class AnalyticParameters {
public:
    using Entry = std::pair<std::string, AnalyticValue>;

    AnalyticParameters();
    AnalyticParameters(std::initializer_list<Entry> entries);
    AnalyticParameters(const AnalyticParameters& other);
    AnalyticParameters& operator=(const AnalyticParameters& other);
    // A move hands over the table itself (handles shared on it stay on it); the source is left
    // with a new empty one.
    AnalyticParameters(AnalyticParameters&& other);
    AnalyticParameters& operator=(AnalyticParameters&& other);

    // Another handle on this very table.
    AnalyticParameters Share() const;
    bool IsSameTable(const AnalyticParameters& other) const { return data_ == other.data_; }

    // False (and nothing changes) when the name is already there.
    bool Add(const std::string& name, AnalyticValue value);
    // Adds or replaces.
    void Set(const std::string& name, AnalyticValue value);
    bool ContainsKey(const std::string& name) const;
    const AnalyticValue* Find(const std::string& name) const;
    bool Remove(const std::string& name);
    // Adds the other table's entries whose names are not here yet, keeping ours.
    void AddRangeSkipExisting(const AnalyticParameters& other);

    size_t size() const { return data_->size(); }
    bool empty() const { return data_->empty(); }
    auto begin() const { return data_->cbegin(); }
    auto end() const { return data_->cend(); }
    const std::vector<Entry>& entries() const { return *data_; }

    bool operator==(const AnalyticParameters& other) const { return *data_ == *other.data_; }

private:
    explicit AnalyticParameters(std::shared_ptr<std::vector<Entry>> data)
        : data_(std::move(data)) {}
    std::shared_ptr<std::vector<Entry>> data_;
};
