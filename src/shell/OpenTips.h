#pragma once

#include "platform/desktop/Workspace.h"
#include "shell/FieldTips.h"

#include <QObject>
#include <QString>

class QWidget;

// What a click that opens something (a file on the shelf, its folder, the
// log, a note in the editor) says when nothing opened it. The desktop
// answers later (xdg-open ends once it has found a program, or none; on a
// desktop it cannot name it tries a dozen browsers first, for seconds);
// then a tip beside what was clicked says so, as a failed paste's does,
// while that still shows. An answer that takes longer than a paste's beat
// is waited for aloud: «Открываю…» there until it comes, gone when a program
// took it, and after `openingSeconds` in any case (a program xdg-open runs
// in the foreground keeps it until the program ends). One at a time; a tip
// goes after FieldTips::seconds, at the next click or key in the app, or
// with its window.
class OpenTips final : public QObject {
    Q_OBJECT
public:
    explicit OpenTips(Scheduler& scheduler, QObject* parent = nullptr);

    // What the tip says: a file with no program for its type, a folder with
    // no file manager to show it.
    static QString noProgramLine()
    {
        return QStringLiteral("Нечем открыть: нет программы для файлов этого типа");
    }
    static QString noFolderLine() { return QStringLiteral("Нечем показать: нет программы для папок"); }
    // Said while the desktop looks for a program, for at most `openingSeconds`.
    static QString openingLine() { return QStringLiteral("Открываю…"); }
    static constexpr double openingSeconds = 8;

    // The outcome to hand the workspace for an open that a click on
    // `clicked` started: a failure says `line` beside it.
    Workspace::Outcome beside(QWidget& clicked, const QString& line);

    // The line said last, for a look in tests.
    QString lastSaid() const { return lastSaid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void say(QWidget& clicked, const QString& line, bool untilHidden = false);
    // «Открываю…» goes, if it shows.
    void stopOpening();

    Scheduler& scheduler_;
    FieldTips tips_;
    QString lastSaid_;
    // The open waited for: only the last click's.
    quint64 opens_ = 0;
    // Until «Открываю…» is said, and until it goes.
    TimerHandle waiting_;
    TimerHandle openingEnds_;
};
