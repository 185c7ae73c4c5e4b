/*
 * Drives QtFileDialogService against real Qt dialogs. Each test registers a handler with
 * WhenModalOpens before making the service call that opens the dialog. The handler reads what the
 * dialog shows, then accepts or closes it. The test then compares the call's return value and the
 * handler's findings. A handler that meets the wrong kind of window closes it and fails the test,
 * so the waiting call still returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>

#include "GuiTestApp.h"
#include "ModalDriver.h"
#include "TestSupport.h"
#include "platform/QtFileDialogService.h"

using platform::QtFileDialogService;

namespace {

// Types the name into the dialog's name field, as a user would. (selectFile() leaves the field
// alone while it has the focus.)
void TypeNameAndAccept(QFileDialog* dialog, const QString& name) {
    // The field is looked up by its object name. When it is absent, the dialog is closed rather
    // than left open, so the service call waiting on it returns and the test records the failure.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) {
        ADD_FAILURE() << "no file name field";
        dialog->close();
        return;
    }
    edit->setText(name);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
}

// The modal window as a file dialog; anything else fails the test and is closed.
QFileDialog* FileDialogOrClose(QWidget* modal) {
    // Returns null after closing any other kind of window, so each caller must return at once on
    // null.
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
        ADD_FAILURE() << "not a file dialog";
        modal->close();
    }
    return dialog;
}

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::EnsureApplication(); }
    testsupport::TempDir m_dir;
    QString folder() const { return QString::fromStdString(m_dir.folder()); }
};

TEST_F(FileDialogTest, OpenShowsTitleFolderAndFiltersAndReturnsTheChoice) {
    testsupport::WriteFile(m_dir.file("YaBB.pl"), "#!/usr/bin/perl\n");
    QString title;
    QStringList filters;
    QString directory;
    platformtest::WhenModalOpens([&](QWidget* modal) {
        QFileDialog* dialog = FileDialogOrClose(modal);
        if (dialog == nullptr) {
            return;
        }
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        TypeNameAndAccept(dialog, QStringLiteral("YaBB.pl"));
    });

    QtFileDialogService dialogs;
    // The filter text alternates label and patterns, separated by '|'. The test expects each pair
    // shown as the label with its patterns in brackets, with ';' separators turned into spaces and
    // '*.*' into '*'; for example, 'Main Script File|*.*' becomes 'Main Script File (*)'.
    const auto chosen = dialogs.getOpenFileName(
        nullptr, QStringLiteral("Select Main Script File"), folder(),
        QStringLiteral("YaBB.pl or YaBB.cgi|YaBB.pl; YaBB.cgi|Main Script File|*.*"));

    // The expected path is the folder string followed directly by the name, so folder() ends in a
    // separator.
    EXPECT_EQ(chosen, folder() + QStringLiteral("YaBB.pl"));
    EXPECT_EQ(title, QStringLiteral("Select Main Script File"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("YaBB.pl or YaBB.cgi (YaBB.pl YaBB.cgi)"),
                                    QStringLiteral("Main Script File (*)")}));
    EXPECT_EQ(directory, QDir(folder()).absolutePath());
}

TEST_F(FileDialogTest, SaveAddsTheDefaultSuffixAndCancelGivesNothing) {
    platformtest::WhenModalOpens([&](QWidget* modal) {
        QFileDialog* dialog = FileDialogOrClose(modal);
        if (dialog == nullptr) {
            return;
        }
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        TypeNameAndAccept(dialog, QStringLiteral("Board motto"));
    });
    QtFileDialogService dialogs;
    // The typed name 'Board motto' has no suffix, so the returned path gains '.mod'. The second
    // call passes the suffix without its dot.
    EXPECT_EQ(dialogs.getSaveFileName(nullptr, QStringLiteral("Save As"), folder(),
                                      QStringLiteral("mod file|*.mod"), QStringLiteral(".mod")),
              folder() + QStringLiteral("Board motto.mod"));

    // This handler replaces the first one and closes the dialog without accepting, which the
    // service reports as no file.
    platformtest::WhenModalOpens([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(dialogs.getSaveFileName(nullptr, QStringLiteral("Save As"), folder(),
                                      QStringLiteral("mod file|*.mod"), QStringLiteral("mod")),
              std::nullopt);
}

TEST_F(FileDialogTest, FontDialogReturnsTheChosenFontOrNothing) {
    QtFileDialogService dialogs;
    const QFont initial(QStringLiteral("DejaVu Sans Mono"), 11);
    platformtest::WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "not a font dialog";
            modal->close();
            return;
        }
        // Only the point size is changed, so a returned size of 14 shows that the dialog's current
        // font, not the initial one, is what comes back.
        QFont chosen = dialog->currentFont();
        chosen.setPointSize(14);
        dialog->setCurrentFont(chosen);
        static_cast<QDialog*>(dialog)->accept();  // QFontDialog hides it
    });
    const auto font = dialogs.getFont(nullptr, initial);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->pointSize(), 14);

    platformtest::WhenModalOpens([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(dialogs.getFont(nullptr, initial), std::nullopt);
}

}  // namespace
