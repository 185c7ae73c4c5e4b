// The New From Changes dialog.
#include "oxel_gui/NewFromChangesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "oxel_gui/FieldText.h"
#include "platform/DisplayText.h"
#include "platform/FileDialogService.h"

namespace oxelgui {

// The original folder comes prefilled. The edited folder and the name start empty here and are
// filled by AskChangeFolders.
NewFromChangesDialog::NewFromChangesDialog(platform::FileDialogService& dialogs,
                                           const QString& originalFolder, QWidget* parent)
    : QDialog(parent),
      m_dialogs(dialogs),
      m_original(new QLineEdit(originalFolder, this)),
      m_edited(new QLineEdit(this)),
      m_name(new QLineEdit(this)) {
    setObjectName(QStringLiteral("FormNewFromChanges"));
    setWindowTitle(tr("New From Changes"));
    m_original->setObjectName(QStringLiteral("edtOriginal"));
    m_edited->setObjectName(QStringLiteral("edtEdited"));
    m_name->setObjectName(QStringLiteral("edtName"));
    m_original->setMinimumWidth(360);

    // Builds one row: a stretching field plus a "..." button that browses for that field. Field
    // and title are captured by copy, so the click lambda stays valid after row() returns.
    auto row = [this](QLineEdit* field, const QString& title) {
        auto* box = new QHBoxLayout;
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        button->setToolTip(tr("Browse"));
        connect(button, &QToolButton::clicked, this, [=, this] { browse(field, title); });
        box->addWidget(field, 1);
        box->addWidget(button);
        return box;
    };
    auto* explain = new QLabel(
        tr("Make the change in a copy of the forum first. Each changed region of a text file "
           "becomes one action; each search text gets enough context to find its place."),
        this);
    explain->setWordWrap(true);

    auto* form = new QFormLayout;
    // A label with a field to focus, so that its accelerator works.
    auto label = [this](const QString& text, QLineEdit* field) {
        auto* l = new QLabel(text, this);
        l->setBuddy(field);
        return l;
    };
    form->addRow(label(tr("&Original forum folder"), m_original),
                 row(m_original, tr("Select the Original Forum Folder")));
    form->addRow(label(tr("&Edited copy"), m_edited),
                 row(m_edited, tr("Select the Edited Copy of the Forum")));
    // The mod name takes no folder, so it has no browse button and the field itself is the row.
    form->addRow(label(tr("Mod &name"), m_name), m_name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that updateOk can enable or disable OK as the folder fields change.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the two folder fields gate OK; an empty mod name does not block it.
    connect(m_original, &QLineEdit::textChanged, this, &NewFromChangesDialog::updateOk);
    connect(m_edited, &QLineEdit::textChanged, this, &NewFromChangesDialog::updateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Sets the OK state for the initial texts. With the edited field still empty, OK starts
    // disabled until a later setText fires textChanged.
    updateOk();
}

// Browsing starts at the field's current folder, or at the original folder when the field is
// empty, so the edited copy is looked for beside the original. A cancelled dialog returns no value
// and leaves the field unchanged.
void NewFromChangesDialog::browse(QLineEdit* field, const QString& title) {
    QString start = field->text();
    if (start.isEmpty()) {
        start = m_original->text();
    }
    if (auto folder = m_dialogs.getExistingDirectory(this, title, start)) {
        field->setText(*folder);
    }
}

void NewFromChangesDialog::updateOk() {
    m_ok->setEnabled(!m_original->text().isEmpty() && !m_edited->text().isEmpty());
}

// Runs the dialog modally and returns its result code, such as QDialog::Accepted.
int ExecNewFromChangesDialog(NewFromChangesDialog& dialog) {
    return dialog.exec();
}

// Fills the dialog from start and lets the runner show it. Any result other than Accepted yields
// nullopt. Folders go back to bytes through PathBytes, and the name is converted to UTF-8. If
// FieldBytes returns no value for the name, the name becomes an empty string.
std::optional<ChangeFolders> AskChangeFolders(QWidget* parent, const ChangeFolders& start,
                                              platform::FileDialogService& dialogs,
                                              const NewFromChangesRunner& run) {
    NewFromChangesDialog dialog(dialogs, platform::PathText(start.original), parent);
    dialog.editedField()->setText(platform::PathText(start.edited));
    dialog.nameField()->setText(QString::fromStdString(start.name));
    if (run(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return ChangeFolders{platform::PathBytes(dialog.originalField()->text()),
                         platform::PathBytes(dialog.editedField()->text()),
                         FieldBytes(dialog.nameField()->text(), modcommon::TextEncoding::Utf8)
                             .value_or(std::string())};
}

}  // namespace oxelgui
