#pragma once

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// A document-photo format: the photo's size on paper and where the head sits
// in it, printed at 600 dots per inch.
struct DocPhoto {
    static constexpr int dpi = 600;

    // Names the format in output file names and the log.
    QString id;
    // The card menu's title.
    QString title;
    // Width and height in millimetres.
    QSizeF mm;
    // The share of the height taken by the head, chin to crown.
    double head = 0;
    // The share of the height left empty above the head.
    double top = 0;

    // Each side in millimetres at 600 dpi, halves rounded away from zero.
    QSize pixels() const;

    // The three formats, in the card menu's order.
    static const QList<DocPhoto>& all();
    static std::optional<DocPhoto> withId(const QString& id);
};
