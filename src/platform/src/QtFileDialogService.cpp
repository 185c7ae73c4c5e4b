// QFileDialog and QFontDialog behind the file-dialog service.
#include "platform/QtFileDialogService.h"

#include <QFileDialog>
#include <QFontDialog>

#include "platform/WindowsFilter.h"

namespace platform {
namespace {

// One modal QFileDialog serves both open and save: save mode accepts any name, open mode accepts
// only an existing file.
std::optional<QString> RunFileDialog(QWidget* parent, const QString& title,
                                     const QString& initialDir, const QString& windowsFilter,
                                     const QString& defaultSuffix, bool save) {
    QFileDialog dialog(parent, title, initialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The Windows-style filter becomes Qt's filter list joined by ";;". An empty result leaves the
    // dialog's own filter in place.
    const QString filter = WindowsFilterToQt(windowsFilter);
    if (!filter.isEmpty()) {
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    }
    // Both "mod" and ".mod" end up as "mod". An empty suffix adds nothing to typed names.
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    // QFileDialog asks before replacing an existing file unless told not to.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // These file modes allow only one selected file, so the first one is the answer.
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtFileDialogService::getOpenFileName(QWidget* parent, const QString& title,
                                                            const QString& initialDir,
                                                            const QString& windowsFilter,
                                                            const QString& defaultSuffix) {
    return RunFileDialog(parent, title, initialDir, windowsFilter, defaultSuffix, false);
}

std::optional<QString> QtFileDialogService::getSaveFileName(QWidget* parent, const QString& title,
                                                            const QString& initialDir,
                                                            const QString& windowsFilter,
                                                            const QString& defaultSuffix) {
    return RunFileDialog(parent, title, initialDir, windowsFilter, defaultSuffix, true);
}

std::optional<QString> QtFileDialogService::getExistingDirectory(QWidget* parent,
                                                                 const QString& title,
                                                                 const QString& initialDir) {
    // The static dialog signals cancel with an empty string, which becomes nullopt.
    const QString folder = QFileDialog::getExistingDirectory(parent, title, initialDir);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

std::optional<QFont> QtFileDialogService::getFont(QWidget* parent, const QFont& initial) {
    // The ok flag is what tells a cancel apart, since a font is returned either way.
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) {
        return std::nullopt;
    }
    return font;
}

}  // namespace platform
