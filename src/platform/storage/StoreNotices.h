#pragma once

#include "platform/storage/AtomicFile.h"

#include <QList>
#include <QString>

#include <functional>

// What a store must tell a person, not only the log: the first save that
// fails (and the first again after one that worked), so a note typed on a
// full disk does not look saved; and what its load had to set aside. Told
// through one teller (in the app: the cat's bubble and standard error); what
// comes before there is a teller waits for it, since the stores load, and the
// settings may first save, before the app can speak. While its saves fail a
// store keeps its data in memory and tries again at its next change and at
// quit (`failing`).
class StoreNotices {
public:
    struct Notice {
        // Short: a bubble holds one line.
        QString said;
        // For standard error and the log: what went where (a copy's whole
        // path); `said` when there is no more to say.
        QString detail;
    };
    using Teller = std::function<void(const Notice& notice)>;

    // Notes how a save went and gives back whether it was written.
    bool noteSave(const AtomicFile::Written& written);
    bool failing() const { return failing_; }

    // Tells the notice now, or as soon as there is a teller.
    void tell(const QString& said, const QString& detail = {});
    // Hands over what waited, then everything from now on.
    void tellTo(Teller teller);

    // What a person is told of a save that failed with `error`.
    static QString saveText(int error);

private:
    Teller teller_;
    QList<Notice> waiting_;
    bool failing_ = false;
};
