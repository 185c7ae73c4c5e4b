// The options dialog's controls, how they are filled from the settings and applied back.
#include "oxel_gui/OptionDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "mod_common/TextEncoding.h"
#include "oxel_gui/EditorFont.h"
#include "platform/DisplayText.h"
#include "platform/FileDialogService.h"

namespace {

// Filter handed to the file dialog service for the script browse button. The text holds a caption
// and a pattern list separated by '|', with the patterns separated by ';'.
const QString kYaBBFilter = QStringLiteral("YaBB.pl, YaBB.cgi|YaBB.pl;YaBB.cgi");
// The installer is "kestrune" on this host; the Windows names stay for a shared folder.
const QString kKestruneFilter =
    QStringLiteral("kestrune|kestrune|Kestrune.exe, KestruneJ.exe|Kestrune.exe;KestruneJ.exe");

// The field's text as bytes: the original bytes when the text was not changed, so a setting
// that is not valid UTF-8 survives the dialog; else in the original's encoding where it can
// hold the text.
std::string BackToBytes(const std::string& original, const QString& text) {
    // Unchanged text returns the setting's bytes exactly as they were. Changed text is written in
    // Latin-1 only when the original is detected as Latin-1 and every character is at most U+00FF.
    // For example, with a Latin-1 original, a new name containing U+20AC fails the check and is
    // stored as UTF-8.
    if (text == platform::DisplayText(original)) {
        return original;
    }
    if (modcommon::DetectTextEncoding(original) == modcommon::TextEncoding::Latin1) {
        const bool fits =
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (fits) {
            return text.toLatin1().toStdString();
        }
    }
    return text.toUtf8().toStdString();
}

// Returns the folder part of a path, keeping its final slash: "/srv/forum/YaBB.pl" becomes
// "/srv/forum/". A path with no '/' gives an empty string, which leaves the browse dialog's start
// folder to the dialog service.
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace

// The order matters here. CreateControls must make m_lblFont before it gets the editor font, and
// FormCreate, through FontUpdate, reads that font, so setFont must come before it. The dialog is
// then centred on its screen's available area.
TFormOption::TFormOption(oxel::OxelSettings& settings, const QFont& editorFont,
                         platform::FileDialogService& dialogs, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("FormOption"));
    setWindowTitle(QStringLiteral("Option"));
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    m_lblFont->setFont(editorFont);
    FormCreate();
    // screen() can be null; in that case the dialog keeps its default position.
    if (const QScreen* shown = screen(); shown != nullptr) {
        move(shown->availableGeometry().center() - rect().center());
    }
}

TFormOption::~TFormOption() = default;

void TFormOption::CreateControls() {
    const QIcon browseIcon(QStringLiteral(":/IMAGELIST_7"));
    auto makeAction = [this](const char* name, const QString& text) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_actBrowseYaBB = makeAction("actBrowseYaBB", QStringLiteral("..."));
    m_actBrowseKestrune = makeAction("actBrowseKestrune", QStringLiteral("..."));
    // Both browse actions share the folder icon and the "Browse" tooltip and differ only in their
    // handlers.
    for (QAction* browse : {m_actBrowseYaBB, m_actBrowseKestrune}) {
        browse->setIcon(browseIcon);
        browse->setToolTip(QStringLiteral("Browse"));
    }
    m_actSelectFont = makeAction("actSelectFont", QStringLiteral("&Select..."));
    connect(m_actBrowseYaBB, &QAction::triggered, this, &TFormOption::actBrowseYaBBExecute);
    connect(m_actBrowseKestrune, &QAction::triggered, this, &TFormOption::actBrowseKestruneExecute);
    connect(m_actSelectFont, &QAction::triggered, this, &TFormOption::actSelectFontExecute);

    m_group = new QGroupBox(QStringLiteral("General Settings"), this);
    m_group->setObjectName(QStringLiteral("gbGeneral"));
    auto* fields = new QVBoxLayout(m_group);

    auto lineEdit = [this](const char* name) {
        auto* edit = new QLineEdit(m_group);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    auto toolButton = [this](const char* name, QAction* action) {
        auto* button = new QToolButton(m_group);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        return button;
    };
    // Puts the caption on its own line above a row where the control stretches. The optional
    // button sits to its right, and the label's buddy is set to the control.
    auto labelled = [this, fields](const QString& caption, QWidget* control, QWidget* beside) {
        auto* label = new QLabel(caption, m_group);
        label->setBuddy(control);
        fields->addWidget(label);
        auto* row = new QHBoxLayout();
        row->addWidget(control, 1);
        if (beside != nullptr) {
            row->addWidget(beside);
        }
        fields->addLayout(row);
    };

    m_edtYaBB = lineEdit("edtYaBB");
    labelled(QStringLiteral("Location of YaBB.pl or YaBB.cgi"), m_edtYaBB,
             toolButton("btnBrowseYaBB", m_actBrowseYaBB));
    m_edtKestrune = lineEdit("edtKestrune");
    labelled(QStringLiteral("Location of Kestrune"), m_edtKestrune,
             toolButton("btnBrowseKestrune", m_actBrowseKestrune));
    m_edtYourName = lineEdit("edtYourName");
    labelled(QStringLiteral("Your Name (or HandleName)"), m_edtYourName, nullptr);
    m_edtYourHomepage = lineEdit("edtYourHomepage");
    labelled(QStringLiteral("Your Homepage"), m_edtYourHomepage, nullptr);

    fields->addWidget(new QLabel(QStringLiteral("Font"), m_group));
    auto* fontRow = new QHBoxLayout();
    auto* fontButton = new QPushButton(m_group);
    fontButton->setObjectName(QStringLiteral("btnSelectFont"));
    fontButton->setText(m_actSelectFont->text());
    // The button triggers the action, so a click and the action run the same actSelectFontExecute.
    connect(fontButton, &QPushButton::clicked, m_actSelectFont, &QAction::trigger);
    m_lblFont = new QLabel(m_group);
    m_lblFont->setObjectName(QStringLiteral("lblFont"));
    fontRow->addWidget(fontButton);
    fontRow->addWidget(m_lblFont, 1);
    fields->addLayout(fontRow);

    m_udMRU = new QSpinBox(m_group);
    m_udMRU->setObjectName(QStringLiteral("udMRU"));
    m_udMRU->setRange(kMruMin, kMruMax);
    // A starting value only; FormCreate overwrites it with the limit stored in the settings.
    m_udMRU->setValue(oxel::kDefaultMruMax);
    // Names the spin box's inner line edit when there is one; without it, the name is simply not
    // set.
    if (auto* edit = m_udMRU->findChild<QLineEdit*>()) {
        edit->setObjectName(QStringLiteral("edtMRUMax"));
    }
    auto* mruRow = new QHBoxLayout();
    auto* mruLabel =
        new QLabel(QStringLiteral("Maximum Number of MRU(Most Recent used file)  "), m_group);
    mruLabel->setObjectName(QStringLiteral("lblMRUMax"));
    mruLabel->setBuddy(m_udMRU);
    mruRow->addWidget(mruLabel);
    mruRow->addWidget(m_udMRU);
    mruRow->addStretch(1);
    fields->addLayout(mruRow);

    m_cbAssociation = new QCheckBox(QStringLiteral("Association with MOD file (*.mod)"), m_group);
    m_cbAssociation->setObjectName(QStringLiteral("cbAssociation"));
    fields->addWidget(m_cbAssociation);
    fields->addStretch(1);

    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // btnOKClick writes the controls into m_settings before accept(). Cancel and Esc only reject,
    // so they leave the settings as they were.
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    // Esc rejects a QDialog on its own, as the Cancel button does.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_group, 1);
    root->addLayout(buttons);
}

// Fills each control from the settings. Byte-string settings are shown through DisplayText, which
// BackToBytes later compares against to detect edits.
void TFormOption::FormCreate() {
    m_edtYaBB->setText(platform::DisplayText(m_settings.forumScriptPath));
    m_edtKestrune->setText(platform::DisplayText(m_settings.installerPath));
    m_edtYourName->setText(platform::DisplayText(m_settings.yourName));
    m_edtYourHomepage->setText(platform::DisplayText(m_settings.yourHomepage));
    FontUpdate();
    m_udMRU->setValue(m_settings.recentFiles.Max());
    m_cbAssociation->setChecked(m_settings.association);
}

// The font label doubles as the store for the chosen font, so this is the font last picked or the
// editor font passed in.
QFont TFormOption::selectedFont() const {
    return m_lblFont->font();
}

// The caption joins the name, a space, the point size and "Pt". For example, a 10-point font reads
// "<name> 10Pt". The current settings font is passed to FromQFont so that the shown name can map
// back to the settings name.
void TFormOption::FontUpdate() {
    // A font shown in the desktop's stand-in for its settings name is called by that name.
    const oxel::Font font = oxelgui::FromQFont(m_lblFont->font(), m_settings.editorFont);
    m_lblFont->setText(platform::DisplayText(font.name) + QLatin1Char(' ') +
                       QString::number(font.size) + QStringLiteral("Pt"));
}

// The dialog opens in the folder of the path already in the field. A cancelled dialog leaves the
// field unchanged.
void TFormOption::actBrowseYaBBExecute() {
    if (auto path =
            m_dialogs.getOpenFileName(this, QString(), FolderOf(m_edtYaBB->text()), kYaBBFilter)) {
        m_edtYaBB->setText(*path);
    }
}

void TFormOption::actBrowseKestruneExecute() {
    if (auto path = m_dialogs.getOpenFileName(this, QString(), FolderOf(m_edtKestrune->text()),
                                              kKestruneFilter)) {
        m_edtKestrune->setText(*path);
    }
}

// FontUpdate runs even when the font dialog is cancelled; the label then shows the same font
// again.
void TFormOption::actSelectFontExecute() {
    if (auto font = m_dialogs.getFont(this, m_lblFont->font())) {
        m_lblFont->setFont(*font);
    }
    FontUpdate();
}

// Each text setting is passed through BackToBytes, so untouched values keep their original bytes.
// The recent-files limit is whatever the spin box holds within kMruMin to kMruMax.
void TFormOption::btnOKClick() {
    m_settings.forumScriptPath = BackToBytes(m_settings.forumScriptPath, m_edtYaBB->text());
    m_settings.installerPath = BackToBytes(m_settings.installerPath, m_edtKestrune->text());
    m_settings.yourName = BackToBytes(m_settings.yourName, m_edtYourName->text());
    m_settings.yourHomepage = BackToBytes(m_settings.yourHomepage, m_edtYourHomepage->text());
    m_settings.recentFiles.SetMax(m_udMRU->value());
    m_settings.association = m_cbAssociation->isChecked();
}
