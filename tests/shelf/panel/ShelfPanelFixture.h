#pragma once

#include "cat/brain/CatBrain.h"
#include "platform/storage/AppPaths.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "support/FakeHaptics.h"
#include "support/FakeHotKeys.h"
#include "support/FakeInputMonitor.h"
#include "support/FakePasteboard.h"
#include "support/FakePaster.h"
#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

// A shelf panel over fakes of the desktop, the notes, the clipboard history
// and the music, in virtual time. The tongue is the fake notch's: 200 × 62 at
// the top centre of a 1920 × 1080 screen, so the open panel is 500 × 202 at
// (710, 878) — model coordinates, y up.
class ShelfPanelTest : public ::testing::Test {
protected:
    static constexpr Rect tongue{860, 1018, 200, 62};
    static constexpr Rect frame{710, 878, 500, 202};
    static constexpr Point inside{760, 900};
    static constexpr Point faraway{100, 100};

    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    ScriptedRandom random;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeInputMonitor input;
    FakeHotKeys hotKeys;
    FakeHaptics haptics;
    FakePaster paster;
    CatBrain brain{time, time, random};
    QList<CatEventKind> catEvents;

    // The notes: texts by id, and what the panel asked of them.
    QHash<QUuid, QString> notes;
    int notesDropped = 0;
    int notesSaved = 0;
    int notesWritten = 0;
    // The clipboard history in its shown order, and what was copied back.
    QStringList clips;
    QStringList copiedClips;
    // The music player: what it was asked to do.
    bool hasTrack = false;
    bool showRow = false;
    bool lyrics = false;
    double position = 100;
    QStringList musicCalls;

    std::unique_ptr<ShelfController> shelf;
    // Another application's window, where the user works while the panel is closed.
    QWidget otherWindow;

    ShelfPanelTest()
    {
        QDir(AppPaths::dataFolder()).removeRecursively();
        brain.onEvent = [this](CatEvent event) { catEvents.append(event.kind); };
    }

    ~ShelfPanelTest() override
    {
        shelf.reset();
        QApplication::processEvents();
    }

    // The notes page: a text field as the notes' editor.
    static QWidget* notesPage(const ShelfPageContext&)
    {
        auto* page = new QWidget;
        auto* editor = new QPlainTextEdit(page);
        editor->setObjectName(QStringLiteral("editor"));
        editor->resize(200, 100);
        return page;
    }

    ShelfHooks hooks()
    {
        ShelfHooks hooks;
        hooks.pages = {{ShelfPage::notes, &ShelfPanelTest::notesPage}};
        hooks.newNote = [this] {
            for (auto it = notes.cbegin(); it != notes.cend(); ++it)
                if (it->trimmed().isEmpty())
                    return it.key();
            const QUuid id = QUuid::createUuid();
            notes.insert(id, QString());
            return id;
        };
        hooks.noteText = [this](const QUuid& id) -> std::optional<QString> {
            if (!notes.contains(id))
                return std::nullopt;
            return notes.value(id);
        };
        hooks.dropEmptyNotes = [this] { ++notesDropped; };
        hooks.saveNotes = [this] { ++notesSaved; };
        hooks.noteWritten = [this] { ++notesWritten; };
        hooks.clipCount = [this] { return int(clips.size()); };
        hooks.copyClip = [this](int index) { copiedClips.append(clips.at(index)); };
        hooks.removeClip = [this](int index) { clips.removeAt(index); };
        return hooks;
    }

    ShelfMusic musicPlayer()
    {
        ShelfMusic music;
        music.hasTrack = [this] { return hasTrack; };
        music.showRow = [this] { return showRow; };
        music.lyrics = [this] { return lyrics; };
        music.position = [this] { return position; };
        music.seek = [this](double seconds) { musicCalls.append(QStringLiteral("seek %1").arg(seconds)); };
        music.previous = [this] { musicCalls.append(QStringLiteral("previous")); };
        music.next = [this] { musicCalls.append(QStringLiteral("next")); };
        music.playPause = [this] { musicCalls.append(QStringLiteral("toggle")); };
        music.hideRow = [this] { musicCalls.append(QStringLiteral("hide")); };
        music.toggleLyrics = [this] { musicCalls.append(QStringLiteral("lyrics")); };
        music.restore = [this] { musicCalls.append(QStringLiteral("restore")); };
        return music;
    }

    ShelfController& make() { return make(hooks()); }

    ShelfController& make(ShelfHooks hooks)
    {
        shelf.reset();
        auto store = std::make_unique<ShelfStore>(ShelfStore::Services{time, time, random, workspace, pasteboard, Defaults::standard(), QString()});
        shelf = std::make_unique<ShelfController>(std::move(store), brain,
                                                  ShelfController::Services{time, time, input, hotKeys, haptics, paster},
                                                  std::move(hooks));
        shelf->setTongue(tongue);
        shelf->start();
        return *shelf;
    }

    // The window system's answers arrive on the event loop.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The user works in another window; the window system has answered
    // everything that came before.
    void inOtherWindow()
    {
        otherWindow.show();
        otherWindow.activateWindow();
        settle();
    }

    // Opens the panel with the keyboard.
    void openKey(ShelfMode mode)
    {
        inOtherWindow();
        shelf->open(mode);
        shelf->panel().makeKey();
        settle();
    }

    QStringList shelfLines() const { return log.lines(QStringLiteral("shelf")); }
};
