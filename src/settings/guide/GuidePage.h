#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <optional>

// The guide page of the cat window («Что умеет»): twelve short topics on
// what the cat does and how to use the notch's tools, one form section each.
class GuidePage final : public QScrollArea {
    Q_OBJECT
public:
    struct Topic {
        QString icon; // a symbol of the app's set (`Icons`)
        QString title;
        QStringList lines;
    };

    explicit GuidePage(QList<Topic> topics, QWidget* parent = nullptr);

    // The twelve topics. `noteKey`: what the note key (the one left of 1)
    // types in the layout in use, none when nothing ("ё" stands in);
    // `prankster`: whether the prankster is on (its topic's title says
    // "(выключен)" while it is off). Both are read when the page is built.
    static QList<Topic> topics(const std::optional<QString>& noteKey, bool prankster);

    const QList<Topic>& shownTopics() const { return topics_; }

private:
    QList<Topic> topics_;
};
