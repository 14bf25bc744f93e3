#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// A named store of texts under text keys that outlives the run: one file in a folder.
// Each write reaches storage before it returns and replaces the file atomically, so a
// crash mid-write leaves the previous contents whole; writers in several processes each
// use a temporary file of their own. The file carries a checksum of its contents: a store
// that cannot be read (no file, unreadable, damaged, over the size limit) reads as empty,
// and one that exists but fails says so in one development-log line.
class KeyValueStore {
public:
    // The store "name" in the folder (created when first written).
    KeyValueStore(std::string folder, std::string name);
    // The store "name" in the default data folder.
    explicit KeyValueStore(std::string name);

    [[nodiscard]] std::optional<std::string> get(const std::string& key) const;
    // False when the value could not be written (also when the store would grow beyond
    // MAX_FILE_BYTES, which is said in one log line); the store then keeps its previous contents.
    bool set(const std::string& key, const std::string& value);
    bool remove(const std::string& key);

    [[nodiscard]] const std::string& path() const { return path_; }

    // A store file larger than this is not read.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // The folder of stores opened by name alone: --data-dir, or the user's data folder.
    static void setDataFolder(const std::string& folder);
    [[nodiscard]] static std::string dataFolder();

    // For crash tests: called after the new contents are on disk under the temporary
    // name and before they replace the store file.
    static void setBeforeReplaceHook(std::function<void()> hook);

private:
    bool write(const std::map<std::string, std::string>& entries);
    std::string path_;
    std::map<std::string, std::string> entries_;
};

} // namespace platform
