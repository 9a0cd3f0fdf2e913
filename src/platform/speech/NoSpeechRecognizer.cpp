/*
 * Reports recognition as unavailable on every call, logging that only the first time.
 */
#include "platform/speech/NoSpeechRecognizer.h"

#include "platform/log/DebugLog.h"

bool NoSpeechRecognizer::available()
{
    if (!told_) {
        told_ = true;
        DebugLog::write("voice", "распознавателя русской речи нет в этой сборке — голосовые команды недоступны");
    }
    return false;
}
