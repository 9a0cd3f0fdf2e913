#pragma once

#include <QWidget>

#include <functional>

// One colour choice of the notes bar: a 10-point circle in its colour, a
// white ring inside it while it is the note's colour. The circle takes the click.
class NoteColorDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 10;

    NoteColorDot(qint64 index, QWidget* parent = nullptr);

    qint64 index() const { return index_; }
    bool ringed() const { return ringed_; }
    void setRinged(bool ringed);

    std::function<void(qint64 index)> onPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint64 index_;
    bool ringed_ = false;
};
