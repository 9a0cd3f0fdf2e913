/*
 * Serves reads from an inner `file_` at the position `QIODevice` keeps, charging the bytes really
 * read to the budget.
 */
#include "shelf/jobs/CappedFile.h"

#include <algorithm>

CappedFile::CappedFile(const QString& path, qint64 budget) : file_(path), budget_(budget) {}

bool CappedFile::open(OpenMode mode)
{
    if (mode != ReadOnly || !file_.open(QIODevice::ReadOnly))
        return false;
    // Unbuffered: what the reader asks for is what is read and counted.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void CappedFile::close()
{
    QIODevice::close();
    file_.close();
}

qint64 CappedFile::readData(char* data, qint64 most)
{
    const qint64 room = budget_ - spent_;
    if (room <= 0) {
        setErrorString(QStringLiteral("read budget spent"));
        return -1;
    }
    // Seeking this device moves only its own position, so the inner file catches up here.
    if (file_.pos() != pos() && !file_.seek(pos()))
        return -1;
    // With 10 bytes left, a request for 20 gets at most 10.
    const qint64 read = file_.read(data, std::min(most, room));
    if (read > 0)
        spent_ += read;
    return read;
}
