#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QPointer>

// The X11 clipboard (the CLIPBOARD selection, never PRIMARY) through
// QClipboard. Qt hears other programs' copies through XFixes while the app
// is in the background; off X11 it hears them only while a window of the
// app has the focus.
class QtPasteboard final : public Pasteboard {
public:
    QtPasteboard();

    const QMimeData* contents() const override;
    void setContents(QMimeData* data) override;
    qint64 changeCount() const override { return count_; }

private:
    void clipboardChanged();

    qint64 count_ = 0;
    bool writing_ = false;
    // What the last write through here put on the clipboard, while Qt keeps it.
    QPointer<QMimeData> written_;
};
