// File and font dialogs shown as QFileDialog and QFontDialog.
#pragma once

#include "platform/FileDialogService.h"

namespace platform {

// Each call runs a modal dialog and returns nothing when the user cancels. The class holds no
// state.
class QtFileDialogService final : public FileDialogService {
  public:
    QtFileDialogService() = default;
    // Copying and moving are disabled.
    Q_DISABLE_COPY_MOVE(QtFileDialogService)

    std::optional<QString> getOpenFileName(QWidget* parent, const QString& title,
                                           const QString& initialDir, const QString& windowsFilter,
                                           const QString& defaultSuffix = {}) override;
    // The same dialog in save mode, so the name need not exist yet.
    std::optional<QString> getSaveFileName(QWidget* parent, const QString& title,
                                           const QString& initialDir, const QString& windowsFilter,
                                           const QString& defaultSuffix = {}) override;
    // Backed by QFileDialog's folder picker.
    std::optional<QString> getExistingDirectory(QWidget* parent, const QString& title,
                                                const QString& initialDir) override;
    // Backed by QFontDialog, starting from initial.
    std::optional<QFont> getFont(QWidget* parent, const QFont& initial) override;
};

}  // namespace platform
