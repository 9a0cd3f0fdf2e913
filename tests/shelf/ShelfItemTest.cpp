/*
 * Checks how a shelf entry becomes a JSON object and is read back: which keys appear, how the
 * values are written and which objects are refused. A file entry with its flags and bookmark set
 * makes the round trip through JSON text, while a text entry shows which keys are left out.
 * Hand-written objects then go through parse into fromJson, which gives an empty optional for an
 * entry it will not take.
 */
#include "platform/storage/JsonDates.h"
#include "shelf/store/ShelfItem.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that is not valid JSON gives an empty object, so a literal meant to test one wrong key has
// to be well-formed itself.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

ShelfItem fileItem()
{
    // The 123 ms are there so that a date cut to whole seconds fails the round trip.
    ShelfItem item = ShelfItem::made(ShelfItem::Kind::file, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC));
    item.name = QStringLiteral("отчёт 50%.pdf");
    item.path = QStringLiteral("/home/u/Документы/отчёт 50%.pdf");
    // The length is given because these are raw bytes; 0xff is not valid UTF-8, so the bookmark
    // cannot pass through JSON as plain text.
    item.bookmark = QByteArray("\x01\x02\xff", 3);
    item.pinned = true;
    item.owned = true;
    return item;
}

TEST(ShelfItem, AFileEntryGoesToJsonAndBackUnchanged)
{
    const ShelfItem item = fileItem();
    const QJsonObject json = item.toJson();

    // QJsonObject hands its keys back sorted, so the list is alphabetical whatever order toJson
    // inserts them in.
    EXPECT_EQ(json.keys(), (QStringList{"added", "bookmark", "id", "kind", "name", "owned", "path", "pinned"}));
    EXPECT_EQ(json["id"].toString(), item.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(json["id"].toString().size(), 36);
    EXPECT_EQ(json["kind"].toString(), "file");
    EXPECT_EQ(json["path"].toString(), QStringLiteral("/home/u/Документы/отчёт 50%.pdf")) << "plain text, not percent-encoded";
    // Base64 of 01 02 ff: the 24 bits split into 0, 16, 11 and 63, which are A, Q, L and /.
    EXPECT_EQ(json["bookmark"].toString(), "AQL/");
    // The stored number is the Unix time less a fixed offset: 1,700,000,000.123 becomes
    // 721,692,800.123, with the milliseconds as the fraction.
    EXPECT_DOUBLE_EQ(json["added"].toDouble(), 1'700'000'000.123 - 978'307'200);
    EXPECT_EQ(json["pinned"], QJsonValue(true));
    EXPECT_EQ(json["owned"], QJsonValue(true));

    // Through the text form, as the file holds it.
    const auto back = ShelfItem::fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, item);
}

TEST(ShelfItem, ATextEntryHasAnEmptyNameAndNoFileKeysAndFlagsAreWrittenOnlyWhenTrue)
{
    ShelfItem item = ShelfItem::made(ShelfItem::Kind::text, QDateTime::currentDateTimeUtc());
    item.text = QStringLiteral("купить молоко");
    // An explicit false must leave the key out just as an unset flag does.
    item.pinned = false;
    const QJsonObject json = item.toJson();

    EXPECT_EQ(json.keys(), (QStringList{"added", "id", "kind", "name", "text"}));
    EXPECT_EQ(json["name"].toString(), "");
    EXPECT_EQ(json["kind"].toString(), "text");
    EXPECT_EQ(json["text"].toString(), item.text);
}

TEST(ShelfItem, ReadingTakesKeysInAnyOrderAndNullOrFalseAsAbsent)
{
    const auto item = ShelfItem::fromJson(parse(R"({"pinned": false, "added": 1.5, "text": null, "path": null,
        "name": "a.txt", "kind": "file", "id": "0f8fad5b-d9cb-469f-a165-70867728950e"})"));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isPinned());
    EXPECT_FALSE(item->isOwned());
    EXPECT_FALSE(item->path);
    EXPECT_FALSE(item->text);
    EXPECT_EQ(item->id, QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")));
    EXPECT_EQ(item->added, JsonDates::fromReferenceSeconds(1.5));
}

TEST(ShelfItem, AnEntryWithARequiredKeyMissingOrAWrongTypeIsNotRead)
{
    // Each object breaks one rule and is otherwise complete, so a refusal points at that rule: no
    // id, a malformed id, an unknown kind, no name, then values of the wrong type or form.
    const char* const bad[] = {
        R"({"kind": "file", "name": "", "added": 0})",
        R"({"id": "nonsense", "kind": "file", "name": "", "added": 0})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "folder", "name": "", "added": 0})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "text", "added": 0})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "text", "name": 5, "added": 0})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "text", "name": "", "added": "вчера"})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "text", "name": "", "added": 0, "pinned": "yes"})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "file", "name": "", "added": 0, "path": 7})",
        R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "kind": "file", "name": "", "added": 0, "bookmark": "*not base64*"})",
    };
    for (const char* json : bad)
        EXPECT_FALSE(ShelfItem::fromJson(parse(json))) << json;
}

TEST(ShelfItem, EntriesAreEqualOnlyWhenEveryFieldIs)
{
    const ShelfItem item = fileItem();
    ShelfItem other = item;
    EXPECT_EQ(other, item);
    other.pinned = std::nullopt;
    EXPECT_NE(other, item);
    other = item;
    // One millisecond is the smallest step a QDateTime holds, so equality may not round dates.
    other.added = other.added.addMSecs(1);
    EXPECT_NE(other, item);
    other = item;
    other.bookmark = std::nullopt;
    EXPECT_NE(other, item);
}

} // namespace
