/*
 * Registers two small enumerations and reads values back by type name and position. The successful
 * lookups run first and must leave the log empty; the refused ones follow, each with its own
 * report.
 */
#include "core/util/serializable_enum.h"

#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace Testing::Enums {
// The values differ from the positions, so confusing the two shows at once: position 1 is Medium,
// whose value is 20.
enum class Shade { Light = 10, Medium = 20, Dark = 30 };
enum class Other { Only = 0 };
}  // namespace Testing::Enums

// The specialisation has to appear before RegisterType<Shade> is used, since that call
// instantiates the names table.
template <>
struct engine::EnumNames<Testing::Enums::Shade> {
    static const EnumTable& Get() {
        static const EnumTable table{{{"Light", 10}, {"Medium", 20}, {"Dark", 30}}};
        return table;
    }
};
template <>
struct engine::EnumNames<Testing::Enums::Other> {
    static const EnumTable& Get() {
        static const EnumTable table{{{"Only", 0}}};
        return table;
    }
};

namespace {

using Testing::Enums::Other;
using Testing::Enums::Shade;
using Utilities::SerializableEnum;

TEST(SerializableEnumTest, ReadsThePositionInTheNamedTypesValues) {
    engine::testing::ExpectError expected1("SerializableEnum: no enumeration named \"NoSuchType\"");
    engine::testing::ExpectError expected2(
        "SerializableEnum: \"Testing.Enums.Other\" is not the enumeration asked for");
    engine::testing::ExpectError expected3("SerializableEnum: Shade has no value at position 3");
    engine::testing::ExpectError expected4("SerializableEnum: Shade has no value at position -1");
    engine::testing::TestWorld world;
    SerializableEnum::RegisterType<Shade>("Testing.Enums.Shade");
    SerializableEnum::RegisterType<Other>("Testing.Enums.Other");

    // A position, not a value; by the full name, or by the bare one when the full one is not
    // known.
    EXPECT_EQ(SerializableEnum(1, "Testing.Enums.Shade").As<Shade>(), Shade::Medium);
    // The full name is not registered, so the part after the last dot, "Shade", decides, and
    // position 2 gives Dark.
    EXPECT_EQ(SerializableEnum(2, "Moved.Elsewhere.Shade").As<Shade>(), Shade::Dark);
    EXPECT_EQ(SerializableEnum(0, "Shade").As<Shade>(), Shade::Light);
    // Checked before the refusals, so the single reports counted below can only come from the
    // loop.
    EXPECT_EQ(world.log().Count("SerializableEnum"), 0);

    // An unknown type, another type than asked, and a position past the values read as none.
    const std::pair<SerializableEnum, const char*> refused[] = {
        {SerializableEnum(0, "NoSuchType"), "no enumeration named"},
        {SerializableEnum(0, "Testing.Enums.Other"), "not the enumeration asked for"},
        {SerializableEnum(3, "Shade"), "no value at position 3"},
        {SerializableEnum(-1, "Shade"), "no value at position -1"}};
    // The four cases stop ValueOf at different points: an unknown name, a type mismatch, a
    // position equal to the entry count, and a negative position.
    for (auto& [value, report] : refused) {
        SCOPED_TRACE(report);
        EXPECT_EQ(value.As<Shade>(), std::nullopt);
        // The fragments do not overlap, so each count of 1 belongs to its own case.
        EXPECT_EQ(world.log().Count(report), 1);
    }
}

}  // namespace
