/*
 * Makes one labelled check box for each optional shelf page and sends every flip to ShelfPages,
 * with on_ kept in step.
 */
#include "settings/notch/ShelfPageToggles.h"

#include "shell/WindowInk.h"
#include "shell/Icons.h"

#include <QCheckBox>
#include <QVBoxLayout>

ShelfPageToggles::ShelfPageToggles(HotKeys& keys, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const ShelfPage page : ShelfPages::optional()) {
        on_[page] = ShelfPages::isVisible(page);
        auto* toggle = new QCheckBox(title(page) + QStringLiteral(" — ") + about(page, keys), this);
        toggle->setIcon(Icons::symbol(icon(page), WindowInk::primary(palette())));
        // Set before toggled is connected, so that filling in the stored state isn't taken for a
        // flip and stored again.
        toggle->setChecked(on_.value(page, true));
        connect(toggle, &QCheckBox::toggled, this, [this, page](bool on) {
            on_[page] = on;
            ShelfPages::setVisible(page, on);
        });
        column->addWidget(toggle);
        toggles_[page] = toggle;
    }
}
