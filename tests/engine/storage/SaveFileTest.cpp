/*
 * Checks SaveFile, which stores typed values under keys in binary files within the data folder.
 * Values go through Save and come back through Load, which returns the caller's default when the
 * key, the file or the type does not fit. Later tests damage bytes, block the path or build
 * impossible payloads, then check the return value, the log and the files left on disk. A call
 * that names no file uses a default one, apart from files such as slot.vkf.
 */
#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "engine/storage/SaveFile.h"

using namespace eng;

namespace {

// A record becomes storable through Visit, which hands each field to the visitor under a name. The
// defaults matter: rot starts as all zeros, not as the identity rotation, and parentName starts as
// the text "null", not as an empty string.
struct MySaveObjects {
    std::string name;
    Vector3 pos;
    Quaternion rot{0, 0, 0, 0};
    bool active = false;
    std::string parentName = "null";
    // The fields are passed by reference, so the same method can serve a visitor that writes them
    // and one that fills them in. The names tie a field to its saved value; renaming one makes
    // older data read as if the field were missing.
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("pos", pos);
        v("rot", rot);
        v("active", active);
        v("parentName", parentName);
    }
};

/// The same record as a later game version might have it: a field gone, one added.
struct NewerRecord {
    std::string name;
    // Not zero, so a loader that cleared missing fields would be noticed.
    int hits = 42;
    bool active = false;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("hits", hits);
        v("active", active);
    }
};

}  // namespace

using SaveFileTest = TempDataDir;

TEST_F(SaveFileTest, EveryValueTypeReadsBackAsSaved) {
    EXPECT_TRUE(SaveFile::Save("i", -7));
    EXPECT_TRUE(SaveFile::Save("f", 0.125f));
    EXPECT_TRUE(SaveFile::Save("b", true));
    // The length 8 counts the zero byte in the middle (4 + 1 + 3). Built from the literal alone,
    // the string would end after "zone" and the test would not cover embedded zeros.
    EXPECT_TRUE(SaveFile::Save("s", std::string("zone\0two", 8)));
    EXPECT_TRUE(SaveFile::Save("v2", Vector2(1, 2)));
    EXPECT_TRUE(SaveFile::Save("v3", Vector3(1, 2, 3)));
    EXPECT_TRUE(SaveFile::Save("v4", Vector4(1, 2, 3, 4)));
    EXPECT_TRUE(SaveFile::Save("q", Quaternion(0, 0.7071f, 0, 0.7071f)));
    EXPECT_TRUE(SaveFile::Save("c", Color(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_EQ(SaveFile::Load<int>("i", 0), -7);
    EXPECT_EQ(SaveFile::Load<float>("f", 0), 0.125f);
    EXPECT_TRUE(SaveFile::Load<bool>("b", false));
    EXPECT_EQ(SaveFile::Load<std::string>("s", ""), std::string("zone\0two", 8));
    EXPECT_EQ(SaveFile::Load<Vector2>("v2", {}), Vector2(1, 2));
    EXPECT_EQ(SaveFile::Load<Vector3>("v3", {}), Vector3(1, 2, 3));
    EXPECT_EQ(SaveFile::Load<Vector4>("v4", {}), Vector4(1, 2, 3, 4));
    EXPECT_EQ(SaveFile::Load<Quaternion>("q", {}), Quaternion(0, 0.7071f, 0, 0.7071f));
    EXPECT_EQ(SaveFile::Load<Color>("c", {}), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(SaveFile::Load<int>("absent", 99), 99);
}

TEST_F(SaveFileTest, HeightFieldIsStoredAsOneBinaryBlock) {
    FloatGrid heights(513, 513);
    // Each cell gets its own value, from 0 up to 263168/263169, so swapped rows and columns or a
    // shifted block would break the comparison. Cell (1, 0), for example, holds 513/263169, about
    // 0.00195.
    for (int r = 0; r < 513; ++r)
        for (int c = 0; c < 513; ++c) heights.at(r, c) = static_cast<float>(r * 513 + c) / (513.0f * 513.0f);
    ASSERT_TRUE(SaveFile::Save("TerrainHeightMap", heights, "terrainHeightFile.vkf"));
    EXPECT_TRUE(Exists("terrainHeightFile.vkf"));
    // The values alone take 513 * 513 * 4 = 1052676 bytes, which leaves less than 100 bytes for
    // the header, the key and the rest.
    EXPECT_LT(std::filesystem::file_size(PathOf("terrainHeightFile.vkf")), 513u * 513u * 4u + 100u) << "binary, not text numbers";
    // A new folder forgets what was known, so this reads the file itself.
    Storage::SetDataDir(dir.string());
    // Load takes the file name before the default, while Save takes it after the value.
    FloatGrid back = SaveFile::Load<FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", {});
    EXPECT_EQ(back, heights);
}

TEST_F(SaveFileTest, RecordListsKeepOrderAndTolerateChangedRecordTypes) {
    std::vector<MySaveObjects> list = {{"MovableObject (1)", {1, 2, 3}, {0, 0, 0, 1}, true, "Truck"}, {"Crate", {}, {0, 0, 0, 0}, false, "null"}};
    ASSERT_TRUE(SaveFile::Save("mySaveObjectses", list));
    auto back = SaveFile::Load<std::vector<MySaveObjects>>("mySaveObjectses", {});
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "MovableObject (1)");
    EXPECT_EQ(back[0].pos, Vector3(1, 2, 3));
    EXPECT_EQ(back[0].parentName, "Truck");
    EXPECT_FALSE(back[1].active);
    EXPECT_EQ(back[1].parentName, "null");
    // Reads the same stored list through another record type. The saved pos, rot and parentName
    // have no place in NewerRecord and are passed over without upsetting the fields around them.
    auto newer = SaveFile::Load<std::vector<NewerRecord>>("mySaveObjectses", {});
    ASSERT_EQ(newer.size(), 2u);
    EXPECT_EQ(newer[0].name, "MovableObject (1)");
    EXPECT_TRUE(newer[0].active);
    EXPECT_EQ(newer[0].hits, 42) << "a field the file lacks keeps its default";
}

TEST_F(SaveFileTest, KeysShareAFileAndFilesCanBeDeleted) {
    SaveFile::Save("a", 1, "slot.vkf");
    SaveFile::Save("b", 2, "slot.vkf");
    // Saving under an existing key replaces its value and leaves the other key in the file alone.
    SaveFile::Save("a", 3, "slot.vkf");
    EXPECT_EQ(SaveFile::Load<int>("a", "slot.vkf", 0), 3);
    EXPECT_EQ(SaveFile::Load<int>("b", "slot.vkf", 0), 2);
    EXPECT_TRUE(SaveFile::KeyExists("b", "slot.vkf"));
    // The same key without a file name is looked up in the default file, where it was not saved.
    EXPECT_FALSE(SaveFile::KeyExists("b"));
    EXPECT_TRUE(SaveFile::DeleteKey("b", "slot.vkf"));
    EXPECT_FALSE(SaveFile::KeyExists("b", "slot.vkf"));
    EXPECT_TRUE(SaveFile::KeyExists("a", "slot.vkf"));
    EXPECT_TRUE(SaveFile::FileExists("slot.vkf"));
    EXPECT_TRUE(SaveFile::DeleteFile("slot.vkf"));
    EXPECT_FALSE(SaveFile::FileExists("slot.vkf"));
    EXPECT_FALSE(Exists("slot.vkf"));
    EXPECT_TRUE(SaveFile::DeleteFile("slot.vkf")) << "deleting an absent file is no failure";
}

// Types must match exactly. An int is not widened to a float here, while Settings::GetFloat does
// accept a whole number.
TEST_F(SaveFileTest, AskingForAnotherTypeGivesTheDefault) {
    LogCapture log;
    SaveFile::Save("Level", 3);
    EXPECT_FLOAT_EQ(SaveFile::Load<float>("Level", 1.5f), 1.5f);
    EXPECT_TRUE(log.Contains("key \"Level\" holds a int, not a float"));
}

// A damaged file counts as absent for both Load and KeyExists, and the next Save must leave its
// bytes in a .bad copy. The expected messages show the order of the checks: an empty file fails on
// the signature, while seven good bytes pass that and fail on the header's length.
TEST_F(SaveFileTest, DamagedFilesReadAsAbsentAndAreKeptAside) {
    SaveFile::Save("TerrainHeightMap", FloatGrid(4, 4, 0.5f), "terrainHeightFile.vkf");
    const std::string good = Read("terrainHeightFile.vkf");
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    std::string flipped = good, version = good, signature = good;
    // One changed bit near the end leaves the length and the header's start intact, so it takes
    // the checksum to notice it.
    flipped[good.size() - 3] ^= 0x40;
    // Byte 4 belongs to the format version, which is why the log is expected to say 9.
    version[4] = 9;
    signature[0] = 'X';
    const Case cases[] = {
        {"bad checksum", flipped, "checksum mismatch"},
        {"wrong version", version, "format version 9"},
        {"cut short", good.substr(0, good.size() - 10), "cut short"},
        {"cut inside the header", good.substr(0, 7), "cut short inside the header"},
        {"not ours", signature, "wrong signature"},
        {"empty", "", "wrong signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the file without calling SetDataDir, so Load has to notice that the disk no
        // longer holds what was saved last, even where the length is unchanged.
        Write("terrainHeightFile.vkf", c.bytes);
        LogCapture log;
        // The 1x1 default differs in size from both saved grids, so getting it back proves that
        // nothing was taken from the file or from memory.
        FloatGrid g = SaveFile::Load<FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", FloatGrid(1, 1, 7));
        EXPECT_EQ(g, FloatGrid(1, 1, 7));
        EXPECT_FALSE(SaveFile::KeyExists("TerrainHeightMap", "terrainHeightFile.vkf"));
        EXPECT_TRUE(log.Contains("terrainHeightFile.vkf: ")) << (log.messages().empty() ? "" : log.messages()[0]);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.messages().empty() ? "" : log.messages()[0]);
        EXPECT_TRUE(log.Contains("treated as absent"));
        ASSERT_TRUE(SaveFile::Save("TerrainHeightMap", FloatGrid(2, 2, 1), "terrainHeightFile.vkf"));
        // The .bad file is not removed between cases, so each new damaged file must also replace
        // the copy of the one before.
        EXPECT_EQ(Read("terrainHeightFile.vkf.bad"), c.bytes) << "the damaged file is kept, not overwritten";
        EXPECT_EQ(SaveFile::Load<FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", {}), FloatGrid(2, 2, 1));
    }
}

TEST_F(SaveFileTest, FileNamesCannotLeaveTheDataFolder) {
    LogCapture log;
    EXPECT_FALSE(SaveFile::Save("k", 1, "../escape.vkf"));
    EXPECT_FALSE(SaveFile::Save("k", 1, "/tmp/escape.vkf"));
    EXPECT_EQ(SaveFile::Load<int>("k", "../escape.vkf", 5), 5);
    // A refused name returns false, whereas deleting a permitted but absent file counts as
    // success.
    EXPECT_FALSE(SaveFile::DeleteFile("../prefs.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape.vkf"));
    EXPECT_TRUE(log.Contains("Save file refused"));
}

TEST_F(SaveFileTest, AFailedWriteIsReportedAndForgotten) {
    // The folder is not empty, so the finished file cannot take its place and the save fails at
    // the path itself.
    std::filesystem::create_directories(dir / "blocked.vkf" / "in-the-way");
    LogCapture log;
    EXPECT_FALSE(SaveFile::Save("k", 1, "blocked.vkf"));
    EXPECT_TRUE(log.Contains("blocked.vkf: not saved"));
    EXPECT_FALSE(SaveFile::KeyExists("k", "blocked.vkf")) << "a failed save leaves nothing behind that reads as saved";
}

// SaveRaw stores the payload as a proper entry marked as a float grid, so the file itself is sound
// and the refusal has to come from decoding the grid. The first two sizes multiply to 0 and match
// their empty payloads, and 5000 x 1 matches its 5000 values, so comparing the count alone would
// let all three through. The last one claims 9 values and has 8.
TEST_F(SaveFileTest, GridSizesThatCannotBeTrueAreRefused) {
    struct Case {
        const char* what;
        uint32_t rows, columns;
        size_t floats;  // values that follow
    };
    const Case cases[] = {
        {"rows without columns", 1048576, 0, 0},
        {"columns without rows", 0, 7, 0},
        {"more rows than a height field has", 5000, 1, 5000},
        {"fewer values than the size says", 3, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the grid's layout by hand: rows, then columns, then the values as floats.
        ByteWriter w;
        w.U32(c.rows);
        w.U32(c.columns);
        for (size_t i = 0; i < c.floats; ++i) w.F32(0.5f);
        ASSERT_TRUE(SaveFile::SaveRaw("TerrainHeightMap", SaveType::FloatGrid, w.bytes, "terrainHeightFile.vkf"));
        LogCapture log;
        EXPECT_EQ(SaveFile::Load<FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", FloatGrid(1, 1, 7)), FloatGrid(1, 1, 7));
        EXPECT_TRUE(log.Contains("cannot be read as a float grid; using the default"));
    }
    EXPECT_EQ(SaveFile::Load<FloatGrid>("none", "terrainHeightFile.vkf", {}), FloatGrid()) << "an empty grid is no damage";
}

TEST_F(SaveFileTest, AFolderInPlaceOfTheFileIsReportedOnce) {
    std::filesystem::create_directories(dir / "terrainHeightFile.vkf");
    LogCapture log;
    EXPECT_FALSE(SaveFile::KeyExists("TerrainHeightMap", "terrainHeightFile.vkf"));
    EXPECT_EQ(SaveFile::Load<int>("TerrainHeightMap", "terrainHeightFile.vkf", 3), 3);
    // Two calls meet the same folder, yet the log gets a single line.
    EXPECT_EQ(log.Count("terrainHeightFile.vkf: is not a file"), 1);
}
