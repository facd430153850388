// Scopes that undo on leaving what was done on entering, however the scope
// is left: the C++ form of try ... finally.
//
//     TUpdateScope update(Strings);          // BeginUpdate ... EndUpdate
//     TSavedValue filter(FApplyFilter, Kind); // set, then put back
//     TFinally done([] { NoSplash(); });      // any other cleanup
//     TRollback undo([&] { Items.pop_back(); }); // only when left by an error
//
// Left normally, a cleanup that raises raises as the statement after the
// block would. Left by an exception, that exception goes on and a failure
// of the cleanup itself is reported through HandleApplicationException:
// two exceptions cannot travel at once.
#pragma once

#include "rtl/Components.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Runs Cleanup when the scope ends.
template <typename TCleanup> class TFinally {
public:
    explicit TFinally(TCleanup Cleanup)
        : FCleanup(std::move(Cleanup)), FUncaught(std::uncaught_exceptions()) {}
    ~TFinally() noexcept(false) {
        if (std::uncaught_exceptions() == FUncaught)
            FCleanup();
        else
            RunReported(nullptr, std::ref(FCleanup));
    }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    TCleanup FCleanup;
    int FUncaught;
};

// Runs Undo only when the scope is left by an exception: what the scope did
// is taken back when it could not be finished.
template <typename TUndo> class TRollback {
public:
    explicit TRollback(TUndo Undo)
        : FUndo(std::move(Undo)), FUncaught(std::uncaught_exceptions()) {}
    ~TRollback() {
        if (std::uncaught_exceptions() != FUncaught)
            RunReported(nullptr, std::ref(FUndo));
    }
    TRollback(const TRollback&) = delete;
    TRollback& operator=(const TRollback&) = delete;

private:
    TUndo FUndo;
    int FUncaught;
};

// A batch of changes to a list or collection: observers hear of it once,
// when the outermost scope ends.
template <typename TUpdatable> class TUpdateScope {
public:
    explicit TUpdateScope(TUpdatable& Target) : FEnd(TEndUpdate{Begun(Target)}) {}

private:
    static TUpdatable& Begun(TUpdatable& Target) {
        Target.BeginUpdate();
        return Target;
    }

    struct TEndUpdate {
        TUpdatable& Target;
        void operator()() const { Target.EndUpdate(); }
    };
    TFinally<TEndUpdate> FEnd;
};

// Gives Variable the value Value for the length of the scope (or lets the
// scope change it), then the value it had before.
template <typename T> class TSavedValue {
public:
    explicit TSavedValue(T& Variable) : FVariable(Variable), FSaved(Variable) {}
    TSavedValue(T& Variable, std::type_identity_t<T> Value)
        : FVariable(Variable), FSaved(std::exchange(Variable, std::move(Value))) {}
    ~TSavedValue() { FVariable = std::move(FSaved); }
    TSavedValue(const TSavedValue&) = delete;
    TSavedValue& operator=(const TSavedValue&) = delete;

private:
    T& FVariable;
    T FSaved;
};
