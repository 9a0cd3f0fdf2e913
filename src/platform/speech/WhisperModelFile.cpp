/*
 * Sorts a model file into a Fit by its first eight bytes: the magic, then the vocabulary size,
 * both little-endian.
 */
#include "platform/speech/WhisperModelFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

WhisperModelFile::Fit WhisperModelFile::check(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Fit::missing;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Fit::unreadable;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 fileMagic = 0;
    qint32 vocabulary = 0;
    in >> fileMagic >> vocabulary;
    // A file shorter than eight bytes fails the status check and ends here too.
    if (in.status() != QDataStream::Ok || fileMagic != magic || vocabulary <= 0)
        return Fit::notAModel;
    return vocabulary >= multilingualVocabulary ? Fit::model : Fit::englishOnly;
}
