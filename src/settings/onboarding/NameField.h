#pragma once

#include <QLineEdit>

// The introduction's centred name field. Qt hides a centred field's
// placeholder while it has the keyboard, and this one has it from the first
// moment: so it draws its placeholder itself until something is typed.
class NameField final : public QLineEdit {
public:
    explicit NameField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
