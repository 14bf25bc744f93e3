// The JSON reader: any bytes parse or fail; what parses writes out as JSON that reads back
// as the same value.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = platform::JsonValue::parse(fuzzinput::text(data, size));
    if (!value)
        return 0;
    const std::string json = value->toJson();
    auto again = platform::JsonValue::parse(json);
    if (!again || again->toJson() != json)
        std::abort();
    return 0;
}
