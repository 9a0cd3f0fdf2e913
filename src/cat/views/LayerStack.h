#pragma once

#include <QWidget>

// A container whose children all fill it, stacked back to front in the order
// they were made; clicks pass through to what lies below.
class LayerStack : public QWidget {
    Q_OBJECT
public:
    explicit LayerStack(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
};
