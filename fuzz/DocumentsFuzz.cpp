// The notices and personal-programme replies, read as their screens read them: the root's
// "notifications" with their body and date (in the notice list's form), and the "calender"
// days with their topics and talks, whose details are HTML text.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "model/NoticeDate.h"
#include "platform/XmlDocument.h"
#include "runtime/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzinput::text(data, size);
    auto doc = platform::XmlDocument::parse(text, { "notifications" });
    auto programme = platform::XmlDocument::parse(text, { "calender", "topic", "subtopic" });
    // Both read the same markup: one verdict.
    if (doc.has_value() != programme.has_value())
        std::abort();
    if (!doc)
        return 0;
    const auto notices = doc->rootChildren("notifications");
    for (const auto& notice : notices) {
        (void)notice.attributeText("body");
        (void)NoticeDate::fromPdate(notice.attributeText("Pdate"));
    }
    (void)platform::XmlElement::toXmlString(notices);
    for (const auto& day : programme->rootChildren("calender")) {
        (void)day.attributeText("date");
        for (const auto& topic : day.children("topic")) {
            (void)topic.attributeText("name");
            for (const auto& talk : topic.children("subtopic")) {
                for (const char* key : { "StartTime", "EndTime", "SubTitle", "Hall", "CID", "Date", "Alert" })
                    (void)talk.attributeText(key);
                (void)rt::HtmlText::parse(talk.attributeText("Details"));
            }
        }
    }
    return 0;
}
