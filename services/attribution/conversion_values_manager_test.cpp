/*
 * Checks the revenue tables, the lookup in them, the fetch and receipt of replacements, and the
 * text form in which they are stored. Most tests install a table by fetching for a country, then
 * feed in revenue or a document and read the result from the mapping, the stored preferences or
 * the recorded service calls. Documents are handed straight to the manager instead of coming back
 * from the store. GB, a tier 4 country, is the usual choice because that tier's entries are whole
 * and half hundredths, so the expected values can be worked out by hand.
 */
#include "services/attribution/conversion_values_manager.h"

#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/comma_decimal_locale.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "services/boot/routine_host.h"
#include "services/location/ip_location.h"
#include "services/testing/recording_services.h"

namespace {

using BIToBCOverFirestore::ConversionValuesManager;
using engine::PlayerPrefs;
using engine::testing::ExpectError;
using services::testing::RecordingServices;
using Floats = std::vector<float>;
using Properties = std::vector<std::pair<std::string, std::string>>;

class ConversionValuesManagerTest : public ::testing::Test {
protected:
    // Declared first, so it exists before the services and the manager are made and outlives them
    // both.
    engine::testing::TestWorld tw;
    RecordingServices services;
    ConversionValuesManager manager;

    // Returns the live list, so a test can clear it and later see what was added since.
    Properties& sent() { return services.analytics().userProperties; }
    // Takes 1 to 8 only: the pointer is followed without a check, and other numbers give null.
    const Floats& Tier(int tier) {
        return *ConversionValuesManager::EmbeddedTierConversionMapping(tier);
    }
};

TEST_F(ConversionValuesManagerTest, BuiltInTablesAreAscendingFromZeroAndKeepTheKnownRows) {
    for (int tier = 1; tier <= ConversionValuesManager::kTierCount; ++tier) {
        const Floats& t = Tier(tier);
        ASSERT_EQ(t.size(), 63u) << "tier " << tier;
        EXPECT_EQ(t.front(), 0.f) << "tier " << tier;
        // The order must be strict. With two equal entries the lookup would step past the first,
        // and its conversion value could not be reached.
        for (std::size_t i = 1; i < t.size(); ++i)
            EXPECT_LT(t[i - 1], t[i]) << "tier " << tier << " at " << i;
        if (tier > 1) {
            EXPECT_LT(t.back(), Tier(tier - 1).back()) << "tiers in order";
        }
    }
    // Compared as exact floats. The tier 1 ends are 56, 58 and 60 units of 1.85, that is 103.6,
    // 107.3 and 111, and they match because the tables are scaled in double and rounded once.
    const struct {
        int tier;
        Floats first, last;
    } known[] = {
        {1, {0, 1.85f, 3.7f, 5.55f}, {103.6f, 107.3f, 111.0f}},
        {4, {0, 1, 2, 3}, {56, 58, 60}},
        {7, {0, 0.25f, 0.5f}, {14.0f, 14.5f, 15.0f}},
    };
    for (const auto& k : known) {
        const Floats& t = Tier(k.tier);
        EXPECT_EQ(Floats(t.begin(), t.begin() + k.first.size()), k.first) << "tier " << k.tier;
        EXPECT_EQ(Floats(t.end() - k.last.size(), t.end()), k.last) << "tier " << k.tier;
    }
    EXPECT_EQ(ConversionValuesManager::EmbeddedTierConversionMapping(0), nullptr);
    EXPECT_EQ(ConversionValuesManager::EmbeddedTierConversionMapping(9), nullptr);
}

TEST_F(ConversionValuesManagerTest, CountriesMapToTheirTiersAndOnlyKnownCodesHaveOne) {
    // CA, AT, NP, BO and SZ close their rows, where no space follows the code, and GG opens one.
    // The entries without a tier show that the match is exact: lower case, a longer code and the
    // "-" of a country not yet looked up all find nothing.
    const struct {
        const char* code;
        std::optional<int> tier;
    } cases[] = {{"US", 1},  {"JP", 2}, {"CA", 3},   {"AT", 4}, {"TR", 5},
                 {"NP", 6},  {"BO", 7}, {"GG", 8},   {"CG", 8}, {"SZ", 8},
                 {"us", {}}, {"-", {}}, {"USA", {}}, {"", {}},  {"XX", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ConversionValuesManager::TierOf(c.code), c.tier) << c.code;

    // Indexed by tier, so slot 0 stays unused. A code repeated from an earlier row keeps its
    // earlier tier and would leave the later row's count short.
    int perTier[9] = {};
    for (const auto& [code, tier] : ConversionValuesManager::CountryToTiers()) {
        EXPECT_EQ(code.size(), 2u) << code;
        ++perTier[tier];
    }
    EXPECT_EQ(perTier[1], 1);
    EXPECT_EQ(perTier[4], 8);
    EXPECT_EQ(perTier[8], 112) << "no code listed twice or lost";
}

TEST_F(ConversionValuesManagerTest, RevenueFindsTheLastEntryNotAboveItInHundredths) {
    // Asked before any fetch, while the mapping is still empty.
    EXPECT_EQ(manager.FindConversionValueByRange(5.0), 0) << "no mapping yet";
    manager.FetchConversionMapping("GB");  // tier 4
    // In this table 0.035 is 3.5 hundredths, the first half step, at index 4, while 0.0349 still
    // falls on 3. Revenue of 0.59 lies between the last entries, 58 and 60, and gives 61. A
    // negative sum gives 0, and a sum far beyond the table stays at 62.
    const struct {
        double ltv;
        int value;
    } cases[] = {
        {-1.0, 0},   {0.0, 0},   {0.0099, 0}, {0.01, 1},    {0.0299, 2}, {0.03, 3},
        {0.0349, 3}, {0.035, 4}, {0.59, 61},  {0.5999, 61}, {0.6, 62},   {1000.0, 62},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.FindConversionValueByRange(c.ltv), c.value) << c.ltv;
}

TEST_F(ConversionValuesManagerTest, TheValueOnlyGrowsAndEachRiseIsStoredAnnouncedAndSent) {
    manager.FetchConversionMapping("GB");
    int changes = 0;
    ConversionValuesManager::ConversionValueChanged().Add([&] { ++changes; });
    // Drops anything recorded so far, so the list compared below holds just what the revenue
    // changes send.
    sent().clear();

    manager.OnUserLTVChanged(0.03);
    EXPECT_EQ(manager.CurrentConversionValue(), 3);
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(ConversionValuesManager::kCurrentConversionValueKey, -1), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sent(), (Properties{{"BC_ConversionValue", "3"}}));

    // These look up as 2, 3 and 0. The equal one matters as much as the lower ones: a repeated 3
    // must not be announced or sent a second time.
    for (double lower : {0.0299, 0.03, 0.0}) manager.OnUserLTVChanged(lower);
    EXPECT_EQ(manager.CurrentConversionValue(), 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sent().size(), 1u);

    // 200 hundredths lies above the top entry of 60, so the value jumps from 3 to 62 in one
    // change, with one announcement rather than one per step passed.
    manager.OnUserLTVChanged(2.0);
    EXPECT_EQ(manager.CurrentConversionValue(), 62);
    EXPECT_EQ(PlayerPrefs::GetInt(ConversionValuesManager::kCurrentConversionValueKey, -1), 62);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sent().back(), (std::pair<std::string, std::string>{"BC_ConversionValue", "62"}));
}

TEST_F(ConversionValuesManagerTest, EachRunStartsAtZeroWhateverWasStored) {
    PlayerPrefs::SetInt(ConversionValuesManager::kCurrentConversionValueKey, 40);
    ConversionValuesManager fresh;
    EXPECT_EQ(fresh.CurrentConversionValue(), 0);
    fresh.FetchConversionMapping("GB");
    // The new value 1 is higher than this run's 0, so it replaces the stored 40. The stored copy
    // can therefore go down between runs although the value never falls within one.
    fresh.OnUserLTVChanged(0.01);
    EXPECT_EQ(fresh.CurrentConversionValue(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ConversionValuesManager::kCurrentConversionValueKey), 1);
}

TEST_F(ConversionValuesManagerTest, FetchingUsesTheStoredTableOverTheBuiltInAndAsksTheStore) {
    // Stored under tier 2 and found through JP. Its three entries replace the mapping whole; they
    // are not merged into the 63 built-in ones.
    PlayerPrefs::SetString(ConversionValuesManager::OverwrittenTierKey(2), "0|10|20.5");
    manager.FetchConversionMapping("JP");
    EXPECT_EQ(manager.mapping().MappingValues, (Floats{0, 10, 20.5f}));

    // Nothing is stored for tier 1, so this also shows that the table of the earlier country does
    // not linger.
    manager.FetchConversionMapping("US");
    EXPECT_EQ(manager.mapping().MappingValues, Tier(1));

    // A country without a tier keeps the mapping, and is asked for all the same.
    manager.FetchConversionMapping("ZZ");
    EXPECT_EQ(manager.mapping().MappingValues, Tier(1));

    auto asked = sdk::ServiceRecords::Calls("document-store", "Request");
    ASSERT_EQ(asked.size(), 3u);
    // The country code names the collection, while the document and its identifier are the same
    // for all countries.
    const char* collections[] = {"JP", "US", "ZZ"};
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i]["args"]["collection"], collections[i]);
        EXPECT_EQ(asked[i]["args"]["document"], "ConversionMapping");
        EXPECT_EQ(asked[i]["args"]["documentIdentifier"], "ConversionMapping");
        EXPECT_EQ(asked[i]["args"]["forceServer"], true);
    }
}

TEST_F(ConversionValuesManagerTest, AnUnreadableStoredTableFallsBackToTheBuiltInOne) {
    // The comma ends the number after the 1 and the rest is left unread. The readable "2" behind
    // it does not help: a table is taken whole or not at all.
    PlayerPrefs::SetString(ConversionValuesManager::OverwrittenTierKey(4), "1,5|2");
    ExpectError expected("ConversionMapping stored for tier 4 is unreadable");
    manager.FetchConversionMapping("DE");
    EXPECT_EQ(manager.mapping().MappingValues, Tier(4));
}

TEST_F(ConversionValuesManagerTest, AReceivedTableReplacesADifferentMappingForATierCountry) {
    manager.FetchConversionMapping("GB");
    // Listed out of order to show that a value's place comes from the number in its key.
    const ConversionValuesManager::Document received =
        std::map<std::string, double>{{"cv_2", 4.5}, {"cv_0", 0}, {"cv_1", 2.25}};
    const std::string key = ConversionValuesManager::OverwrittenTierKey(4);

    // The table is valid and differs from the mapping, so the missing tier alone keeps it from
    // being installed and stored.
    manager.OnValuesReceived(received, "ZZ");
    EXPECT_EQ(manager.mapping().MappingValues, Tier(4)) << "a country without a tier";
    EXPECT_FALSE(PlayerPrefs::HasKey(key));

    manager.OnValuesReceived(received, "GB");
    EXPECT_EQ(manager.mapping().MappingValues, (Floats{0, 2.25f, 4.5f}));
    EXPECT_EQ(PlayerPrefs::GetString(key), "0|2.25|4.5");

    // The same table again stores nothing.
    PlayerPrefs::DeleteKey(key);
    manager.OnValuesReceived(received, "GB");
    EXPECT_FALSE(PlayerPrefs::HasKey(key));

    // Stored for the tier, it is what the next fetch uses.
    ConversionValuesManager next;
    PlayerPrefs::SetString(key, "0|2.25|4.5");
    // AT is another tier 4 country, so it picks up the table that was received for GB.
    next.FetchConversionMapping("AT");
    EXPECT_EQ(next.mapping().MappingValues, (Floats{0, 2.25f, 4.5f}));
}

TEST_F(ConversionValuesManagerTest, AReceivedTableIsFiledUnderTheCountryTheLookupObtained) {
    namespace loc = Vantorix::Bramblecast::IPLocation;
    manager.FetchConversionMapping("GB");
    const ConversionValuesManager::Document received =
        std::map<std::string, double>{{"cv_0", 0}, {"cv_1", 3}};
    // The lookup still reports "-", which has no tier. The earlier fetch for GB does not count,
    // because the country is taken from the lookup.
    manager.OnValuesReceived(received);
    EXPECT_EQ(manager.mapping().MappingValues, Tier(4)) << "no country yet: no tier";

    // The lookup has no service hosts here; the first impression brings the country.
    loc::IPLocation::FetchCountry(tw.MakeWith<RoutineHost>("Host"));
    sdk::ImpressionData impression;
    impression.country = "GB";
    sdk::Mediation::Events().OnImpressionTrackedEvent.Raise("unit", impression);
    // The same document as before is now accepted, the country being the one thing that changed.
    manager.OnValuesReceived(received);
    EXPECT_EQ(manager.mapping().MappingValues, (Floats{0, 3}));
    EXPECT_EQ(PlayerPrefs::GetString(ConversionValuesManager::OverwrittenTierKey(4)), "0|3");
}

TEST_F(ConversionValuesManagerTest, AMissingDocumentChangesNothing) {
    manager.FetchConversionMapping("GB");
    ExpectError expected("ConversionMapping Fetching is failed!");
    manager.OnValuesReceived(std::nullopt, "GB");
    // Text that is not JSON reads as none, so it takes the same path and logs the same error as
    // the missing document above.
    manager.OnValuesReceived(ConversionValuesManager::ReadDocument("not json"), "GB");
    EXPECT_EQ(manager.mapping().MappingValues, Tier(4));
}

TEST_F(ConversionValuesManagerTest, MalformedKeysAreSkippedNeverWrittenOutOfRange) {
    // In order: no underscore, nothing after it, a letter, a sign, a fraction, a leading space, an
    // index equal to the list size of 6, and a number too large for the index type.
    const char* malformed[] = {"cv",     "cv_",   "cv_x", "cv_-1",
                               "cv_1.5", "cv_ 1", "cv_6", "cv_99999999999999999999"};
    for (const char* bad : malformed) {
        SCOPED_TRACE(bad);
        // A new manager starts with an empty mapping, so the received list differs from it and is
        // installed. Reusing one would compare equal after the first key and hide whether the
        // later lists were built correctly.
        ConversionValuesManager m;
        std::map<std::string, double> doc{
            {"a_0", 1}, {"b_1", 2}, {"c_2", 3}, {"d_3", 4}, {"e_4", 5}};
        // The malformed key counts towards the length, which makes six entries, but its 7 must not
        // appear anywhere in the list.
        doc[bad] = 7;
        ExpectError expected(std::string("ConversionMapping key \"") + bad + "\"");
        m.OnValuesReceived(doc, "US");
        // The list is as long as the document; the skipped entry's place stays 0.
        EXPECT_EQ(m.mapping().MappingValues, (Floats{1, 2, 3, 4, 5, 0}));
    }
    // The text before the last "_" is free, underscores and all.
    manager.OnValuesReceived(std::map<std::string, double>{{"tier_a_1", 2}, {"_0", 1}}, "US");
    EXPECT_EQ(manager.mapping().MappingValues, (Floats{1, 2}));
}

TEST_F(ConversionValuesManagerTest, DocumentsAreJsonObjectsOfNumbers) {
    auto doc = ConversionValuesManager::ReadDocument(R"({"cv_0": 0, "cv_1": 1.5})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(*doc, (std::map<std::string, double>{{"cv_0", 0}, {"cv_1", 1.5}}));
    // Valid JSON, but an array has no keys to take an index from, so it is refused like the empty
    // text below.
    EXPECT_FALSE(ConversionValuesManager::ReadDocument("[1, 2]"));
    EXPECT_FALSE(ConversionValuesManager::ReadDocument(""));
    ExpectError expected("ConversionMapping value of \"cv_1\" is not a number");
    // The number in quotes is not converted: its entry is dropped with an error and the rest of
    // the document is kept.
    doc = ConversionValuesManager::ReadDocument(R"({"cv_0": 0, "cv_1": "1.5"})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->size(), 1u);
}

TEST_F(ConversionValuesManagerTest, TablesSerialiseToBarJoinedDecimalsAndBack) {
    // Picks the awkward cases: fractions with no exact binary form, a whole number that must come
    // out without ".0", and one small enough to be written with an exponent, which has to read
    // back too.
    const Floats values{0, 1.85f, 3.7f, 111.0f, 0.1f, 1e-7f};
    const std::string text = ConversionValuesManager::Serialize(values);
    EXPECT_EQ(text, "0|1.85|3.7|111|0.1|1e-07");
    EXPECT_EQ(ConversionValuesManager::DeSerialize(text), values);
    // Exact equality over the full tables matters because a received table is compared with the
    // mapping, which may have been read from stored text. A rounding difference would make equal
    // tables look different.
    for (int tier = 1; tier <= ConversionValuesManager::kTierCount; ++tier)
        EXPECT_EQ(
            ConversionValuesManager::DeSerialize(ConversionValuesManager::Serialize(Tier(tier))),
            Tier(tier));
    // Leading, trailing and doubled bars leave an empty piece. "1 |2" fails on the space, and
    // "nan" and "inf" are refused for not being finite although they parse as floats.
    for (const char* bad : {"", "1|", "|1", "1||2", "1,5", "a", "1|2|x", "1 |2", "nan", "inf"})
        EXPECT_FALSE(ConversionValuesManager::DeSerialize(bad)) << bad;
}

TEST_F(ConversionValuesManagerTest, TablesSerialiseWithPointsUnderACommaDecimalLocale) {
    engine::testing::CommaDecimalLocale comma;
    // Skipped with a reason where the locale cannot be set, since the checks would then pass
    // without testing anything.
    if (!comma.active()) GTEST_SKIP() << comma.reason();
    EXPECT_EQ(ConversionValuesManager::Serialize({0.5f, 1.85f, 14.25f}), "0.5|1.85|14.25");
    EXPECT_EQ(ConversionValuesManager::DeSerialize("0.5|1.85|14.25"),
              (Floats{0.5f, 1.85f, 14.25f}));
    // Even while the process writes decimals with a comma, stored text must not be read that way,
    // or the same text would mean different tables on different devices.
    EXPECT_FALSE(ConversionValuesManager::DeSerialize("0,5"));
}

}  // namespace
