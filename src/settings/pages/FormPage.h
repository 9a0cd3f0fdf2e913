#pragma once

#include <QScrollArea>

class FormSection;
class QVBoxLayout;

// A settings page's grouped form: sections one under the other, scrolling
// when they are taller than the window.
class FormPage : public QScrollArea {
    Q_OBJECT
public:
    explicit FormPage(QWidget* parent = nullptr);

    // A new section at the bottom of the form.
    FormSection* addSection(const QString& header = {}, const QString& footer = {});

private:
    QVBoxLayout* column_;
};
