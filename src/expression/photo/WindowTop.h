#pragma once

#include <QWidget>

// The top of a window in the photo's outside scene, for the cat to stand
// on: a light title bar with its three round buttons.
class WindowTop : public QWidget {
    Q_OBJECT
public:
    explicit WindowTop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
