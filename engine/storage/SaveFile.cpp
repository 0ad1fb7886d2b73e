#include "engine/storage/SaveFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/storage/AtomicWriter.h"
#include "engine/storage/Crc32.h"
#include "engine/storage/Storage.h"

namespace eng {
namespace {

// Header: magic, version, body size, checksum of the body.
constexpr char kMagic[4] = {'E', 'X', 'S', 'V'};
constexpr size_t kHeaderSize = 4 + 4 + 8 + 4;

struct Value {
    SaveType type;
    std::string payload;
};
using Entries = std::map<std::string, Value, std::less<>>;

enum class ReadResult { Ok, Absent, Damaged };

std::mutex& fileMutex() {
    static std::mutex m;
    return m;
}

bool PathOf(std::string_view file, std::string& path) {
    std::string error;
    if (Storage::ResolveFile(file, path, error)) return true;
    Log::Error("Save file refused: " + error);
    return false;
}

ReadResult ReadEntries(const std::string& path, std::string_view file, Entries& out) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ReadResult::Absent;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    auto damaged = [&](const std::string& why) {
        Log::Error(std::string(file) + ": " + why + "; the file is treated as absent");
        return ReadResult::Damaged;
    };
    if (!in && !in.eof()) return damaged("cannot be read");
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
    for (uint32_t i = 0; i < count && !b.failed; ++i) {
        std::string key = b.String();
        auto type = static_cast<SaveType>(b.U8());
        std::string payload = b.String();
        if (!b.failed) out[key] = Value{type, std::move(payload)};
    }
    if (b.failed || !b.atEnd()) {
        out.clear();
        return damaged("entries do not match their lengths");
    }
    return ReadResult::Ok;
}

bool WriteEntries(const std::string& path, std::string_view file, const Entries& entries) {
    ByteWriter body;
    body.U32(static_cast<uint32_t>(entries.size()));
    for (auto& [key, v] : entries) {
        body.String(key);
        body.U8(static_cast<uint8_t>(v.type));
        body.String(v.payload);
    }
    ByteWriter all;
    all.Raw(kMagic, 4);
    all.U32(SaveFile::kVersion);
    all.U64(body.bytes.size());
    all.U32(Crc32(body.bytes.data(), body.bytes.size()));
    all.bytes += body.bytes;
    std::string error;
    if (AtomicWriter::Write(path, all.bytes, error)) return true;
    Log::Error(std::string(file) + ": not saved: " + error);
    return false;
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
    return "value of unknown type";
}

bool SaveFile::SaveRaw(std::string_view key, SaveType type, std::string_view payload, std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::lock_guard lock(fileMutex());
    Entries entries;
    if (ReadEntries(path, file, entries) == ReadResult::Damaged) {
        // Kept for inspection rather than silently overwritten.
        std::error_code ec;
        std::filesystem::rename(path, path + ".bad", ec);
        entries.clear();
    }
    entries[std::string(key)] = Value{type, std::string(payload)};
    return WriteEntries(path, file, entries);
}

bool SaveFile::LoadRaw(std::string_view key, std::string_view file, SaveType& type, std::string& payload) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::lock_guard lock(fileMutex());
    Entries entries;
    if (ReadEntries(path, file, entries) != ReadResult::Ok) return false;
    auto it = entries.find(key);
    if (it == entries.end()) return false;
    type = it->second.type;
    payload = std::move(it->second.payload);
    return true;
}

bool SaveFile::KeyExists(std::string_view key, std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::lock_guard lock(fileMutex());
    Entries entries;
    return ReadEntries(path, file, entries) == ReadResult::Ok && entries.count(key) > 0;
}

bool SaveFile::FileExists(std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool SaveFile::DeleteFile(std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::lock_guard lock(fileMutex());
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !std::filesystem::exists(path, ec);
}

bool SaveFile::DeleteKey(std::string_view key, std::string_view file) {
    std::string path;
    if (!PathOf(file, path)) return false;
    std::lock_guard lock(fileMutex());
    Entries entries;
    if (ReadEntries(path, file, entries) != ReadResult::Ok) return true;
    auto it = entries.find(key);
    if (it == entries.end()) return true;
    entries.erase(it);
    return WriteEntries(path, file, entries);
}

}  // namespace eng
