#include "platform/desktop/PasteboardData.h"

#include <QMimeData>
#include <QStringList>

QMimeData* PasteboardData::files(const QList<QUrl>& files, const std::optional<QString>& text)
{
    auto* data = new QMimeData;
    if (!files.isEmpty()) {
        data->setUrls(files);
        QByteArray gnome("copy");
        QStringList paths;
        for (const QUrl& url : files) {
            gnome += '\n' + url.toEncoded();
            paths.append(url.toLocalFile());
        }
        data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
        if (!text)
            data->setText(paths.join(QLatin1Char('\n')));
    }
    if (text)
        data->setText(*text);
    return data;
}

QMimeData* PasteboardData::text(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData* PasteboardData::png(const QByteArray& png)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    return data;
}
