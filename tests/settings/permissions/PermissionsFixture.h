#pragma once

#include "platform/desktop/SessionEvents.h"
#include "platform/storage/AppPaths.h"
#include "settings/permissions/Permissions.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeLocationSource.h"
#include "support/FakePermissionChecks.h"
#include "support/FakeSpeechRecognizer.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "tabs/calendar/CatCalendar.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// The permissions over fakes of every source, everything granted: the place
// given, the calendar store open, the Downloads folder there, a microphone
// and a recogniser, and the desktop checks passing.
class PermissionsFixture : public ::testing::Test {
protected:
    VirtualTime time;
    ScopedDefaults defaults;
    FakePermissionChecks checks;
    FakeLocationSource location;
    FakeCalendarStore store;
    SessionEvents session;
    FakeSpeechRecognizer recognizer;
    std::unique_ptr<CatCalendar> calendar;
    std::unique_ptr<Permissions> permissions;

    PermissionsFixture()
    {
        location.preset(LocationSource::Status::authorized);
        QDir().mkpath(AppPaths::downloadsFolder());
        recognizer.isAvailable = true;
    }
    ~PermissionsFixture() override { QDir(AppPaths::downloadsFolder()).removeRecursively(); }

    Permissions& make()
    {
        permissions.reset();
        calendar = std::make_unique<CatCalendar>(time, time, defaults.store(), store, session);
        permissions = std::make_unique<Permissions>(
            time, Permissions::Sources{checks, location, *calendar, recognizer, defaults.store()});
        return *permissions;
    }
};
