#pragma once
// Multicast event with the semantics of a managed-language delegate: handlers run in subscription
// order over the list as it stood when the raise began, so a handler may add or remove handlers
// (itself included) and raise the event again without disturbing the raise in progress.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Identity of a bound member function, so that Remove(this, &C::M) finds what Add(this, &C::M) made.
struct MethodKey {
    std::array<unsigned char, 32> bytes{};
    bool set = false;
    template <typename M>
    static MethodKey Of(M method) {
        static_assert(sizeof(M) <= 32);
        MethodKey k;
        std::memcpy(k.bytes.data(), &method, sizeof(M));
        k.set = true;
        return k;
    }
    bool operator==(const MethodKey& o) const { return set == o.set && bytes == o.bytes; }
};
uint64_t NextEventTokenId();
}  // namespace detail

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Events are members of their raisers; a copy would silently split the listener list.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler fn, const void* owner = nullptr) {
        return AddEntry(std::move(fn), owner, detail::MethodKey{});
    }

    template <typename C, typename R, typename... P>
    EventToken Add(C* object, R (C::*method)(P...)) {
        return AddEntry([object, method](Args... a) { (object->*method)(a...); }, object,
                        detail::MethodKey::Of(method));
    }

    // Removes the most recent matching subscription, as `-=` does; an absent one is harmless.
    template <typename C, typename R, typename... P>
    bool Remove(C* object, R (C::*method)(P...)) {
        auto key = detail::MethodKey::Of(method);
        return RemoveLastIf([&](const Entry& e) { return e.owner == object && e.key == key; });
    }

    bool Remove(EventToken token) {
        if (!token) return false;
        return RemoveLastIf([&](const Entry& e) { return e.id == token.id; });
    }

    // Removes every subscription made on behalf of `owner`.
    void RemoveOwner(const void* owner) {
        if (!entries_ || !owner) return;
        auto next = std::make_shared<List>();
        for (auto& e : *entries_)
            if (e.owner != owner) next->push_back(e);
        entries_ = std::move(next);
    }

    void Clear() { entries_.reset(); }

    bool HasListeners() const { return entries_ && !entries_->empty(); }
    int Count() const { return entries_ ? static_cast<int>(entries_->size()) : 0; }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = entries_;
        if (!snapshot) return;
        for (auto& e : *snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        uint64_t id;
        Handler fn;
        const void* owner;
        detail::MethodKey key;
    };
    using List = std::vector<Entry>;

    EventToken AddEntry(Handler fn, const void* owner, detail::MethodKey key) {
        auto next = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        uint64_t id = detail::NextEventTokenId();
        next->push_back(Entry{id, std::move(fn), owner, key});
        entries_ = std::move(next);
        return EventToken{id};
    }

    template <typename Pred>
    bool RemoveLastIf(Pred pred) {
        if (!entries_) return false;
        for (size_t i = entries_->size(); i-- > 0;) {
            if (pred((*entries_)[i])) {
                auto next = std::make_shared<List>(*entries_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                entries_ = std::move(next);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<const List> entries_;
};

}  // namespace engine
