// The HTML subset of text fields: it never fails, so any bytes give runs of text.
#include "fuzz/FuzzInput.h"
#include "runtime/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzinput::text(data, size);
    (void)rt::HtmlText::parse(text);
    (void)rt::HtmlText::decodeEntities(text);
    std::uint32_t colour = 0;
    (void)rt::HtmlText::parseColor(text, colour);
    return 0;
}
