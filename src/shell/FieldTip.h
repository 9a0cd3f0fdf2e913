#pragma once

#include <QLabel>

// A line said beside a text field, drawn as a tooltip is, that never stands
// in the way of what lies under it: the mouse and keys go through it (Qt's
// tooltip window takes the click that lands on it, and the typing after it
// went to the field left behind), and it is placed by the caret as the user
// sees it, inside the field even before a line edit has scrolled to it.
// Shown at once; whoever shows it hides it.
class FieldTip final : public QLabel {
    Q_OBJECT
public:
    FieldTip(QWidget& field, const QString& line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where a tip for `field` goes, of `size`, in global coordinates: under
    // the caret (under the field, on its last line), held inside the field,
    // and on the field's screen (above the field when there is no room
    // below it).
    static QPoint placeFor(const QWidget& field, const QSize& size);
};
