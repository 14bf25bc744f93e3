/*
 * Reads personal-programme items out of a document and writes them back as XML text. The attribute
 * texts are read once, at construction, while toXmlString uses the kept element alone, so a later
 * change to a field such as hall does not reach the XML.
 */
#include "model/AgendaItem.h"

#include "model/ProgrammeModel.h"
#include "runtime/HtmlText.h"

// element_ is declared last, so it is initialised last: moving subtopic any earlier would leave
// the attribute reads a moved-from element.
AgendaItem::AgendaItem(platform::XmlElement subtopic)
    : startTime(subtopic.attributeText("StartTime"))
    , endTime(subtopic.attributeText("EndTime"))
    , subTitle(subtopic.attributeText("SubTitle"))
    , hall(subtopic.attributeText("Hall"))
    , details(subtopic.attributeText("Details"))
    , cid(subtopic.attributeText("CID"))
    , date(subtopic.attributeText("Date"))
    , alert(subtopic.attributeText("Alert"))
    , element_(std::move(subtopic))
{
}

std::vector<AgendaItem> AgendaItem::itemsOf(const platform::XmlDocument& document)
{
    std::vector<AgendaItem> items;
    for (const auto& calender : document.rootChildren("calender"))
        for (const auto& topic : calender.children("topic"))
            for (auto& subtopic : topic.children("subtopic"))
                items.emplace_back(std::move(subtopic));
    return items;
}

std::string AgendaItem::toXmlString(const std::vector<AgendaItem>& items)
{
    std::vector<platform::XmlElement> elements;
    elements.reserve(items.size());
    for (const auto& item : items)
        elements.push_back(item.element());
    return platform::XmlElement::toXmlString(elements);
}

// An empty end time keeps the separator: "10:00" and "" give "10:00 - ".
std::string AgendaItem::time() const { return ProgrammeModel::timeRange(startTime, endTime); }

std::string AgendaItem::detailsText() const
{
    std::string text;
    // Runs are joined with nothing between them, so line breaks must already be in their texts.
    for (const auto& run : rt::HtmlText::parse(details))
        text += run.text;
    return text;
}
