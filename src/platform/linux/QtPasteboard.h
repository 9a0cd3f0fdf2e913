#pragma once

#include "platform/desktop/Pasteboard.h"

// The X11 clipboard (CLIPBOARD selection) through QClipboard.
class QtPasteboard final : public Pasteboard {
public:
    const QMimeData* contents() const override;
    void setContents(QMimeData* data) override;
};
