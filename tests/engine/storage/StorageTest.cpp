/*
 * Checks the file layer shared by the stores: which names Storage accepts, how AtomicWriter
 * replaces a file, and which leftover temporaries it clears. Most tests work in the folder
 * provided by TempDataDir; the last one resets Storage to look at the default location.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "TempDataDir.h"
#include "engine/storage/AtomicWriter.h"

using namespace eng;

using StorageTest = TempDataDir;

TEST_F(StorageTest, SaveFileNamesCannotLeaveTheDataFolder) {
    std::string path, error;
    EXPECT_TRUE(Storage::ResolveFile("terrainHeightFile.vkf", path, error));
    EXPECT_EQ(path, PathOf("terrainHeightFile.vkf"));
    // The rule concerns the name's form, not where it leads: "sub/../x" would stay inside the
    // folder and is still refused. Backslashes and colons are refused too, although POSIX allows
    // them in names.
    for (const char* bad : {"", ".", "..", "../prefs.json", "a/b.vkf", "/etc/passwd", "..\\x", "c:evil", "sub/../x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Storage::ResolveFile(bad, path, error));
        EXPECT_NE(error.find("not a plain file name"), std::string::npos);
    }
}

TEST_F(StorageTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaries) {
    std::string error;
    // Neither "deep" nor "er" exists yet, so the writer must create the missing folders.
    ASSERT_TRUE(AtomicWriter::Write(PathOf("deep/er/file.bin"), "first", error)) << error;
    ASSERT_TRUE(AtomicWriter::Write(PathOf("deep/er/file.bin"), std::string("se\0cond", 7), error)) << error;
    EXPECT_EQ(Read("deep/er/file.bin"), std::string("se\0cond", 7));
    int files = 0;
    // Adds 1 per regular file; a temporary left by either write would raise the sum above 1.
    for (auto& e : std::filesystem::directory_iterator(dir / "deep/er")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A target that cannot be replaced keeps its old content and says why.
    std::filesystem::create_directories(dir / "taken");
    std::filesystem::create_directories(dir / "taken" / "keep");
    EXPECT_FALSE(AtomicWriter::Write(PathOf("taken"), "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "keep"));
}

TEST_F(StorageTest, TemporariesOfKilledWritersAreRemovedOthersStay) {
    // A process that has ended: its pid is free (and not reused this quickly).
    pid_t dead = ::fork();
    // The child leaves through _exit, so it does not run the test program's exit handlers. The
    // waitpid below matters as well: until the parent collects the child, its pid stays taken.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead);
    const std::vector<std::string> gone = {"prefs.json.tmp." + d + ".0", "terrainHeightFile.vkf.tmp." + d + ".17"};
    // A name qualifies with ".tmp.", a pid and a number at the end. "x.tmp." plus the dead pid
    // lacks the number, so it stays even though that process is gone.
    const std::vector<std::string> kept = {
        "SaveFile.vkf.tmp.1.3",                                  // pid 1 runs: another copy of the game may be writing
        "prefs.json.tmp." + std::to_string(::getpid()) + ".2",  // our own
        "prefs.json", "notes.tmp.txt", "x.tmp." + d,             // not temporaries of ours
    };
    for (auto& f : gone) Write(f, "half");
    for (auto& f : kept) Write(f, "keep");
    EXPECT_EQ(AtomicWriter::RemoveStaleTemporaries(dir.string()), 2);
    for (auto& f : gone) EXPECT_FALSE(Exists(f)) << f;
    for (auto& f : kept) EXPECT_TRUE(Exists(f)) << f;
}

// A plain TEST, because the fixture would point the data folder at a temporary one and hide the
// default.
TEST(StorageDefault, DataDirDefaultsToAPerUserFolder) {
    Storage::Reset();
    std::string d = Storage::DataDir();
    EXPECT_FALSE(d.empty());
    EXPECT_EQ(d.back() == '/', false) << "no trailing separator, so paths join cleanly";
}
