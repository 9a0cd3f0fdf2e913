#pragma once

#include "platform/storage/Defaults.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

#include <gtest/gtest.h>

#include <memory>

// An engine on virtual time with its own in-memory defaults, wired the way
// the hub wires it: every sound played and every grab of the Space key is
// recorded here.
class TimerFixture : public ::testing::Test {
protected:
    VirtualTime time;
    Defaults defaults;
    LogCapture log;
    QStringList played;
    int spaceHeld = 0;
    int spaceReleased = 0;
    bool spaceAvailable = true;
    std::function<void()> spacePressed;
    std::unique_ptr<CatTimer> engine = make();

    std::unique_ptr<CatTimer> make()
    {
        auto e = std::make_unique<CatTimer>(time, time, defaults);
        wire(*e);
        return e;
    }

    // The engine a restart makes from what the last one saved.
    void restart()
    {
        engine.reset();
        engine = make();
    }

    void wire(CatTimer& e)
    {
        e.playSound = [this](const QString& name) { played << name; };
        e.holdSpaceKey = [this](std::function<void()> pressed) {
            if (!spaceAvailable)
                return false;
            ++spaceHeld;
            spacePressed = std::move(pressed);
            return true;
        };
        e.releaseSpaceKey = [this] {
            ++spaceReleased;
            spacePressed = nullptr;
        };
    }

    QUuid startTimer(const QString& name, qint64 seconds, qint64 color = 0)
    {
        const std::optional<QUuid> id = engine->start({name, seconds, color});
        EXPECT_TRUE(id.has_value());
        return id.value_or(QUuid());
    }

    const RunningTimer& timer(int index) const { return engine->timers().at(index); }

    std::optional<CatTimer::Saved> saved() const
    {
        const std::optional<QByteArray> bytes = defaults.bytes(QStringLiteral("timer.state"));
        if (!bytes)
            return std::nullopt;
        const std::optional<CatTimer::SavedRead> read = CatTimer::readSaved(*bytes);
        return read ? std::optional(read->saved) : std::nullopt;
    }

    QString str(const char* utf8) const { return QString::fromUtf8(utf8); }
};
