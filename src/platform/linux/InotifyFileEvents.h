#pragma once

#include "platform/files/FileEvents.h"

#include <QHash>

class QSocketNotifier;

// FileEvents over one inotify instance, read on the main thread as its
// descriptor becomes readable.
class InotifyFileEvents final : public FileEvents {
    Q_OBJECT
public:
    explicit InotifyFileEvents(QObject* parent = nullptr);
    ~InotifyFileEvents() override;

    Added add(const QString& path, unsigned changes) override;
    void remove(int watch) override;

private:
    void readEvents();

    int fd_ = -1;
    QString openError_;
    QSocketNotifier* notifier_ = nullptr;
    // What each watch asked for: an event may carry bits it did not ask for.
    QHash<int, unsigned> asked_;
};
