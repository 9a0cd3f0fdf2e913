// The cat's knock-off prank takes an entry off and puts it back.

#include "ShelfFixture.h"

#include "expression/photo/CatPhoto.h"

namespace {

using ShelfPrank = ShelfFixture;

TEST_F(ShelfPrank, NeverTakesAPinnedEntryAnOwnedFileOrACatPhoto)
{
    open();
    store->addText(QStringLiteral("закреплено"));
    store->togglePin(item(0).id);
    store->addFile(fileUrl(ownFile(QStringLiteral("Clips"), QStringLiteral("clip.png"))), true);
    store->addFile(fileUrl(write(CatPhoto::folder() + QStringLiteral("/cat.png"))), false, true);
    // A folder whose name only begins like the photo folder's is not it.
    const QString lookalike = write(CatPhoto::folder() + QStringLiteral(" old/cat.png"));

    EXPECT_FALSE(store->knockOff());
    EXPECT_EQ(store->items().size(), 3);

    store->addFile(fileUrl(lookalike));
    store->addText(QStringLiteral("можно"));
    // Candidates in shelf order: "можно" (index 1), the look-alike (index 2).
    random.pushInteger(1, 0, 1);
    const auto knocked = store->knockOff();
    ASSERT_TRUE(knocked);
    EXPECT_EQ(knocked->index, 2);
    EXPECT_EQ(knocked->item.name, "cat.png");
    EXPECT_EQ(knocked->item.path, lookalike);
    EXPECT_EQ(store->items().size(), 4);
    EXPECT_TRUE(store->thumbs().contains(knocked->item.id)) << "kept for the way back";
}

TEST_F(ShelfPrank, PutBackReturnsTheEntryToItsPlaceOrTheEndAndNeverTwice)
{
    open();
    addTexts(3);
    random.pushInteger(1, 0, 2);
    const auto knocked = store->knockOff();
    ASSERT_TRUE(knocked);
    EXPECT_EQ(knocked->item.text, "t2");

    store->putBack(knocked->item, knocked->index);
    EXPECT_EQ(names(), (QStringList{"t3", "t2", "t1"}));
    EXPECT_EQ(storedArray().size(), 3) << "saved once, not also as knocked off";
    store->putBack(knocked->item, 0);
    EXPECT_EQ(names(), (QStringList{"t3", "t2", "t1"})) << "already on the shelf: nothing";

    random.pushInteger(2, 0, 2);
    const auto last = store->knockOff();
    ASSERT_TRUE(last);
    store->remove(item(0).id);
    store->putBack(last->item, last->index);
    EXPECT_EQ(names(), (QStringList{"t2", "t1"})) << "beyond the end: appended";
    EXPECT_TRUE(added.size() == 3 && coinEvents == 3) << "no add reactions";
}

// The prank settles a card from the store's own record of it.
TEST_F(ShelfPrank, PutBackTakesTheStoresOwnRecordOfTheKnockedEntry)
{
    open();
    addTexts(2);
    random.pushInteger(0, 0, 1);
    ASSERT_TRUE(store->knockOff());
    ASSERT_EQ(store->knocked().size(), 1);
    const ShelfStore::Knocked& record = store->knocked().first();
    store->putBack(record.item, record.index);
    EXPECT_TRUE(store->knocked().isEmpty());
    EXPECT_EQ(names(), (QStringList{"t2", "t1"})) << "whole, though its record is gone";
}

TEST_F(ShelfPrank, AKnockedOffEntryStaysInTheFileUntilItIsLeftOff)
{
    open();
    addTexts(3);
    random.pushInteger(1, 0, 2);
    const auto knocked = store->knockOff();
    ASSERT_TRUE(knocked);
    store->addText(QStringLiteral("между делом"));

    // A quit while the cat waits for an answer loses nothing.
    const QList<ShelfItem> inMemory = store->items();
    ShelfStore relaunched(services());
    QStringList saved;
    for (const ShelfItem& i : relaunched.items())
        saved.append(i.text.value_or(QString()));
    // At its index, where putting it back would place it.
    EXPECT_EQ(saved, (QStringList{str("между делом"), "t2", "t3", "t1"}));
    EXPECT_EQ(store->items(), inMemory);

    store->leaveOff(knocked->item.id);
    EXPECT_EQ(storedArray().size(), 3);
    EXPECT_EQ(store->items(), inMemory);
}

} // namespace
