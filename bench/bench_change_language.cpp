// Switching the language of a form with many labels: each line finds its
// component by a hash lookup, so the cost grows linearly with the number of
// labels, not with its square. A shown form of mixed controls switches
// against setters that show another language in the same iterations.
#include "clx/ComCtrls.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"
#include "runtime/QzxComp.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Separates the fields of a translation line: the key comes first, then one value per language,
// each closed by D, as in "Label3" D "English 3" D "Deutsch 3" D.
const char D = '\1';

// Builds Count labels named Label0 to Label(Count-1), each captioned "English n"; these names are
// the keys that the caption lines below refer to.
class TLabelsForm : public TForm {
    ZX_CLASS(TLabelsForm, TForm)
public:
    TLabelsForm(TComponent* AOwner, Integer Count) : TForm(AOwner) {
        for (Integer index = 0; index < Count; ++index) {
            auto* label = NewComponent<TLabel>(this);
            label->SetName("Label" + IntToStr(index));
            label->SetParent(this);
            label->SetCaption("English " + IntToStr(index));
        }
    }
};

void BM_ChangeLanguage(benchmark::State& State) {
    auto count = static_cast<Integer>(State.range(0));
    auto* form = new TLabelsForm(nullptr, count);
    auto* lang = NewComponent<TzxLang>(form);
    // Two languages, so each caption line built below carries the label's name and exactly two
    // values.
    lang->SetNumLang(2);
    for (Integer index = 0; index < count; ++index) {
        AnsiString number = IntToStr(index);
        lang->Captions()->Add("Label" + number + D + "English " + number + D + "Deutsch " + number +
                              D);
    }
    Integer language = 1;
    for (auto _ : State) {
        // language starts at 1, so this alternates 2, 1, 2, and so on: every SetActLang call asks
        // for a language other than the active one.
        language = 3 - language;
        lang->SetActLang(language);
    }
    // After the loop, language holds the last language set. If that was 2, the last label must
    // read "Deutsch n"; otherwise it must read "English n".
    auto* last = static_cast<TLabel*>(form->FindComponent("Label" + IntToStr(count - 1)));
    AnsiString expected = (language == 2 ? "Deutsch " : "English ") + IntToStr(count - 1);
    if (last->Caption() != expected)
        State.SkipWithError("the labels do not show the active language");
    // With Complexity(oN), the library fits the time per iteration against this label count.
    State.SetComplexityN(count);
    State.counters["labels"] = count;
    delete form;
}
// The label counts double from step to step, so a fitted curve can tell linear growth from
// quadratic growth.
BENCHMARK(BM_ChangeLanguage)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

// The reference: program code that sets the same captions itself, each
// label found by name, with no translation component.
void BM_SetCaptionsDirectly(benchmark::State& State) {
    auto count = static_cast<Integer>(State.range(0));
    auto* form = new TLabelsForm(nullptr, count);
    // The names are built before the timed loop, so each iteration times only FindComponent and
    // SetCaption.
    std::vector<AnsiString> names;
    for (Integer index = 0; index < count; ++index)
        names.push_back("Label" + IntToStr(index));
    const std::array<AnsiString, 2> prefixes = {"English ", "Deutsch "};
    Integer language = 1;
    for (auto _ : State) {
        language = 3 - language;
        for (Integer index = 0; index < count; ++index)
            static_cast<TLabel*>(form->FindComponent(names[static_cast<std::size_t>(index)]))
                ->SetCaption(prefixes[static_cast<std::size_t>(language - 1)] + IntToStr(index));
    }
    State.SetComplexityN(count);
    delete form;
}
BENCHMARK(BM_SetCaptionsDirectly)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity(benchmark::oN);

// Font lines find their character-set lines through one index per pass, so
// fonts and character sets together stay linear too.
void BM_ChangeFonts(benchmark::State& State) {
    auto count = static_cast<Integer>(State.range(0));
    auto* form = new TLabelsForm(nullptr, count);
    auto* lang = NewComponent<TzxLang>(form);
    lang->SetNumLang(2);
    for (Integer index = 0; index < count; ++index) {
        AnsiString name = "Label" + IntToStr(index);
        // Each label gets its own font setting, and both a font line and a character-set line
        // under the same key, the label's name.
        static_cast<TLabel*>(form->FindComponent(name))->SetParentFont(false);
        lang->Fonts()->Add(name + D + "Sans" + D + "Serif" + D);
        lang->CharSets()->Add(name + D + "DEFAULT_CHARSET" + D + "GREEK_CHARSET" + D);
    }
    Integer language = 1;
    for (auto _ : State) {
        language = 3 - language;
        lang->SetActLang(language);
    }
    auto* last = static_cast<TLabel*>(form->FindComponent("Label" + IntToStr(count - 1)));
    // Checks the last label's character set against the language that was set last: 2 gives
    // GREEK_CHARSET, 1 gives DEFAULT_CHARSET.
    if (last->Font()->Charset() != (language == 2 ? GREEK_CHARSET : DEFAULT_CHARSET))
        State.SkipWithError("the fonts do not show the active language's character set");
    State.SetComplexityN(count);
    delete form;
}
BENCHMARK(BM_ChangeFonts)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

// A shown form of memos, combo boxes, labels, edits and list views in
// equal numbers, each with three languages of texts; the memos and combos
// hold three lines, the list views two columns.
class TMixedForm : public TForm {
    ZX_CLASS(TMixedForm, TForm)
public:
    // KindCount ends the enum; it serves as the modulus in KindOf and as the size of the names
    // array.
    enum TKind { kMemo, kCombo, kLabel, kEdit, kListView, KindCount };

    // The kind comes from index % 5. For example, index 7 gives 2, which is kLabel, and the
    // control is named "Label7".
    TMixedForm(Integer Count) : TForm(nullptr) {
        for (Integer index = 0; index < Count; ++index) {
            TControl* control = nullptr;
            switch (KindOf(index)) {
            case kMemo:
                control = NewComponent<TMemo>(this);
                break;
            case kCombo:
                control = NewComponent<TComboBox>(this);
                break;
            case kLabel:
                control = NewComponent<TLabel>(this);
                break;
            case kEdit:
                control = NewComponent<TEdit>(this);
                break;
            default: {
                // Adds two columns so that Columns()->Items(0) and Items(1) exist for SetTexts and
                // for the two collection lines.
                auto* view = NewComponent<TListView>(this);
                view->Columns()->Add();
                view->Columns()->Add();
                control = view;
            }
            }
            control->SetName(KindName(index) + IntToStr(index));
            control->SetParent(this);
            // FControls keeps creation order, so a control's position in it is the index that
            // KindOf, TextOf and LinesOf receive.
            FControls.push_back(control);
        }
    }

    static TKind KindOf(Integer Index) { return static_cast<TKind>(Index % KindCount); }
    static AnsiString KindName(Integer Index) {
        static const std::array<AnsiString, KindCount> names = {"Memo", "Combo", "Label", "Edit",
                                                                "ListView"};
        return names[static_cast<std::size_t>(KindOf(Index))];
    }

    // The value of language Language (1 to 3) of control Index, Part 0 or 1
    // of a list view's two columns.
    static AnsiString TextOf(Integer Index, Integer Language, Integer Part = 0) {
        // Examples: TextOf(7, 2) gives "Deutsch 7"; TextOf(0, 1) gives "\"English 0 a\",\"English
        // 0 b\",\"English 0 c\"", the comma text of three lines; TextOf(4, 3, 1) gives "Francais 4
        // value".
        static const std::array<AnsiString, 3> words = {"English ", "Deutsch ", "Francais "};
        const AnsiString text = words[static_cast<std::size_t>(Language - 1)] + IntToStr(Index);
        switch (KindOf(Index)) {
        case kMemo:
        case kCombo:
            return "\"" + text + " a\",\"" + text + " b\",\"" + text + " c\"";
        case kListView:
            return text + (Part == 0 ? " name" : " value");
        default:
            return text;
        }
    }

    // The lines of the translation component for control Index.
    static std::vector<std::pair<TStringsType, AnsiString>> LinesOf(const TControl& Control,
                                                                    Integer Index) {
        // values(Part) joins the three languages' texts for one part, each text closed by D.
        auto values = [&](Integer Part) {
            return TextOf(Index, 1, Part) + D + TextOf(Index, 2, Part) + D +
                   TextOf(Index, 3, Part) + D;
        };
        const AnsiString& name = Control.Name();
        // Each key is the control's name plus a property path. A list view yields two
        // stCollections lines, one per column caption.
        switch (KindOf(Index)) {
        case kMemo:
            return {{stMultiLines, name + ".Lines" + D + values(0)}};
        case kCombo:
            return {{stMultiLines, name + ".Items" + D + values(0)}};
        case kLabel:
            return {{stCaptions, name + D + values(0)}};
        case kEdit:
            return {{stOtherStrings, name + ".Text" + D + values(0)}};
        default:
            return {{stCollections, name + ".Columns[0].Caption" + D + values(0)},
                    {stCollections, name + ".Columns[1].Caption" + D + values(1)}};
        }
    }

    // What the setters do for language Language: the lines as a program
    // keeps them, assigned at once, and the other texts.
    void SetTexts(Integer Language) {
        for (std::size_t index = 0; index < FControls.size(); ++index) {
            const auto at = static_cast<Integer>(index);
            TControl* control = FControls[index];
            switch (KindOf(at)) {
            case kMemo:
                // Memo lines and combo items come from lists cached by ListOf, so the timed
                // setters assign ready lists instead of parsing comma text each step.
                static_cast<TMemo*>(control)->SetLines(&ListOf(at, Language));
                break;
            case kCombo:
                static_cast<TComboBox*>(control)->Items()->Assign(&ListOf(at, Language));
                break;
            case kLabel:
                static_cast<TLabel*>(control)->SetCaption(TextOf(at, Language));
                break;
            case kEdit:
                static_cast<TEdit*>(control)->SetText(TextOf(at, Language));
                break;
            default:
                for (Integer column = 0; column < 2; ++column)
                    static_cast<TListView*>(control)->Columns()->Items(column)->SetCaption(
                        TextOf(at, Language, column));
            }
        }
    }

    // Creates the list for a given language and index on first request and reuses it afterwards.
    // The unique_ptr keeps the returned reference valid even if the map rehashes.
    const TStringList& ListOf(Integer Index, Integer Language) {
        auto& lists = FLists[static_cast<std::size_t>(Language - 1)];
        auto& list = lists[Index];
        if (!list) {
            list = std::make_unique<TStringList>();
            list->SetCommaText(TextOf(Index, Language));
        }
        return *list;
    }

    // One map per language, indexed by Language - 1 and keyed by control index.
    std::array<std::unordered_map<Integer, std::unique_ptr<TStringList>>, 3> FLists;
    std::vector<TControl*> FControls;
};

void BM_ChangeLanguageShown(benchmark::State& State) {
    // The offscreen Qt platform is set before Application->Initialize, so widgets can exist
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RegisterClxClasses();
    Application->Initialize();
    const auto count = static_cast<Integer>(State.range(0));
    auto* form = new TMixedForm(count);
    auto* lang = NewComponent<TzxLang>(form);
    lang->SetNumLang(3);
    for (Integer index = 0; index < count; ++index)
        for (const auto& [kind, line] :
             TMixedForm::LinesOf(*form->FControls[static_cast<std::size_t>(index)], index))
            lang->GetPropListByType(kind)->Add(line);
    // Running the setters once per language fills every ListOf cache before timing, and ending on
    // language 1 leaves the form showing language 1.
    form->SetTexts(1);
    form->SetTexts(2);
    form->SetTexts(3);
    form->SetTexts(1);
    // Only the first control's handle is checked. If it has none, the run is skipped with the
    // likely cause.
    form->HandleNeeded();
    form->Show();
    if (!form->FControls[0]->HandleAllocated())
        State.SkipWithError(WidgetsAvailable() ? "the controls have no widgets"
                                               : "no QApplication");
    // Each step a real switch: the setters show the language after the
    // active one, the component then switches to the one after that, which
    // the form did not show either.
    auto next = [](Integer Language) { return Language % 3 + 1; };
    Integer language = 1;
    MeasureAgainst(
        State,
        [&] {
            // Trace: with language 1, the setters show next(1) = 2 and the component moves to
            // next(next(1)) = 3; the next step from 3 shows 1 and moves to 2.
            language = next(next(language));
            lang->SetActLang(language);
        },
        [&] { form->SetTexts(next(language)); });
    auto* memo = static_cast<TMemo*>(form->FControls[0]);
    auto* view = static_cast<TListView*>(form->FControls[4]);
    // Index 0 is a memo and index 4 a list view under index % 5, so this check needs at least five
    // controls; every argument used here is 100 or more.
    if (memo->Lines()->CommaText() != TMixedForm::TextOf(0, language) ||
        view->Columns()->Items(1)->Caption() != TMixedForm::TextOf(4, language, 1))
        State.SkipWithError("the controls do not show the active language");
    // Reports the control count as a counter beside the timing.
    State.counters["controls"] = count;
    delete form;
}
BENCHMARK(BM_ChangeLanguageShown)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
