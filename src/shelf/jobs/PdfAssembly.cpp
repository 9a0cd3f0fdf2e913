/*
 * Gathers pages from several PDFs into one output document held by qpdf. Sources are opened first
 * and named by their index, pages are appended in the order wanted, and written() serialises the
 * result last. The sources must live until then, so they stay in Parts. qpdf reports trouble by
 * exceptions, which the methods using it for reading, appending and writing turn into -1, 0, false
 * or empty bytes.
 */
#include "shelf/jobs/PdfAssembly.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <vector>

struct PdfAssembly::Parts {
    QPDF out;
    // qpdf reads a page's data from its source when the document is written,
    // so the sources, and the bytes of those read from memory, are held.
    std::vector<std::unique_ptr<QPDF>> sources;
    // When the vector grows, the QByteArrays move but their character data stays where it is, so
    // the pointers given to qpdf remain valid.
    std::vector<QByteArray> bytes;
    int count = 0;

    // An index out of range, -1 included, gives null, so the result of a failed open can be passed
    // on without a test.
    QPDF* source(Source s) const { return s >= 0 && size_t(s) < sources.size() ? sources[size_t(s)].get() : nullptr; }

    Source opened(std::unique_ptr<QPDF> pdf)
    {
        // Sources are added but not removed, so an index handed out stays good for the assembly's
        // lifetime.
        sources.push_back(std::move(pdf));
        return Source(sources.size() - 1);
    }
};

PdfAssembly::PdfAssembly() : parts_(std::make_unique<Parts>()) { parts_->out.emptyPDF(); }

PdfAssembly::~PdfAssembly() = default;

PdfAssembly::Source PdfAssembly::open(const QString& path)
{
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processFile(QFile::encodeName(path).constData());
        return parts_->opened(std::move(pdf));
    } catch (const std::exception&) {
        return -1;
    }
}

PdfAssembly::Source PdfAssembly::openBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return -1;
    parts_->bytes.push_back(bytes);
    // qpdf gets the pointer of the held copy, not of the parameter, whose owner may be gone by the
    // time the document is written.
    const QByteArray& held = parts_->bytes.back();
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processMemoryFile("picture", held.constData(), size_t(held.size()));
        return parts_->opened(std::move(pdf));
    } catch (const std::exception&) {
        return -1;
    }
}

int PdfAssembly::pageCount(Source source) const
{
    QPDF* pdf = parts_->source(source);
    try {
        // Listing the pages can throw on a broken page tree even though the file opened; that
        // counts as no pages.
        return pdf ? int(QPDFPageDocumentHelper(*pdf).getAllPages().size()) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool PdfAssembly::append(Source source, int index, int turn)
{
    QPDF* pdf = parts_->source(source);
    if (!pdf)
        return false;
    try {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        if (index < 0 || size_t(index) >= pages.size())
            return false;
        QPDFPageDocumentHelper document(parts_->out);
        // False puts the page at the end. The page belongs to another document, so qpdf copies it
        // into `out`.
        document.addPage(pages[size_t(index)], false);
        // The turn is applied to the last page of `out`, the copy just added, so the source page
        // keeps its own. True makes it relative: a page already at 90 turned by 90 ends at 180.
        if (turn % 360 != 0)
            document.getAllPages().back().rotatePage(turn, true);
        ++parts_->count;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int PdfAssembly::count() const { return parts_->count; }

QByteArray PdfAssembly::written()
{
    try {
        QPDFWriter writer(parts_->out);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // The bytes are copied, because qpdf's buffer goes away with `buffer` at the end of this
        // block.
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}
