#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A PDF put together from pages of other PDFs, taken over unchanged and
// turned with /Rotate on top of their own turn (qpdf). qpdf's headers stay in
// this class's source, which is compiled as C++17: clang 14 cannot read them
// as C++20.
class PdfAssembly {
public:
    // An opened PDF, by its place in the assembly; -1 for none.
    using Source = int;

    PdfAssembly();
    ~PdfAssembly();
    PdfAssembly(const PdfAssembly&) = delete;
    PdfAssembly& operator=(const PdfAssembly&) = delete;

    // A PDF file, or one in memory; -1 when qpdf cannot read it (damaged
    // past repair, or locked). Sources stay open until the document is written.
    Source open(const QString& path);
    Source openBytes(const QByteArray& bytes);
    int pageCount(Source source) const;

    // Appends page `index` of `source`, turned by `turn` more degrees
    // clockwise; false when it cannot be taken.
    bool append(Source source, int index, int turn);
    int count() const;
    // The document's bytes; empty when it cannot be written.
    QByteArray written();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
