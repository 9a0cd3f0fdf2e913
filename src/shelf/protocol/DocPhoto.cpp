/*
 * Holds the fixed table of photo formats, looks one up by its exact id, and turns millimetres into
 * pixels.
 */
#include "shelf/protocol/DocPhoto.h"

#include <cmath>

QSize DocPhoto::pixels() const
{
    // There are 25.4 mm in an inch: 35 mm gives 826.8, so 827 pixels, and 50.8 mm gives 1200.
    const auto side = [](double mm) { return int(std::round(mm / 25.4 * dpi)); };
    return {side(mm.width()), side(mm.height())};
}

const QList<DocPhoto>& DocPhoto::all()
{
    static const QList<DocPhoto> formats{
        {QStringLiteral("35x45"), QStringLiteral("35×45 мм — паспорт, загран, Шенген"), {35, 45}, 0.75, 0.08},
        {QStringLiteral("30x40"), QStringLiteral("3×4 см"), {30, 40}, 0.7, 0.1},
        {QStringLiteral("50x50"), QStringLiteral("5×5 см — виза США"), {50.8, 50.8}, 0.6, 0.14},
    };
    return formats;
}

std::optional<DocPhoto> DocPhoto::withId(const QString& id)
{
    for (const DocPhoto& format : all())
        if (format.id == id)
            return format;
    return std::nullopt;
}
