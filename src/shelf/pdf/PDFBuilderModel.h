#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// One page of the document being built: a picture, or a page of a PDF file.
struct PDFBuilderPage {
    // New for every page when the window opens.
    QUuid id;
    QString file;
    // The page in the PDF; none for a picture.
    std::optional<int> pdfIndex;
    // The extra clockwise turn: 0, 90, 180 or 270.
    int rotation = 0;
    QImage thumb;

    bool operator==(const PDFBuilderPage&) const = default;
};

// The builder window's document: its pages in order and its name. Signals
// fire only on real changes.
class PDFBuilderModel : public QObject {
    Q_OBJECT
public:
    explicit PDFBuilderModel(QList<PDFBuilderPage> pages = {}, QString name = {}, QObject* parent = nullptr);

    const QList<PDFBuilderPage>& pages() const { return pages_; }
    const QString& name() const { return name_; }
    void setName(const QString& name);

    // Turns the page a quarter to the right; four turns bring it back.
    void rotate(const QUuid& id);
    // Takes every page with this id out.
    void remove(const QUuid& id);
    // The page being dragged takes the place of the page under the pointer
    // (those between shift by one); nothing when it is over itself or either
    // is unknown.
    void dragOver(const QUuid& dragged, const QUuid& target);

Q_SIGNALS:
    void pagesChanged();
    void nameChanged();

private:
    void setPages(QList<PDFBuilderPage> pages);
    qsizetype indexOf(const QUuid& id) const;

    QList<PDFBuilderPage> pages_;
    QString name_;
};
