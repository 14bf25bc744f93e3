// The HTML subset of text fields: it never fails, so any bytes give runs of text.
#include "fuzz/FuzzInput.h"
#include "runtime/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)rt::HtmlText::parse(fuzzinput::text(data, size));
    return 0;
}
