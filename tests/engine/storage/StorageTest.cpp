#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "engine/storage/AtomicWriter.h"

using namespace eng;

using StorageTest = TempDataDir;

TEST_F(StorageTest, SaveFileNamesCannotLeaveTheDataFolder) {
    std::string path, error;
    EXPECT_TRUE(Storage::ResolveFile("terrainHeightFile.vkf", path, error));
    EXPECT_EQ(path, PathOf("terrainHeightFile.vkf"));
    for (const char* bad : {"", ".", "..", "../prefs.json", "a/b.vkf", "/etc/passwd", "..\\x", "c:evil", "sub/../x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Storage::ResolveFile(bad, path, error));
        EXPECT_NE(error.find("not a plain file name"), std::string::npos);
    }
}

TEST_F(StorageTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaries) {
    std::string error;
    ASSERT_TRUE(AtomicWriter::Write(PathOf("deep/er/file.bin"), "first", error)) << error;
    ASSERT_TRUE(AtomicWriter::Write(PathOf("deep/er/file.bin"), std::string("se\0cond", 7), error)) << error;
    EXPECT_EQ(Read("deep/er/file.bin"), std::string("se\0cond", 7));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / "deep/er")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A target that cannot be replaced keeps its old content and says why.
    std::filesystem::create_directories(dir / "taken");
    std::filesystem::create_directories(dir / "taken" / "keep");
    EXPECT_FALSE(AtomicWriter::Write(PathOf("taken"), "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "keep"));
}

TEST(StorageDefault, DataDirDefaultsToAPerUserFolder) {
    Storage::Reset();
    std::string d = Storage::DataDir();
    EXPECT_FALSE(d.empty());
    EXPECT_EQ(d.back() == '/', false) << "no trailing separator, so paths join cleanly";
}
