#pragma once

#include <type_traits>
#include <utility>

#include "platform/Http.h"
#include "platform/KeyValueStore.h"
#include "platform/UrlOpener.h"
#include "runtime/Layout.h"

namespace testsupport {

// Sets one process-wide switch for as long as it lives and then puts back what was there, so
// that a test ended early by a failed assertion leaves nothing set for the tests after it.
template <auto Get, auto Set>
class ScopedOverride {
public:
    using Value = std::decay_t<decltype(Get())>;

    explicit ScopedOverride(Value value)
        : saved_(Get())
    {
        Set(std::move(value));
    }
    ~ScopedOverride() { Set(saved_); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Value saved_;
};

// Where relative names passed to the HTTP client are read from.
using ScopedAssetsDir = ScopedOverride<&platform::Http::assetsDir, &platform::Http::setAssetsDir>;
// Where the local stores live.
using ScopedDataFolder = ScopedOverride<&platform::KeyValueStore::dataFolder, &platform::KeyValueStore::setDataFolder>;
// Whether the URL opener only records the addresses it is given.
using ScopedUrlRecording = ScopedOverride<&platform::UrlOpener::recording, &platform::UrlOpener::setRecording>;
// Where layout files are read from (setting it drops the cached files).
using ScopedLayoutDirectory = ScopedOverride<&rt::Layout::directory, &rt::Layout::setDirectory>;

} // namespace testsupport
