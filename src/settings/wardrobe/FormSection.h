#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// One section of a grouped form: an optional header, the rows on a rounded
// plate, an optional footer in the caption size and the secondary colour.
class FormSection final : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& header = {}, const QString& footer = {}, QWidget* parent = nullptr);

    // Adds a row to the plate.
    void addRow(QWidget* row);
    // A note line under the rows, on the plate (footnote size, secondary colour).
    QLabel* addNote(const QString& text);
    // The footer under the plate; null without one.
    QLabel* footer() const { return footer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* plate_;
    QVBoxLayout* rows_;
    QLabel* footer_ = nullptr;
};
