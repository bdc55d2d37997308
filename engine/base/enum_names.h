#pragma once
// Enumeration names, kept apart from the reflection that reads them so that any module can name
// its enumerations without depending on content loading.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Names for an enumeration, so content can write "Linear" instead of 0. Specialise
//     template <> struct EnumNames<MyEnum> { static const EnumTable& Get(); };
// An enumeration without names is read and written as its integer value.
struct EnumTable {
    std::vector<std::pair<std::string, int>> entries;
    const std::string* NameOf(int v) const {
        for (auto& e : entries)
            if (e.second == v) return &e.first;
        return nullptr;
    }
    const int* ValueOf(const std::string& n) const {
        for (auto& e : entries)
            if (e.first == n) return &e.second;
        return nullptr;
    }
};
template <typename E>
struct EnumNames;  // no definition: the enum has no names

template <typename E, typename = void>
struct HasEnumNames : std::false_type {};
template <typename E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::Get())>> : std::true_type {};

}  // namespace engine
