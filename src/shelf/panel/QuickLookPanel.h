#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class ShelfWorker;

// The preview of shelf files (the design's Quick Look): a frameless window of
// the shelf panel's, centred under it, showing one file at a time, large: a picture as it is, a PDF page
// by page, a text file's beginning, anything else its icon and name. Left
// and Right step through the files, Up and Down (or Page Up and Page Down)
// through a PDF's pages, Escape closes it. A PDF's pages are drawn by the
// shelf's worker program, one job at a time: the page asked for last shows
// when its job ends, the one before it staying until then.
class QuickLookPanel : public QWidget {
    Q_OBJECT
public:
    // The room a preview is fitted into, in points.
    static constexpr int side = 560;
    // How much of a text file shows.
    static constexpr qint64 textLimit = 64 * 1024;

    enum class Content { none, picture, text, icon };

    QuickLookPanel();

    // The worker that draws PDF pages; without one a PDF shows its icon.
    void setWorker(ShelfWorker* worker) { worker_ = worker; }

    const QList<QUrl>& urls() const { return urls_; }
    void setUrls(QList<QUrl> urls);
    // Shows the file at `index` of the list, from its first page.
    void showItem(int index);
    int index() const { return index_; }
    int page() const { return page_; }
    // A PDF's pages, once its first page has been drawn.
    int pageCount() const { return pages_; }
    Content content() const { return content_; }
    const QImage& picture() const { return picture_; }

    bool isKey() const { return isActiveWindow(); }
    void makeKey();
    // Where the preview of a panel at `panel` shows: centred under it, 8
    // points down, kept on `screen` (all in Qt's global coordinates).
    static QRect frameUnder(const QRect& panel, const QRect& screen, QSize size);
    // Shows it under `panel`, as the panel's own window.
    void showUnder(QWidget& panel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A PDF page job: which file shown (`shown_`) and which page it draws.
    struct PageJob {
        int shown = 0;
        int page = 0;
    };

    void load();
    void showPage(int page);
    void drawPage();
    void pageDrawn(const PageJob& job, const QImage& image, int pages);
    void pageJobEnded(const PageJob& job);
    void showIcon(const QString& path);
    void showTitle();
    QString path() const;
    QString name() const;
    int pixels() const;

    ShelfWorker* worker_ = nullptr;
    QList<QUrl> urls_;
    int index_ = 0;
    // Counts the files shown, so a page job knows whether its file still is.
    int shown_ = 0;
    bool pdf_ = false;
    std::optional<PageJob> drawing_;
    int page_ = 0;
    int pages_ = 0;
    Content content_ = Content::none;
    QImage picture_;
    QString text_;
};
