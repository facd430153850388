/*
 * Builds the replace-confirmation window: it registers the class once, reads the form data and
 * binds the five edits for file name, property, location, current text and resulting text.
 */
#include "ide/Q_rplprom.h"

#include "clx/FormData.h"
#include "rtl/Filer.h"

std::string_view FormData_Q_rplprom();

void TfrmReplConfirm::AfterConstruction() {
    RegisterClxClasses();
    if (!GetClass("TfrmReplConfirm"))
        RegisterClass(TfrmReplConfirm::StaticClass());
    ReadFormData(FormData_Q_rplprom(), this);
    edFileName = FormControl<TEdit>(this, "edFileName");
    edPropName = FormControl<TEdit>(this, "edPropName");
    edLocation = FormControl<TEdit>(this, "edLocation");
    edCurText = FormControl<TEdit>(this, "edCurText");
    edResultText = FormControl<TEdit>(this, "edResultText");
    TForm::AfterConstruction();
}
