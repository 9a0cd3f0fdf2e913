#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

// The preview of shelf files (the design's Quick Look): a window over the
// others showing one file at a time, large: a picture as it is, a PDF page
// by page, a text file's beginning, anything else its icon and name. Left
// and Right step through the files, Up and Down (or Page Up and Page Down)
// through a PDF's pages, Escape closes it.
class QuickLookPanel : public QWidget {
    Q_OBJECT
public:
    // The room a preview is fitted into, in points.
    static constexpr int side = 560;
    // How much of a text file shows.
    static constexpr qint64 textLimit = 64 * 1024;

    enum class Content { none, picture, text, icon };

    QuickLookPanel();

    const QList<QUrl>& urls() const { return urls_; }
    void setUrls(QList<QUrl> urls);
    // Shows the file at `index` of the list, from its first page.
    void showItem(int index);
    int index() const { return index_; }
    int page() const { return page_; }
    int pageCount() const { return pages_; }
    Content content() const { return content_; }

    bool isKey() const { return isActiveWindow(); }
    void makeKey();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void showPage(int page);
    QString name() const;

    QList<QUrl> urls_;
    int index_ = 0;
    int page_ = 0;
    int pages_ = 0;
    Content content_ = Content::none;
    QImage picture_;
    QString text_;
};
