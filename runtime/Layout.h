#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/Container.h"
#include "runtime/LayoutError.h"

namespace rt {

// Builds display objects from the layout files, assets/layout/<Symbol>.json (the format is
// described in CONTRIBUTING.md). Files are parsed once and cached.
class Layout {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    // A new instance of the symbol: made by the class registered for it if there is one
    // (which populates itself), otherwise built from the file. A missing symbol is a
    // LayoutError naming it.
    [[nodiscard]] static std::shared_ptr<DisplayObject> create(const std::string& symbol);
    // create() as a T; an instance of another kind is a LayoutError.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> createAs(const std::string& symbol)
    {
        auto made = std::dynamic_pointer_cast<T>(create(symbol));
        if (!made)
            throw LayoutError("layout: symbol \"" + symbol + "\" is not of the wanted kind");
        return made;
    }
    // Fills an existing container with the symbol's drawing and children and sets its symbol;
    // a screen class calls this on itself in its constructor.
    static void populate(Container& target, const std::string& symbol);

    // From now on, instances of the symbol (also those placed inside other symbols) are made
    // by the factory.
    static void registerClass(const std::string& symbol, Factory factory);
    static void unregisterClass(const std::string& symbol);

    [[nodiscard]] static bool has(const std::string& symbol);
    // The folder of the layout files (default: the assets folder's "layout"); clears the cache.
    static void setDirectory(const std::string& path);
    [[nodiscard]] static std::string directory();
};

} // namespace rt
