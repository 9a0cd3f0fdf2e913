/*
 * Holds the page list and the name, and announces changes to them. Each page edit works on a copy
 * of the list and hands it to `setPages`, the one place that replaces the list and signals, so
 * listeners see only finished edits.
 */
#include "shelf/pdf/PDFBuilderModel.h"

#include "platform/core/PublishChange.h"

PDFBuilderModel::PDFBuilderModel(QList<PDFBuilderPage> pages, QString name, QObject* parent)
    : QObject(parent), pages_(std::move(pages)), name_(std::move(name))
{
}

void PDFBuilderModel::setName(const QString& name) { publishChange(*this, &PDFBuilderModel::nameChanged, name_, name); }

void PDFBuilderModel::setPages(QList<PDFBuilderPage> pages)
{
    publishChange(*this, &PDFBuilderModel::pagesChanged, pages_, std::move(pages));
}

qsizetype PDFBuilderModel::indexOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < pages_.size(); ++i)
        if (pages_[i].id == id)
            return i;
    return -1;
}

void PDFBuilderModel::rotate(const QUuid& id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    QList<PDFBuilderPage> pages = pages_;
    // Wraps at a full turn: 270 + 90 = 360 becomes 0.
    pages[index].rotation = (pages[index].rotation + 90) % 360;
    setPages(std::move(pages));
}

void PDFBuilderModel::remove(const QUuid& id)
{
    QList<PDFBuilderPage> pages = pages_;
    pages.removeIf([&](const PDFBuilderPage& page) { return page.id == id; });
    setPages(std::move(pages));
}

void PDFBuilderModel::dragOver(const QUuid& dragged, const QUuid& target)
{
    // A null id means that no drag is under way.
    if (dragged.isNull() || dragged == target)
        return;
    const qsizetype from = indexOf(dragged);
    const qsizetype to = indexOf(target);
    if (from < 0 || to < 0)
        return;
    QList<PDFBuilderPage> pages = pages_;
    // Dragging the first of A, B, C, D over C moves index 0 to 2 and gives B, C, A, D.
    pages.move(from, to);
    setPages(std::move(pages));
}
