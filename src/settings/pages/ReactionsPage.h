#pragma once

#include "settings/pages/FormPage.h"

class BoundRow;
class Defaults;

// The reactions page: a switch for each of the cat's reactions to the
// computer and to the user, each on when its key is absent.
class ReactionsPage final : public FormPage {
    Q_OBJECT
public:
    explicit ReactionsPage(Defaults& defaults, QWidget* parent = nullptr);

    const QList<BoundRow*>& rows() const { return rows_; }

private:
    QList<BoundRow*> rows_;
};
