// The layout loader: any file builds its symbol or is a layout error, never a crash.
#include "fuzz/FuzzInput.h"
#include "runtime/Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ensureGuiApplication();
    rt::Layout::setDirectory(fuzzinput::writeScratch("Fuzzed.json", data, size)); // drops the cached file
    try {
        (void)rt::Layout::create("Fuzzed");
    } catch (const rt::LayoutError&) {
    }
    return 0;
}
