/*
 * Keeps one catalogue parsed from XML and, for each device, just the set of item identifiers it
 * has removed. load() builds the catalogue, change() edits a device's set and document() writes
 * the catalogue out again without that set. Neither of the last two checks the device identifier,
 * so callers test it with isDeviceId() first.
 */
#include "server/PersonalProgramme.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// Keeps the attributes in document order and with their prefixes, so document() can write back
// even those this class knows nothing about.
QList<QPair<QString, QString>> attributesOf(const QXmlStreamReader& reader)
{
    QList<QPair<QString, QString>> list;
    for (const auto& a : reader.attributes())
        list.append({ a.qualifiedName().toString(), a.value().toString() });
    return list;
}

void writeAttributes(QXmlStreamWriter& writer, const QList<QPair<QString, QString>>& attributes)
{
    for (const auto& [name, value] : attributes)
        writer.writeAttribute(name, value);
}

} // namespace

std::optional<PersonalProgramme> PersonalProgramme::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return std::nullopt;
    }
    PersonalProgramme programme;
    QXmlStreamReader reader(&file);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Counted for elements that are otherwise ignored too, or the depth of whatever
            // follows them would be wrong. The root is at depth 1 and a subtopic at depth 4.
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QString name = reader.name().toString();
        // Only the shape the app reads is kept: root / calender / topic / subtopic.
        if (depth == 1) {
            programme.rootName_ = name;
        } else if (depth == 2 && name == "calender") {
            programme.calenders_.append({ attributesOf(reader), {} });
        } else if (depth == 3 && name == "topic" && !programme.calenders_.isEmpty()) {
            // A topic joins the calender read last; the test for an empty list is needed because
            // last() requires an element.
            programme.calenders_.last().topics.append({ attributesOf(reader), {} });
        } else if (depth == 4 && name == "subtopic" && !programme.calenders_.isEmpty()
            && !programme.calenders_.last().topics.isEmpty()) {
            Item item { reader.attributes().value("CID").toString(), attributesOf(reader) };
            // Items that share a CID count as one here, so removing it hides them all.
            programme.cids_.insert(item.cid);
            programme.calenders_.last().topics.last().items.append(item);
        }
    }
    // The loop also ends on a parse error, so this has to be checked before the partly filled
    // programme is returned.
    if (reader.hasError()) {
        *error = path + ": " + reader.errorString();
        return std::nullopt;
    }
    return programme;
}

QByteArray PersonalProgramme::document(const QString& imei) const
{
    // A device with no entry gets an empty set and so the whole catalogue.
    const QSet<QString> removed = removed_.value(imei);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(rootName_);
    for (const Calender& calender : calenders_) {
        // Topics are chosen before anything is written, so that no empty calender or topic
        // appears. With topics holding items 1, 2 and 3, 4, a device that removed 2, 3 and 4 gets
        // the first topic with item 1 and no second topic. If every item is removed, the root
        // alone is left.
        QList<const Topic*> topics;
        for (const Topic& topic : calender.topics)
            for (const Item& item : topic.items)
                if (!removed.contains(item.cid)) {
                    topics.append(&topic);
                    // One remaining item is enough, and going on would list the topic once per
                    // item.
                    break;
                }
        if (topics.isEmpty())
            continue;
        writer.writeStartElement("calender");
        writeAttributes(writer, calender.attributes);
        for (const Topic* topic : topics) {
            writer.writeStartElement("topic");
            writeAttributes(writer, topic->attributes);
            for (const Item& item : topic->items) {
                if (removed.contains(item.cid))
                    continue;
                writer.writeEmptyElement("subtopic");
                writeAttributes(writer, item.attributes);
            }
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return out;
}

bool PersonalProgramme::isDeviceId(const QString& imei)
{
    // Compared with '0' to '9' because QChar::isDigit() would also accept the digits of other
    // scripts.
    return imei.size() == 15 && std::all_of(imei.begin(), imei.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// The action is judged before the item, so a request with both wrong reports UnknownAction.
// Repeating a change is harmless and reports Done again.
PersonalProgramme::Change PersonalProgramme::change(const QString& imei, const QString& action, const QString& cid)
{
    if (action != "add" && action != "remove")
        return Change::UnknownAction;
    if (!cids_.contains(cid))
        return Change::UnknownItem;
    auto device = removed_.find(imei);
    if (action == "add") {
        // A device back to the whole catalogue needs nothing kept.
        if (device != removed_.end() && device->remove(cid) && device->isEmpty())
            removed_.erase(device);
        return Change::Done;
    }
    if (device == removed_.end()) {
        // Applies just to a device without an entry; one that already has an entry can go on
        // removing items when the limit is reached.
        if (removed_.size() >= MAX_DEVICES)
            return Change::TooManyDevices;
        device = removed_.insert(imei, {});
    }
    device->insert(cid);
    return Change::Done;
}
