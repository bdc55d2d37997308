#include "services/analytics/analytic_parameters.h"

#include <fmt/format.h>

#include <algorithm>

std::string AnalyticValue::ToString() const {
    return std::visit(
        [](auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else
                return fmt::format("{}", v);
        },
        value_);
}

AnalyticParameters::AnalyticParameters(std::initializer_list<Entry> entries) {
    for (auto& e : entries) Add(e.first, e.second);
}

bool AnalyticParameters::Add(const std::string& name, AnalyticValue value) {
    if (ContainsKey(name)) return false;
    entries_.emplace_back(name, std::move(value));
    return true;
}

void AnalyticParameters::Set(const std::string& name, AnalyticValue value) {
    for (auto& e : entries_)
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(name, std::move(value));
}

bool AnalyticParameters::ContainsKey(const std::string& name) const {
    return Find(name) != nullptr;
}

const AnalyticValue* AnalyticParameters::Find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}

bool AnalyticParameters::Remove(const std::string& name) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == name; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void AnalyticParameters::AddRangeSkipExisting(const AnalyticParameters& other) {
    for (auto& e : other.entries_) Add(e.first, e.second);
}
