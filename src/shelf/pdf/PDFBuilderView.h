#pragma once

#include <QDialog>
#include <QHash>
#include <QUuid>

#include <functional>

class PDFBuilderModel;
class PDFPageCell;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The builder's window: the pages in a grid that reorders as a page is
// dragged over the others, and under it the name, the page count,
// "Отмена" (Escape) and "Собрать PDF" (Return). It shows the model and
// changes it; building and closing are the controller's.
class PDFBuilderView : public QDialog {
    Q_OBJECT
public:
    static constexpr int columnSpacing = 14;
    static constexpr int gridMargin = 16;

    explicit PDFBuilderView(PDFBuilderModel& model, QWidget* parent = nullptr);

    std::function<void()> onCancel;
    std::function<void()> onBuild;

    // While a build runs, the button waits; a new build clears what the last one said.
    void setBuilding(bool building);
    // Why the last build wrote nothing, in a line over the buttons; empty hides it.
    void setFailure(const QString& why);
    // The page being dragged; null when none.
    const QUuid& dragging() const { return dragging_; }

    // The parts, for tests and for a look.
    QLineEdit* nameField() const { return name_; }
    QPushButton* buildButton() const { return build_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* countLabel() const { return count_; }
    QLabel* failureLabel() const { return failure_; }
    // The cells in the order shown.
    QList<PDFPageCell*> cells() const;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPages();
    void layOutCells();
    void setDragging(const QUuid& id);

    PDFBuilderModel& model_;
    QWidget* grid_;
    QHash<QUuid, PDFPageCell*> cells_;
    QLineEdit* name_;
    QLabel* count_;
    QLabel* failure_;
    QPushButton* cancel_;
    QPushButton* build_;
    QUuid dragging_;
    bool building_ = false;
};
