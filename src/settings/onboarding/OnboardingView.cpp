/*
 * Shows the introduction one page at a time above a fixed bar: next() and back() move the page
 * number and showPage() turns it into widgets. Each move deletes the old page and builds a new
 * one, so whatever must survive is kept in this object or in the user defaults. The permissions
 * are created once, in the constructor; on their page a timer has them read again, and their
 * changed signal leads to showPermissions(), which swaps only the rows. close() settles what is
 * still open about the name and the scarf before it reports the end.
 */
#include "settings/onboarding/OnboardingView.h"

#include "platform/location/LocationSource.h"
#include "platform/storage/Defaults.h"
#include "settings/onboarding/OnboardingPages.h"
#include "settings/permissions/Permissions.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"
#include "shell/CatSettings.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int barMargin = 20;
constexpr int dotSide = 6;
constexpr int dotGap = 6;
constexpr int lastPage = OnboardingView::pages - 1;
const QString scarfKey = QStringLiteral("setting.scarf");

// One dot per page, the shown one in the primary colour.
class PageDots final : public QWidget {
public:
    // Holds a reference to the view's page number, not a copy, so update() alone shows a move. The
    // number must outlive the dots' last paint.
    PageDots(const int& page, QWidget* parent)
        : QWidget(parent)
        , page_(page)
    {
        // Seven dots and six gaps: 7 * 6 + 6 * 6 = 78 wide. Dot 6 starts at 6 * 12 = 72 and ends
        // exactly at that edge.
        setFixedSize(OnboardingView::pages * dotSide + (OnboardingView::pages - 1) * dotGap, dotSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < OnboardingView::pages; ++i) {
            QColor color = WindowInk::primary(palette());
            if (i != page_)
                color = WindowInk::wash(palette(), 0.35 * WindowInk::secondary(palette()).alphaF());
            painter.setBrush(color);
            painter.drawEllipse(QRectF(i * (dotSide + dotGap), 0, dotSide, dotSide));
        }
    }

private:
    const int& page_;
};

} // namespace

OnboardingView::OnboardingView(Services services, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , callbacks_(std::move(callbacks))
    , dots_(new PageDots(page_, this))
    , leading_(new WindowButton(QString(), this))
    , forward_(new WindowButton(QString(), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(barMargin, barMargin, barMargin, barMargin);
    bar->addWidget(leading_);
    bar->addStretch(1);
    bar->addWidget(dots_);
    bar->addStretch(1);
    bar->addWidget(forward_);
    column->addLayout(bar);
    forward_->setDefault(true);
    // Asked now, while the user reads the first pages: by the permissions
    // page the answers that take a while (the buses, the sound server) are in.
    if (services_.permissions) {
        permissions_ = services_.permissions();
        connect(permissions_.get(), &Permissions::changed, this, &OnboardingView::showPermissions);
    }
    connect(leading_, &QPushButton::clicked, this, [this] { page_ == 0 ? close() : back(); });
    connect(forward_, &QPushButton::clicked, this, [this] { page_ == lastPage ? close() : next(); });
    showPage();
}

OnboardingView::~OnboardingView() = default;

QLineEdit* OnboardingView::nameField() const
{
    return pageView_ ? pageView_->findChild<QLineEdit*>(QStringLiteral("name")) : nullptr;
}

void OnboardingView::next()
{
    if (page_ == 0)
        storeName();
    if (page_ < lastPage) {
        ++page_;
        showPage();
    }
}

void OnboardingView::back()
{
    if (page_ > 0) {
        --page_;
        showPage();
    }
}

void OnboardingView::close()
{
    if (page_ == 0)
        storeName();
    // Without the weather chosen here, a weather-driven scarf needs the
    // place: none allowed turns the scarf off (and asks once); a rule the
    // user set to always or never stays.
    if (!weatherChosen_ && CatSettings::scarf() == CatSettings::Scarf::weather &&
        !LocationSource::granted(services_.location.status())) {
        Defaults::standard().set(scarfKey, QStringLiteral("never"));
        if (callbacks_.weather)
            callbacks_.weather();
    }
    if (callbacks_.finish)
        callbacks_.finish();
}

void OnboardingView::chooseWeather()
{
    Defaults::standard().set(scarfKey, QStringLiteral("weather"));
    // Keeps close() from turning the scarf off again when the place has not been allowed yet.
    weatherChosen_ = true;
    if (callbacks_.weather)
        callbacks_.weather();
    refreshPermissions();
}

void OnboardingView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button, so the key does just what a click does, closing on the last
        // page included.
        forward_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OnboardingView::storeName()
{
    // Reads the name back from the defaults, not from the field: the page has already stored each
    // keystroke there.
    CatSettings::setCatName(Defaults::standard().string(QStringLiteral("setting.catName")).value_or(QString()));
    if (callbacks_.name)
        callbacks_.name();
}

void OnboardingView::showPage()
{
    // Read again before the page is made, so it shows what is now (the old
    // page has no rows to follow the change).
    if (page_ == 5 && permissions_)
        permissions_->refresh();
    // Deleting the page also takes it out of the layout and removes its controls. The bar's
    // buttons belong to the view, so a click on them may end up here.
    delete pageView_;
    pageView_ = OnboardingPages::make(page_, context(), this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, pageView_, 1);
    pageView_->show();

    leading_->setText(page_ == 0 ? QStringLiteral("Пропустить знакомство") : QStringLiteral("Назад"));
    leading_->setFlat(page_ == 0);
    // Starts from the view's palette each time, so the link colour of the skip button is gone once
    // the button says back.
    QPalette colors = palette();
    if (page_ == 0)
        colors.setColor(QPalette::ButtonText, WindowInk::link(colors));
    leading_->setPalette(colors);
    forward_->setText(page_ == lastPage ? QStringLiteral("Готово") : QStringLiteral("Дальше"));
    dots_->update();

    // Moving to another page cancels the timer, so the polling does not follow the user through
    // the introduction.
    if (page_ == 5)
        refresh_ = services_.scheduler.every(refreshInterval, [this] { refreshPermissions(); });
    else
        refresh_.cancel();
    if (QLineEdit* field = nameField())
        field->setFocus();
    else
        forward_->setFocus();
}

OnboardingPages::Context OnboardingView::context()
{
    return {services_.sprites, services_.hotKeys, permissions_.get(), [this] { chooseWeather(); }};
}

void OnboardingView::refreshPermissions()
{
    // chooseWeather() is public and can be called on another page, where there are no rows to read
    // for.
    if (page_ != 5)
        return;
    ++tick_;
    if (permissions_)
        permissions_->refresh();
}

void OnboardingView::showPermissions()
{
    if (page_ != 5 || !pageView_)
        return;
    // The rows are made anew; the old ones go once their button's press is over.
    QWidget* old = pageView_->findChild<QWidget*>(QStringLiteral("permissionRows"));
    if (!old)
        return;
    QWidget* rows = OnboardingPages::permissionRows(context(), old->parentWidget());
    // replaceWidget hands back the old layout item, which the caller has to free; the delete
    // removes that item and not the old plate.
    delete old->parentWidget()->layout()->replaceWidget(old, rows);
    old->hide();
    // Taken off the page at once, so the next search by name finds the new plate and not the one
    // waiting to be deleted.
    old->setParent(nullptr);
    old->deleteLater();
}
