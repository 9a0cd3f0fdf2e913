#pragma once

#include <QFile>
#include <QIODevice>

// A file read through a budget: past `budget` bytes read in all (seeks back
// and reads again count too), every read fails, as at the end of a damaged
// file. A reader that would scan a huge file (poppler rebuilding a PDF's
// table of objects from its every line) gives up instead. Read only.
class CappedFile final : public QIODevice {
public:
    CappedFile(const QString& path, qint64 budget);

    bool open(OpenMode mode = ReadOnly) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    // Bytes read so far.
    qint64 spent() const { return spent_; }

protected:
    qint64 readData(char* data, qint64 most) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    qint64 budget_;
    qint64 spent_ = 0;
};
