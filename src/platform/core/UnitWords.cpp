/*
 * Picks the word from the number's last two digits.
 */
#include "platform/core/UnitWords.h"

QString declined(qint64 n, const UnitWords& words)
{
    // Reduced before negating, so the smallest qint64 cannot overflow; -21 gives 21.
    const qint64 tens = n % 100 < 0 ? -(n % 100) : n % 100;
    const qint64 ones = tens % 10;
    const char* word = tens >= 11 && tens <= 14 ? words.many
                       : ones == 1              ? words.one
                       : ones >= 2 && ones <= 4 ? words.few
                                                : words.many;
    return QString::number(n) + u' ' + QString::fromUtf8(word);
}
