#pragma once

#include "platform/desktop/Workspace.h"
#include "shell/FieldTips.h"

#include <QObject>
#include <QString>

class QWidget;

// What a click that opens something (a file on the shelf, its folder, the
// log, a note in the editor) says when nothing opened it. The desktop
// answers later (xdg-open ends once it has found a program, or none); then
// a tip beside what was clicked says so, as a failed paste's does, while
// that still shows. One at a time; it goes after FieldTips::seconds, at the
// next click or key in the app, or with its window.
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

    // The outcome to hand the workspace for an open that a click on
    // `clicked` started: a failure says `line` beside it.
    Workspace::Outcome beside(QWidget& clicked, const QString& line);

    // The line said last, for a look in tests.
    QString lastSaid() const { return lastSaid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void say(QWidget& clicked, const QString& line);

    FieldTips tips_;
    QString lastSaid_;
};
