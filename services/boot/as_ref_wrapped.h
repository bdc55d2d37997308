#pragma once
// A shared box around one value: every copy of the box sees, and changes, the same value.
#include <memory>
#include <utility>

template <typename T>
class AsRefWrapped {
public:
    AsRefWrapped(T value = T()) : box_(std::make_shared<T>(std::move(value))) {}

    T& Value() { return *box_; }
    const T& Value() const { return *box_; }
    operator const T&() const { return *box_; }
    void Set(T value) { *box_ = std::move(value); }

private:
    std::shared_ptr<T> box_;
};
