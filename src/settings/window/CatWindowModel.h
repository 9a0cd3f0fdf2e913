#pragma once

#include "settings/window/CatPage.h"

#include <QObject>

#include <optional>

// The cat window's selected page; none means the home page. Outlives the
// window, so the last page chosen survives a close.
class CatWindowModel final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<CatPage> page() const { return page_; }
    // Notifies only when the page really changes.
    void setPage(std::optional<CatPage> page);

Q_SIGNALS:
    void pageChanged();

private:
    std::optional<CatPage> page_;
};
