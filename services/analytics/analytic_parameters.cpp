/*
 * Keeps an event's parameters as a vector of name and value pairs behind a shared pointer, so
 * lookups scan from the front and iteration follows insertion order. Copying builds a new vector,
 * while Share and moving pass the pointer on. Add checks through ContainsKey and Find to keep
 * names unique, and Set does its own scan to the same end. The methods dereference data_
 * unchecked, so a handle must hold a table even when empty or moved from.
 */
#include "services/analytics/analytic_parameters.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

std::string AnalyticValue::ToString() const {
    return std::visit(
        [](auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The bool case has to come before the general one, since fmt would write true as
            // "true" instead of "True".
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, std::nullptr_t>)
                return std::string();
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else
                return fmt::format("{}", v);
        },
        value_);
}

AnalyticParameters::AnalyticParameters() : data_(std::make_shared<std::vector<Entry>>()) {}

AnalyticParameters::AnalyticParameters(const AnalyticParameters& other)
    : data_(std::make_shared<std::vector<Entry>>(*other.data_)) {}

AnalyticParameters& AnalyticParameters::operator=(const AnalyticParameters& other) {
    // A fresh table, as a copy is: a held handle on the old one keeps seeing the old one.
    if (data_ != other.data_) data_ = std::make_shared<std::vector<Entry>>(*other.data_);
    return *this;
}

AnalyticParameters::AnalyticParameters(AnalyticParameters&& other)
    : data_(std::exchange(other.data_, std::make_shared<std::vector<Entry>>())) {}

AnalyticParameters& AnalyticParameters::operator=(AnalyticParameters&& other) {
    if (this != &other) data_ = std::exchange(other.data_, std::make_shared<std::vector<Entry>>());
    return *this;
}

AnalyticParameters AnalyticParameters::Share() const { return AnalyticParameters(data_); }

AnalyticParameters::AnalyticParameters(std::initializer_list<Entry> entries)
    : AnalyticParameters() {
    // A repeated name keeps its first value: {"a", 1}, {"a", 2} gives a table with a = 1.
    for (auto& e : entries) Add(e.first, e.second);
}

bool AnalyticParameters::Add(const std::string& name, AnalyticValue value) {
    if (ContainsKey(name)) return false;
    data_->emplace_back(name, std::move(value));
    return true;
}

// A replaced value keeps its place in the order; a new name goes to the end.
void AnalyticParameters::Set(const std::string& name, AnalyticValue value) {
    for (auto& e : *data_)
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    data_->emplace_back(name, std::move(value));
}

bool AnalyticParameters::ContainsKey(const std::string& name) const {
    return Find(name) != nullptr;
}

// The pointer leads into the vector, so an append or a removal can leave it dangling.
const AnalyticValue* AnalyticParameters::Find(const std::string& name) const {
    for (auto& e : *data_)
        if (e.first == name) return &e.second;
    return nullptr;
}

bool AnalyticParameters::Remove(const std::string& name) {
    auto it =
        std::find_if(data_->begin(), data_->end(), [&](auto& e) { return e.first == name; });
    if (it == data_->end()) return false;
    data_->erase(it);
    return true;
}

void AnalyticParameters::AddRangeSkipExisting(const AnalyticParameters& other) {
    // A copy first: the other table may be this one.
    const std::vector<Entry> source = *other.data_;
    for (auto& e : source) Add(e.first, e.second);
}
