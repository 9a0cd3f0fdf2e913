#pragma once

#include <QColor>
#include <QWidget>

// A borderless field (a line edit, a time edit) on a rounded, faintly lit
// rectangle, with room on the left and the right.
class FieldBox : public QWidget {
    Q_OBJECT
public:
    FieldBox(QWidget* field, double radius, double opacity, int inset, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_;
    QColor fill_;
};
