#pragma once

#include "platform/time/Scheduler.h"
#include "settings/onboarding/OnboardingPages.h"

#include <QWidget>

#include <functional>
#include <memory>

class CatSpriteSheet;
class Permissions;
class HotKeys;
class LocationSource;
class QAbstractButton;
class QLineEdit;
class QPushButton;

// The introduction's seven pages with the bar under them: skip or back,
// the page dots, next or done (Return presses it). It keeps the page and
// whether the user chose the weather scarf; everything it sets goes to the
// user defaults at once.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int pages = 7;
    // The permission rows are read again this often while their page shows.
    static constexpr double refreshInterval = 1.5;

    struct Services {
        Scheduler& scheduler;
        LocationSource& location;
        HotKeys& hotKeys;
        CatSpriteSheet* sprites;
        // The desktop's permissions, made with the introduction and read
        // again on their page.
        std::function<std::unique_ptr<Permissions>()> permissions;
    };
    // Each does nothing once its controller is gone.
    struct Callbacks {
        std::function<void()> weather;
        std::function<void()> name;
        std::function<void()> finish;
    };

    OnboardingView(Services services, Callbacks callbacks, QWidget* parent = nullptr);
    ~OnboardingView() override;

    int page() const { return page_; }
    bool weatherChosen() const { return weatherChosen_; }
    // How often the permission rows were read again on their page.
    int tick() const { return tick_; }

    // «Дальше»: stores the name when leaving page 0, then the next page.
    void next();
    // «Назад».
    void back();
    // «Пропустить знакомство» and «Готово»: ends the introduction.
    void close();
    // The weather row's button: the weather scarf, and the weather asked for.
    void chooseWeather();

    // The bar's buttons and the name field (page 0 only), for tests.
    QPushButton* leadingButton() const { return leading_; }
    QPushButton* forwardButton() const { return forward_; }
    QLineEdit* nameField() const;
    QWidget* pageView() const { return pageView_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeName();
    void showPage();
    // Reads the permissions again on their page; their rows follow each change.
    void refreshPermissions();
    void showPermissions();
    OnboardingPages::Context context();

    Services services_;
    Callbacks callbacks_;
    int page_ = 0;
    bool weatherChosen_ = false;
    int tick_ = 0;
    TimerHandle refresh_;
    std::unique_ptr<Permissions> permissions_;
    QWidget* pageView_ = nullptr;
    QWidget* dots_;
    QPushButton* leading_;
    QPushButton* forward_;
};
