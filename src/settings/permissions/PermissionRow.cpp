/*
 * Lays out one permission as a single line: symbol, title over purpose, a stretch, then whatever
 * the state calls for on the right. The constructor does all the work and there is no setter, so a
 * new state needs a new row. It sets either the button or the text mark, and the accessors read
 * back which one was made.
 */
#include "settings/permissions/PermissionRow.h"

#include "shell/WindowButton.h"
#include "shell/WindowInk.h"
#include "shell/Icons.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int iconWidth = 22;
constexpr int reasonWidth = 260;

// Colours the text through the label's own palette, so the colour is fixed when the row is made.
QLabel* label(const QString& text, double size, const QColor& color, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setFont(UiFont::system(size));
    QPalette colors = made->palette();
    colors.setColor(QPalette::WindowText, color);
    made->setPalette(colors);
    return made;
}

} // namespace

PermissionRow::PermissionRow(const QString& icon, const QString& title, const QString& why,
                             const PermissionState& state, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);

    auto* symbol = new QLabel(this);
    // The fixed width makes the titles of stacked rows start at the same x, however wide each
    // symbol is.
    symbol->setFixedWidth(iconWidth);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(Icons::symbol(icon, WindowInk::accent(palette())).pixmap(18, 18));
    row->addWidget(symbol);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(title, 13, WindowInk::primary(palette()), this));
    texts->addWidget(label(why, 11, WindowInk::secondary(palette()), this));
    row->addLayout(texts);
    row->addStretch(1);

    // Each case sets exactly one of `mark_` and `button_`; shownState() and button() rely on the
    // other staying null.
    switch (state.kind) {
    case PermissionState::Kind::granted: {
        auto* check = new QLabel(this);
        check->setPixmap(Icons::symbol(u"checkmark.circle.fill", SystemColors::green).pixmap(14, 14));
        row->addWidget(check);
        mark_ = label(QStringLiteral("Разрешено"), 12,
                      WindowInk::signal(SystemColors::green, palette()), this);
        row->addWidget(mark_);
        break;
    }
    case PermissionState::Kind::askable:
        button_ = new WindowButton(QStringLiteral("Разрешить"), this);
        connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
            if (action)
                action();
        });
        row->addWidget(button_);
        break;
    case PermissionState::Kind::unknown:
    case PermissionState::Kind::unavailable: {
        const QString reason = state.kind == PermissionState::Kind::unknown ? QStringLiteral("проверяю…") : state.reason;
        mark_ = label(reason, 11, WindowInk::secondary(palette()), this);
        mark_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // One line when it fits beside the texts, wrapped when longer (a
        // wrapping label was laid out a line too low for a short reason).
        const int wide = mark_->fontMetrics().horizontalAdvance(reason) + 4;
        // A text 180 px wide gives 184: no wrapping, and a minimum of 184 keeps it whole. One of
        // 400 px gives 404: it wraps, and minimum and maximum both become 260.
        mark_->setWordWrap(wide > reasonWidth);
        mark_->setMinimumWidth(std::min(wide, reasonWidth));
        mark_->setMaximumWidth(reasonWidth);
        row->addWidget(mark_);
        break;
    }
    }
}

QString PermissionRow::shownState() const { return button_ ? button_->text() : mark_ ? mark_->text() : QString(); }
