#pragma once

#include "platform/core/PublishChange.h"
#include "settings/window/CatPage.h"

#include <QObject>

#include <optional>

// The cat window's selected page; none is the home page. Kept while the
// window is closed, so the last page chosen comes back with it.
class CatWindowModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<CatPage> page() const { return page_; }
    void setPage(std::optional<CatPage> page) { publishChange(*this, &CatWindowModel::pageChanged, page_, page); }

Q_SIGNALS:
    void pageChanged();

private:
    std::optional<CatPage> page_;
};
