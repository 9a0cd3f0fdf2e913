#pragma once

#include <QString>
#include <QtGlobal>

// What the start of a file says of it as a whisper.cpp model: its magic,
// then the vocabulary's size, which tells a multilingual model from an
// English-only one. Eight bytes are read, light enough for the main thread
// as the user chooses a file; a model broken past its header fails only
// when it is loaded.
namespace WhisperModelFile {

// "ggml", as ggml writes it (GGML_FILE_MAGIC).
inline constexpr quint32 magic = 0x67676d6c;
inline constexpr qint32 multilingualVocabulary = 51865;

enum class Fit { model, missing, unreadable, notAModel, englishOnly };

Fit check(const QString& path);

} // namespace WhisperModelFile
