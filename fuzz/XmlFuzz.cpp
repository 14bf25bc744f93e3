// The XML reader: any bytes parse or fail; a parsed tree can be walked, printed and freed. A
// reading of records only gives the same verdict and the same records as the whole tree.
#include <cstdlib>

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
    const std::string text = fuzzinput::text(data, size);
    auto doc = platform::XmlDocument::parse(text);
    auto records = platform::XmlDocument::parse(text, { "notifications" });
    if (doc.has_value() != records.has_value())
        std::abort();
    if (!doc || !doc->root())
        return 0;
    const auto whole = doc->rootChildren("notifications");
    const auto kept = records->rootChildren("notifications");
    if (whole.size() != kept.size())
        std::abort();
    for (std::size_t i = 0; i < whole.size(); ++i)
        if (whole[i].attributes() != kept[i].attributes() || whole[i].text() != kept[i].text())
            std::abort();
    walk(*doc->root(), 0);
    (void)doc->toXmlString();
    return 0;
}
