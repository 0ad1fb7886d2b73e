/*
 * Reads and writes binary files of typed key-value entries. SaveRaw, LoadRaw, KeyExists and
 * DeleteKey resolve the file name to a path, lock the one shared Store and ask its Get for the
 * file's entries, which come from memory while the size and time on disk still match. A change
 * edits those entries, then Write serializes the whole file again, so the cost of a save grows
 * with the file and not just with the value. Payloads pass through here as plain bytes; the typed
 * Load compares the stored type and decodes them.
 */
#include "engine/storage/SaveFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Limits.h"
#include "engine/storage/AtomicWriter.h"
#include "engine/storage/Crc32.h"
#include "engine/storage/Storage.h"

namespace eng {
namespace {

// Header: magic, version, body size, checksum of the body.
constexpr char kMagic[4] = {'E', 'X', 'S', 'V'};
// Comes to 20 bytes, with the checksum in bytes 16 to 19. Parse and Serialize both rely on this
// layout, so a new header field has to be added to both.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 4;

// The payload stays encoded, so an entry whose type number has no name here still survives a
// rewrite of the file.
struct Value {
    SaveType type;
    std::string payload;
};
using Entries = std::map<std::string, Value, std::less<>>;

// Absent and Damaged both yield no entries, but SaveRaw moves a Damaged file aside before it
// writes.
enum class ReadResult { Ok, Absent, Damaged };

bool PathOf(std::string_view file, std::string& path) {
    std::string error;
    if (Storage::ResolveFile(file, path, error)) return true;
    Log::Error("Save file refused: " + error);
    return false;
}

// Checks from the outside in: signature, version, size, checksum, then the entries. The version is
// compared before the size and checksum so that a file of another version is reported as such.
// `out` must come in empty; it is still empty when the result is Damaged.
ReadResult Parse(const std::string& bytes, std::string_view file, Entries& out) {
    auto damaged = [&](const std::string& why) {
        Log::Error(std::string(file) + ": " + why + "; the file is treated as absent");
        return ReadResult::Damaged;
    };
    ByteReader r(bytes);
    char magic[4];
    if (!r.Raw(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return damaged("not a save file (wrong signature)");
    uint32_t version = r.U32();
    uint64_t bodySize = r.U64();
    uint32_t crc = r.U32();
    if (r.failed) return damaged("cut short inside the header");
    if (version != SaveFile::kVersion)
        return damaged("format version " + std::to_string(version) + ", this game reads version " + std::to_string(SaveFile::kVersion));
    if (bodySize != r.remaining())
        return damaged("cut short or padded (" + std::to_string(r.remaining()) + " bytes of " + std::to_string(bodySize) + ")");
    std::string_view body(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    if (Crc32(body.data(), body.size()) != crc) return damaged("checksum mismatch (the content is damaged)");
    ByteReader b(body);
    uint32_t count = b.U32();
    // A count larger than the data ends at the first entry that cannot be read. If a key occurs
    // twice, the later entry wins.
    for (uint32_t i = 0; i < count && !b.failed; ++i) {
        std::string key = b.String();
        auto type = static_cast<SaveType>(b.U8());
        std::string payload = b.String();
        if (!b.failed) out[key] = Value{type, std::move(payload)};
    }
    // A matching checksum does not prove that count and lengths agree, so the body must also be
    // used up exactly. Entries read so far are dropped so that no half-read file shows.
    if (b.failed || !b.atEnd()) {
        out.clear();
        return damaged("entries do not match their lengths");
    }
    return ReadResult::Ok;
}

std::string Serialize(const Entries& entries) {
    size_t size = kHeaderSize + 4;
    // Must mirror the writes below, because the header's body size is derived from it. One int
    // under "hp" takes 4 + 2 + 1 + 4 + 4 = 15 bytes, so the file has 20 + 4 + 15 = 39 and the body
    // size is 19.
    for (auto& [key, v] : entries) size += 4 + key.size() + 1 + 4 + v.payload.size();
    ByteWriter all;
    all.bytes.reserve(size);
    all.Raw(kMagic, 4);
    all.U32(SaveFile::kVersion);
    all.U64(size - kHeaderSize);
    all.U32(0);  // checksum, filled in below
    all.U32(static_cast<uint32_t>(entries.size()));
    for (auto& [key, v] : entries) {
        all.String(key);
        all.U8(static_cast<uint8_t>(v.type));
        all.String(v.payload);
    }
    // Can be computed only once the body is complete; it goes into the last four header bytes,
    // which it does not cover.
    uint32_t crc = Crc32(all.bytes.data() + kHeaderSize, all.bytes.size() - kHeaderSize);
    std::memcpy(all.bytes.data() + kHeaderSize - 4, &crc, 4);
    // `bytes` is a member of a local, so without the move the return would copy the whole buffer.
    return std::move(all.bytes);
}

/// What is known of one file: its entries as last read or written, and the
/// size and time of the file on disk then, so that changes made by others
/// are noticed and a save need not read the file it is about to replace.
struct Known {
    Entries entries;
    // Absent also stands for "not looked at yet": Get reads the disk again if a file turns up at
    // the path.
    ReadResult state = ReadResult::Absent;
    bool notAFile = false;  ///< something other than a file stands at the path (reported)
    uintmax_t size = 0;
    std::filesystem::file_time_type time{};
};

class Store {
public:
    std::mutex mutex;
    std::map<std::string, Known> known;
    uint64_t generation = 0;

    /// Entries of `path` (read from disk unless known and unchanged there). Holds `mutex`.
    Known& Get(const std::string& path, std::string_view file) {
        // Another generation means another data folder, so nothing remembered may be used any
        // more.
        if (Storage::generation() != generation) {
            known.clear();
            generation = Storage::generation();
        }
        // Map elements stay in place when others are added, so the reference holds until the
        // record is erased or the map cleared. Callers keep the mutex locked while they use it.
        Known& k = known[path];
        std::error_code ec;
        bool exists = std::filesystem::is_regular_file(path, ec);
        if (!exists && std::filesystem::exists(path, ec)) {
            // A folder (or the like) where the file should be: not ours to move, so it reads as absent, said once.
            if (!k.notAFile)
                Log::Error(std::string(file) + ": is not a file (a folder or something else stands in its place); treated as absent");
            k = Known{};
            k.notAFile = true;
            return k;
        }
        uintmax_t size = exists ? std::filesystem::file_size(path, ec) : 0;
        auto time = exists ? std::filesystem::last_write_time(path, ec) : std::filesystem::file_time_type{};
        // This matches Damaged records too, so an unchanged damaged file is not parsed and logged
        // again on each call.
        if (k.state != ReadResult::Absent && exists && size == k.size && time == k.time) return k;
        if (k.state == ReadResult::Absent && !exists) return k;
        k = Known{};
        if (!exists) return k;
        // Tested before the buffer below is allocated at the file's size.
        if (size > limits::kMaxSaveFileBytes) {
            Log::Error(std::string(file) + ": " + std::to_string(size) + " bytes, more than a save file of ours can hold (" +
                       std::to_string(limits::kMaxSaveFileBytes) + "); the file is treated as absent");
            k.size = size;
            k.time = time;
            k.state = ReadResult::Damaged;
            return k;
        }
        std::ifstream in(path, std::ios::binary);
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // Both were taken before the read, so a file changed after that shows a different size or
        // time at the next call.
        k.size = size;
        k.time = time;
        k.state = in ? Parse(bytes, file, k.entries) : ReadResult::Damaged;
        if (!in) Log::Error(std::string(file) + ": cannot be read; the file is treated as absent");
        return k;
    }

    /// Replaces the file with `k`'s entries. Holds `mutex`.
    bool Write(const std::string& path, std::string_view file, Known& k) {
        std::string error;
        // `k` already holds the change at this point. If the write fails it must be dropped, or
        // LoadRaw would return a value that is not on disk.
        if (!AtomicWriter::Write(path, Serialize(k.entries), error)) {
            Log::Error(std::string(file) + ": not saved: " + error);
            k = Known{};  // unknown again: the next read looks at the disk
            return false;
        }
        k.state = ReadResult::Ok;
        std::error_code ec;
        // With the new size and time recorded, the next Get accepts the entries without reading
        // the file back.
        k.size = std::filesystem::file_size(path, ec);
        k.time = std::filesystem::last_write_time(path, ec);
        return true;
    }
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

const char* SaveTypeName(SaveType type) {
    switch (type) {
        case SaveType::Int: return "int";
        case SaveType::Float: return "float";
        case SaveType::Bool: return "bool";
        case SaveType::String: return "string";
        case SaveType::Vector2: return "Vector2";
        case SaveType::Vector3: return "Vector3";
        case SaveType::Vector4: return "Vector4";
        case SaveType::Quaternion: return "Quaternion";
        case SaveType::Color: return "Color";
        case SaveType::FloatGrid: return "float grid";
        case SaveType::RecordList: return "list of records";
    }
    // Reached for numbers outside the enum, which can occur because Parse casts the byte from the
    // file as it is.
    return "value of unknown type";
}

bool SaveFile::SaveRaw(std::string_view key, SaveType type, std::string_view payload, std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    Store& st = store();
    std::lock_guard lock(st.mutex);
    Known& k = st.Get(path, file);
    if (k.state == ReadResult::Damaged) {
        // Kept for inspection rather than silently overwritten.
        std::error_code ec;
        std::filesystem::rename(path, path + ".bad", ec);
        k = Known{};
    }
    // After a damaged file the entries are empty, so the new file starts with this key alone.
    k.entries[std::string(key)] = Value{type, std::string(payload)};
    return st.Write(path, file, k);
}

// `type` and `payload` are set only on success. False covers a refused name, a missing or damaged
// file and a missing key alike.
bool SaveFile::LoadRaw(std::string_view key, std::string_view file, SaveType& type, std::string& payload) {
    std::string path;
    if (!PathOf(file, path)) return false;
    Store& st = store();
    std::lock_guard lock(st.mutex);
    Known& k = st.Get(path, file);
    if (k.state != ReadResult::Ok) return false;
    auto it = k.entries.find(key);
    if (it == k.entries.end()) return false;
    type = it->second.type;
    payload = it->second.payload;
    return true;
}

bool SaveFile::KeyExists(std::string_view key, std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    Store& st = store();
    std::lock_guard lock(st.mutex);
    Known& k = st.Get(path, file);
    return k.state == ReadResult::Ok && k.entries.count(key) > 0;
}

// Asks the disk directly and leaves the Store alone, so it takes no lock.
bool SaveFile::FileExists(std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool SaveFile::DeleteFile(std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    Store& st = store();
    std::lock_guard lock(st.mutex);
    // Forgotten even if the removal fails; the next Get then looks at the disk again.
    st.known.erase(path);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !std::filesystem::exists(path, ec);
}

bool SaveFile::DeleteKey(std::string_view key, std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    Store& st = store();
    std::lock_guard lock(st.mutex);
    Known& k = st.Get(path, file);
    // No key can be read from an absent or damaged file, so the key counts as gone and the file is
    // left as it is.
    if (k.state != ReadResult::Ok) return true;
    auto it = k.entries.find(key);
    if (it == k.entries.end()) return true;
    k.entries.erase(it);
    // Removing the last key leaves a file with zero entries, not a missing one.
    return st.Write(path, file, k);
}

}  // namespace eng
