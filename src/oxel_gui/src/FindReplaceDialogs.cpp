// The Find and Replace dialogs: text fields and buttons, shown without blocking the window.
#include "oxel_gui/FindReplaceDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace oxelgui {
namespace {

// Local to this file: a single-line field with no practical length limit and a minimum width of
// 220 pixels.
QLineEdit* MakeTextField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setMinimumWidth(220);
    return field;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The window keeps its own focused field while the dialog is active, so the buttons act on
// the field the user was in.
void ShowModeless(QDialog& dialog) {
    // Raising and activating after show brings a dialog that is already open, but hidden or behind
    // the window, to the front.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

}  // namespace

// Find Next starts disabled and follows whether the search text is empty. setFindText updates the
// button too, because setText emits textChanged.
FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(tr("Find"));
    setModal(false);

    m_findText = MakeTextField(this, "edtFindText");
    m_findNext = MakeButton(this, tr("&Find Next"), "btnFindNext");
    // As the default button, Enter triggers Find Next, but not while it is disabled for empty
    // text.
    m_findNext->setDefault(true);
    m_findNext->setEnabled(false);
    QPushButton* cancel = MakeButton(this, tr("Cancel"), "btnCancel");

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    // The buddy makes the label's Alt+N shortcut focus the search field.
    label->setBuddy(m_findText);
    auto* fields = new QHBoxLayout;
    fields->addWidget(label);
    fields->addWidget(m_findText, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_findText, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_findNext->setEnabled(!text.isEmpty()); });
    // The text is read at click time, so edits made while the dialog stays open are used.
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findNext(findText()); });
    // Cancel only hides the dialog; it keeps its text for the next showModeless.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindDialog::findText() const {
    return m_findText->text();
}

void FindDialog::setFindText(const QString& text) {
    m_findText->setText(text);
}

void FindDialog::showModeless() {
    ShowModeless(*this);
}

// Find Next and Replace are both enabled only while the search text is non-empty. The replacement
// may be empty, which allows replacing with nothing.
ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(tr("Replace"));
    setModal(false);

    m_findText = MakeTextField(this, "edtFindText");
    m_replaceText = MakeTextField(this, "edtReplaceText");
    m_findNext = MakeButton(this, tr("&Find Next"), "btnFindNext");
    m_findNext->setDefault(true);
    m_replace = MakeButton(this, tr("&Replace"), "btnReplace");
    m_findNext->setEnabled(false);
    m_replace->setEnabled(false);
    QPushButton* cancel = MakeButton(this, tr("Cancel"), "btnCancel");

    auto* fields = new QFormLayout;
    fields->addRow(tr("Fi&nd what:"), m_findText);
    fields->addRow(tr("Re&place with:"), m_replaceText);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_replace);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_findText, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_findNext->setEnabled(!text.isEmpty());
        m_replace->setEnabled(!text.isEmpty());
    });
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findNext(findText()); });
    connect(m_replace, &QPushButton::clicked, this,
            [this] { emit replace(findText(), replaceText()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString ReplaceDialog::findText() const {
    return m_findText->text();
}

QString ReplaceDialog::replaceText() const {
    return m_replaceText->text();
}

void ReplaceDialog::setFindText(const QString& text) {
    m_findText->setText(text);
}

// Changing the replacement does not change which buttons are enabled; only the search text does.
void ReplaceDialog::setReplaceText(const QString& text) {
    m_replaceText->setText(text);
}

void ReplaceDialog::showModeless() {
    ShowModeless(*this);
}

}  // namespace oxelgui
