/*
 * Produces the demo's shipped files from a source set of form files. The data module and both
 * forms are loaded, the main form's translation component is filled from the tables here, and
 * every form file is written to the target directory. Then the order form's component is filled,
 * and both components write the shared translation file the dispatcher names. Each table row gives
 * a list kind, a key and one value per language, in language order; a row becomes one line of key
 * and values, each followed by the component's delimiter.
 */
#include "DemoTranslations.h"

#include "DemoForms.h"

#include "rtl/Filer.h"

#include <set>

namespace {

// PutDemoTexts adds the rows in table order, after clearing the former lines of each kind that
// appears here. stMultiLines values give the list's items separated by commas.
const TDemoText MainTexts[] = {
    {stCaptions,
     "TMainForm",
     {"TzxLang demo: orders", "TzxLang-Demo: Bestellungen", "Демонстрация TzxLang: заказы"}},
    {stCaptions, "LanguageLabel", {"Language:", "Sprache:", "Язык:"}},
    {stCaptions, "NameLabel", {"&Customer:", "&Kunde:", "&Клиент:"}},
    {stCaptions, "ShippingLabel", {"Shipping:", "Versand:", "Доставка:"}},
    {stCaptions, "NotesLabel", {"Notes:", "Notizen:", "Заметки:"}},
    {stCaptions, "OrdersButton", {"&Orders...", "&Bestellungen...", "&Заказы..."}},
    {stCaptions, "AboutButton", {"&About...", "&Info...", "&О программе..."}},
    {stCaptions, "FileMenu", {"&File", "&Datei", "&Файл"}},
    {stCaptions, "OrdersItem", {"&Orders...", "&Bestellungen...", "&Заказы..."}},
    {stCaptions,
     "TranslateItem",
     {"Translation Editor...", "Übersetzungseditor...", "Редактор перевода..."}},
    {stCaptions, "ExitItem", {"E&xit", "&Beenden", "В&ыход"}},
    {stCaptions, "LanguageMenu", {"&Language", "&Sprache", "&Язык"}},
    {stCaptions, "HelpMenu", {"&Help", "&Hilfe", "&Справка"}},
    {stCaptions, "AboutItem", {"&About...", "&Info...", "&О программе..."}},
    {stCaptions, "RefreshItem", {"&Refresh", "&Aktualisieren", "&Обновить"}},
    {stHints,
     "OrdersButton",
     {"Open the order form", "Das Bestellformular öffnen", "Открыть форму заказа"}},
    {stHints,
     "AboutButton",
     {"What this demo shows", "Was diese Demo zeigt", "Что показывает эта демонстрация"}},
    {stHints,
     "LanguageCombo",
     {"Switches every form of the application", "Schaltet alle Formulare der Anwendung um",
      "Переключает все формы приложения"}},
    {stDisplayLabels, "CustomersName", {"Customer name", "Kundenname", "Имя клиента"}},
    {stFonts, "TMainForm", {"DejaVu Sans", "DejaVu Sans", "DejaVu Sans"}},
    {stMultiLines,
     "NotesMemo.Lines",
     {"\"Deliver before noon.\",\"Call the customer first.\"",
      "\"Vor Mittag liefern.\",\"Zuerst den Kunden anrufen.\"",
      "\"Доставить до полудня.\",\"Сначала позвонить клиенту.\""}},
    {stMultiLines,
     "ShippingCombo.Items",
     {"Standard,Express,Pick-up", "Standard,Express,Abholung", "Обычная,Срочная,Самовывоз"}},
    {stDlgsCaptions, "Information", {"Information", "Information", "Информация"}},
    {stDlgsCaptions, "Warning", {"Warning", "Warnung", "Предупреждение"}},
    {stDlgsCaptions, "Error", {"Error", "Fehler", "Ошибка"}},
    {stDlgsCaptions, "Confirm", {"Confirm", "Bestätigen", "Подтверждение"}},
    {stDlgsCaptions, "OK", {"OK", "OK", "ОК"}},
    {stDlgsCaptions, "Cancel", {"Cancel", "Abbrechen", "Отмена"}},
    {stDlgsCaptions, "Yes", {"&Yes", "&Ja", "&Да"}},
    {stDlgsCaptions, "No", {"&No", "&Nein", "&Нет"}},
    {stDlgsCaptions, "Abort", {"&Abort", "&Abbrechen", "&Прервать"}},
    {stDlgsCaptions, "Retry", {"&Retry", "&Wiederholen", "&Повторить"}},
    {stDlgsCaptions, "Ignore", {"&Ignore", "&Ignorieren", "&Пропустить"}},
    {stStrings,
     "SOrderSummary",
     {"%d orders, %.2n in total", "%d Bestellungen, insgesamt %.2n", "Заказов: %d, на сумму %.2n"}},
    {stStrings, "SToday", {"Today is %s", "Heute ist %s", "Сегодня %s"}},
    {stStrings,
     "SAboutText",
     {"Every text of this application comes from its form files, its translation file "
      "or its string table.",
      "Jeder Text dieser Anwendung stammt aus ihren Formulardateien, ihrer Übersetzungsdatei "
      "oder ihrer Stringtabelle.",
      "Все тексты этого приложения взяты из файлов его форм, файла перевода или таблицы "
      "строк."}},
    {stLocales, "Decimal Separator", {".", ",", ","}},
    {stLocales, "Thousand Separator", {",", ".", " "}},
    {stLocales,
     "Long Date Format",
     {"dddd, mmmm d, yyyy", "dddd, d. mmmm yyyy", "dddd, d mmmm yyyy"}},
    {stLocales,
     "Long Month Names",
     {"January,February,March,April,May,June,July,August,September,October,November,December",
      "Januar,Februar,März,April,Mai,Juni,Juli,August,September,Oktober,November,Dezember",
      "января,февраля,марта,апреля,мая,июня,июля,августа,сентября,октября,ноября,декабря"}},
    {stLocales,
     "Long Day Names",
     {"Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday",
      "Sonntag,Montag,Dienstag,Mittwoch,Donnerstag,Freitag,Samstag",
      "воскресенье,понедельник,вторник,среда,четверг,пятница,суббота"}},
    {stCollections, "OrdersList.Columns[0].Caption", {"Order", "Bestellung", "Заказ"}},
    {stCollections, "OrdersList.Columns[1].Caption", {"Customer", "Kunde", "Клиент"}},
    {stCollections, "OrdersList.Columns[2].Caption", {"Amount", "Betrag", "Сумма"}},
    {stCollections, "StatusBar.Panels[2].Text", {"Ready", "Bereit", "Готово"}},
    {stCharSets, "TMainForm", {"ISO8859_1_CHARSET", "ISO8859_15_CHARSET", "RUSSIAN_CHARSET"}},
};

// The German column title is longer: the column grows with it.
const TDemoExtendedText MainExtendedTexts[] = {
    {"OrdersList.Columns[0].Width", tkInteger, {"70", "95", "70"}},
};

// The order form's texts, among them the delete question, which has one %s for the order number.
const TDemoText OrdersTexts[] = {
    {stCaptions, "TOrdersForm", {"Order", "Bestellung", "Заказ"}},
    {stCaptions, "OrderLabel", {"Order number:", "Bestellnummer:", "Номер заказа:"}},
    {stCaptions, "CustomerLabel", {"Customer:", "Kunde:", "Клиент:"}},
    {stCaptions, "PaidCheck", {"Paid", "Bezahlt", "Оплачен"}},
    {stCaptions, "ExpressCheck", {"Express delivery", "Expresslieferung", "Срочная доставка"}},
    {stCaptions, "DeleteButton", {"&Delete order", "Bestellung &löschen", "&Удалить заказ"}},
    {stCaptions, "CloseButton", {"&Close", "&Schließen", "&Закрыть"}},
    {stHints,
     "DeleteButton",
     {"Deletes the order after asking", "Löscht die Bestellung nach einer Rückfrage",
      "Удаляет заказ после подтверждения"}},
    {stFonts, "TOrdersForm", {"DejaVu Sans", "DejaVu Sans", "DejaVu Sans"}},
    {stStrings,
     "SDeleteOrder",
     {"Delete order %s?", "Bestellung %s löschen?", "Удалить заказ %s?"}},
    {stCollections, "LinesList.Columns[0].Caption", {"Article", "Artikel", "Товар"}},
    {stCollections, "LinesList.Columns[1].Caption", {"Quantity", "Menge", "Количество"}},
    {stCharSets, "TOrdersForm", {"ISO8859_1_CHARSET", "ISO8859_15_CHARSET", "RUSSIAN_CHARSET"}},
};

// Each value followed by the delimiter.
AnsiString JoinValues(const std::array<const char*, DemoLanguageCount>& Values, char Delim) {
    // With delimiter ';', the values a, b and c give "a;b;c;", so the last language is closed by a
    // delimiter too.
    AnsiString joined;
    for (const char* value : Values)
        joined += AnsiString(value) + Delim;
    return joined;
}

} // namespace

const std::vector<AnsiString>& DemoFormFiles() {
    // The order matters. The data module comes first because DemoDispatcherOf takes the dispatcher
    // from entry 0 and DemoFormComponents takes the forms from entry 1 on; loading and saving
    // follow this order.
    static const std::vector<AnsiString> files = {"DemoData.xfm", "MainForm.xfm", "OrdersForm.xfm"};
    return files;
}

std::unique_ptr<TComponent> LoadDemoFormFile(const AnsiString& FileName) {
    // The class is chosen by the base name without its extension. Both "MainForm.xfm" and
    // "src/MainForm.txt" make a TMainForm, and any other name throws EFOpenError before anything
    // is made.
    const AnsiString name = ChangeFileExt(ExtractFileName(FileName), "");
    // The component made has no owner; this unique_ptr owns it.
    std::unique_ptr<TComponent> form;
    if (name == "DemoData")
        form.reset(NewComponent<TDemoData>(nullptr));
    else if (name == "MainForm")
        form.reset(NewComponent<TMainForm>(nullptr));
    else if (name == "OrdersForm")
        form.reset(NewComponent<TOrdersForm>(nullptr));
    else
        throw EFOpenError("No form of the demo is stored in \"" + FileName + "\"");
    LoadComponentFromFile(FileName, form.get());
    return form;
}

std::vector<std::unique_ptr<TComponent>> LoadDemoFormFiles(const AnsiString& Dir) {
    const AnsiString dir = IncludeTrailingPathDelimiter(Dir);
    std::vector<std::unique_ptr<TComponent>> files;
    files.push_back(LoadDemoFormFile(dir + DemoFormFiles()[0]));
    // The dispatcher's file name is kept and cleared while the forms load, so their components
    // hold the texts stored in their form files rather than the translation file's. It is set back
    // afterwards.
    TzxLangDispatcher& dispatcher = DemoDispatcherOf(files);
    const AnsiString translationFile = dispatcher.FileName();
    dispatcher.SetFileName("");
    for (std::size_t index = 1; index < DemoFormFiles().size(); ++index)
        files.push_back(LoadDemoFormFile(dir + DemoFormFiles()[index]));
    dispatcher.SetFileName(translationFile);
    return files;
}

TzxLangDispatcher& DemoDispatcherOf(const std::vector<std::unique_ptr<TComponent>>& Files) {
    // at throws std::out_of_range when Files is empty, and a first entry without a LangDispatcher
    // throws EComponentError.
    return *RequiredComponent<TzxLangDispatcher>(Files.at(0).get(), "LangDispatcher");
}

std::vector<TzxCustomLang*>
DemoFormComponents(const std::vector<std::unique_ptr<TComponent>>& Files) {
    std::vector<TzxCustomLang*> components;
    // Entry 0 is the data module and is skipped. Each form adds its translation component, or
    // nullptr for a form without one, so the result has one entry per form in file order.
    for (std::size_t index = 1; index < Files.size(); ++index)
        components.push_back(TranslationComponentOf(Files[index].get()));
    return components;
}

std::span<const TDemoText> MainFormTexts() {
    return MainTexts;
}

std::span<const TDemoExtendedText> MainFormExtendedTexts() {
    return MainExtendedTexts;
}

std::span<const TDemoText> OrdersFormTexts() {
    return OrdersTexts;
}

void PutDemoTexts(TzxCustomLang& Lang, std::span<const TDemoText> Texts) {
    // Only the kinds present in Texts are cleared, each once and before any line is added. Lists
    // of other kinds keep their lines, and rows of one kind may stand anywhere in the table.
    std::set<TStringsType> kinds;
    for (const TDemoText& text : Texts)
        kinds.insert(text.Kind);
    for (TStringsType kind : kinds)
        Lang.GetPropListByType(kind)->Clear();
    // The component's delimiter is narrowed to a char, and keys and values are joined with it.
    const char delim = static_cast<char>(Lang.LangDelim());
    // For key K, values a, b, c and delimiter d, the line reads KdadbdcD with d after each part
    // and no spaces.
    for (const TDemoText& text : Texts)
        Lang.GetPropListByType(text.Kind)->Add(AnsiString(text.Key) + delim +
                                               JoinValues(text.Values, delim));
}

void PutDemoExtendedTexts(TzxCustomLang& Lang, std::span<const TDemoExtendedText> Texts) {
    // Every extended item is replaced, not only those named in Texts.
    Lang.ExtendedTranslations()->Clear();
    const char delim = static_cast<char>(Lang.LangDelim());
    for (const TDemoExtendedText& text : Texts) {
        TzxExtendedItem* item = Lang.ExtendedTranslations()->Add();
        item->SetIdentifier(text.Identifier);
        item->SetPropertyType(text.PropertyType);
        item->SetValues(JoinValues(text.Values, delim));
    }
}

void SaveDemoTranslationFile(const AnsiString& FileName,
                             const std::vector<TzxCustomLang*>& Components) {
    // Removed first, so the components' saves, made one after another in the given order, start
    // from no file.
    DeleteFile(FileName);
    const WideString file = UTF8Decode(FileName);
    const WideString delimiter = UTF8Decode(DemoTranslationDelimiter);
    for (TzxCustomLang* lang : Components)
        lang->SaveAllToFile(file, delimiter);
}

void WriteDemoFiles(const AnsiString& SourceDir, const AnsiString& TargetDir) {
    const AnsiString target = IncludeTrailingPathDelimiter(TargetDir);
    std::vector<std::unique_ptr<TComponent>> files = LoadDemoFormFiles(SourceDir);
    const std::vector<TzxCustomLang*> components = DemoFormComponents(files);
    // The main form's component is the first, since DemoFormFiles lists MainForm.xfm right after
    // the data module.
    TzxCustomLang& mainLang = *components[0];
    // Filled before saving, so the main form's file carries its translations and extended items.
    PutDemoTexts(mainLang, MainFormTexts());
    PutDemoExtendedTexts(mainLang, MainFormExtendedTexts());
    for (std::size_t index = 0; index < files.size(); ++index)
        SaveComponentToTextFile(target + DemoFormFiles()[index], files[index].get());
    // The order form keeps no translations in its form file.
    PutDemoTexts(*components[1], OrdersFormTexts());
    // The file takes the dispatcher's file name, restored after loading, inside the target
    // directory.
    SaveDemoTranslationFile(target + DemoDispatcherOf(files).FileName(), components);
}
