#pragma once

#include <QByteArray>
#include <QString>

// The data folder moved, for the life of the object, so deep that the stores'
// files fit the system's limit on a path's length but the names they would
// be set aside or copied under (27 characters longer) do not: whatever a
// store tries to keep aside fails, as on a disk that refuses it, without
// taking anyone's rights away (the tests run as root, whom none stop).
class NoRoomToSetAside {
public:
    NoRoomToSetAside();
    ~NoRoomToSetAside();
    NoRoomToSetAside(const NoRoomToSetAside&) = delete;
    NoRoomToSetAside& operator=(const NoRoomToSetAside&) = delete;

private:
    QByteArray previous_;
    QString deep_;
};
