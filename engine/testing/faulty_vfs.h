#pragma once
// An SQLite VFS over the default one that fails on request, for the store's fault tests:
// "disk full" fails every write, truncation and growth of the journal index with the codes the
// real one gives on a full disk (SQLITE_FULL, SQLITE_IOERR_SHMSIZE), while reads still work.
// Open a store with OpenOptions{.vfs = FaultyVfs::kName}.
namespace engine::testing {

class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";
    // Registers the VFS once (not as the default) and clears every fault.
    static void Install();
    static void SetDiskFull(bool full);
    // Writes refused since the last Install.
    static int refusedWrites();
};

}  // namespace engine::testing
