/*
 * Builds the about page as one column of widgets in the constructor and wires its three buttons
 * there. The build details feed the page twice: the version goes into a label at once, while the
 * binary's folder is kept until the licence button is clicked. Credits supplies the texts at the
 * bottom. Clicks lead out through the onboarding callback, the log and the workspace, and the last
 * two are handed a tip made for the button that was pressed.
 */
#include "settings/about/AboutTab.h"

#include "platform/desktop/Workspace.h"
#include "platform/log/DebugLog.h"
#include "settings/about/Credits.h"
#include "shell/OpenTips.h"
#include "shell/UiFont.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 96;
constexpr int spacing = 12;
constexpr int padding = 24;
constexpr int creditSpacing = 4;
constexpr double footnote = 10;

// The application's icon, its largest picture scaled to the box nearest
// neighbour: the cat head is pixel art.
class AppIconView final : public QWidget {
public:
    explicit AppIconView(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(iconSide, iconSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QIcon icon = QGuiApplication::windowIcon();
        // A default QSize is -1 by -1, whose product is 1, so a picture of more than one pixel
        // replaces it. An icon that reports no sizes leaves it empty, and the box keeps its 96 ×
        // 96 place with nothing painted.
        QSize largest;
        for (const QSize& size : icon.availableSizes())
            if (size.width() * size.height() > largest.width() * largest.height())
                largest = size;
        if (largest.isEmpty())
            return;
        const QPixmap picture = icon.pixmap(largest);
        QPainter painter(this);
        // Smoothing would blur the edges of the pixels when the picture is stretched to the box.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(rect(), picture);
    }
};

// Small centred text in the secondary ink. Word wrap lets long lines, such as the joined list of
// libraries, fold to the page's width.
QLabel* secondaryLabel(const QString& text, double size, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(UiFont::system(size));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    WindowInk::makeSecondary(*label);
    return label;
}

// A button drawn as a link: the link colour, no frame.
QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(UiFont::system(footnote));
    QPalette colors = button->palette();
    // Without a colour group the colour is set for the active, inactive and disabled states alike,
    // so the link looks the same when the window loses focus.
    colors.setColor(QPalette::ButtonText, WindowInk::link(colors));
    button->setPalette(colors);
    return button;
}

} // namespace

AboutTab::Build AboutTab::Build::current()
{
#ifdef KESTROVA_PROJECT_VERSION
    const QString version = QStringLiteral(KESTROVA_PROJECT_VERSION);
#else
    const QString version;
#endif
    return {version, QCoreApplication::applicationDirPath()};
}

// The workspace is kept by reference and used on later clicks, so it must outlive the page. The
// build is moved into its member, so the body has to read build_ and not the emptied parameter.
AboutTab::AboutTab(const SettingsActions& actions, Workspace& workspace, Scheduler& scheduler, Build build,
                   QWidget* parent)
    : QWidget(parent)
    , workspace_(workspace)
    , openTips_(new OpenTips(scheduler, this))
    , build_(std::move(build))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    column->addWidget(new AppIconView(this), 0, Qt::AlignHCenter);
    auto* name = new QLabel(QStringLiteral("Kestrova"), this);
    name->setFont(UiFont::system(20, QFont::Bold));
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addWidget(secondaryLabel(versionText(build_.version), 12, this));

    replay_ = new WindowButton(QStringLiteral("Показать знакомство ещё раз"), this);
    // The click handler owns a copy of the callback, so the actions passed in need not live on
    // after the constructor. A callback set in them later is not seen here.
    const std::function<void()> onboarding = actions.onboarding;
    connect(replay_, &QPushButton::clicked, this, [onboarding] { SettingsActions::call(onboarding); });
    column->addWidget(replay_, 0, Qt::AlignHCenter);

    auto* logColumn = new QVBoxLayout();
    logColumn->setSpacing(creditSpacing);
    log_ = new WindowButton(QStringLiteral("Показать журнал"), this);
    // The tip and its text are made at the click, not when the page is built.
    connect(log_, &QPushButton::clicked, this,
            [this] { DebugLog::reveal(workspace_, openTips_->beside(*log_, noLogFolderLine())); });
    logColumn->addWidget(log_, 0, Qt::AlignHCenter);
    logColumn->addWidget(
        secondaryLabel(QStringLiteral("Что-то сломалось или кот упал — пришли файлы из этой папки"), footnote, this));
    column->addLayout(logColumn);

    // The stretch takes the spare height and so holds the credits at the bottom of the page.
    column->addStretch(1);

    auto* credits = new QVBoxLayout();
    credits->setSpacing(creditSpacing);
    for (const QString& line : Credits::ownWork())
        credits->addWidget(secondaryLabel(line, footnote, this));
    QStringList libraries;
    for (const Credits::Library& library : Credits::libraries())
        libraries.append(Credits::line(library));
    // With no libraries the label is left out, as an empty one would still take a row and its
    // spacing.
    if (!libraries.isEmpty())
        credits->addWidget(secondaryLabel(libraries.join(QStringLiteral(" · ")), footnote, this));
    licences_ = linkButton(QStringLiteral("Лицензии сторонних компонентов"), this);
    connect(licences_, &QPushButton::clicked, this, &AboutTab::openLicences);
    credits->addWidget(licences_, 0, Qt::AlignHCenter);
    column->addLayout(credits);
}

QString AboutTab::versionText(const QString& version)
{
    return QStringLiteral("Версия ") + (version.isEmpty() ? QStringLiteral("—") : version);
}

QString AboutTab::noLogFolderLine()
{
    return OpenTips::noFolderLine() + QStringLiteral("\nЖурнал лежит в ") + DebugLog::folder();
}

void AboutTab::openLicences()
{
    // The file is looked for again at each click, so notices put in place while the page is open
    // are found.
    const QString path = Credits::licenceFile(build_.appFolder);
    if (!path.isEmpty())
        workspace_.openUrl(QUrl::fromLocalFile(path),
                           openTips_->beside(*licences_, OpenTips::noProgramLine()));
}
