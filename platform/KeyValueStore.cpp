#include "platform/KeyValueStore.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/JsonValue.h"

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

// The store's file is one JSON object of texts. Anything else reads as an empty store.
std::map<std::string, std::string> readEntries(const std::string& path)
{
    std::map<std::string, std::string> entries;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return entries;
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto value = JsonValue::parse(buffer.str());
    if (!value || !value->isObject())
        return entries;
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
    const std::string data = JsonValue::object(std::move(members)).toJson();

    const std::filesystem::path target(path_);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = path_ + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
