#include "platform/desktop/HtmlText.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// Elements whose content is no text of the page.
const QStringList& unread()
{
    static const QStringList names{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("head"),
                                   QStringLiteral("title"), QStringLiteral("template")};
    return names;
}

// Elements that stand on lines of their own.
const QStringList& blocks()
{
    static const QStringList names{
        QStringLiteral("p"),          QStringLiteral("div"),     QStringLiteral("li"),
        QStringLiteral("ul"),         QStringLiteral("ol"),      QStringLiteral("dl"),
        QStringLiteral("dt"),         QStringLiteral("dd"),      QStringLiteral("tr"),
        QStringLiteral("table"),      QStringLiteral("h1"),      QStringLiteral("h2"),
        QStringLiteral("h3"),         QStringLiteral("h4"),      QStringLiteral("h5"),
        QStringLiteral("h6"),         QStringLiteral("pre"),     QStringLiteral("hr"),
        QStringLiteral("blockquote"), QStringLiteral("section"), QStringLiteral("article"),
        QStringLiteral("header"),     QStringLiteral("footer"),  QStringLiteral("nav"),
        QStringLiteral("aside"),      QStringLiteral("address"), QStringLiteral("figure"),
        QStringLiteral("figcaption"), QStringLiteral("caption"), QStringLiteral("main"),
        QStringLiteral("body"),       QStringLiteral("html")};
    return names;
}

// The named references that come up in copied text; others stay as written.
const QHash<QString, char32_t>& named()
{
    static const QHash<QString, char32_t> table{
        {QStringLiteral("amp"), U'&'},   {QStringLiteral("lt"), U'<'},     {QStringLiteral("gt"), U'>'},
        {QStringLiteral("quot"), U'"'},  {QStringLiteral("apos"), U'\''},  {QStringLiteral("nbsp"), U' '},
        {QStringLiteral("shy"), 0},      {QStringLiteral("ndash"), U'–'},  {QStringLiteral("mdash"), U'—'},
        {QStringLiteral("minus"), U'−'}, {QStringLiteral("hellip"), U'…'}, {QStringLiteral("laquo"), U'«'},
        {QStringLiteral("raquo"), U'»'}, {QStringLiteral("lsquo"), U'‘'},  {QStringLiteral("rsquo"), U'’'},
        {QStringLiteral("ldquo"), U'“'}, {QStringLiteral("rdquo"), U'”'},  {QStringLiteral("bdquo"), U'„'},
        {QStringLiteral("bull"), U'•'},  {QStringLiteral("middot"), U'·'}, {QStringLiteral("times"), U'×'},
        {QStringLiteral("deg"), U'°'},   {QStringLiteral("copy"), U'©'},   {QStringLiteral("reg"), U'®'},
        {QStringLiteral("trade"), U'™'}, {QStringLiteral("euro"), U'€'},   {QStringLiteral("numero"), U'№'}};
    return table;
}

bool htmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool nameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

class Reader {
public:
    explicit Reader(QString source)
        : s_(std::move(source))
    {
        out_.reserve(s_.size() / 2);
    }

    QString text()
    {
        while (i_ < s_.size()) {
            const QChar c = s_.at(i_);
            if (c == u'<' && markup())
                continue;
            ++i_;
            if (c == u'&')
                reference();
            else if (htmlSpace(c))
                space(c);
            else
                word(c);
        }
        while (!out_.isEmpty() && out_.back().isSpace())
            out_.chop(1);
        return out_;
    }

private:
    // A tag, comment or declaration at `i_`, passed over; false when the
    // '<' starts none and is text.
    bool markup()
    {
        const QStringView rest = QStringView(s_).mid(i_);
        if (rest.startsWith(u"<!--")) {
            skipPast(u"-->", 4);
            return true;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            skipPast(u">", 2);
            return true;
        }
        const bool closing = rest.size() > 1 && rest.at(1) == u'/';
        qsizetype end = closing ? 2 : 1;
        while (end < rest.size() && nameCharacter(rest.at(end)))
            ++end;
        const QString name = rest.mid(closing ? 2 : 1, end - (closing ? 2 : 1)).toString().toLower();
        if (name.isEmpty() || !(name.front() >= u'a' && name.front() <= u'z'))
            return false;
        // The tag's end, past any quoted attribute that holds a '>'.
        QChar quote;
        while (end < rest.size() && (!quote.isNull() || rest.at(end) != u'>')) {
            if (quote.isNull() && (rest.at(end) == u'"' || rest.at(end) == u'\''))
                quote = rest.at(end);
            else if (rest.at(end) == quote)
                quote = QChar();
            ++end;
        }
        i_ += end + 1;
        if (!closing && unread().contains(name)) {
            skipPastClosing(name);
            return true;
        }
        if (name == u"pre")
            pre_ = std::max(0, pre_ + (closing ? -1 : 1));
        if (name == u"br") {
            lineBreak(true);
        } else if (blocks().contains(name)) {
            lineBreak(false);
        } else if (!closing && (name == u"td" || name == u"th") && !out_.isEmpty() && out_.back() != u'\n') {
            trimSpace();
            out_ += u'\t';
            pending_ = false;
        }
        return true;
    }

    void skipPast(QStringView end, qsizetype from)
    {
        const qsizetype at = s_.indexOf(end, i_ + from);
        i_ = at < 0 ? s_.size() : at + end.size();
    }

    void skipPastClosing(const QString& name)
    {
        const QString closing = QStringLiteral("</") + name;
        for (qsizetype at = s_.indexOf(closing, i_, Qt::CaseInsensitive); at >= 0;
             at = s_.indexOf(closing, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + closing.size();
            if (after < s_.size() && nameCharacter(s_.at(after)))
                continue;
            i_ = at;
            skipPast(u">", 0);
            return;
        }
        i_ = s_.size();
    }

    // "&…;" after the '&' just passed: its character, or the '&' as text.
    void reference()
    {
        // The longest reference is a few dozen characters.
        const qsizetype length = QStringView(s_).mid(i_, 32).indexOf(u';');
        if (length < 0)
            return word(u'&');
        const qsizetype end = i_ + length;
        const QStringView body = QStringView(s_).mid(i_, length);
        std::optional<char32_t> code;
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            const uint value = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
                code = char32_t(value);
        } else if (const auto it = named().constFind(body.toString()); it != named().cend()) {
            code = *it;
        }
        if (!code)
            return word(u'&');
        i_ = end + 1;
        if (*code == 0)
            return;
        if (*code == U' ')
            return word(QChar(u' ')); // a space that holds
        const char32_t ucs4[] = {*code};
        const QString character = QString::fromUcs4(ucs4, 1);
        for (const QChar unit : character)
            word(unit);
    }

    void space(QChar c)
    {
        if (pre_ > 0) {
            if (c != u'\r')
                out_ += c == u'\f' ? u' ' : c;
            return;
        }
        pending_ = true;
    }

    void word(QChar c)
    {
        if (pending_ && !out_.isEmpty() && out_.back() != u'\n' && out_.back() != u'\t')
            out_ += u' ';
        pending_ = false;
        out_ += c;
    }

    // A <br> always breaks; a block only ends a line that has something on it.
    void lineBreak(bool always)
    {
        trimSpace();
        pending_ = false;
        if (always || (!out_.isEmpty() && out_.back() != u'\n'))
            out_ += u'\n';
    }

    void trimSpace()
    {
        while (!out_.isEmpty() && (out_.back() == u' ' || out_.back() == u'\t') && pre_ == 0)
            out_.chop(1);
    }

    const QString s_;
    QString out_;
    qsizetype i_ = 0;
    int pre_ = 0;
    bool pending_ = false;
};

} // namespace

QString HtmlText::plain(const QByteArray& html)
{
    QStringDecoder decoder(QStringConverter::encodingForHtml(html).value_or(QStringConverter::Utf8));
    return Reader(decoder.decode(html)).text();
}
