#pragma once

#include <string>
#include <vector>

#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

// One item of the personal programme, a subtopic element of its document, with its
// attributes read as text (an absent attribute reads as empty text). It keeps its element,
// whose XML form the log shows.
class AgendaItem {
public:
    explicit AgendaItem(platform::XmlElement subtopic);

    // The items of a personal-programme document: the subtopic children of the topic
    // children of the calender children of the root, in document order. A subtopic anywhere
    // else is not an item.
    [[nodiscard]] static std::vector<AgendaItem> itemsOf(const platform::XmlDocument& document);
    // The items as XML text, one element after another.
    [[nodiscard]] static std::string toXmlString(const std::vector<AgendaItem>& items);

    // "StartTime - EndTime", as the item's row shows it.
    [[nodiscard]] std::string time() const;
    // The description's text as the item's row shows it: the markup taken out, entities
    // read, paragraphs and breaks as line breaks, as talk details lay the same text out.
    [[nodiscard]] std::string detailsText() const;
    [[nodiscard]] const platform::XmlElement& element() const { return element_; }

    std::string startTime;
    std::string endTime;
    std::string subTitle;
    std::string hall;
    std::string details;
    std::string cid;
    std::string date;
    std::string alert;

private:
    platform::XmlElement element_;
};
