#pragma once
// Multicast event with the semantics of a managed-language delegate: handlers run in subscription
// order over the list as it stood when the raise began, so a handler may add or remove handlers
// (itself included) and raise the event again without disturbing the raise in progress.
//
// A subscription made by or on behalf of an engine object (a bound method of a component, or a
// handler whose owner is one) holds that object's handle, not its address: once the object is
// destroyed the subscription is skipped, and the raise that finds it dead drops it. A destroyed
// subscriber that forgot to unsubscribe is therefore never called. Subscribers that are not
// engine objects are held by address and must remove themselves before they die.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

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
        return AddEntry(std::move(fn), owner, detail::MethodKey{}, false, ObjectId{});
    }
    // An engine object's handler lives as long as its owner does.
    template <typename O, typename = std::enable_if_t<std::is_base_of_v<Object, O>>>
    EventToken Add(Handler fn, O* owner) {
        if (!owner) return AddEntry(std::move(fn), nullptr, detail::MethodKey{}, false, ObjectId{});
        return AddEntry(std::move(fn), owner, detail::MethodKey{}, true, owner->id());
    }

    template <typename C, typename R, typename... P>
    EventToken Add(C* object, R (C::*method)(P...)) {
        bool guarded = false;
        ObjectId guard;
        if constexpr (std::is_base_of_v<Object, C>) {
            guarded = object != nullptr;
            if (object) guard = object->id();
        }
        return AddEntry([object, method](Args... a) { (object->*method)(a...); }, object,
                        detail::MethodKey::Of(method), guarded, guard);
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

    // Subscriptions whose object has died are not counted, dropped or not.
    bool HasListeners() const { return Count() > 0; }
    int Count() const {
        if (!entries_) return 0;
        int n = 0;
        for (auto& e : *entries_)
            if (e.Alive()) ++n;
        return n;
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = entries_;
        if (!snapshot) return;
        bool sawDead = false;
        // Liveness is checked at each call, so a handler that destroys a later subscriber
        // outright keeps that one from being called in the same raise.
        for (auto& e : *snapshot) {
            if (!e.Alive()) {
                sawDead = true;
                continue;
            }
            e.fn(args...);
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        uint64_t id;
        Handler fn;
        const void* owner;
        detail::MethodKey key;
        bool guarded;  // tied to the engine object `guard`
        ObjectId guard;
        bool Alive() const { return !guarded || Object::Resolve(guard) != nullptr; }
    };
    using List = std::vector<Entry>;

    EventToken AddEntry(Handler fn, const void* owner, detail::MethodKey key, bool guarded,
                        ObjectId guard) {
        auto next = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        uint64_t id = detail::NextEventTokenId();
        next->push_back(Entry{id, std::move(fn), owner, key, guarded, guard});
        entries_ = std::move(next);
        return EventToken{id};
    }

    // Works on the list as it stands after the raise, which handlers may have changed.
    void DropDead() const {
        if (!entries_) return;
        auto next = std::make_shared<List>();
        next->reserve(entries_->size());
        for (auto& e : *entries_)
            if (e.Alive()) next->push_back(e);
        entries_ = std::move(next);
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

    // Raising is const to its callers; dropping the dead along the way is bookkeeping.
    mutable std::shared_ptr<const List> entries_;
};

}  // namespace engine
