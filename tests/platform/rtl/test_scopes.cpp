/*
 * Tests the scope guards. TUpdateScope brackets changes to a list or collection in one update, and
 * TSavedValue puts a variable back. TRollback undoes only when an exception leaves its scope, and
 * TFinally's cleanup failure must propagate on a normal exit. TCountingList counts change
 * notifications and can refuse them, and TReportRecorder captures what reaches
 * ApplicationHandleException, so the tests see both where an exception travels and what is
 * reported in its place.
 */
#include "rtl/Classes.h"
#include "rtl/Scopes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records what reaches the application's report while it lives.
class TReportRecorder {
public:
    TReportRecorder() : FSaved(ApplicationHandleException) {
        // Rethrows the exception currently being handled to read its message; only std::exception
        // messages are recorded.
        ApplicationHandleException = [this](TObject*) {
            try {
                throw;
            } catch (const std::exception& Error) {
                Reported.push_back(Error.what());
            }
        };
    }
    // Puts the previous handler back so later tests see the normal report path.
    ~TReportRecorder() { ApplicationHandleException = FSaved; }

    std::vector<std::string> Reported;

private:
    TApplicationHandleException FSaved;
};

class TCountingList : public TStringList {
public:
    TCountingList() {
        OnChange = [this](TObject*) {
            ++Changes;
            if (RaiseOnChange)
                throw std::runtime_error("change refused");
        };
    }

    using TStringList::UpdateCount;

    int Changes = 0;
    bool RaiseOnChange = false;
};

} // namespace

TEST(UpdateScope, ObserversHearOfABatchOnceWhenItEnds) {
    TCountingList list;
    {
        TUpdateScope update(list);
        list.Add("a");
        list.Add("b");
        // Changes are held back while the scope lives, and one OnChange fires when it ends.
        EXPECT_EQ(list.Changes, 0);
    }
    EXPECT_EQ(list.Changes, 1);
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(UpdateScope, AFailingBatchStillEndsTheUpdate) {
    TCountingList list;
    EXPECT_THROW(
        {
            TUpdateScope update(list);
            list.Add("a");
            throw EListError("batch failed");
        },
        EListError);
    // Even when the batch throws, the scope's end closes the update and fires the held change.
    EXPECT_EQ(list.UpdateCount(), 0);
    EXPECT_EQ(list.Changes, 1);
    list.Add("b");
    EXPECT_EQ(list.Changes, 2) << "the list is not left silenced";
}

TEST(UpdateScope, AnObserverFailingAtTheEndRaisesAsTheStatementAfterTheBatchWould) {
    TCountingList list;
    list.RaiseOnChange = true;
    EXPECT_THROW(
        {
            TUpdateScope update(list);
            list.Add("a");
        },
        std::runtime_error);
    // OnChange's exception escapes the scope's end on a normal exit, yet the update count is
    // already back at zero.
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(UpdateScope, AnObserverFailingWhileAnErrorLeavesIsReportedAndTheFirstErrorGoesOn) {
    TReportRecorder reports;
    TCountingList list;
    list.RaiseOnChange = true;
    EXPECT_THROW(
        {
            TUpdateScope update(list);
            throw EListError("batch failed");
        },
        EListError);
    // A second exception cannot leave a destructor during unwinding without terminating the
    // program, so the observer's failure goes to ApplicationHandleException and the first
    // EListError continues.
    EXPECT_EQ(reports.Reported, std::vector<std::string>{"change refused"});
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(UpdateScope, ServesCollectionsToo) {
    TCollection items(TCollectionItem::StaticClass());
    {
        TUpdateScope update(items);
        EXPECT_EQ(items.UpdateCount(), 1);
    }
    EXPECT_EQ(items.UpdateCount(), 0);
}

TEST(SavedValue, SetsForTheScopeAndPutsTheOldValueBackHoweverItEnds) {
    Integer filter = -1;
    {
        // With a second argument the variable is set for the scope; with one, as below, it is only
        // saved. Either way it is restored on exit, including when an exception leaves.
        TSavedValue saved(filter, 3);
        EXPECT_EQ(filter, 3);
    }
    EXPECT_EQ(filter, -1);
    AnsiString path = "Form1";
    EXPECT_THROW(
        {
            TSavedValue saved(path);
            path += ".Button1";
            throw EListError("failed");
        },
        EListError);
    EXPECT_EQ(path, "Form1");
}

TEST(Rollback, UndoesOnlyWhenTheScopeIsLeftByAnError) {
    std::vector<int> items{1, 2};
    {
        items.push_back(3);
        // Declared after the change it undoes: the normal exit here keeps 3, and the throwing exit
        // below removes 4.
        TRollback undo([&] { items.pop_back(); });
    }
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(
        {
            items.push_back(4);
            TRollback undo([&] { items.pop_back(); });
            throw EListError("failed");
        },
        EListError);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));
}

TEST(Finally, ACleanupInsideAHandlerOfAnotherErrorStillRaisesWhenItsOwnScopeEndsNormally) {
    // An exception already being handled is no reason to swallow the
    // cleanup's failure: only one that leaves through this scope is.
    bool raised = false;
    try {
        throw EListError("outer");
    } catch (const EListError&) {
        try {
            TFinally cleanup([] { throw std::runtime_error("cleanup failed"); });
        } catch (const std::runtime_error&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
}
