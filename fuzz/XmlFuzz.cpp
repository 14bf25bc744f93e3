// The XML reader: any bytes parse or fail; a parsed tree can be walked, printed and freed.
#include "fuzz/FuzzInput.h"
#include "platform/XmlDocument.h"

namespace {

void walk(const platform::XmlElement& element, int depth)
{
    (void)element.name();
    (void)element.text();
    for (const auto& [name, value] : element.attributes())
        (void)element.attribute(name);
    if (depth < 8)
        for (const auto& child : element.children())
            walk(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto doc = platform::XmlDocument::parse(fuzzinput::text(data, size));
    if (!doc || !doc->root())
        return 0;
    walk(*doc->root(), 0);
    (void)doc->toXmlString();
    return 0;
}
