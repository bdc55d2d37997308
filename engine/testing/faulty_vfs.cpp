/*
 * Wraps SQLite's default VFS so that a switch can make it act like a full disk. Install copies the
 * default VFS, replaces its open call and registers the copy under its own name; Open then gives
 * each file a method table that forwards to the real file. Write, Truncate and a growing ShmMap
 * ask Refuse first, while the other methods forward unconditionally. The switch and the counter
 * are shared by every file opened through this VFS.
 */
#include "engine/testing/faulty_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace engine::testing {
namespace {

std::atomic<bool> s_full{false};
std::atomic<int> s_refused{0};
// Static because SQLite keeps the pointer it is given at registration instead of a copy.
sqlite3_vfs s_vfs;
// Null until the first Install, which also makes it the mark that the VFS is registered.
sqlite3_vfs* s_real = nullptr;

// SQLite allocates this block and hands it over as a sqlite3_file*, so `base` must stay the first
// member for the casts to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // lives right behind this struct
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Counts only what it refuses, so the total covers truncations and index growth as well as writes.
bool Refuse() {
    if (!s_full) return false;
    ++s_refused;
    return true;
}

// Closes the real file only; the memory of both handles belongs to SQLite.
int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods->xClose(Real(f));
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Returns before the real file is touched, so its contents stay as they were.
    if (Refuse()) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Refuse()) return SQLITE_FULL;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // Growing the index needs disk blocks; mapping what is there does not.
    if (extend && Refuse()) return SQLITE_IOERR_SHMSIZE;
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// The initializers are positional and must follow the order of sqlite3_io_methods. Version 3 is
// the one that includes Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,     Close,     Read,      Write,    Truncate, Sync,    FileSize,
    Lock,  Unlock,    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
    ShmMap, ShmLock,  ShmBarrier, ShmUnmap, Fetch,   Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // Points just past this struct: with 8-byte pointers File takes 16 bytes, so the real handle
    // starts at offset 16.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = s_real->xOpen(s_real, name, file->real, flags, outFlags);
    // SQLite calls xClose only on files whose methods are set.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

void FaultyVfs::Install() {
    // Cleared before the early return, so a repeated Install still starts with no fault and a zero
    // count.
    s_full = false;
    s_refused = 0;
    if (s_real) return;
    s_real = sqlite3_vfs_find(nullptr);
    s_vfs = *s_real;
    // Room for both handles in one allocation: if the real VFS asks for 120 bytes and File takes
    // 16, SQLite must allocate 136.
    s_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
    s_vfs.zName = kName;
    // The copied link belongs to the default VFS's place in SQLite's list; registering gives this
    // one its own.
    s_vfs.pNext = nullptr;
    s_vfs.xOpen = Open;
    // The rest (delete, access, full path, randomness, time) act on names, not handles: the
    // real VFS's own calls serve, since they ignore the VFS object they are handed.
    sqlite3_vfs_register(&s_vfs, 0);
}

void FaultyVfs::SetDiskFull(bool full) { s_full = full; }

int FaultyVfs::refusedWrites() { return s_refused; }

}  // namespace engine::testing
