// A desktop entry as any installed package or the user may have written it:
// what reads as an entry is asked whether it is shown, and its Exec line is
// turned into the programs "Открыть с помощью" starts. Each line starts the
// program the entry names, never a file, and each file given arrives as one
// whole argument however its name is made.

#include "FuzzSupport.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/DesktopExec.h"

#include <QUrl>

namespace {

const QString awkward = QStringLiteral("/tmp/a b\"c' $(x);`y` %f.png");

void startLines(const QString& exec)
{
    const QList<QUrl> files{QUrl::fromLocalFile(awkward), QUrl::fromLocalFile(QStringLiteral("/tmp/второй.jpg"))};
    const QList<QStringList> lines = DesktopExec::commands(exec, files, QStringLiteral("name"), QStringLiteral("icon"),
                                                           QStringLiteral("/tmp/x.desktop"));
    const QStringList words = DesktopExec::words(exec);
    bool takesFiles = false;
    for (const QString& word : words)
        takesFiles = takesFiles || word == QLatin1String("%F") || word == QLatin1String("%f");
    bool given = false;
    for (const QStringList& line : lines) {
        if (line.isEmpty() || line.first().isEmpty())
            FuzzSupport::broken("a start line without a program");
        if (line.first() != QString(words.first()).replace(QLatin1String("%%"), QLatin1String("%")))
            FuzzSupport::broken("the program started is not the one the entry names");
        given = given || line.contains(awkward);
    }
    if (!lines.isEmpty() && takesFiles && !given)
        FuzzSupport::broken("a file did not arrive as one whole argument");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    if (const std::optional<DesktopEntry> entry = DesktopEntry::parse(bytes)) {
        (void)entry->isShownApplication();
        startLines(entry->exec);
    }
    // The Exec line alone, as any text.
    startLines(QString::fromUtf8(bytes.left(4096)));
    return 0;
}
