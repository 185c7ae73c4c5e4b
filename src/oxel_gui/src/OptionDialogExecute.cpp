// The Preference command around the options dialog: dialog, recent-files trim, association.
#include "oxel_gui/OptionDialogExecute.h"

#include <QApplication>
#include <QCursor>

#include "oxel_gui/FileAssociation.h"
#include "oxel_gui/OptionDialog.h"

namespace oxelgui {
namespace {

// The wait cursor for as long as the association changes, restored however that ends.
class WaitCursor final {
  public:
    // Sets the wait cursor on construction and restores it on destruction, so every path out of
    // the scope restores it. Copying is deleted so that one override cannot be restored twice.
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// Runs the options dialog modally and returns its result code.
int ExecOptionDialog(TFormOption& dialog) {
    return dialog.exec();
}

// The flag is recorded before the dialog, which is destroyed at the end of its block before any
// association work. CheckMRU runs whether or not the dialog was accepted. The association changes
// only when the flag differs. The wait cursor's scope ends before any error box is shown. The
// returned font is set only on Accepted, and the caller applies it.
std::optional<QFont> RunOptionsAndAssociation(QWidget* parent, oxel::OxelSettings& settings,
                                              const QFont& editorFont,
                                              const OptionServices& services) {
    const bool wasAssociated = settings.association;
    std::optional<QFont> chosen;
    {
        TFormOption dialog(settings, editorFont, services.fileDialogs, parent);
        if (services.runDialog(dialog) == QDialog::Accepted) {
            chosen = dialog.selectedFont();
        }
    }
    settings.recentFiles.CheckMRU();
    if (settings.association != wasAssociated) {
        std::optional<modcommon::FileFailure> failure;
        {
            WaitCursor wait;
            failure = ChangeModAssociation(settings.association, services.programPath,
                                           services.registry, services.desktopAssociation);
        }
        if (failure && services.boxes) {
            services.boxes({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "",
                            AssociationFailureText(settings.association, *failure)});
        }
    }
    return chosen;
}

}  // namespace oxelgui
