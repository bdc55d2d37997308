#pragma once
// Small list and string helpers shared by the game core, the minigames and the meta game.
// Every random choice draws from Utilities::Random.
#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/util/random.h"
#include "engine/core/log.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace Utilities {

class Extensions {
public:
    template <typename T>
    using Weight = std::function<float(const T&)>;

    // A random element, optionally taken out of the list, optionally weighted. An empty list is
    // reported and gives T's default value.
    template <typename T>
    static T PickRandom(std::vector<T>& itemList, bool shouldItemBeRemoved = false,
                        const Weight<T>& probabilityGetterFunction = nullptr) {
        if (itemList.empty()) {
            engine::Log::Error("PickRandom() --> There is no item in the list!");
            return T{};
        }
        int index = probabilityGetterFunction
                        ? PickRandomIndexWithProbability(itemList, probabilityGetterFunction)
                        : Random::Range(0, static_cast<int>(itemList.size()));
        T item = itemList[static_cast<size_t>(index)];
        if (shouldItemBeRemoved) itemList.erase(itemList.begin() + index);
        return item;
    }

    // The first index whose running weight reaches total x r, r uniform in [0, 1]; all weights
    // 0 fall back to a uniform index.
    template <typename T>
    static int PickRandomIndexWithProbability(const std::vector<T>& itemList,
                                              const Weight<T>& probabilityGetterFunction) {
        const int count = static_cast<int>(itemList.size());
        if (count == 0) return 0;
        float total = 0.f;
        for (auto& item : itemList) total += probabilityGetterFunction(item);
        if (total == 0.f) return Random::Range(0, count);
        const float target = total * Random::Value();
        float running = 0.f;
        for (int i = 0; i < count; ++i) {
            running += probabilityGetterFunction(itemList[static_cast<size_t>(i)]);
            if (target <= running) return i;
        }
        // Rounding can leave the sum a hair short of total x 1: that draw belongs to the end.
        return count - 1;
    }

    // Draws through the whole list without repeats, then starts over.
    template <typename T>
    static T PickRandomNoRepeat(const std::vector<T>& originalList, std::vector<T>& tempList,
                                const std::vector<T>& excludedItemsForRefill = {}) {
        RefillNoneRepeatingListIfItIsEmpty(originalList, tempList, excludedItemsForRefill);
        return PickRandom(tempList, true);
    }

    template <typename T>
    static void RefillNoneRepeatingListIfItIsEmpty(
        const std::vector<T>& originalList, std::vector<T>& tempList,
        const std::vector<T>& excludedItemsForRefill = {}) {
        if (!tempList.empty()) return;
        tempList.insert(tempList.end(), originalList.begin(), originalList.end());
        for (auto& excluded : excludedItemsForRefill) {
            auto it = std::find(tempList.begin(), tempList.end(), excluded);
            if (it != tempList.end()) tempList.erase(it);
        }
    }

    // A shuffled copy, cut to elementsCount (all of it when the list is shorter).
    template <typename T>
    static std::vector<T> GetRandomElements(const std::vector<T>& list, int elementsCount) {
        std::vector<std::pair<uint32_t, size_t>> keyed;
        keyed.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) keyed.emplace_back(Random::Next(), i);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<T> out;
        const size_t take = elementsCount <= 0 ? 0 : std::min(keyed.size(), size_t(elementsCount));
        for (size_t i = 0; i < take; ++i) out.push_back(list[keyed[i].second]);
        return out;
    }

    // The first element with the smallest filter value; values at or above float's largest
    // finite value never win.
    template <typename T>
    static T Min(const std::vector<T>& itemList,
                 const std::function<float(const T&)>& filterFunction) {
        if (itemList.empty()) {
            engine::Log::Error("Min --> There is no item in the list!");
            return T{};
        }
        float best = std::numeric_limits<float>::max();
        const T* chosen = nullptr;
        for (auto& item : itemList) {
            float v = filterFunction(item);
            if (v < best) {
                best = v;
                chosen = &item;
            }
        }
        return chosen ? *chosen : T{};
    }

    template <typename T>
    static int CheckCountOfItem(const std::vector<T>& itemList, const T& item) {
        return static_cast<int>(std::count(itemList.begin(), itemList.end(), item));
    }

    template <typename T>
    static bool CompareTwo(const T& x, const T& y) {
        return x == y;
    }

    template <typename T>
    static void DoForAll(std::vector<T>& list, const std::function<void(T&)>& action) {
        for (auto& item : list) action(item);
    }

    template <typename T>
    static void AddRange(std::deque<T>& queue, const std::vector<T>& items) {
        for (auto& item : items) queue.push_back(item);
    }

    template <typename T>
    static void PutFront(std::deque<T>& queue, const T& item) {
        queue.push_front(item);
    }

    template <typename T>
    static void PutFront(std::deque<T>& queue, const std::vector<T>& items) {
        queue.insert(queue.begin(), items.begin(), items.end());
    }

    template <typename E>
    static std::vector<int> ConvertListValuesToInt(const std::vector<E>& list) {
        std::vector<int> out;
        out.reserve(list.size());
        for (auto v : list) out.push_back(static_cast<int>(v));
        return out;
    }

    template <typename E>
    static std::vector<E> ConvertIntegerListValuesToEnum(const std::vector<int>& list) {
        std::vector<E> out;
        out.reserve(list.size());
        for (int v : list) out.push_back(static_cast<E>(v));
        return out;
    }

    // Empty entries are skipped; an entry that is not a whole number fails the whole list.
    static std::optional<std::vector<int>> ParseStringListValuesToInts(
        const std::vector<std::string>& list);
    // Every entry must parse.
    static std::optional<std::vector<float>> ParseStringListValuesToFloats(
        const std::vector<std::string>& list);

    static int CountOf(const std::string& str, char target);
    // Kept for its callers' sake: it copies, it does not reverse.
    static std::string Reverse(const std::string& str);
    static void ResetTransformExtension(engine::Transform* transform);
    // Spreadsheet-column arithmetic on capital letters: Z + 1 = AA, AZ + 1 = BA. A source with
    // anything but A-Z, or a result below A, gives the source back.
    static std::string UpperCaseAlphabeticAddition(const std::string& sourceString, int amount);
    // Runs split where the letter case flips.
    static std::vector<std::string> SeparateCamelCaseWise(const std::string& originalString);
    static engine::Vector3 XY_TO_XZ(const engine::Vector2& v) { return {v.x, 0.f, v.y}; }
};

}  // namespace Utilities
