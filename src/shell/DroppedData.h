#pragma once

#include "platform/desktop/Drops.h"

#include <QList>
#include <QMimeData>
#include <QString>
#include <QVariant>

#include <utility>

// What another program dropped, as the app's widgets take a drop: its URI
// list and its text, held as they came. QMimeData::setData parses a URI
// list into URLs as it is set, every line of it, on the main thread (100,000
// files held it for most of a second), and gives the list back re-encoded a
// URL at a time; the shelf reads only the list's end. Here the list stays
// the bytes it came as until a reader asks for its URLs.
class DroppedData final : public QMimeData {
public:
    // `pathsAsText`: a drop of files without a text of its own reads as the
    // files' paths (as a text field takes them).
    explicit DroppedData(const Drops::Contents& contents, bool pathsAsText = false);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override;

private:
    // Each type with its content, in the order the drop's are read.
    QList<std::pair<QString, QVariant>> given_;
};
