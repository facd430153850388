// Arbitrary bytes as the settings file in which a form's storage keeps the
// form's placement. The placement read from it lies on the screen a window
// system can place; the form saves it when it goes, and a form opened next
// reads back the same placement.
#include "runtime/QzxComp.h"

#include "FuzzCheck.h"
#include "FuzzScratchDir.h"
#include "clx/Forms.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

class TPlacedForm : public TForm {
    ZX_CLASS(TPlacedForm, TForm)
public:
    using TForm::TForm;
};

// The storage as the form file reader leaves it: loaded.
class TLoadedFormStorage : public TzxFormStorage {
public:
    using TzxFormStorage::Loaded;
    using TzxFormStorage::TzxFormStorage;
};

struct TPlacement {
    Integer Left, Top, Width, Height;
    TWindowState State;
    bool operator==(const TPlacement&) const = default;
};

// A form with its storage, placed as the settings file says.
std::unique_ptr<TPlacedForm> OpenForm() {
    std::unique_ptr<TPlacedForm> form(NewForm<TPlacedForm>(nullptr));
    form->SetBounds(10, 20, 300, 200);
    auto* storage = NewComponent<TLoadedFormStorage>(form.get());
    storage->SetSubKey(u"Placement");
    storage->Loaded();
    return form;
}

TPlacement PlacementOf(const TForm& Form) {
    return {Form.Left(), Form.Top(), Form.Width(), Form.Height(), Form.WindowState()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    std::ofstream(CleanScratchDir() + "TPlacedForm.ini", std::ios::binary)
        .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    std::unique_ptr<TPlacedForm> form = OpenForm();
    const TPlacement first = PlacementOf(*form);
    Check(first.Left >= -32767 && first.Left <= 32767 && first.Top >= -32767 && first.Top <= 32767);
    Check(first.Width >= 0 && first.Width <= 32767 && first.Height >= 0 && first.Height <= 32767);
    Check(first.State >= wsNormal && first.State <= wsMaximized);
    form.reset();
    Check(PlacementOf(*OpenForm()) == first);
    return 0;
}
