#pragma once

#include "platform/location/LocationSource.h"

// A place the test hands out: `requests` counts the fixes asked for; `fix`
// answers them, granting the place first when it was not yet granted.
class FakeLocationSource final : public LocationSource {
public:
    Status status() const override { return status_; }
    void requestLocation() override { ++requests; }

    // The status the desktop had before the app asked: no news of it.
    void preset(Status status) { status_ = status; }
    void setStatus(Status status)
    {
        status_ = status;
        Q_EMIT statusChanged(status);
    }
    void fix(double latitude, double longitude)
    {
        if (status_ != Status::authorized)
            setStatus(Status::authorized);
        Q_EMIT located(latitude, longitude);
    }

    int requests = 0;

private:
    Status status_ = Status::notDetermined;
};
