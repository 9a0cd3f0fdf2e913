#pragma once

#include <QPointer>
#include <QWidget>

// Carries a panel's root view. The root fills the hosting view, and the
// hosting view asks for no size of its own, so a root's size hints never
// resize the panel it sits in. Transparent where the root draws nothing.
class CatHostingView : public QWidget {
    Q_OBJECT
public:
    explicit CatHostingView(QWidget* root, QWidget* parent = nullptr);

    QWidget* rootView() const { return root_; }

    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> root_;
};
