// Arbitrary bytes as the form file of a unit that the design host opens
// (form text, a binary form stream or a binary form resource), with
// properties the designer may not know. A form the host reads it saves (the
// user agreeing to lose what it skipped) in the format it was read in; the
// saved form opens again with nothing skipped, and saving it once more
// changes no byte.
#include "designide/DesignHost.h"

#include "FuzzCheck.h"
#include "FuzzScratchDir.h"
#include "clx/Dialogs.h"
#include "designide/HostModule.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const char* const UnitText = "unit Unit1;\n"
                             "\n"
                             "interface\n"
                             "\n"
                             "uses\n"
                             "  SysUtils, Classes, QForms, QStdCtrls;\n"
                             "\n"
                             "type\n"
                             "  TForm1 = class(TForm)\n"
                             "  private\n"
                             "  public\n"
                             "  end;\n"
                             "\n"
                             "var\n"
                             "  Form1: TForm1;\n"
                             "\n"
                             "implementation\n"
                             "\n"
                             "{$R *.xfm}\n"
                             "\n"
                             "end.\n";

// The user says yes to every question and reads every message.
class TAgreeingDialogs : public TScriptedDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& Request) override {
        for (const TMessageBoxButton& button : Request.Buttons)
            if (button.Result == mrYes)
                return mrYes;
        return Request.Buttons.empty() ? mrOk : Request.Buttons.front().Result;
    }
};

std::string FileBytes(const AnsiString& Name) {
    std::ifstream file(Name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TDesignHost& Host() {
    static TAgreeingDialogs dialogs;
    static TDialogServiceGuard guard(dialogs);
    static TDesignHost host;
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TDesignHost& host = Host();
    const AnsiString dir = CleanScratchDir();
    const AnsiString unit = dir + "Unit1.pas";
    const AnsiString form = dir + "Unit1.xfm";
    std::ofstream(unit, std::ios::binary) << UnitText;
    std::ofstream(form, std::ios::binary)
        .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    if (!host.OpenFile(unit))
        return 0;
    if (!host.FormOf(unit)) {
        host.CloseFile(unit, true);
        return 0;
    }
    host.FindModule(unit)->Modified();
    Check(host.SaveFile(unit));
    Check(host.CloseFile(unit));

    Check(host.OpenFile(unit) && host.FormOf(unit));
    Check(host.SkippedProperties(unit).empty());
    const std::string saved = FileBytes(form);
    host.FindModule(unit)->Modified();
    Check(host.SaveFile(unit));
    Check(FileBytes(form) == saved);
    Check(host.CloseFile(unit));
    return 0;
}
