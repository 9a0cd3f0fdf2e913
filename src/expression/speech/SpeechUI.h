#pragma once

#include "expression/speech/BubbleStyle.h"
#include "platform/core/PublishChange.h"

#include <QObject>
#include <QStringList>

#include <functional>

// What the bubble shows. Observable: `changed` follows only real changes of
// the text, style, buttons or tail. Main thread only.
class SpeechUI : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString text() const { return text_; }
    BubbleStyle style() const { return style_; }
    // An offer's button titles; empty for a plain bubble.
    QStringList buttons() const { return buttons_; }
    // The tail's tip, in points from the panel's left edge.
    double tailX() const { return tailX_; }

    void setText(const QString& text) { publishChange(*this, &SpeechUI::changed, text_, text); }
    void setStyle(BubbleStyle style) { publishChange(*this, &SpeechUI::changed, style_, style); }
    void setButtons(const QStringList& buttons)
    {
        publishChange(*this, &SpeechUI::changed, buttons_, buttons);
    }
    void setTailX(double x) { publishChange(*this, &SpeechUI::changed, tailX_, x); }

    // A button was pressed: its index, the first being 0. Not observed.
    std::function<void(int)> onButton;

Q_SIGNALS:
    void changed();

private:
    QString text_;
    BubbleStyle style_ = BubbleStyle::normal;
    QStringList buttons_;
    double tailX_ = 0;
};
