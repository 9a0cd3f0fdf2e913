#pragma once

#include "expression/speech/BubbleStyle.h"
#include "platform/core/NamedEnum.h"

#include <QStringList>
#include <QStringView>

#include <span>

// The occasions the cat has ready-made remarks for, each with its lines and
// the bubble style they are said in.
NAMED_ENUM(SpeechTopic, poke, capsLock, found, notFound, charging, lowBattery, headphones, screenshot,
           captureTool, removed, removeFailed, rain, cold, morning, night, takeBreak, welcomeBack, camera,
           timerDone)

// Every line of a topic as written, "{имя}" standing for the cat's name.
std::span<const QStringView> lines(SpeechTopic topic);
BubbleStyle style(SpeechTopic topic);

// The lines that may be said with this name, the name put in. Without a
// name, "{имя} скучал" is said as "я скучал" and the other lines that need
// the name are left out.
QStringList candidates(SpeechTopic topic, const QString& name);
// A dragon growls: "мяу" becomes "ррр", then "мрр" becomes "грр".
QString growled(QString line);
