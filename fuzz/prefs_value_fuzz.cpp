// Stored rows of any shape (key, type and value columns of every SQLite type, any bytes), as a
// damaged or hand-edited store could hold them, decoded the way the store reads them back.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t Byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    std::string Bytes() {
        size_t len = Byte();
        if (len > n) len = n;
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len;
        n -= len;
        return s;
    }
    long long Int() {
        unsigned long long v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return static_cast<long long>(v);
    }
};

// One column value chosen by the next byte: integer, real, text, blob or NULL.
void Bind(sqlite3_stmt* stmt, int column, Reader& in) {
    switch (in.Byte() % 6) {
        case 0: sqlite3_bind_int64(stmt, column, in.Int()); break;
        case 1: {
            long long bits = in.Int();
            double d;
            static_assert(sizeof d == sizeof bits);
            __builtin_memcpy(&d, &bits, sizeof d);
            sqlite3_bind_double(stmt, column, d);
            break;
        }
        case 2: {
            std::string s = in.Bytes();
            sqlite3_bind_text(stmt, column, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case 3: {
            std::string s = in.Bytes();
            sqlite3_bind_blob(stmt, column, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: sqlite3_bind_int64(stmt, column, in.Byte() % 4); break;  // a plausible type
        default: sqlite3_bind_null(stmt, column); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 0;
    // The table as the store makes it, minus the constraints a damaged file would not keep.
    sqlite3_exec(db, "CREATE TABLE prefs (key, type, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    Reader in{data, size};
    for (int row = 0; row < 64 && in.n > 0; ++row) {
        for (int c = 1; c <= 3; ++c) Bind(insert, c, in);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::string key, problem;
        engine::PrefsStore::Value value;
        bool ok = engine::PrefsStore::DecodeRow(select, key, value, problem);
        // A row is either a value or a reason, never both or neither.
        if (ok != problem.empty()) __builtin_trap();
        if (ok && value.type == engine::PrefsStore::Entry::Int &&
            (value.i < INT32_MIN || value.i > INT32_MAX))
            __builtin_trap();
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return 0;
}
