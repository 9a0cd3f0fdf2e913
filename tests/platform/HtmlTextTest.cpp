// The text of a copied HTML, as the clipboard history keeps a copy that
// offers nothing else.

#include "platform/desktop/HtmlText.h"

#include <QElapsedTimer>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(HtmlText, ReadsAsTheWordsStandOnThePage)
{
    struct Case {
        const char* name;
        // Bytes, not a QString: plain() has to find out the encoding by itself.
        QByteArray html;
        const char* text;
    };
    // The texts are compared exactly, blanks at both ends included: "  lots \t of\n\n  space  "
    // loses its outer blanks, while the two spaces that open the pre block stay.
    const Case cases[] = {
        {"a browser's copy", "<meta charset='utf-8'><b>Привет</b>, <i>мир</i>", "Привет, мир"},
        {"runs of space as one", "  lots \t of\n\n  space  ", "lots of space"},
        {"blocks on lines of their own", "<p>one</p><p>two</p><div>three</div>", "one\ntwo\nthree"},
        {"a list", "<ul><li>one</li>\n  <li>two</li></ul>after", "one\ntwo\nafter"},
        {"line breaks, empty lines too", "a<br>b<BR/><br>c", "a\nb\n\nc"},
        {"a table's cells a tab apart",
         "<table><tr><td>a</td> <td>b</td></tr><tr><th>c</th><td>d</td></tr></table>", "a\tb\nc\td"},
        {"pre keeps its spaces", "<pre>  kept\n    as is</pre>then   this", "  kept\n    as is\nthen this"},
        {"references", "&lt;tag&gt; &amp; &quot;q&quot; &#1046;&#x436; &#x1F600; &laquo;ёлка&raquo;",
         "<tag> & \"q\" Жж 😀 «ёлка»"},
        {"a space that holds", "a&nbsp;&nbsp;b", "a  b"},
        {"what is no reference stays", "&bogus; & alone &#xZZ; &", "&bogus; & alone &#xZZ; &"},
        {"scripts, styles and the head left out",
         "<head><title>T</title><style>p{}</style></head><script>var a = "
         "'<b>x</b>';</script><SCRIPT>y</SCRIPT>text",
         "text"},
        {"comments and declarations left out", "<!DOCTYPE html><!-- <b>x</b> -->seen<?xml?>", "seen"},
        {"a '>' inside an attribute", "<a href=\"x>y\" title='>'>link</a>", "link"},
        {"a '<' that starts no tag", "1 < 2 and 3 > 2, a <= b", "1 < 2 and 3 > 2, a <= b"},
        {"a script never closed hides the rest", "shown<script>hidden <b>and this", "shown"},
        {"nothing but marks", "<img src='a.png'><br>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlText::plain(c.html), str(c.text));
    }
}

TEST(HtmlText, TakesTheEncodingItsMarkOrMetaNames)
{
    // The byte order mark written ahead of the text is the one hint at UTF-16 here, as no meta
    // names it.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    EXPECT_EQ(HtmlText::plain(utf16.encode(str("<b>Привет</b>"))), str("Привет"));
    QStringEncoder latin1(QStringEncoder::Latin1);
    // In Latin-1 the "é" is the single byte E9, which is broken UTF-8 at the end of the text. The
    // word comes out right only if the meta is obeyed.
    EXPECT_EQ(HtmlText::plain("<meta charset=\"iso-8859-1\">" + latin1.encode(str("café"))), str("café"));
}

TEST(HtmlText, TimeGrowsInProportionToTheHtml)
{
    // What makes a naive reader go over the rest again at every mark: '&'s
    // with no ';' after them, and a script's end that is none.
    const auto fastest = [](int copies) {
        // 15 bytes a copy, so 300 KB for 20000 copies and 1.2 MB for 80000. The script below has
        // 10 bytes a copy and is never closed, so the reader must go through it to the end.
        const QByteArray references = QByteArray("&a &b <i>x</i> ").repeated(copies);
        const QByteArray script = "<script>" + QByteArray("</scriptx ").repeated(copies);
        qint64 best = std::numeric_limits<qint64>::max();
        // The fastest of three runs is the one least disturbed by whatever else the machine is
        // doing.
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            HtmlText::plain(references);
            HtmlText::plain(script);
            best = std::min(best, timer.nsecsElapsed());
        }
        return best;
    };
    // Both sizes are timed in the same run on the same machine, so their ratio decides and not the
    // machine's speed. The limit of eight leaves a linear reader twice the time it needs, and is
    // still half of what a quadratic one would take.
    const qint64 small = fastest(20000);
    const qint64 large = fastest(80000);
    // Four times the HTML: four times the time; a quadratic reader takes sixteen.
    EXPECT_LT(large, 8 * small) << small << " ns, then " << large << " ns";
}

} // namespace
