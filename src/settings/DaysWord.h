#pragma once

#include <QString>

// A count of days in Russian: "1 день", "3 дня", "11 дней". A negative count
// keeps its negative remainders and so always reads "дней".
QString daysWord(qint64 count);
