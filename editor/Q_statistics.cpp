/*
 * Counts how far a language component's translations are filled and shows the figures.
 * GetStatistics first copies everything the count reads into a snapshot. CountSnapshot then names
 * one TLanguageStats per language and one TTranslationInfo per pair of the first language with
 * each other one. TListCounter adds line, value and word counts into these and into the group
 * totals of TTranslationsStats. The caller owns the returned component; DisplayStatistics hands it
 * to TfrmStatistics, whose label captions serve as Format templates filled in on show and on each
 * combo change.
 */
#include "editor/Q_statistics.h"

#include "clx/FormData.h"

#include "editor/Q_splash.h"
#include "rtl/Filer.h"
#include "rtl/Scopes.h"
#include "runtime/QzxTranslationLine.h"

std::string_view FormData_Q_statistics();

TfrmStatistics* frmStatistics = nullptr;

// ---------------------------------------------------------------------------
// The figures

void TLanguageStats::PublishedProperties(TPropertyBuilder<TLanguageStats>& P) {
    P.Property("Name", &TLanguageStats::Name);
    P.Property("NonEmptyItems", &TLanguageStats::NonEmptyItems).Default(0);
    P.Property("EmptyItems", &TLanguageStats::EmptyItems).Default(0);
    P.Property("WordsCount", &TLanguageStats::WordsCount).Default(0);
}

void TLanguageStats::AssignTo(TPersistent* Dest) const {
    // Any destination that is not a TLanguageStats is left untouched.
    if (auto* stats = dynamic_cast<TLanguageStats*>(Dest)) {
        stats->Name = Name;
        stats->NonEmptyItems = NonEmptyItems;
        stats->EmptyItems = EmptyItems;
        stats->WordsCount = WordsCount;
    }
}

void TTranslationInfo::PublishedProperties(TPropertyBuilder<TTranslationInfo>& P) {
    P.Property("Name", &TTranslationInfo::Name);
    P.Property("TranslatedCount", &TTranslationInfo::TranslatedCount).Default(0);
    P.Property("WordsInTranslation", &TTranslationInfo::WordsInTranslation).Default(0);
    P.Property("WordsToTranslate", &TTranslationInfo::WordsToTranslate).Default(0);
}

void TTranslationInfo::AssignTo(TPersistent* Dest) const {
    // Likewise, only a TTranslationInfo destination receives the figures.
    if (auto* info = dynamic_cast<TTranslationInfo*>(Dest)) {
        info->Name = Name;
        info->TranslatedCount = TranslatedCount;
        info->WordsInTranslation = WordsInTranslation;
        info->WordsToTranslate = WordsToTranslate;
    }
}

TTranslationsStats::TTranslationsStats(TComponent* AOwner)
    : TComponent(AOwner), FLanguageStats(std::make_unique<TLanguageStatsList>()),
      FTranslationInfos(std::make_unique<TTranslationInfos>()) {}

void TTranslationsStats::PublishedProperties(TPropertyBuilder<TTranslationsStats>& P) {
    using S = TTranslationsStats;
    P.Property("Languages", &S::Languages).Default(0);
    P.Property("LangNames", &S::LangNames);
    P.Property("Properties", &S::Properties).Default(0);
    P.Property("PropNames", &S::PropNames);
    P.Property("StdItems", &S::StdItems).Default(0);
    P.Property("EmptyStd", &S::EmptyStd).Default(0);
    P.Property("TranslatedStd", &S::TranslatedStd).Default(0);
    P.Property("PartialSdt", &S::PartialSdt).Default(0);
    P.Property("ExtItems", &S::ExtItems).Default(0);
    P.Property("TranslatedExt", &S::TranslatedExt).Default(0);
    P.Property("PartialExt", &S::PartialExt).Default(0);
    P.Property("EmptyExt", &S::EmptyExt).Default(0);
    P.Property("LanguageStats", &S::LanguageStats, &S::SetLanguageStats);
    P.Property("TranslationInfos", &S::TranslationInfos, &S::SetTranslationInfos);
}

// Wraps the text at width 1, breaking at the listed characters, and counts the resulting lines, so
// each run between breaks counts as one word. An empty text gives no lines and a count of 0.
Integer WordCount(const AnsiString& Text) {
    const TSysCharSet breaks{'\t', '\n', '\r', ' ', '!', '(', ')', ',', '-', '.',
                             ':',  ';',  '<',  '>', '?', '[', ']', '{', '}'};
    auto lines = std::make_unique<TStringList>();
    lines->SetText(WrapText(Text, "\n", breaks, 1));
    return lines->Count();
}

namespace {

// A list's lines as they stood when the count began: the messages let run
// between lines cannot change what is counted.
using TLines = std::vector<AnsiString>;

// The counts of one list, added to the figures.
struct TListCounter {
    // Receives every count; its collections must already hold one entry per language and one per
    // pair.
    TTranslationsStats& Stats;
    Integer Languages;
    // Separates the identifier from the values in each line.
    char Delim;

    // Translated, partly translated and empty lines.
    void CountLines(const TLines& Lines, Integer& Translated, Integer& Partial,
                    Integer& Empty) const {
        for (const AnsiString& text : Lines) {
            const std::size_t first = text.find(Delim);
            // The part before the first delimiter is the identifier and is never counted. Removing
            // the remaining delimiters leaves an empty string when every value is empty.
            AnsiString values = first == AnsiString::npos ? AnsiString() : text.substr(first + 1);
            std::erase(values, Delim);
            if (values.empty()) {
                ++Empty;
                continue;
            }
            const TzxTranslationLine line(text, Delim);
            Integer filled = 0;
            // Only languages 1 to Languages are checked. Example with 3 languages: all 3 filled
            // counts as translated and 2 filled as partial. A line with only 1 filled counts in
            // none of the three totals.
            for (Integer language = 1; language <= Languages; ++language)
                filled += line.Value(language).empty() ? 0 : 1;
            if (filled == Languages)
                ++Translated;
            else if (filled > 1)
                ++Partial;
            Application->ProcessMessages();
        }
    }

    // Each language's filled and empty values and words, and each pair's
    // translated lines and words.
    void CountLanguages(const TLines& Lines) const {
        for (const AnsiString& text : Lines) {
            const TzxTranslationLine line(text, Delim);
            // Language n is stats item n - 1, and pair n is item n - 2 because pairs start at the
            // second language. CountSnapshot creates exactly Languages and Languages - 1 items.
            for (Integer language = 1; language <= Languages; ++language)
                CountValue(*Stats.LanguageStats()->Items(language - 1), line.Value(language));
            for (Integer language = 2; language <= Languages; ++language)
                CountPair(*Stats.TranslationInfos()->Items(language - 2), line.Value(1),
                          line.Value(language));
            Application->ProcessMessages();
        }
    }

    static void CountValue(TLanguageStats& Language, const AnsiString& Value) {
        if (Value.empty()) {
            ++Language.EmptyItems;
            return;
        }
        ++Language.NonEmptyItems;
        Language.WordsCount += WordCount(Value);
    }

    static void CountPair(TTranslationInfo& Pair, const AnsiString& Base,
                          const AnsiString& Translation) {
        // A line where both values are empty says nothing about this pair.
        if (Base.empty() && Translation.empty())
            return;
        if (Translation.empty()) {
            // Example: base 'Save file' with an empty translation adds 2 to the words still to
            // translate.
            Pair.WordsToTranslate += WordCount(Base);
            return;
        }
        // A filled translation counts even when the base value is empty.
        ++Pair.TranslatedCount;
        Pair.WordsInTranslation += WordCount(Translation);
    }
};

TLines LinesOf(const TStrings& List) {
    TLines lines;
    for (Integer index = 0; index < List.Count(); ++index)
        lines.push_back(List.Get(index));
    return lines;
}

// Everything the count reads, taken before any message may run.
struct TLangSnapshot {
    Integer Languages = 0;
    // TakeSnapshot always replaces this with the component's delimiter.
    char Delim = 1;
    std::vector<AnsiString> Names;
    TLines Extended;
    std::vector<std::pair<TStringsType, TLines>> Kinds;
};

TLangSnapshot TakeSnapshot(const TzxCustomLang& Lang) {
    TLangSnapshot snapshot;
    snapshot.Languages = Lang.NumOfLanguages();
    snapshot.Delim = static_cast<char>(Lang.LangDelim());
    TStrings* names = Lang.LangNames();
    // When the component has fewer names than languages, the missing ones are empty, so Names
    // always holds Languages entries. With 3 languages and 2 names, the third is ''.
    for (Integer index = 0; index < snapshot.Languages; ++index)
        snapshot.Names.push_back(index < names->Count() ? names->Get(index) : AnsiString());
    TzxExtendedItems* items = Lang.ExtendedTranslations();
    // Each extended item is rebuilt as identifier, delimiter, values, the same shape as a
    // property-list line, so TListCounter parses both alike.
    for (Integer index = 0; index < items->Count(); ++index)
        snapshot.Extended.push_back(items->Items(index)->GetIdentifier() + snapshot.Delim +
                                    items->Items(index)->Values());
    // Kinds whose list the component returns as null are left out and count in neither Properties
    // nor PropNames.
    for (Integer kind = stCaptions; kind <= stListView_TreeView_Items; ++kind)
        if (TStrings* list = Lang.GetPropListByType(static_cast<TStringsType>(kind)))
            snapshot.Kinds.emplace_back(static_cast<TStringsType>(kind), LinesOf(*list));
    return snapshot;
}

void CountSnapshot(const TLangSnapshot& Snapshot, TTranslationsStats& Stats, bool ShowProgress) {
    auto names = std::make_unique<TStringList>();
    for (const AnsiString& name : Snapshot.Names)
        names->Add(name);
    Stats.Languages = Snapshot.Languages;
    Stats.LangNames = names->CommaText();
    Stats.ExtItems = static_cast<Integer>(Snapshot.Extended.size());
    for (const AnsiString& name : Snapshot.Names)
        Stats.LanguageStats()->Add()->Name = name;
    // Pairs start at index 1: each one is the first language against one other, named like
    // 'English -> German'.
    for (std::size_t language = 1; language < Snapshot.Names.size(); ++language)
        Stats.TranslationInfos()->Add()->Name =
            Format("%s -> %s", {Snapshot.Names[0], Snapshot.Names[language]});
    const TListCounter counter{Stats, Snapshot.Languages, Snapshot.Delim};
    // Extended lines go into the Ext totals. Their per-language figures land in the same
    // LanguageStats and TranslationInfos as the property lists.
    counter.CountLines(Snapshot.Extended, Stats.TranslatedExt, Stats.PartialExt, Stats.EmptyExt);
    counter.CountLanguages(Snapshot.Extended);
    if (ShowProgress)
        SplashProgress(1);
    for (const auto& [kind, lines] : Snapshot.Kinds) {
        ++Stats.Properties;
        // The enum name loses its first two characters, so a kind named stCaptions is listed as
        // 'Captions'; the trailing ', ' is cut after the loop.
        Stats.PropNames += GetEnumName(TypeInfoOf(kind), kind).substr(2) + ", ";
        // Font and character-set lists count as handled properties but add nothing to the item,
        // language or pair figures.
        if (kind != stFonts && kind != stCharSets) {
            Stats.StdItems += static_cast<Integer>(lines.size());
            counter.CountLines(lines, Stats.TranslatedStd, Stats.PartialSdt, Stats.EmptyStd);
            counter.CountLanguages(lines);
        }
        // Step 1 was the extended items, so each kind's step is its ordinal plus 2.
        if (ShowProgress)
            SplashProgress(kind + 2);
    }
    if (!Stats.PropNames.empty())
        Stats.PropNames.resize(Stats.PropNames.size() - 2);
}

} // namespace

TTranslationsStats* GetStatistics(TzxCustomLang* Lang, const AnsiString&, bool ShowProgress) {
    // The snapshot comes before Splash, which runs pending messages, so nothing those messages
    // change can reach the count.
    const TLangSnapshot snapshot = TakeSnapshot(*Lang);
    auto stats = std::make_unique<TTranslationsStats>(nullptr);
    if (ShowProgress) {
        Splash("Getting translations statistics...", 0);
        // One step for the extended items, one per kind.
        SplashInitProgress(StringsTypeCount + 1);
    }
    // Closes the splash even when counting throws; the unique_ptr then frees the figures, and
    // release hands them to the caller only on success.
    TFinally noSplash([ShowProgress] {
        if (ShowProgress)
            NoSplash();
    });
    CountSnapshot(snapshot, *stats, ShowProgress);
    return stats.release();
}

void DisplayStatistics(TzxCustomLang* Lang, const AnsiString& Name) {
    RegisterClxClasses();
    std::unique_ptr<TTranslationsStats> stats(GetStatistics(Lang, Name, true));
    std::unique_ptr<TfrmStatistics> form(NewForm<TfrmStatistics>(Application));
    // frmStatistics points at the form while it is shown; the destructor clears it.
    frmStatistics = form.get();
    form->Stats = stats.get();
    // The form's caption is itself a template that takes Name.
    form->SetCaption(Format(form->Caption(), {Name}));
    form->ShowModal();
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

double Percentage(Integer Part, Integer Whole) {
    // An empty whole gives 0 instead of dividing by zero.
    return Whole == 0 ? 0.0 : Part * 100.0 / Whole;
}

} // namespace

TfrmStatistics::~TfrmStatistics() {
    if (frmStatistics == this)
        frmStatistics = nullptr;
}

void TfrmStatistics::AfterConstruction() {
    if (!GetClass("TfrmStatistics")) {
        RegisterClass(TfrmStatistics::StaticClass());
        ZX_METHODS(TfrmStatistics, FormShow, cbLanguagesChange, cbTranslationsChange);
    }
    ReadFormData(FormData_Q_statistics(), this);
    cbLanguages = FormControl<TComboBox>(this, "cbLanguages");
    cbTranslations = FormControl<TComboBox>(this, "cbTranslations");
    // Every label's caption is kept under its name before anything changes it. ShowFigures
    // therefore always formats from the design text, and repeated combo changes never format an
    // already filled caption. at() throws for a name not collected here.
    for (Integer index = 0; index < ComponentCount(); ++index)
        if (auto* label = dynamic_cast<TLabel*>(Components(index)))
            FTemplates[label->Name()] = label->Caption();
    TForm::AfterConstruction();
}

void TfrmStatistics::ShowFigures(const char* LabelName, std::initializer_list<TVarRec> Args) {
    FormControl<TLabel>(this, LabelName)->SetCaption(Format(FTemplates.at(LabelName), Args));
}

void TfrmStatistics::ShowBar(const char* BarName, Integer Max, Integer Position) {
    TProgressBar* bar = FormControl<TProgressBar>(this, BarName);
    bar->SetMax(Max);
    bar->SetPosition(Position);
}

void TfrmStatistics::ShowPart(const char* LabelName, const char* BarName, Integer Part,
                              Integer Whole) {
    // Example: 30 of 120 shows 30 and 25.0 in the label and fills the bar to a quarter.
    ShowFigures(LabelName, {Part, Percentage(Part, Whole)});
    ShowBar(BarName, Whole, Part);
}

void TfrmStatistics::FormShow(TObject*) {
    const TTranslationsStats& stats = *Stats;
    ShowFigures("labLanguages", {stats.Languages});
    // The names are kept as comma text; the user reads them as a list,
    // joined as the handled properties are.
    TStringList names;
    names.SetCommaText(stats.LangNames);
    AnsiString shown;
    for (Integer index = 0; index < names.Count(); ++index)
        shown += (index > 0 ? ", " : "") + names.Get(index);
    FormControl<TEdit>(this, "edLanguages")->SetText(shown);
    ShowFigures("labHandled", {stats.Properties});
    FormControl<TEdit>(this, "edProperties")->SetText(stats.PropNames);
    ShowFigures("labStandard", {stats.StdItems});
    ShowPart("labTranslatedStd", "pbStandard", stats.TranslatedStd, stats.StdItems);
    ShowPart("labPartialStd", "pbPartialStd", stats.PartialSdt, stats.StdItems);
    ShowPart("labEmptyStd", "pbEmptyStd", stats.EmptyStd, stats.StdItems);
    ShowFigures("labExtended", {stats.ExtItems});
    ShowPart("labTranslatedExt", "pbExtended", stats.TranslatedExt, stats.ExtItems);
    ShowPart("labPartialExt", "pbPartialExt", stats.PartialExt, stats.ExtItems);
    ShowPart("labEmptyExt", "pbEmptyExt", stats.EmptyExt, stats.ExtItems);
    const Integer total = stats.StdItems + stats.ExtItems;
    const Integer translated = stats.TranslatedStd + stats.TranslatedExt;
    ShowFigures("labTotal", {total});
    // The total's bar shows what its label says, like every other bar.
    ShowPart("labTranslatedTotal", "pbTotal", translated, total);
    for (Integer index = 0; index < stats.LanguageStats()->Count(); ++index)
        cbLanguages->Items()->Add(stats.LanguageStats()->Items(index)->Name);
    // The handler is called directly to fill the labels for the first entry. On an empty combo
    // index 0 selects nothing, and cbLanguagesChange then reads a fresh object.
    cbLanguages->SetItemIndex(0);
    cbLanguagesChange(cbLanguages);
    for (Integer index = 0; index < stats.TranslationInfos()->Count(); ++index)
        cbTranslations->Items()->Add(stats.TranslationInfos()->Items(index)->Name);
    cbTranslations->SetItemIndex(0);
    cbTranslationsChange(cbTranslations);
}

void TfrmStatistics::cbLanguagesChange(TObject*) {
    const Integer index = cbLanguages->ItemIndex();
    // Used when the index is out of range, so the labels read a fresh object rather than reading
    // past the collection.
    const TLanguageStats none(nullptr);
    const TLanguageStats& language = index >= 0 && index < Stats->LanguageStats()->Count()
                                         ? *Stats->LanguageStats()->Items(index)
                                         : none;
    ShowFigures("labNonEmpty", {language.NonEmptyItems});
    // The empty share is taken against that language's own filled plus empty values.
    ShowPart("labEmpty", "pbEmpty", language.EmptyItems,
             language.NonEmptyItems + language.EmptyItems);
    ShowFigures("labWordCount", {language.WordsCount});
}

void TfrmStatistics::cbTranslationsChange(TObject*) {
    const Integer index = cbTranslations->ItemIndex();
    const TTranslationInfo none(nullptr);
    const TTranslationInfo& pair = index >= 0 && index < Stats->TranslationInfos()->Count()
                                       ? *Stats->TranslationInfos()->Items(index)
                                       : none;
    // A pair's translated share is taken against all standard and extended items together.
    ShowPart("labTransTranslatedItems", "pbTranslation", pair.TranslatedCount,
             Stats->StdItems + Stats->ExtItems);
    ShowFigures("labTransTranslatedWords", {pair.WordsInTranslation});
    ShowFigures("labTransRemainingWords", {pair.WordsToTranslate});
}
