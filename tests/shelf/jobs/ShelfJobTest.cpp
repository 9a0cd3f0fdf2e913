/*
 * Checks that a job survives the way to an argument list and back, that an event survives the way
 * to one line of JSON and back, and how output files get their names. Both readers return an
 * optional, empty when the input is refused. Naming has two steps, tested apart: typed text is
 * turned into a visible file name, and a name is reserved in a folder, with a number added when it
 * is taken. The reserving test works on real files, because a file on the disk is what marks a
 * name as taken.
 */
#include "shelf/protocol/OutputName.h"
#include "shelf/protocol/ShelfJob.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ShelfJob, EveryJobGoesAsArgumentsAndComesBackTheSame)
{
    ShelfJob convert;
    convert.kind = ShelfJob::Kind::convert;
    convert.folder = QStringLiteral("/data/Images");
    convert.format = ImageFormat::heic;
    convert.maxSide = 1280;
    convert.half = true;
    // Names a shell or an option parser would misread.
    convert.files = {QStringLiteral("--folder"), QStringLiteral("-rf $(rm -rf ~)"), QStringLiteral("a\nb\tc.png")};
    ShelfJob compress;
    compress.kind = ShelfJob::Kind::compress;
    compress.bytes = 300 * 1024;
    compress.label = QString::fromUtf8("300 КБ");
    compress.files = {QStringLiteral("/x.jpg")};
    ShelfJob build;
    build.kind = ShelfJob::Kind::buildpdf;
    // The name looks like the "--" that ends the options, with spaces around it that must come
    // back too.
    build.name = QStringLiteral(" -- ");
    build.files = {QStringLiteral("/a.pdf"), QStringLiteral("/b.png")};
    // One entry without a page, as for a picture, and one with a page, so both written forms make
    // the trip.
    build.pages = {{1, std::nullopt, 90}, {0, 2, 270}};
    ShelfJob photos;
    photos.kind = ShelfJob::Kind::docphoto;
    photos.docPhoto = QStringLiteral("35x45");
    photos.white = true;
    ShelfJob look;
    look.kind = ShelfJob::Kind::look;
    look.size = 1120;
    look.files = {QStringLiteral("/report.pdf")};
    look.pages = {{0, 7, 0}};
    for (const ShelfJob& job : {convert, compress, build, photos, look}) {
        // The check for a value comes before the comparison, which reads through the optional.
        const auto back = ShelfJob::fromArguments(job.arguments());
        ASSERT_TRUE(back) << job.arguments().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(*back, job);
    }
}

TEST(ShelfJob, ArgumentsThisDescriptionDoesNotAllowAreRefused)
{
    // In order: nothing at all, an unknown kind, no "--" before the files, an unknown format, a
    // side of zero, a page of a second file where only one is given, a turn that is not a quarter
    // turn, and an option with its value cut off. A page is written as file, page and turn, with
    // "-" for no page.
    const QStringList refused[] = {
        {},
        {QStringLiteral("format-disk"), QStringLiteral("--")},
        {QStringLiteral("convert"), QStringLiteral("/a.png")},
        {QStringLiteral("convert"), QStringLiteral("--format"), QStringLiteral("bmp"), QStringLiteral("--")},
        {QStringLiteral("convert"), QStringLiteral("--max-side"), QStringLiteral("0"), QStringLiteral("--")},
        {QStringLiteral("buildpdf"), QStringLiteral("--page"), QStringLiteral("1:-:0"), QStringLiteral("--"),
         QStringLiteral("/only-one.png")},
        {QStringLiteral("buildpdf"), QStringLiteral("--page"), QStringLiteral("0:-:45"), QStringLiteral("--"),
         QStringLiteral("/a.png")},
        {QStringLiteral("convert"), QStringLiteral("--folder")},
    };
    for (const QStringList& args : refused)
        EXPECT_FALSE(ShelfJob::fromArguments(args)) << args.join(QLatin1Char(' ')).toStdString();
}

TEST(ShelfJobEvent, AnEventIsOneLineAndReadsBack)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 40));
    ShelfJobEvent event = ShelfJobEvent::of(ShelfJobEvent::Kind::picture, 4);
    event.pdfIndex = 0;
    event.image = picture;
    // The line break in the path has to be escaped on the way out, since a bare one would end the
    // event early; the count of exactly one checks this.
    event.path = QStringLiteral("/a\nb");
    const QByteArray line = event.toLine();
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_TRUE(line.endsWith('\n'));
    const auto back = ShelfJobEvent::fromLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, ShelfJobEvent::Kind::picture);
    EXPECT_EQ(back->source, 4);
    EXPECT_EQ(back->pdfIndex, 0);
    EXPECT_EQ(back->path, event.path);
    // The image may come back in another pixel format, so it is converted before the comparison.
    // The colour is partly transparent, so a lost alpha would show.
    EXPECT_EQ(back->image.convertToFormat(QImage::Format_ARGB32), picture);
    for (const char* junk : {"", "{}", "[1]", "{\"event\":\"explode\"}", "not json"})
        EXPECT_FALSE(ShelfJobEvent::fromLine(junk)) << junk;
    // Numbers out of range do not refuse the event but fall back: a source of -5 becomes -1, and
    // 1e12 pages, more than an int holds, become 0.
    const auto odd = ShelfJobEvent::fromLine(R"({"event":"output","source":-5,"pages":1e12})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->source, -1);
    EXPECT_EQ(odd->pages, 0);
}

TEST(OutputName, ANameIsTakenOnceEvenWhenTwoWritersAskAtOnce)
{
    QTemporaryDir dir;
    // This folder does not exist yet; the first reserve makes it.
    const QString folder = dir.path() + QStringLiteral("/made");
    const QString first = OutputName::reserve(folder, QStringLiteral("a"), QStringLiteral("jpeg"));
    const QString second = OutputName::reserve(folder, QStringLiteral("a"), QStringLiteral("jpeg"));
    EXPECT_EQ(first, folder + QStringLiteral("/a.jpeg"));
    EXPECT_EQ(second, folder + QStringLiteral("/a 2.jpeg"));
    // Reserving leaves a file behind although nothing was written to it, and this is how the
    // second call finds the name taken and moves on to "a 2".
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_EQ(OutputName::firstFree(folder, QStringLiteral("a"), QStringLiteral("jpeg")), folder + QStringLiteral("/a 3.jpeg"));
    // No folder can be made under /proc, and the failure comes back as an empty path.
    EXPECT_TRUE(OutputName::reserve(QStringLiteral("/proc/none"), QStringLiteral("a"), QStringLiteral("b")).isEmpty());
}

TEST(OutputName, ATypedNameBecomesAVisibleFileNameOfItsOwn)
{
    struct Case {
        const char* typed;
        const char* name;
    };
    // Slashes, line breaks and colons become spaces. Dots at the front go, even after a space,
    // because a leading dot hides a file: " . x" gives " x". Other spaces at the front stay, as in
    // " -- ", and so does a dot at the end. When only blanks remain, the fallback name is used.
    for (const Case& c :
         {Case{"Отчёт", "Отчёт"}, Case{" -- ", " -- "}, Case{"a/b\nc:d", "a b c d"}, Case{"../a", " a"},
          Case{"..", "Документ"}, Case{".", "Документ"}, Case{"...pdf", "pdf"}, Case{". .", "Документ"},
          Case{" . x", " x"}, Case{"./", "Документ"}, Case{"  ", "Документ"}, Case{"", "Документ"},
          Case{"a.b.", "a.b."}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(OutputName::fromTyped(QString::fromUtf8(c.typed), QStringLiteral("Документ")),
                  QString::fromUtf8(c.name));
    }
}

} // namespace
