#pragma once

#include "platform/input/Paster.h"

#include <QStringList>

// A paste that only notes what it was asked: "remember", "restore", "paste".
class FakePaster final : public Paster {
public:
    bool trusted() const override { return trust; }
    void rememberTarget() override { calls << QStringLiteral("remember"); }
    void restoreFocus() override { calls << QStringLiteral("restore"); }
    void pasteSoon() override { calls << QStringLiteral("paste"); }

    bool trust = true;
    QStringList calls;
};
