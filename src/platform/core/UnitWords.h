#pragma once

#include <QString>

// The declined forms of a Russian unit: one (1, 21), few (2-4, 22) and many
// (0, 5-20, 11-14, 111).
struct UnitWords {
    const char* one;
    const char* few;
    const char* many;
};

// The number with its unit: "21 файл", "3 файла", "5 файлов".
QString declined(qint64 n, const UnitWords& words);
