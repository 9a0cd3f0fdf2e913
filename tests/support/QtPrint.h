/*
 * Overloads that GoogleTest finds by the argument's type when an assertion fails. They have to sit
 * in the namespace of the types they print, here the global one, and be included wherever such
 * values are compared.
 */
#pragma once

#include "platform/core/Geometry.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>

#include <ostream>

// Readable failure messages for the Qt values and model geometry these tests compare.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QRegion& region, std::ostream* out)
{
    *out << "{";
    // A 10 by 20 rectangle at (3, 4) prints as "10x20+3+4"; an empty region leaves "{ }".
    for (const QRect& r : region)
        *out << " " << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    *out << " }";
}
// Milliseconds are kept, so that times within the same second can be told apart.
inline void PrintTo(const QDateTime& time, std::ostream* out)
{
    *out << time.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(QPointF p, std::ostream* out)
{
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(QSizeF s, std::ostream* out)
{
    *out << s.width() << " × " << s.height();
}
inline void PrintTo(const QRectF& r, std::ostream* out)
{
    *out << '(' << r.x() << ", " << r.y() << ", " << r.width() << " × " << r.height() << ')';
}
inline void PrintTo(const Point& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << '(' << r.x << ", " << r.y << ", " << r.width << " × " << r.height << ')';
}
