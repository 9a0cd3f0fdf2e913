#include "app/QtDialogs.h"
#include "platform/storage/AppPaths.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The texts a dialog shows on its labels and buttons.
QStringList texts(const QWidget& dialog)
{
    QStringList shown;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        shown << label->text();
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        shown << button->text();
    return shown;
}

// Qt's file dialog (the speech model's), drawn by Qt as on a desktop that
// offers none of its own: in Russian, and what it remembers kept in our
// folder, which the README's removal takes away with the rest.
TEST(QtDialogs, TheFileDialogSpeaksRussianAndRemembersInOurFolder)
{
    const QString qtProject =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("QtProject.conf"));
    const QString ours = QDir(AppPaths::configFolder()).filePath(QStringLiteral("QtProject.conf"));
    QtDialogs::settle(*qApp);
    {
        QFileDialog dialog(nullptr, QStringLiteral("Модель речи"), QDir::homePath(),
                           QStringLiteral("Модель whisper.cpp (*.bin)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        const QStringList shown = texts(dialog);
        for (const char* english : {"Look in:", "File name:", "Files of type:", "&Open", "Cancel"})
            EXPECT_FALSE(shown.contains(QString::fromLatin1(english)))
                << english << " in " << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Отмена"))) << shown.join(u'|').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(ours)) << "the dialog's last folder, with our settings";
    EXPECT_FALSE(QFileInfo::exists(qtProject))
        << "nothing of ours beside the user's other programs' settings";
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

} // namespace
