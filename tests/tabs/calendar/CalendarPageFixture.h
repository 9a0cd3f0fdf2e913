#pragma once

#include "CalendarFixture.h"

#include "shell/PlainButton.h"
#include "support/FakeWorkspace.h"
#include "tabs/calendar/views/AddFormView.h"
#include "tabs/calendar/views/AgendaView.h"
#include "tabs/calendar/views/CalendarTabView.h"
#include "tabs/calendar/views/DayStripView.h"
#include "tabs/calendar/views/EventRow.h"
#include "tabs/calendar/views/ReminderRow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

// The calendar page over the service of CalendarFixture, shown offscreen in
// a window of its own as wide as the shelf panel gives it.
class CalendarPageFixture : public CalendarFixture {
protected:
    static constexpr int pageWidth = 452;

    FakeWorkspace workspace;
    std::unique_ptr<CatCalendar> cal;
    std::unique_ptr<CalendarTabView> page;

    // Starts the service, shows the page and answers the reminder fetches.
    CalendarTabView& open()
    {
        page.reset();
        cal = make();
        cal->start();
        page = std::make_unique<CalendarTabView>(*cal, time, time, workspace);
        page->resize(pageWidth, CalendarTabView::pageHeight);
        page->show();
        settle();
        return *page;
    }

    // Answers the waiting reminder fetches and lets the rows be laid out.
    void settle()
    {
        while (!store.fetches.isEmpty())
            store.answerFetch();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Types `text` into `field` key by key, Cyrillic too (QTest's keys are ASCII).
    static void type(QWidget& field, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field, &press);
        }
    }

    AgendaView& agenda() const { return page->agenda(); }
    AddFormView& form() const { return page->form(); }
    EventRow& eventRow(int i) const { return *agenda().eventRows().at(i); }
    ReminderRow& reminderRow(int i) const { return *agenda().reminderRows().at(i); }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (const EventRow* row : agenda().eventRows())
            titles << row->state().title;
        for (const ReminderRow* row : agenda().reminderRows())
            titles << row->state().title;
        return titles;
    }

    // The page on the shelf panel's dark face, kept in the tests' build
    // folder under renders/ for a look.
    QImage render(const char* name) const
    {
        QApplication::processEvents();
        QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x1E, 0x1E, 0x20));
        page->render(&image, {}, {}, QWidget::DrawChildren);
        QDir().mkpath(QStringLiteral("renders"));
        image.save(QStringLiteral("renders/calendar-%1.png").arg(QString::fromUtf8(name)));
        return image;
    }

    // Whether some pixel in `area` is close to `color`.
    static bool shows(const QImage& image, QRect area, const QColor& color)
    {
        area &= image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
                        std::abs(p.blue() - color.blue()) <
                    40)
                    return true;
            }
        return false;
    }
    QRect inPage(const QWidget& widget) const
    {
        return QRect(widget.mapTo(page.get(), QPoint()), widget.size());
    }
};
