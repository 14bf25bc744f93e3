// The settings reader: any file loads or is a settings error, never a crash.
#include "fuzz/FuzzInput.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string dir = fuzzinput::writeScratch("app.ini", data, size);
    try {
        (void)platform::Settings::load(dir + "/app.ini");
    } catch (const platform::Settings::Error&) {
    }
    return 0;
}
