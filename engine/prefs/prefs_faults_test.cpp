// The store under faults: each case starts from a file holding the player's progress and checks
// that none of it is lost, moved aside or replaced by defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_store.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/faulty_vfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FaultyVfs;

// AValueThatMovedOnInTheFileIsNotOverwritten spells this key out in its SQL, so the two must
// change together.
const char* const kLevel = "__FISHLEVELSAVEKEY__";
const char* const kScore = "__SCORESAVEKEY__";
const char* const kKeys = "__REWARDEDKEYKEY__";
const char* const kSessions = "AppSessionCount";
const char* const kConfig = "ABTRC_ConfigID";

// Gives each test its own temporary directory, so that files moved aside, journals and copies can
// be looked for by name without meeting those of another test.
class PrefsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        FaultyVfs::Install();
        std::string tmpl = (fs::temp_directory_path() / "prefs-faults-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so tmpl holds the real directory name only after
        // this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        // The disk is given room again before the reset, since the reset drops the store
        // PlayerPrefs holds, and closing that may still write. The directory goes last, when that
        // store no longer has files in it.
        FaultyVfs::SetDiskFull(false);
        Statics::ResetAll();
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    // Level 35 and the rest of a player's record, cleanly closed.
    void WriteProgress() {
        // The store is local, so its connection closes on return and the journal is folded in. The
        // main file alone then holds the whole record, which the tests that can read nothing else
        // depend on.
        auto store = PrefsStore::Open(path_);
        ASSERT_FALSE(store->in_memory());
        store->SetInt(kLevel, 35);
        store->SetInt(kScore, 1500);
        store->SetInt(kKeys, 2);
        store->SetInt(kSessions, 57);
        store->SetString(kConfig, "B7");
    }
    // The defaults passed here differ from the stored values, so a key that was lost shows up as
    // -1 or "FirstTime" and can't pass for a real value.
    void ExpectProgress(const PrefsStore& store, int level = 35) {
        EXPECT_EQ(store.GetInt(kLevel, -1), level);
        EXPECT_EQ(store.GetInt(kScore, -1), 1500);
        EXPECT_EQ(store.GetInt(kKeys, -1), 2);
        EXPECT_EQ(store.GetInt(kSessions, -1), 57);
        EXPECT_EQ(store.GetString(kConfig, "FirstTime"), "B7");
    }
    PrefsStore::OpenOptions Faulty() {
        PrefsStore::OpenOptions o;
        o.vfs = FaultyVfs::kName;
        return o;
    }
    // Looks for the ".corrupt" part of the name that the store gives a damaged file when it
    // renames it. A lock or a full disk must not lead to that.
    bool NothingMovedAside() {
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt") != std::string::npos) return false;
        return true;
    }
    static int Errors(const LogCapture& log) {
        int n = 0;
        // The comparison adds 1 for an error line and 0 for any other.
        for (const auto& l : log.Lines()) n += l.level == LogLevel::Error;
        return n;
    }
    // A second connection, as another process would hold it.
    sqlite3* Other() {
        // Opened directly through SQLite with the default VFS, so it can hold locks or write rows
        // that the store itself would not write. The caller closes it.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        return db;
    }
    static void Sql(sqlite3* db, const char* sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        // SQLite allocates the message, so it is freed here; freeing null does nothing when the
        // statement succeeded.
        sqlite3_free(message);
    }

    fs::path dir_;
    std::string path_;
};

// Opening fails for lack of room, so the store runs from memory on the values it could read. The
// change made once there is room triggers the reconnect and carries the two earlier changes along
// with it.
TEST_F(PrefsFaults, DiskFullAtStartKeepsTheFileAndWritesOnceThereIsRoom) {
    engine::testing::ExpectError expected("Prefs: cannot use ");
    WriteProgress();
    FaultyVfs::SetDiskFull(true);
    LogCapture log;
    auto store = PrefsStore::Open(path_, Faulty());
    EXPECT_TRUE(store->in_memory());
    // The game starts from the player's progress, read from the file, not from level 0.
    ExpectProgress(*store);
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(log.Contains("disk"));
    EXPECT_TRUE(log.Contains(path_));

    // Each set tries to reconnect and fails. Sync returns before its logging in that case, so the
    // error count stays at the one line written by the open.
    store->SetInt(kLevel, 36);
    store->SetInt(kSessions, 58);
    EXPECT_TRUE(store->in_memory());
    EXPECT_TRUE(store->has_unsaved_changes());
    EXPECT_EQ(Errors(log), 1) << "one line per outage, not one per change";

    FaultyVfs::SetDiskFull(false);
    // No timer retries the file: this third set does. The file still holds the level 35 and
    // session count 57 read at the start, so 36 and 58 are accepted and go in with the date as one
    // transaction.
    store->SetString("LastSessionDate", "2026-12-27");
    EXPECT_FALSE(store->in_memory());
    EXPECT_FALSE(store->has_unsaved_changes());
    // Closed before reopening, so that the checks below read what reached the file and not this
    // store's memory.
    store.reset();

    EXPECT_TRUE(NothingMovedAside());
    auto reopened = PrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt(kLevel, -1), 36);
    EXPECT_EQ(reopened->GetInt(kSessions, -1), 58);
    EXPECT_EQ(reopened->GetString("LastSessionDate", ""), "2026-12-27");
    EXPECT_EQ(reopened->GetInt(kScore, -1), 1500);
}

// Here the connection is already open when the disk fills up, so it stays in use and the failed
// writes pile up as dirty keys.
TEST_F(PrefsFaults, DiskFullDuringPlayKeepsChangesUntilTheyFit) {
    engine::testing::ExpectError expected("Prefs: cannot save to ");
    WriteProgress();
    auto store = PrefsStore::Open(path_, Faulty());
    ASSERT_FALSE(store->in_memory());
    LogCapture log;
    FaultyVfs::SetDiskFull(true);
    store->SetInt(kLevel, 36);
    store->SetInt(kScore, 1600);
    // A deletion has to survive the outage too: it is remembered as a dirty key that has no value
    // in memory.
    store->DeleteKey(kKeys);
    store->Flush();
    // Proves that the fault was really hit; without it the test could pass with no write ever
    // refused.
    EXPECT_GT(FaultyVfs::refusedWrites(), 0);
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(log.Contains("full"));
    EXPECT_EQ(store->GetInt(kLevel, -1), 36);

    FaultyVfs::SetDiskFull(false);
    // One more change writes the whole backlog: level, score, the deleted key and the session
    // count.
    store->SetInt(kSessions, 58);
    EXPECT_FALSE(store->has_unsaved_changes());
    EXPECT_TRUE(log.Contains("takes writes again"));
    store.reset();

    auto reopened = PrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt(kLevel, -1), 36);
    EXPECT_EQ(reopened->GetInt(kScore, -1), 1600);
    EXPECT_FALSE(reopened->HasKey(kKeys));
    EXPECT_EQ(reopened->GetInt(kSessions, -1), 58);
}

TEST_F(PrefsFaults, LockHeldAtStartKeepsTheFile) {
    engine::testing::ExpectError expected("Prefs: cannot use ");
    WriteProgress();
    // Another process holds the whole file: not even reads get through.
    sqlite3* other = Other();
    // Exclusive locking mode together with the open transaction shuts out other connections,
    // readers included. The update matches no row, so the stored values stay as WriteProgress left
    // them.
    Sql(other, "PRAGMA locking_mode=EXCLUSIVE");
    Sql(other, "BEGIN EXCLUSIVE");
    Sql(other, "UPDATE prefs SET value = value WHERE key = 'none'");

    LogCapture log;
    auto store = PrefsStore::Open(path_);
    EXPECT_TRUE(store->in_memory());
    EXPECT_TRUE(log.Contains("locked"));
    EXPECT_EQ(Errors(log), 1);
    // What the main file holds is still read, so the game does not start at level 0.
    ExpectProgress(*store);
    store->SetInt(kLevel, 36);

    Sql(other, "COMMIT");
    sqlite3_close(other);
    // The lock is gone, so this set reconnects and also writes the level 36 that was waiting.
    store->SetInt(kSessions, 58);
    EXPECT_FALSE(store->in_memory());
    store.reset();

    EXPECT_TRUE(NothingMovedAside());
    auto reopened = PrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt(kLevel, -1), 36);
    EXPECT_EQ(reopened->GetInt(kSessions, -1), 58);
    EXPECT_EQ(reopened->GetInt(kScore, -1), 1500);
}

// BEGIN IMMEDIATE takes the write lock only. The store keeps its connection, its commit runs out
// of waiting time, and the level stays pending until the next set after the release.
TEST_F(PrefsFaults, LockHeldDuringPlayWritesOnceReleased) {
    engine::testing::ExpectError expected("Prefs: cannot save to ");
    WriteProgress();
    auto store = PrefsStore::Open(path_);
    ASSERT_FALSE(store->in_memory());
    sqlite3* other = Other();
    Sql(other, "BEGIN IMMEDIATE");

    LogCapture log;
    store->SetInt(kLevel, 36);
    EXPECT_TRUE(store->has_unsaved_changes());
    EXPECT_TRUE(log.Contains("locked"));

    Sql(other, "COMMIT");
    sqlite3_close(other);
    // Two keys are pending by now, level and score, so they are written in one transaction.
    store->SetInt(kScore, 1600);
    EXPECT_FALSE(store->has_unsaved_changes());
    store.reset();
    auto reopened = PrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt(kLevel, -1), 36);
    EXPECT_EQ(reopened->GetInt(kScore, -1), 1600);
}

// Covers the merge on reconnect, key by key: a change made in memory is dropped where the file no
// longer holds the value it was based on, and written where it does.
TEST_F(PrefsFaults, AValueThatMovedOnInTheFileIsNotOverwritten) {
    engine::testing::ExpectError expected("Prefs: cannot use ");
    WriteProgress();
    sqlite3* other = Other();
    Sql(other, "PRAGMA locking_mode=EXCLUSIVE");
    Sql(other, "BEGIN EXCLUSIVE");
    Sql(other, "UPDATE prefs SET value = 40 WHERE key = '__FISHLEVELSAVEKEY__'");

    auto store = PrefsStore::Open(path_);
    ASSERT_TRUE(store->in_memory());
    // The 40 is not committed yet, so the store starts from 35 and that becomes the base of its
    // later change.
    EXPECT_EQ(store->GetInt(kLevel, -1), 35);
    store->SetInt(kLevel, 36);
    store->SetInt(kScore, 1700);

    Sql(other, "COMMIT");
    sqlite3_close(other);
    LogCapture log;
    // This set reconnects. The level is 40 in the file against a base of 35, so our 36 is dropped;
    // the score is still 1500 in both, so our 1700 is written.
    store->SetInt(kSessions, 58);
    ASSERT_FALSE(store->in_memory());
    // The file went on to 40 while we stood on 35: the level never goes back.
    EXPECT_EQ(store->GetInt(kLevel, -1), 40);
    EXPECT_EQ(store->GetInt(kScore, -1), 1700);
    EXPECT_TRUE(log.Contains("newer values are kept"));
    store.reset();
    auto reopened = PrefsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt(kLevel, -1), 40);
    EXPECT_EQ(reopened->GetInt(kScore, -1), 1700);
    EXPECT_EQ(reopened->GetInt(kSessions, -1), 58);
}

// What a first start killed before its first commit leaves behind: reported, then used as a
// fresh store without an error, as the next start must.
TEST_F(PrefsFaults, ZeroLengthFileIsLoggedAndUsedAsAFreshStore) {
    // Creating the stream makes the file and nothing is written to it, which leaves 0 bytes.
    std::ofstream(path_, std::ios::binary).flush();
    ASSERT_EQ(fs::file_size(path_), 0u);
    LogCapture log;
    auto store = PrefsStore::Open(path_);
    EXPECT_FALSE(store->in_memory());
    EXPECT_TRUE(log.Contains("is an empty file (0 bytes): it holds no saved values"));
    EXPECT_TRUE(log.Contains(path_));
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    store->SetInt(kLevel, 1);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(path_)->GetInt(kLevel, -1), 1);
}

// Rows are inserted past the store, since its setters can't produce them. Each must be named in
// the log and be absent to the reader, while the good rows beside them still load.
TEST_F(PrefsFaults, ValueOfTheWrongTypeIsLoggedNotReadAsZero) {
    WriteProgress();
    struct Case {
        const char* key;
        const char* row;  // type, value
        const char* logged;
    };
    // The type column uses 0 for int, 1 for float and 2 for string. The value 4294967296 is 2 to
    // the power of 32, which a plain cast to a 32-bit int would turn into 0.
    const std::vector<Case> cases = {
        {"int_text", "0, 'abc'", "is an int but holds text"},
        {"int_real", "0, 2.5", "is an int but holds a real number"},
        {"int_blob", "0, x'01'", "is an int but holds a blob"},
        {"int_null", "0, NULL", "is an int but holds nothing"},
        {"int_big", "0, 4294967296", "out of range"},
        {"float_text", "1, 'x'", "is a float but holds text"},
        {"string_int", "2, 7", "is a string but holds an integer"},
        {"string_blob", "2, x'00'", "is a string but holds a blob"},
        {"type_text", "'Int', 3", "has no type"},
        {"type_unknown", "7, 3", "has unknown type 7"},
    };
    sqlite3* db = Other();
    for (const auto& c : cases)
        Sql(db, ("INSERT INTO prefs VALUES ('" + std::string(c.key) + "', " + c.row + ")").c_str());
    sqlite3_close(db);

    LogCapture log;
    auto store = PrefsStore::Open(path_);
    ExpectProgress(*store);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store->HasKey(c.key));
        EXPECT_EQ(store->GetInt(c.key, -1), -1);
        // The key and the reason must stand in the same log line, so a message about another row
        // can't satisfy the check.
        bool named = false;
        for (const auto& l : log.Lines())
            named |= l.text.find(std::string("\"") + c.key + "\" ") != std::string::npos &&
                     l.text.find(c.logged) != std::string::npos;
        EXPECT_TRUE(named) << c.logged;
    }
    // A float stored as a whole number still reads as that number.
    db = Other();
    // The store has read its values already and does not see this row; the reopening below does.
    Sql(db, "INSERT INTO prefs VALUES ('whole', 1, 3)");
    sqlite3_close(db);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(path_)->GetFloat("whole", 0), 3.f);
}

// A copy of the store's files as a killed process leaves them: the journal not yet folded in.
void CopyLive(const std::string& from, const std::string& to) {
    for (const char* suffix : {"", "-wal"})
        fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing);
}

// Overwrites the first 64 bytes in place. A journal's header is its first 32 bytes, and SQLite
// ignores a journal whose header does not check out.
void Damage(const std::string& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    std::string junk(64, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Save empties the journal at level 150, so what is damaged later holds nothing older than the
// sets of 151.
TEST_F(PrefsFaults, DamagedJournalAfterALevelEndCheckpointCostsAtMostTheCurrentLevel) {
    PlayerPrefs::Open(path_);
    for (int level = 1; level <= 151; ++level) {
        PlayerPrefs::SetInt(kScore, level * 10);
        PlayerPrefs::SetInt(kLevel, level);
        if (level == 150) PlayerPrefs::Save();  // the level end of 150
    }
    // 151 is being played: its sets are in the journal only. The journal is then damaged.
    std::string copy = (dir_ / "copy.db").string();
    CopyLive(path_, copy);
    ASSERT_GT(fs::file_size(copy + "-wal"), 0u);
    Damage(copy + "-wal");

    auto store = PrefsStore::Open(copy);
    EXPECT_FALSE(store->in_memory());
    // With the journal ignored the file gives level 150 and score 1500; had it been used, 151 and
    // 1510. A pair such as 150 and 1510 would mean a journal replayed in part.
    EXPECT_GE(store->GetInt(kLevel, -1), 150);
    EXPECT_EQ(store->GetInt(kScore, -1), store->GetInt(kLevel, -1) * 10);
}

// Pausing reaches the store through the listener that PlayerPrefs::Open registers, which calls
// Save. An emptied journal of 0 bytes is the sign that the checkpoint was complete.
TEST_F(PrefsFaults, GoingToTheBackgroundFoldsTheJournalIn) {
    PlayerPrefs::Open(path_);
    PlayerPrefs::SetInt(kLevel, 12);
    ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    Application::SetPaused(true);
    EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
    Application::SetPaused(false);

    // Even a destroyed journal loses nothing from before the pause.
    std::string copy = (dir_ / "copy.db").string();
    PlayerPrefs::SetInt(kLevel, 13);
    CopyLive(path_, copy);
    Damage(copy + "-wal");
    EXPECT_GE(PrefsStore::Open(copy)->GetInt(kLevel, -1), 12);
}

// Has two halves: a file that is no database must be left byte for byte, and sets on a good file
// must stay in memory.
TEST_F(PrefsFaults, ReadOnlyOpenNeverMovesOrWritesAFile) {
    engine::testing::ExpectError expected("Prefs: cannot read ");
    const std::string damaged = "these bytes are not a database\n";
    std::ofstream(path_, std::ios::binary) << damaged;
    LogCapture log;
    auto store = PrefsStore::Open(path_, PrefsStore::OpenOptions{true, ""});
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(log.Contains(path_));
    // A read-only store is not file-backed, so this changes its memory and marks nothing for
    // writing.
    store->SetInt(kLevel, 3);
    store.reset();
    EXPECT_TRUE(NothingMovedAside());
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    fs::remove(path_);
    WriteProgress();
    auto listing = PrefsStore::Open(path_, PrefsStore::OpenOptions{true, ""});
    ExpectProgress(*listing);
    listing->SetInt(kLevel, 99);
    listing.reset();
    // The 99 set on the listing was never sent to the file, so the level is still 35.
    EXPECT_EQ(PrefsStore::Open(path_)->GetInt(kLevel, -1), 35);
}

}  // namespace
}  // namespace engine
