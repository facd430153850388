/*
 * Exercises TComponent's ownership tree, notification broadcasts, naming rules, state flags and
 * streaming hooks through three helper components. TProbe tracks how many of its instances are
 * alive in the shared LiveProbes global, which each test that checks the count resets first.
 * TRecorder keeps a snapshot of every Notification it receives and can run a hook in the middle of
 * a broadcast, so a test can free other components while the broadcast is still going. TFailing
 * raises from its constructor after making a child, to check that a failed construction leaves its
 * owner as it was.
 */
#include "rtl/Classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Counts instances alive, so tests can tell what was freed.
Integer LiveProbes = 0;

// Its constructor and destructor move LiveProbes up and down, so a count of zero after a delete
// proves the whole owned tree was destroyed.
class TProbe : public TComponent {
    ZX_CLASS(TProbe, TComponent)
public:
    explicit TProbe(TComponent* AOwner) : TComponent(AOwner) { ++LiveProbes; }
    ~TProbe() override { --LiveProbes; }
};

// A snapshot taken when the notice arrives, because the component may be gone by the time a test
// reads it. WasProbe is true only if the notice came before the TProbe part was destroyed: once
// destruction reaches TComponent's destructor, dynamic_cast sees only a TComponent.
struct TNotice {
    TComponent* Component;
    TOperation Operation;
    bool WasProbe;
    bool WasDestroying;
};

// Records every notification it receives, and what the sender still was.
class TRecorder : public TComponent {
    ZX_CLASS(TRecorder, TComponent)
public:
    explicit TRecorder(TComponent* AOwner) : TComponent(AOwner) {}
    std::vector<TNotice> Notices;
    std::function<void(TComponent*, TOperation)> OnNotice;

    // Compares pointers only and never dereferences them, so it still works for components that
    // are already freed.
    Integer RemovalsOf(TComponent* AComponent) const {
        return static_cast<Integer>(
            std::count_if(Notices.begin(), Notices.end(), [AComponent](const TNotice& notice) {
                return notice.Component == AComponent && notice.Operation == opRemove;
            }));
    }

    // Exposes the reader's view of the component state.
    void BeginReading() { SetComponentState(csLoading, true); }
    void FinishReading() { Loaded(); }

protected:
    // The base handler runs first, then the notice is recorded, then the optional hook runs.
    // Reading ComponentState here requires the sender to still be alive at notification time.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        Notices.push_back({AComponent, Operation, dynamic_cast<TProbe*>(AComponent) != nullptr,
                           AComponent->ComponentState().Contains(csDestroying)});
        if (OnNotice)
            OnNotice(AComponent, Operation);
    }
};

// The probe it creates is owned by the half-built object, so LiveProbes shows whether that child
// was freed when the constructor raised.
class TFailing : public TComponent {
    ZX_CLASS(TFailing, TComponent)
public:
    explicit TFailing(TComponent* AOwner) : TComponent(AOwner) {
        NewComponent<TProbe>(this);
        throw std::runtime_error("constructor failed");
    }
};

// Only EComponentError is caught; any other exception passes through to the test. The text "no
// error" is returned when Action raises nothing.
AnsiString ErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EComponentError& error) {
        return error.Message();
    }
    return "no error";
}

// The owner has two direct components, and the grandchild under middle is not counted. All three
// probes must be gone after one delete, which shows that freeing an owner reaches every depth of
// the tree.
TEST(Ownership, FreeingAnOwnerFreesItsComponentsDeeply) {
    LiveProbes = 0;
    auto* owner = NewComponent<TComponent>(nullptr);
    auto* middle = NewComponent<TProbe>(owner);
    NewComponent<TProbe>(middle);
    NewComponent<TProbe>(owner);
    EXPECT_EQ(LiveProbes, 3);
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    EXPECT_EQ(LiveProbes, 0);
}

TEST(Ownership, ComponentsKeepInsertionOrder) {
    TComponent owner(nullptr);
    auto* first = NewComponent<TProbe>(&owner);
    auto* second = NewComponent<TProbe>(&owner);
    EXPECT_EQ(owner.Components(0), first);
    EXPECT_EQ(owner.Components(1), second);
    EXPECT_EQ(second->ComponentIndex(), 1);
    EXPECT_EQ(first->Owner(), &owner);
    // Index 2 is one past the last component, so the lookup raises instead of returning null.
    EXPECT_THROW(owner.Components(2), EListError);

    TComponent other(nullptr);
    // Inserting into another owner first takes the component out of its old owner, which is why
    // the old owner's count drops to one.
    other.InsertComponent(first);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(first->Owner(), &other);
    other.RemoveComponent(first);
    EXPECT_EQ(first->Owner(), nullptr);
    // With no owner left, nothing else frees first; second is still owned by the stack owner and
    // goes with it.
    delete first;
}

// The probe is one level deep, but nested sits two levels down under right. Every recorder must
// get exactly one opRemove about it, with the sender still a TProbe in csDestroying state, so the
// broadcast runs before the TProbe part is torn down.
TEST(Ownership, RemovalReachesEveryComponentWhileTheRemovedOneIsStillItself) {
    auto* owner = NewComponent<TRecorder>(nullptr);
    auto* left = NewComponent<TRecorder>(owner);
    auto* probe = NewComponent<TProbe>(owner);
    auto* right = NewComponent<TRecorder>(owner);
    auto* nested = NewComponent<TRecorder>(right);
    delete probe;
    for (TRecorder* recorder : {owner, left, right, nested}) {
        ASSERT_EQ(recorder->RemovalsOf(probe), 1);
        const TNotice& notice = recorder->Notices.back();
        EXPECT_TRUE(notice.WasProbe);
        EXPECT_TRUE(notice.WasDestroying);
    }
    // Of the four components, only the deleted probe leaves, and nested stays under right.
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
}

// The witness already exists when the probe joins, so it gets the opInsert; the owner gets it too.
TEST(Ownership, InsertionIsAnnouncedToTheOwnersComponents) {
    TRecorder owner(nullptr);
    auto* witness = NewComponent<TRecorder>(&owner);
    auto* probe = NewComponent<TProbe>(&owner);
    ASSERT_FALSE(witness->Notices.empty());
    EXPECT_EQ(witness->Notices.back().Component, probe);
    EXPECT_EQ(witness->Notices.back().Operation, opInsert);
    EXPECT_EQ(owner.Notices.back().Component, probe);
}

TEST(Ownership, AHandlerMayFreeOtherComponentsDuringTheBroadcast) {
    LiveProbes = 0;
    auto* owner = NewComponent<TComponent>(nullptr);
    auto* first = NewComponent<TRecorder>(owner);
    auto* victim = NewComponent<TProbe>(owner);
    auto* trigger = NewComponent<TProbe>(owner);
    auto* killer = NewComponent<TRecorder>(owner);
    auto* last = NewComponent<TRecorder>(owner);
    // victim is captured by reference and cleared after the delete, so the handler frees it only
    // once and the test can see that it did.
    killer->OnNotice = [&victim, trigger](TComponent* AComponent, TOperation Operation) {
        if (AComponent == trigger && Operation == opRemove && victim) {
            delete victim;
            victim = nullptr;
        }
    };
    delete trigger;
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(LiveProbes, 0);
    // first, killer and last remain after trigger and victim have both gone. last comes after the
    // freed victim in the list, so its notice shows the broadcast went on past a component that
    // was freed during it.
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_GE(first->RemovalsOf(trigger), 1);
    EXPECT_GE(last->RemovalsOf(trigger), 1);
    delete owner;
}

TEST(Ownership, AConstructorThatRaisesLeavesTheOwnerUntouched) {
    LiveProbes = 0;
    TRecorder owner(nullptr);
    NewComponent<TProbe>(&owner)->SetName("Kept");
    std::size_t notices = owner.Notices.size();
    // Neither an insert nor a remove notice is recorded, and LiveProbes returns to one, so the
    // probe made inside the failed constructor was freed.
    EXPECT_THROW(NewComponent<TFailing>(&owner), std::runtime_error);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Notices.size(), notices);
    EXPECT_EQ(LiveProbes, 1);
}

TEST(Ownership, TheClassReferencesConstructorMakesAComponentOfItsOwnersList) {
    LiveProbes = 0;
    TRecorder owner(nullptr);
    // Construct with an owner behaves like NewComponent: one opInsert and a slot in the owner's
    // list.
    TObject* made = TProbe::StaticClass()->Construct(&owner);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), made);
    ASSERT_EQ(owner.Notices.size(), 1u);
    EXPECT_EQ(owner.Notices[0].Operation, opInsert);
    EXPECT_THROW(TFailing::StaticClass()->Construct(&owner), std::runtime_error);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(LiveProbes, 1);
    delete made;
    EXPECT_EQ(owner.ComponentCount(), 0);
    // With a null owner nothing owns the result, so unique_ptr frees it.
    std::unique_ptr<TObject> alone(TProbe::StaticClass()->Construct(nullptr));
    EXPECT_EQ(dynamic_cast<TComponent*>(alone.get())->Owner(), nullptr);
}

TEST(Ownership, ChildrenLeaveADyingOwnerSilentlyUnlessWatched) {
    auto* owner = NewComponent<TComponent>(nullptr);
    auto* watcher = NewComponent<TRecorder>(owner);
    NewComponent<TProbe>(owner);
    auto* watched = NewComponent<TProbe>(owner);
    // Only watched asks to be told about. The other probe is freed with the owner and produces no
    // opRemove at the watcher, so dying with the owner is otherwise silent.
    watched->FreeNotification(watcher);
    std::vector<TComponent*> removals;
    watcher->OnNotice = [&removals](TComponent* AComponent, TOperation Operation) {
        if (Operation == opRemove)
            removals.push_back(AComponent);
    };
    delete owner;
    EXPECT_EQ(removals, (std::vector<TComponent*>{watched}));
}

TEST(Ownership, AComponentDestroyedWithoutDeleteStillLeavesItsOwner) {
    TRecorder owner(nullptr);
    {
        // local is on the stack and is destroyed at the end of the block without delete. Its
        // destructor alone must take it out of the owner and broadcast opRemove.
        TComponent local(&owner);
        // Inserting a component into the owner it already has leaves one entry, not two.
        owner.InsertComponent(&local);
        EXPECT_EQ(owner.ComponentCount(), 1);
    }
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.Notices.back().Operation, opRemove);
}

TEST(FreeNotifications, ReachPartnersOfOtherOwnersBothWays) {
    TComponent ownerA(nullptr);
    TComponent ownerB(nullptr);
    auto* watcher = NewComponent<TRecorder>(&ownerA);
    auto* target = NewComponent<TProbe>(&ownerB);
    // The two components have different owners, so only this link carries the removal across.
    target->FreeNotification(watcher);
    delete target;
    ASSERT_EQ(watcher->RemovalsOf(target), 1);
    EXPECT_TRUE(watcher->Notices.back().WasProbe);

    // A freed watcher unlinks itself: the target's end must not reach it.
    auto* second = NewComponent<TProbe>(&ownerB);
    auto* shortLived = NewComponent<TRecorder>(&ownerA);
    second->FreeNotification(shortLived);
    // The watcher is freed first; deleting second afterwards must not notify it.
    delete shortLived;
    delete second;

    auto* third = NewComponent<TProbe>(&ownerB);
    third->FreeNotification(watcher);
    // Unlinking right after linking leaves no notice, which the unchanged count checks.
    third->RemoveFreeNotification(watcher);
    std::size_t notices = watcher->Notices.size();
    delete third;
    EXPECT_EQ(watcher->Notices.size(), notices);
}

TEST(Names, MustBeIdentifiersUniqueWithoutRegardToCase) {
    TComponent owner(nullptr);
    auto* button = NewComponent<TProbe>(&owner);
    button->SetName("Button1");
    auto* other = NewComponent<TProbe>(&owner);
    // Button1 and BUTTON1 differ only in case, so they clash.
    EXPECT_EQ(ErrorOf([other] { other->SetName("BUTTON1"); }),
              "A component named BUTTON1 already exists");
    EXPECT_EQ(ErrorOf([other] { other->SetName("2nd"); }),
              "Component name \"2nd\" is not a valid identifier");
    EXPECT_EQ(ErrorOf([other] { other->SetName("a b"); }),
              "Component name \"a b\" is not a valid identifier");
    // Each failed rename leaves the name it had, which is empty here.
    EXPECT_EQ(other->Name(), "");
    other->SetName("_x9");
    // A rename that differs only in case from the component's own name does not count as a clash
    // with itself.
    button->SetName("button1");
    EXPECT_EQ(button->Name(), "button1");
    other->SetName("");
    // An empty name is allowed, and it is never found by lookup.
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Names, FindComponentFollowsRenamesAndRemovals) {
    TComponent owner(nullptr);
    auto* edit = NewComponent<TProbe>(&owner);
    edit->SetName("Edit1");
    // Lookup ignores case, follows renames, and stops finding a component once it is deleted.
    EXPECT_EQ(owner.FindComponent("EDIT1"), edit);
    edit->SetName("NameEdit");
    EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
    EXPECT_EQ(owner.FindComponent("nameedit"), edit);
    delete edit;
    EXPECT_EQ(owner.FindComponent("NameEdit"), nullptr);

    // A named component cannot join an owner that has the name already.
    auto* clash = NewComponent<TProbe>(nullptr);
    clash->SetName("Same");
    NewComponent<TProbe>(&owner)->SetName("same");
    // clash has no owner, so its name is checked only on insertion, where it meets "same". It
    // stays unowned and the owner keeps only the one component, so clash must be deleted by hand.
    EXPECT_THROW(owner.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    delete clash;
}

TEST(State, DesigningSpreadsToOwnedComponents) {
    TComponent root(nullptr);
    auto* early = NewComponent<TProbe>(&root);
    root.SetDesigning(true);
    EXPECT_TRUE(early->ComponentState().Contains(csDesigning));
    auto* late = NewComponent<TProbe>(&root);
    EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
    // With false as the second argument, only root loses csDesigning and the components it owns
    // keep it.
    root.SetDesigning(false, false);
    EXPECT_FALSE(root.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
}

TEST(State, LoadedEndsLoading) {
    TRecorder reader(nullptr);
    // Sets csLoading directly, as a reader would; Loaded clears it.
    reader.BeginReading();
    EXPECT_TRUE(reader.ComponentState().Contains(csLoading));
    reader.FinishReading();
    EXPECT_FALSE(reader.ComponentState().Contains(csLoading));
}

TEST(Streaming, RootReportsItsComponentsAsChildren) {
    TComponent root(nullptr);
    auto* a = NewComponent<TProbe>(&root);
    auto* b = NewComponent<TProbe>(&root);
    std::vector<TComponent*> children;
    // The root asked about itself lists its components in insertion order; a leaf asked with the
    // same root lists none.
    root.GetChildren([&children](TComponent* Child) { children.push_back(Child); }, &root);
    EXPECT_EQ(children, (std::vector<TComponent*>{a, b}));
    children.clear();
    a->GetChildren([&children](TComponent* Child) { children.push_back(Child); }, &root);
    EXPECT_TRUE(children.empty());
}

TEST(Streaming, ComponentsPublishNameAndTag) {
    // TComponent publishes exactly two properties, in this order, and Tag's default is zero.
    TPropList list = GetPropList(TComponent::StaticClass(), tkAny, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Name, "Name");
    EXPECT_EQ(list[0]->PropType->Kind, tkLString);
    EXPECT_EQ(list[1]->Name, "Tag");
    EXPECT_EQ(list[1]->PropType->Kind, tkInteger);
    EXPECT_EQ(list[1]->Default, 0);
}

} // namespace
