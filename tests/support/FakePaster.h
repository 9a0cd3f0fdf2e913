#pragma once

#include "platform/input/Paster.h"

#include <QStringList>

// A paster that records what it was asked, in order ("remember", "restore",
// "paste"), and pastes at once when trusted.
class FakePaster final : public Paster {
public:
    bool isTrusted = true;
    QStringList calls;

    bool trusted() const override { return isTrusted; }
    void rememberTarget() override { calls.append(QStringLiteral("remember")); }
    void restoreFocus() override { calls.append(QStringLiteral("restore")); }
    void pasteSoon(std::function<void()> pasted) override
    {
        calls.append(QStringLiteral("paste"));
        if (pasted)
            pasted();
    }
};
