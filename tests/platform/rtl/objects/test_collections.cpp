/*
 * These tests drive a collection of captioned items and check adding, moving, exchanging,
 * deleting, batching updates, moving items between collections and assigning. The collection's
 * overridden hooks record every notification and update it makes. TColumns names TColumn as its
 * item class, so both Add and the item class's Construct build a TColumn, which joins the
 * collection through its constructor. All tests share two globals: one counts item constructions
 * and the other makes the next construction throw. The tests that read or rely on them set them
 * first.
 */
#include "rtl/Classes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Only constructions that finish are counted; a constructor that throws is not.
Integer ItemsConstructed = 0;
bool FailNextItem = false;

class TColumn : public TCollectionItem {
    ZX_CLASS(TColumn, TCollectionItem)
public:
    explicit TColumn(TCollection* ACollection) : TCollectionItem(ACollection) {
        // The constructor throws once and clears the flag, so the next item builds normally.
        if (FailNextItem) {
            FailNextItem = false;
            throw std::runtime_error("item constructor failed");
        }
        ++ItemsConstructed;
    }
    static void PublishedProperties(TPropertyBuilder<TColumn>& P) {
        P.Property("Caption", &TColumn::Caption);
    }
    AnsiString GetDisplayName() const override {
        // While Caption is empty, the base display name is used, which is the class name.
        return Caption.empty() ? TCollectionItem::GetDisplayName() : Caption;
    }
    void Assign(const TPersistent* Source) override {
        // Caption is copied from another column, and any other source is left to the base class.
        if (const auto* column = dynamic_cast<const TColumn*>(Source))
            Caption = column->Caption;
        else
            TCollectionItem::Assign(Source);
    }
    AnsiString Caption;
};

// This is the item class of a plain collection that a TColumn may not join, since a TColumn is not
// a TNotChanging.
class TNotChanging : public TColumn {
    ZX_CLASS(TNotChanging, TColumn)
public:
    using TColumn::TColumn;
};

// Records what the collection reports, with the item's class at that moment.
class TColumns : public TOwnedCollection {
    ZX_CLASS(TColumns, TOwnedCollection)
public:
    // The item class passed here is what both Add and ItemClass()->Construct build.
    explicit TColumns(TPersistent* AOwner) : TOwnedCollection(AOwner, TColumn::StaticClass()) {}
    TColumn* Column(Integer Index) const { return static_cast<TColumn*>(Items(Index)); }
    std::vector<AnsiString> Log;
    Integer Updates = 0;

protected:
    void Update(TCollectionItem*) override { ++Updates; }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        // The array is indexed by the notification value, so its entries follow the order added,
        // extracting, deleting.
        static const char* const actions[] = {"added", "extracting", "deleting"};
        // The item's class is tested at the moment of the notice, to show it is still a TColumn
        // while being deleted.
        bool isColumn = dynamic_cast<TColumn*>(Item) != nullptr;
        Log.push_back(AnsiString(actions[Action]) + (isColumn ? " column" : " item"));
    }
};

std::vector<AnsiString> Captions(const TColumns& Columns) {
    std::vector<AnsiString> captions;
    for (Integer index = 0; index < Columns.Count(); ++index)
        captions.push_back(Columns.Column(index)->Caption);
    return captions;
}

// Each Add goes through the collection, so each name also produces one "added" notice and one
// update.
void AddColumns(TColumns& Columns, std::initializer_list<const char*> Names) {
    for (const char* name : Names)
        static_cast<TColumn*>(Columns.Add())->Caption = name;
}

TEST(Collections, AddCreatesItemsOfTheItemClass) {
    ItemsConstructed = 0;
    TComponent owner(nullptr);
    TColumns columns(&owner);
    TCollectionItem* item = columns.Add();
    EXPECT_EQ(item->ClassName(), "TColumn");
    EXPECT_EQ(ItemsConstructed, 1);
    EXPECT_EQ(item->Collection(), &columns);
    EXPECT_EQ(item->GetOwner(), &columns);
    EXPECT_EQ(columns.Owner(), &owner);
    EXPECT_EQ(item->GetDisplayName(), "TColumn");
    EXPECT_EQ(columns.Log, (std::vector<AnsiString>{"added column"}));
    // A TComponent is not a collection item, so it cannot be the item class.
    EXPECT_THROW({ TCollection wrong(TComponent::StaticClass()); }, EInvalidOperation);
}

TEST(Collections, IDsFollowCreationAndSurviveMoves) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a", "b", "c"});
    TCollectionItem* c = columns.Items(2);
    // IDs count creations from 0, so c, made third, has ID 2.
    EXPECT_EQ(c->ID(), 2);
    c->SetIndex(0);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"c", "a", "b"}));
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(columns.FindItemID(2), c);
    // After the move the order is c, a, b, so this deletes a, whose ID is 0; the next ID is 3, and
    // 0 is never given out again.
    delete columns.Items(1);
    EXPECT_EQ(columns.Add()->ID(), 3);
    EXPECT_EQ(columns.FindItemID(0), nullptr);
}

TEST(Collections, IndexMovesAnItemBothWays) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a", "b", "c", "d"});
    columns.Items(0)->SetIndex(2);
    // Moving index 0 to 2 shifts b and c down, so a, b, c, d becomes b, c, a, d.
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"b", "c", "a", "d"}));
    columns.Items(3)->SetIndex(1);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"b", "d", "c", "a"}));
    // Index 4 is past the last of four items, so it raises and the order stays as it was.
    EXPECT_THROW(columns.Items(0)->SetIndex(4), EListError);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"b", "d", "c", "a"}));

    static_cast<TColumn*>(columns.Insert(1))->Caption = "new";
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"b", "new", "d", "c", "a"}));
    // Index 6 is past the end of five items, so nothing is inserted.
    EXPECT_THROW(columns.Insert(6), EListError);
    EXPECT_EQ(columns.Count(), 5);
}

TEST(Collections, ExchangeSwapsTwoItemsAndReportsOneChange) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a", "b", "c", "d"});
    Integer updates = columns.Updates;
    columns.Exchange(0, 3);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"d", "b", "c", "a"}));
    // The swap reports one update rather than one per item, and each item's index follows its new
    // place.
    EXPECT_EQ(columns.Updates, updates + 1);
    EXPECT_EQ(columns.Items(3)->Index(), 3);
    columns.Exchange(2, 2);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"d", "b", "c", "a"}));
    // An index out of range on either side raises before anything moves.
    EXPECT_THROW(columns.Exchange(0, 4), EListError);
    EXPECT_THROW(columns.Exchange(-1, 0), EListError);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"d", "b", "c", "a"}));
}

TEST(Collections, DeletingWhileIteratingFromTheEnd) {
    TColumns columns(nullptr);
    AddColumns(columns, {"keep", "drop", "drop", "keep", "drop"});
    // Going from the end means each Delete shifts only items already visited.
    for (Integer index = columns.Count() - 1; index >= 0; --index)
        if (columns.Column(index)->Caption == "drop")
            columns.Delete(index);
    EXPECT_EQ(Captions(columns), (std::vector<AnsiString>{"keep", "keep"}));
    // The last notice of a delete is the extraction.
    EXPECT_EQ(columns.Log.back(), "extracting column");
    EXPECT_THROW(columns.Delete(2), EListError);
}

TEST(Collections, DeleteReportsTheItemStillOfItsClass) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a"});
    columns.Log.clear();
    columns.Delete(0);
    // Deleting reports "deleting" and then "extracting", and the item is still a TColumn for both.
    EXPECT_EQ(columns.Log, (std::vector<AnsiString>{"deleting column", "extracting column"}));
    EXPECT_EQ(columns.Count(), 0);
}

TEST(Collections, UpdatesAreBatched) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a", "b"});
    // Each Add made outside an update reports one update.
    EXPECT_EQ(columns.Updates, 2);
    columns.BeginUpdate();
    columns.BeginUpdate();
    AddColumns(columns, {"c"});
    columns.Items(0)->SetIndex(1);
    columns.EndUpdate();
    // Nothing is reported inside nested BeginUpdate calls; only the outermost EndUpdate reports
    // one update.
    EXPECT_EQ(columns.Updates, 2);
    columns.EndUpdate();
    EXPECT_EQ(columns.Updates, 3);
    columns.Clear();
    EXPECT_EQ(columns.Count(), 0);
    // Clear reports a single update for all its items.
    EXPECT_EQ(columns.Updates, 4);
}

TEST(Collections, AnItemConstructorThatRaisesLeavesTheCollectionAlone) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a"});
    columns.Log.clear();
    FailNextItem = true;
    // The failed item is not counted, not listed and not announced.
    EXPECT_THROW(columns.Add(), std::runtime_error);
    EXPECT_EQ(columns.Count(), 1);
    EXPECT_TRUE(columns.Log.empty());
}

TEST(Collections, TheItemClassReferencesConstructorAddsToTheCollection) {
    TColumns columns(nullptr);
    AddColumns(columns, {"a"});
    // Constructing through the item class with the collection as argument adds the item, just as
    // Add does.
    TObject* made = columns.ItemClass()->Construct(&columns);
    ASSERT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.Items(1), made);
    EXPECT_EQ(columns.Items(1)->Collection(), &columns);
    FailNextItem = true;
    EXPECT_THROW(columns.ItemClass()->Construct(&columns), std::runtime_error);
    EXPECT_EQ(columns.Count(), 2);
}

TEST(Collections, ItemsMoveBetweenCollectionsOfTheirClass) {
    TColumns source(nullptr);
    TColumns target(nullptr);
    AddColumns(source, {"a", "b"});
    TCollectionItem* a = source.Items(0);
    // The item leaves source and is appended to target.
    a->SetCollection(&target);
    EXPECT_EQ(Captions(source), (std::vector<AnsiString>{"b"}));
    EXPECT_EQ(Captions(target), (std::vector<AnsiString>{"a"}));
    EXPECT_EQ(a->Collection(), &target);

    TCollection plain(TNotChanging::StaticClass());
    // The refused move still takes the item out of its old collection and leaves it in none, so
    // the test owns it and deletes it.
    EXPECT_THROW(a->SetCollection(&plain), EInvalidOperation);
    EXPECT_EQ(a->Collection(), nullptr);
    delete a;
}

TEST(Collections, AssignCopiesTheItems) {
    TColumns source(nullptr);
    AddColumns(source, {"x", "y"});
    TColumns copy(nullptr);
    AddColumns(copy, {"old"});
    // Assign replaces the old items with copies made through TColumn::Assign.
    copy.Assign(&source);
    EXPECT_EQ(Captions(copy), (std::vector<AnsiString>{"x", "y"}));
    EXPECT_EQ(copy.Column(1)->GetDisplayName(), "y");
    TComponent notACollection(nullptr);
    try {
        // Assigning from something that is not a collection raises with a message naming both
        // classes and leaves the items as they were.
        copy.Assign(&notACollection);
        FAIL() << "no exception";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "Cannot assign a TComponent to a TColumns");
    }
    EXPECT_EQ(copy.Count(), 2);
}

TEST(Collections, ItemPropertiesArePublished) {
    TColumns columns(nullptr);
    TCollectionItem* item = columns.Add();
    // Caption can be reached by name because TColumn publishes it.
    SetStrProp(item, "Caption", "Title");
    EXPECT_EQ(static_cast<TColumn*>(item)->Caption, "Title");
}

} // namespace
