// Collecting the texts of a form of 1,000 and 10,000 controls into a
// translation component: labels alone, and a mix of labels, edits, memos
// with lines, combo boxes with items and list views with columns and items,
// both into empty lists and again into the lists the first pass filled.
// The reference is a plain collector that reads the same published texts,
// string lists, collection items and list-view items into a hash map.
// Each run starts from caches that other data filled, as a collect the
// designer starts after other work does.
#include "clx/ComCtrls.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"
#include "runtime/QzxComp.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {

class TLabelsForm : public TForm {
    ZX_CLASS(TLabelsForm, TForm)
public:
    TLabelsForm(TComponent* AOwner, Integer Count) : TForm(AOwner) {
        for (Integer index = 0; index < Count; ++index) {
            auto* label = NewControl<TLabel>("Label", index);
            label->SetCaption("Caption of label " + IntToStr(index));
        }
    }

protected:
    template <typename T> T* NewControl(const AnsiString& Kind, Integer Index) {
        auto* control = NewComponent<T>(this);
        control->SetName(Kind + IntToStr(Index));
        control->SetParent(this);
        control->SetHint("Hint of " + Kind + " " + IntToStr(Index));
        return control;
    }
};

// A fifth of each kind, each holding what a real form's control holds.
class TMixedForm : public TLabelsForm {
    ZX_CLASS(TMixedForm, TLabelsForm)
public:
    TMixedForm(TComponent* AOwner, Integer Count) : TLabelsForm(AOwner, Count / 5) {
        for (Integer index = 0; index < Count / 5; ++index) {
            const AnsiString number = IntToStr(index);
            NewControl<TEdit>("Edit", index)->SetText("Text of edit " + number);
            auto* memo = NewControl<TMemo>("Memo", index);
            memo->Lines()->SetText("First line of memo " + number + "\nSecond line\nThird line");
            auto* combo = NewControl<TComboBox>("ComboBox", index);
            for (const char* item : {"North", "East", "South", "West"})
                combo->Items()->Add(AnsiString(item) + " " + number);
            auto* view = NewControl<TListView>("ListView", index);
            for (const char* column : {"Name", "Value"})
                view->Columns()->Add()->SetCaption(column);
            for (Integer row = 0; row < 3; ++row) {
                TListItem* item = view->Items()->Add();
                item->SetCaption("Row " + IntToStr(row) + " of " + number);
                item->SubItems()->Add("Value " + IntToStr(row));
            }
        }
    }
};

using TTexts = std::unordered_map<AnsiString, AnsiString>;

void CollectObject(TObject* Object, const AnsiString& Path, TTexts& Texts);

// What a class-typed property holds: lines, collection items, list items,
// or an object with texts of its own.
void CollectHeld(TObject* Held, const AnsiString& Path, TTexts& Texts) {
    if (auto* lines = dynamic_cast<TStrings*>(Held)) {
        for (Integer line = 0; line < lines->Count(); ++line)
            Texts.emplace(Path + "[" + IntToStr(line) + "]", lines->Get(line));
    } else if (auto* collection = dynamic_cast<TCollection*>(Held)) {
        for (Integer item = 0; item < collection->Count(); ++item)
            CollectObject(collection->Items(item), Path + "[" + IntToStr(item) + "]", Texts);
    } else if (auto* items = dynamic_cast<TListItems*>(Held)) {
        for (Integer item = 0; item < items->Count(); ++item) {
            const AnsiString itemPath = Path + "[" + IntToStr(item) + "]";
            Texts.emplace(itemPath + ".Caption", items->Item(item)->Caption());
            CollectHeld(items->Item(item)->SubItems(), itemPath + ".SubItems", Texts);
        }
    } else if (auto* font = dynamic_cast<TFont*>(Held)) {
        Texts.emplace(Path, font->Name());
    }
}

void CollectObject(TObject* Object, const AnsiString& Path, TTexts& Texts) {
    for (PPropInfo prop :
         GetPropList(Object, TTypeKinds{tkString, tkLString, tkWString, tkClass})) {
        const AnsiString path = Path + "." + prop->Name;
        if (prop->PropType->Kind == tkClass)
            CollectHeld(GetObjectProp(Object, prop), path, Texts);
        else
            Texts.emplace(path, GetStrProp(Object, prop));
    }
}

void CollectPlainly(TComponent& Owner, TTexts& Texts) {
    Texts.clear();
    for (Integer index = 0; index < Owner.ComponentCount(); ++index) {
        TComponent* component = Owner.Components(index);
        if (!dynamic_cast<TzxCustomLang*>(component))
            CollectObject(component, component->Name(), Texts);
    }
}

// At design time, as the editors collect. Again: the lists keep what the
// first pass collected, as at every later collect of the form.
template <typename TFormClass> void BuildList(benchmark::State& State, bool Again) {
    const auto count = static_cast<Integer>(State.range(0));
    auto* form = new TFormClass(nullptr, count);
    auto* lang = NewComponent<TzxLang>(form);
    form->SetDesigning(true);
    TTexts texts;
    lang->BuildList();
    // Emptying the lists is not the collect's work: it runs before the
    // caches are filled, outside the timed runs.
    auto start = [&] {
        if (!Again)
            lang->ClearTranslations();
        TColdStart{}();
    };
    MeasureAgainst(
        State, [&] { lang->BuildList(); }, [&] { CollectPlainly(*form, texts); }, start);
    if (lang->Captions()->Count() < count / 5 || lang->Hints()->Count() < count)
        State.SkipWithError("BuildList missed controls");
    State.counters["controls"] = count;
    State.counters["texts"] = static_cast<double>(texts.size());
    delete form;
}

void BM_BuildListLabels(benchmark::State& State) {
    BuildList<TLabelsForm>(State, false);
}
void BM_BuildListMixed(benchmark::State& State) {
    BuildList<TMixedForm>(State, false);
}
void BM_BuildListMixedAgain(benchmark::State& State) {
    BuildList<TMixedForm>(State, true);
}

BENCHMARK(BM_BuildListLabels)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildListMixed)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildListMixedAgain)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
