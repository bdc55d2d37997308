/*
 * Runs PrefsStore, and the PlayerPrefs facade over it, against real SQLite files in a temporary
 * directory. The tests share one pattern: open a store, change it, let go of it by closing it or
 * by killing the process that holds it, then open the same path again and check what the file
 * kept. Values read back from the store that set them could come from its memory, so durability is
 * judged on a fresh store. The old store has to be gone before that second open. Damage cases
 * plant a bad file before the open, and batch cases look at what reached the file before and after
 * the batch ends.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_store.h"
#include "engine/testing/expect_error.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory, so the journal and the ".corrupt-<n>" files that appear next
// to the store can't leak into another test, and their numbering starts at 1 every time.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp writes the generated name over the X's inside tmpl's own buffer, so dir_ must be
        // taken from tmpl after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Only a name so far: no file exists until a test opens a store or calls WriteFile.
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        // The error_code overload doesn't throw, so a failed cleanup doesn't turn into a test
        // failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A file that can't be opened reads as an empty string, because the iterators are at their end
    // from the start.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
    // the bytes are in place before the next Open.
    void WriteFile(const std::string& bytes) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }

    fs::path dir_;
    std::string path_;
};

// Only the field that matches `type` carries the value; the other two stay at zero or empty.
struct Sample {
    std::string key;
    PrefsStore::Entry::Type type;
    int i = 0;
    float f = 0;
    std::string s;
};
Sample I(std::string key, int v) { return {std::move(key), PrefsStore::Entry::Int, v, 0, ""}; }
Sample F(std::string key, float v) { return {std::move(key), PrefsStore::Entry::Float, 0, v, ""}; }
Sample S(std::string key, std::string v) {
    return {std::move(key), PrefsStore::Entry::String, 0, 0, std::move(v)};
}

// Keys and values that would break a store that pasted them into its SQL, plus the range edges.
const std::vector<Sample> kSamples = {
    I("__FISHLEVELSAVEKEY__", 42),
    I("min", INT_MIN),
    I("max", INT_MAX),
    I("it's", -7),
    S("'; DROP TABLE prefs; --", "'; DROP TABLE prefs; --"),
    S("quote\"d", "a 'single' and \"double\""),
    S("关卡", "关卡 {0}"),
    S("nul", std::string("a\0b", 3)),
    S("__RODI__", ""),
    F("", 0.25f),
    F("tiny", 1e-30f),
    F("neg", -123.456f),
    F("inf", std::numeric_limits<float>::infinity()),
};

void SetSample(PrefsStore& store, const Sample& s) {
    switch (s.type) {
        case PrefsStore::Entry::Int: store.SetInt(s.key, s.i); break;
        case PrefsStore::Entry::Float: store.SetFloat(s.key, s.f); break;
        case PrefsStore::Entry::String: store.SetString(s.key, s.s); break;
    }
}

// The defaults passed to the getters (1 and "default") must differ from every value in kSamples.
// Otherwise a lost key or a wrong type would return the default and still pass.
void ExpectSample(const PrefsStore& store, const Sample& s) {
    SCOPED_TRACE("key " + s.key);
    EXPECT_TRUE(store.HasKey(s.key));
    switch (s.type) {
        case PrefsStore::Entry::Int: EXPECT_EQ(store.GetInt(s.key, 1), s.i); break;
        // Compared exactly, so a float must come back unrounded. NaN can't be a sample because it
        // never equals itself; it has its own test.
        case PrefsStore::Entry::Float: EXPECT_EQ(store.GetFloat(s.key, 1), s.f); break;
        case PrefsStore::Entry::String: EXPECT_EQ(store.GetString(s.key, "default"), s.s); break;
    }
}

TEST_F(PrefsFile, ValuesSurviveReopenWithoutFlush) {
    {
        // The inner scope closes this store before the second one opens the file.
        auto store = PrefsStore::Open(path_);
        ASSERT_FALSE(store->in_memory());
        for (const auto& s : kSamples) SetSample(*store, s);
        for (const auto& s : kSamples) ExpectSample(*store, s);
    }
    auto store = PrefsStore::Open(path_);
    for (const auto& s : kSamples) ExpectSample(*store, s);
    // The loop alone would miss extra rows; the count also shows that no two keys, such as "" and
    // one with quotes in it, were merged.
    EXPECT_EQ(store->All().size(), kSamples.size());
}

// SQLite turns a NaN bound as a double into NULL, so this value needs separate care to come back
// as a float.
TEST_F(PrefsFile, NanSurvivesReopen) {
    // The store is a temporary, destroyed at the end of this statement and so closed before the
    // reopen below.
    PrefsStore::Open(path_)->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    auto store = PrefsStore::Open(path_);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0)));
}

// SIGKILL lets no destructor or exit handler run, so whatever the parent finds was written by the
// sets and the delete themselves and not by closing the store.
TEST_F(PrefsFile, SetsSurviveAProcessKilledRightAfter) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefsStore::Open(path_);
        store->SetString("gone", "soon");
        store->SetInt("__SCORESAVEKEY__", 1500);
        store->SetFloat("volume", 0.75f);
        store->SetString("__RODI__", "");
        store->DeleteKey("gone");
        store->SetInt("__FISHLEVELSAVEKEY__", 12);
        kill(getpid(), SIGKILL);
        // Reached only if the kill failed; the parent then sees a normal exit in place of a signal
        // and fails.
        _exit(3);
    }
    int status = 0;
    // The child must be gone before the file is opened again, so its locks are released and
    // nothing more is written.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = PrefsStore::Open(path_);
    EXPECT_EQ(store->GetInt("__SCORESAVEKEY__", 0), 1500);
    EXPECT_EQ(store->GetFloat("volume", 0), 0.75f);
    // The stored value is empty, the same as a typical default, so only HasKey can tell that it
    // survived.
    EXPECT_TRUE(store->HasKey("__RODI__"));
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("__FISHLEVELSAVEKEY__", 0), 12);
}

TEST_F(PrefsFile, CorruptFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The length 16 is given because the header text ends in a zero byte, which a plain C string
    // would lose. With 4080 bytes of filler the file is 4096 bytes long and starts like a real
    // database.
    std::string headerThenJunk = std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a');
    const std::vector<Case> cases = {
        {"text", "these bytes are not a database at all, not even close to one\n"},
        {"junk behind a valid header", headerThenJunk},
    };
    // The cases share one directory and earlier copies stay there, so the first is expected at
    // ".corrupt-1" and the second at ".corrupt-2".
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // On the second pass this overwrites the working database left by the first, which was
        // closed by the reset at the end of the loop.
        WriteFile(c.bytes);
        testing::ExpectError expected("is damaged (file is not a database)");
        LogCapture log;
        auto store = PrefsStore::Open(path_);
        ASSERT_FALSE(store->in_memory());
        EXPECT_TRUE(store->All().empty());

        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        // The moved file must hold the planted bytes unchanged, so that nothing in it is lost to
        // whoever wants to look at it later.
        EXPECT_EQ(ReadAll(aside), c.bytes);
        // It isn't enough that an error was logged: one line must name the file the data was moved
        // to.
        bool logged = false;
        for (const auto& line : log.Lines())
            logged |= line.level == LogLevel::Error && line.text.find(aside) != std::string::npos;
        EXPECT_TRUE(logged);

        // The fresh store is a working file store.
        store->SetInt("after", n);
        store.reset();
        EXPECT_EQ(PrefsStore::Open(path_)->GetInt("after", 0), n);
    }
}

// The file itself is sound, so an integrity check passes. What gives it away is reading the
// expected columns, hence the "no such column" cause in the expected text.
TEST_F(PrefsFile, DatabaseOfAnotherShapeIsMovedAside) {
    // A sound SQLite file whose prefs table is not ours.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the path, so the test's own connection holds no lock on it.
    sqlite3_close(db);

    testing::ExpectError expected("is damaged (no such column: key)");
    LogCapture log;
    auto store = PrefsStore::Open(path_);
    EXPECT_FALSE(store->in_memory());
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(fs::exists(path_ + ".corrupt-1"));
    EXPECT_TRUE(log.Contains(path_ + ".corrupt-1"));
    store->SetInt("k", 1);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(path_)->GetInt("k", 0), 1);
}

TEST_F(PrefsFile, UnusablePathFallsBackToMemoryWithAnError) {
    // A regular file where the store's folder should be: nothing can be created under it.
    std::ofstream((dir_ / "blocker").string()) << "x";
    // Only the start of the message is expected below, up to the path; the cause that follows is
    // left open.
    std::string path = (dir_ / "blocker" / "prefs.db").string();
    testing::ExpectError expected("Prefs: cannot use " + path);
    LogCapture log;
    auto store = PrefsStore::Open(path);
    EXPECT_TRUE(store->in_memory());
    EXPECT_TRUE(log.Contains(path));
    // The file is still out of reach at this set, yet the value must be kept and read back from
    // memory.
    store->SetInt("k", 5);
    EXPECT_EQ(store->GetInt("k", 0), 5);
}

TEST_F(PrefsFile, TypeMismatchGivesDefaultAndSetReplacesType) {
    auto store = PrefsStore::Open(path_);
    store->SetInt("k", 3);
    // The defaults differ from anything a conversion of 3 could give (3.0 or "3"), so a silent
    // conversion would show.
    EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("k", "d"), "d");

    store->SetString("k", "text");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "d"), "text");
    // Closed first: with the assignment alone, the new store would open while the old one still
    // held the file.
    store.reset();

    store = PrefsStore::Open(path_);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "d"), "text");
    // One entry means the string replaced the integer row; a store that kept a row per type would
    // list two.
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->All()[0].type, PrefsStore::Entry::String);
}

TEST_F(PrefsFile, HasKeyAndDeletesAreDurable) {
    {
        auto store = PrefsStore::Open(path_);
        EXPECT_FALSE(store->HasKey("i"));
        // Zero and empty values on purpose: HasKey must tell a key stored as 0 or "" from one that
        // was never set.
        store->SetInt("i", 0);
        store->SetFloat("f", 0);
        store->SetString("s", "");
        store->SetString("keep", "x");
        for (const char* k : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(k)) << k;
        store->DeleteKey("i");
        // Deleting an unknown key must do nothing and leave the other keys alone.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("i"));
        EXPECT_EQ(store->GetInt("i", 9), 9);
    }
    {
        auto store = PrefsStore::Open(path_);
        EXPECT_FALSE(store->HasKey("i"));
        EXPECT_TRUE(store->HasKey("f"));
        EXPECT_TRUE(store->HasKey("s"));
        // At this point "f", "s" and "keep" are left; the open after this block checks that
        // removing them reached the file too.
        store->DeleteAll();
        EXPECT_TRUE(store->All().empty());
    }
    EXPECT_TRUE(PrefsStore::Open(path_)->All().empty());
}

TEST_F(PrefsFile, AllIsSortedAndFormatsValues) {
    auto store = PrefsStore::Open(path_);
    // Set in the order b, c, a, so that insertion order can't pass for key order.
    store->SetString("b", "text");
    store->SetFloat("c", 0.1f);
    store->SetInt("a", -3);
    auto all = store->All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].value, "-3");
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(all[1].value, "text");
    EXPECT_EQ(all[2].key, "c");
    EXPECT_EQ(all[2].type, PrefsStore::Entry::Float);
    // Parsed back and not compared as text: the number of digits is free as long as the text
    // yields the same float.
    EXPECT_EQ(std::stof(all[2].value), 0.1f);
}

// The journal is measured while the store is still open, because closing the last connection would
// make SQLite checkpoint by itself and hide a Flush that did nothing.
TEST_F(PrefsFile, FlushFoldsTheJournalIntoTheFile) {
    auto store = PrefsStore::Open(path_);
    store->SetInt("k", 7);
    store->Flush();
    // After a flush the main file alone holds the data.
    std::error_code ec;
    // file_size gives the largest value on an error, so a missing journal fails here; it must
    // exist and be empty.
    EXPECT_EQ(fs::file_size(path_ + "-wal", ec), 0u);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(path_)->GetInt("k", 0), 7);
}

TEST_F(PrefsFile, PlayerPrefsFacadeAndReset) {
    // The facade's store is shared by the whole process, so the test first drops what an earlier
    // one may have left open.
    Statics::ResetAll();
    EXPECT_EQ(PlayerPrefs::Store().path(), ":memory:");
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    PlayerPrefs::Open(path_);
    EXPECT_EQ(PlayerPrefs::Store().path(), path_);
    PlayerPrefs::SetInt("__SOUNDKEY", 1);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("__RODI__", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("__RODI__"));
    PlayerPrefs::DeleteKey("f");
    PlayerPrefs::Save();

    // Reopening the same file through the facade sees what was set.
    PlayerPrefs::Open(path_);
    EXPECT_EQ(PlayerPrefs::GetInt("__SOUNDKEY"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));

    Statics::ResetAll();
    EXPECT_TRUE(PlayerPrefs::Store().in_memory());
    EXPECT_FALSE(PlayerPrefs::HasKey("__SOUNDKEY"));
    PlayerPrefs::SetInt("x", 1);
    // Starts a new, empty memory store even when the current one is in memory already, so "x" is
    // gone.
    PlayerPrefs::UseInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));

    // The file kept its contents; the reset only let go of it.
    EXPECT_EQ(PrefsStore::Open(path_)->GetInt("__SOUNDKEY", 0), 1);

    PlayerPrefs::Open(path_);
    // No Save follows: the delete must be in the file once the facade lets go of it.
    PlayerPrefs::DeleteAll();
    Statics::ResetAll();
    EXPECT_TRUE(PrefsStore::Open(path_)->All().empty());
}

// Runs `body` in a child process that is then killed, as a phone kills a game, with the store
// `body` returns still open.
template <typename F>
void InKilledProcess(F&& body) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holding the returned store keeps its destructor from running before the kill. Closing a
        // store inside a batch writes the batch, which would spoil the "not at all" half of the
        // test below.
        std::unique_ptr<PrefsStore> open = body();
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Also fails when the body left through its own _exit, which is how a check made in the child
    // reaches the parent.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(PrefsFile, ABatchReachesTheFileWholeOrNotAtAll) {
    InKilledProcess([&] {
        auto store = PrefsStore::Open(path_);
        store->SetInt("before", 1);
        store->BeginBatch();
        store->SetInt("Fish_1", 0);
        store->SetInt("Fish_0", 2);
        store->DeleteKey("before");
        // Asked for in mid-batch and followed by the kill: it must be put off, not write half a
        // batch.
        store->Flush();
        // Read back inside the batch, not yet in the file.
        if (store->GetInt("Fish_0", 0) != 2 || store->HasKey("before")) _exit(4);
        return store;
    });
    {
        auto store = PrefsStore::Open(path_);
        // The batch deleted this key, so finding it again shows that the delete was dropped along
        // with the sets.
        EXPECT_EQ(store->GetInt("before", 0), 1) << "the set before the batch was durable alone";
        EXPECT_FALSE(store->HasKey("Fish_1"));
        EXPECT_FALSE(store->HasKey("Fish_0"));
    }

    InKilledProcess([&] {
        auto store = PrefsStore::Open(path_);
        store->BeginBatch();
        store->BeginBatch();
        store->SetInt("Fish_1", 0);
        store->EndBatch();  // the inner end commits nothing
        store->SetInt("Fish_0", 2);
        store->EndBatch();
        // Outside the batch again every set is durable on its own.
        store->SetString("__RODI__", "True");
        return store;
    });
    auto store = PrefsStore::Open(path_);
    // "Fish_1" was stored as 0, so the default is -1 to tell the stored value from a missing key.
    EXPECT_EQ(store->GetInt("Fish_1", -1), 0);
    EXPECT_EQ(store->GetInt("Fish_0", -1), 2);
    EXPECT_EQ(store->GetString("__RODI__", ""), "True");
}

TEST_F(PrefsFile, AFlushInsideABatchRunsOnceAtItsEnd) {
    auto store = PrefsStore::Open(path_);
    // Committed before the batch, so the journal has content; a flush that ran too early would be
    // seen emptying it.
    store->SetInt("k", 1);
    std::error_code ec;
    store->BeginBatch();
    EXPECT_TRUE(store->in_batch());
    for (int i = 0; i < 5; ++i) {
        store->SetInt("k" + std::to_string(i), i);
        store->Flush();
    }
    EXPECT_GT(fs::file_size(path_ + "-wal", ec), 0u) << "nothing was flushed inside the batch";
    store->EndBatch();
    EXPECT_FALSE(store->in_batch());
    EXPECT_EQ(fs::file_size(path_ + "-wal", ec), 0u) << "the flush asked for ran at the end";
    store->EndBatch();  // an end without a batch does nothing
    store.reset();
    EXPECT_EQ(PrefsStore::Open(path_)->GetInt("k4", 0), 4);
}

TEST_F(PrefsFile, PlayerPrefsBatchCommitsOnItsOwnStoreOnly) {
    PlayerPrefs::Open(path_);
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("a", 1);
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetInt("b", 2);
        }
        // The inner batch has ended but the outer one still counts: the depth went from 2 to 1,
        // not to 0.
        EXPECT_TRUE(PlayerPrefs::Store().in_batch());
        // Replacing the store closes it, which commits what the batch had.
        PlayerPrefs::Open(path_);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        PlayerPrefs::Batch onTheNewStore;
        EXPECT_TRUE(PlayerPrefs::Store().in_batch());
    }
    EXPECT_FALSE(PlayerPrefs::Store().in_batch());
    {
        // The optional lets the old batch end while `fresh` is still open. Plain locals end in
        // reverse order, so `fresh` would go first, and a stray end on the new store at depth 0
        // would do nothing and go unnoticed.
        std::optional<PlayerPrefs::Batch> old;
        old.emplace();
        PlayerPrefs::UseInMemory();
        PlayerPrefs::Batch fresh;
        old.reset();
        EXPECT_TRUE(PlayerPrefs::Store().in_batch()) << "the old batch ended nothing on the new store";
    }
    EXPECT_FALSE(PlayerPrefs::Store().in_batch());
    Statics::ResetAll();
    auto store = PrefsStore::Open(path_);
    // Both values were written when the first store was replaced in mid-batch, not by a batch end.
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetInt("b", 0), 2);
}

}  // namespace
}  // namespace engine
