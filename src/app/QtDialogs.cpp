/*
 * Installs a translator owned by the application, then redirects user-scope QSettings.
 */
#include "app/QtDialogs.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

void QtDialogs::settle(QCoreApplication& app)
{
    auto* texts = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (texts->load(QStringLiteral("qtbase_ru"), folder)) {
        QCoreApplication::installTranslator(texts);
    } else {
        DebugLog::write("start", "нет русского перевода Qt (qtbase_ru) в", folder, "— окна Qt по-английски");
        delete texts;
    }
    // Each format keeps its own path, and setPath leaves existing QSettings objects unchanged, so
    // this must run before one is created.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, AppPaths::configFolder());
}
