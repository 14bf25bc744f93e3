#include "platform/KeyValueStore.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "platform/JsonValue.h"
#include "runtime/Log.h"

namespace platform {

namespace {

std::string& dataFolderSetting()
{
    static std::string folder;
    return folder;
}

std::function<void()>& beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

// The store's file is a header line, "conference-store 1 sha256 <hex>", then one JSON object
// of texts, the checksum being that of the object's bytes. A file that is only the object
// was written before the checksum was added and is still read.
const std::string kHeader = "conference-store 1 sha256 ";
constexpr std::size_t kDigestHexLength = 64;

std::string digestOf(const std::string& bytes)
{
    return QCryptographicHash::hash(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The JSON text of the file, or nothing with the reason when it does not hold one whole.
std::optional<std::string> payloadOf(const std::string& file, std::string* problem)
{
    if (file.starts_with('{'))
        return file;
    const std::size_t start = kHeader.size() + kDigestHexLength + 1;
    if (!file.starts_with(kHeader) || file.size() < start || file[start - 1] != '\n') {
        *problem = "not a store file";
        return std::nullopt;
    }
    std::string payload = file.substr(start);
    if (digestOf(payload) != file.substr(kHeader.size(), kDigestHexLength)) {
        *problem = "checksum does not match";
        return std::nullopt;
    }
    return payload;
}

std::map<std::string, std::string> readEntries(const std::string& path)
{
    std::map<std::string, std::string> entries;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return entries;
    auto damaged = [&](const std::string& problem) {
        rt::Log::write("KeyValueStore: " + path + ": " + problem + "; read as empty");
        return std::map<std::string, std::string> {};
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > KeyValueStore::MAX_FILE_BYTES)
        return damaged("larger than " + std::to_string(KeyValueStore::MAX_FILE_BYTES) + " bytes");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string problem;
    const auto payload = payloadOf(buffer.str(), &problem);
    if (!payload)
        return damaged(problem);
    auto value = JsonValue::parse(*payload);
    if (!value || !value->isObject())
        return damaged("not a JSON object");
    for (const auto& [key, item] : value->members())
        if (item.isString())
            entries[key] = item.text();
    return entries;
}

bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

KeyValueStore::KeyValueStore(std::string folder, std::string name)
    : path_((std::filesystem::path(folder) / (name + ".json")).string())
    , entries_(readEntries(path_))
{
}

KeyValueStore::KeyValueStore(std::string name)
    : KeyValueStore(dataFolder(), std::move(name))
{
}

std::optional<std::string> KeyValueStore::get(const std::string& key) const
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

bool KeyValueStore::set(const std::string& key, const std::string& value)
{
    auto next = entries_;
    next[key] = value;
    if (!write(next))
        return false;
    entries_ = std::move(next);
    return true;
}

bool KeyValueStore::remove(const std::string& key)
{
    auto next = entries_;
    if (next.erase(key) == 0)
        return true;
    if (!write(next))
        return false;
    entries_ = std::move(next);
    return true;
}

// The new contents go to a temporary file that is flushed to the disk and then renamed
// over the store: a reader sees either the old file or the new one, never a torn one.
bool KeyValueStore::write(const std::map<std::string, std::string>& entries)
{
    std::vector<JsonValue::Member> members;
    for (const auto& [key, value] : entries)
        members.emplace_back(key, JsonValue::string(value));
    const std::string payload = JsonValue::object(std::move(members)).toJson();
    const std::string data = kHeader + digestOf(payload) + "\n" + payload;
    // What the next start would refuse to read is not written.
    if (data.size() > MAX_FILE_BYTES) {
        rt::Log::write("KeyValueStore: " + path_ + ": not written: " + std::to_string(data.size())
            + " bytes, over the limit of " + std::to_string(MAX_FILE_BYTES) + " bytes that the store reads");
        return false;
    }

    const std::filesystem::path target(path_);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // A name of its own (created exclusively), so that two writers never share a file.
    std::string temporary = path_ + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        std::remove(temporary.c_str());
        return false;
    }
    if (beforeReplaceHook())
        beforeReplaceHook()();
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path().string());
    return true;
}

void KeyValueStore::setDataFolder(const std::string& folder) { dataFolderSetting() = folder; }

std::string KeyValueStore::dataFolder()
{
    if (!dataFolderSetting().empty())
        return dataFolderSetting();
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return location.isEmpty() ? std::string(".") : location.toStdString();
}

void KeyValueStore::setBeforeReplaceHook(std::function<void()> hook) { beforeReplaceHook() = std::move(hook); }

} // namespace platform
