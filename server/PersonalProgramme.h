#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

// The personal programmes the server keeps: one catalogue of agenda items read from the
// data folder, and, per device identifier, which of them are on that device's list. A
// device seen for the first time starts with every item of the catalogue. Changes are
// kept in memory only, and only for devices whose list differs from the catalogue.
class PersonalProgramme {
public:
    // Reads the catalogue (a document of calender/topic/subtopic elements); nothing when
    // it is missing or not well-formed.
    [[nodiscard]] static std::optional<PersonalProgramme> load(const QString& path, QString* error);

    // The device's document: the catalogue without the items the device has removed.
    [[nodiscard]] QByteArray document(const QString& imei) const;

    // Devices whose lists differ from the catalogue are kept up to this number; a change that
    // would make one more is refused.
    static constexpr qsizetype MAX_DEVICES = 10000;
    // A device identifier: 15 decimal digits.
    [[nodiscard]] static bool isDeviceId(const QString& imei);

    enum class Change { Done, UnknownItem, UnknownAction, TooManyDevices };
    Change change(const QString& imei, const QString& action, const QString& cid);

private:
    using Attributes = QList<QPair<QString, QString>>;
    struct Item {
        QString cid;
        Attributes attributes;
    };
    struct Topic {
        Attributes attributes;
        QList<Item> items;
    };
    struct Calender {
        Attributes attributes;
        QList<Topic> topics;
    };

    QString rootName_;
    QList<Calender> calenders_;
    QSet<QString> cids_;
    QMap<QString, QSet<QString>> removed_;
};
