#include "settings/DaysWord.h"

QString daysWord(qint64 count)
{
    // C++ remainders carry the count's sign, as the rule wants.
    const qint64 r10 = count % 10;
    const qint64 r100 = count % 100;
    const char* ending = r10 == 1 && r100 != 11                                       ? " день"
                         : r10 >= 2 && r10 <= 4 && (r100 < 12 || r100 > 14) ? " дня"
                                                                                       : " дней";
    return QString::number(count) + QString::fromUtf8(ending);
}
