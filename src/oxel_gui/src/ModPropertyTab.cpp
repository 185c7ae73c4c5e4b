/*
 * Builds the mod property page: four single-line fields and one multi-line description, each under
 * its label, stacked in one column where only the description takes spare height. Each field's
 * textChanged is turned into edited(property), so a listener learns which property changed without
 * knowing the widgets. field() maps a property to its widget, and text() and setText() go through
 * it, taking the QLineEdit or QPlainTextEdit path by cast. Since textChanged also fires on
 * programmatic changes, setText() emits edited as well.
 */
#include "oxel_gui/ModPropertyTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "oxel_gui/FieldText.h"
#include "oxel_gui/FieldWidgets.h"

namespace oxelgui {

ModPropertyTab::ModPropertyTab(QWidget* parent)
    : QWidget(parent),
      m_idEdit(MakeLineEdit(this, "edtId")),
      m_versionEdit(MakeLineEdit(this, "edtVersion")),
      m_descriptionEdit(MakeTextField(this, "memDescription", true, false)),
      m_authorEdit(MakeLineEdit(this, "edtAuthor")),
      m_homepageEdit(MakeLineEdit(this, "edtHomepage")) {
    setObjectName(QStringLiteral("tsModProperty"));
    m_descriptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    // The buddy ties the label's accelerator to its field. The stretch is 0 for single-line fields
    // and 1 for the description, so the description alone grows with the page.
    auto addLabelled = [this, layout](const char* name, const QString& caption, QWidget* field,
                                      bool buddy, int stretch) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        if (buddy) {
            label->setBuddy(field);
        }
        layout->addWidget(label);
        layout->addWidget(field, stretch);
    };
    addLabelled("lblId", tr("&Mod Name"), m_idEdit, true, 0);
    addLabelled("lblVersion", tr("&Version"), m_versionEdit, true, 0);
    // "&Description" has no field of its own to jump to. A label without a buddy shows an
    // ampersand as it is, so its letter is underlined by hand, as on the other labels.
    addLabelled("lblDescription", tr("<u>D</u>escription"), m_descriptionEdit, false, 1);
    addLabelled("lblAuthor", tr("&Author"), m_authorEdit, true, 0);
    addLabelled("lblHomepage", tr("&Homepage"), m_homepageEdit, true, 0);

    auto reportLine = [this](QLineEdit* field, oxel::Property property) {
        // The property is captured by value, so each field's lambda emits its own property.
        connect(field, &QLineEdit::textChanged, this, [this, property] { emit edited(property); });
    };
    reportLine(m_idEdit, oxel::Property::Id);
    reportLine(m_versionEdit, oxel::Property::Version);
    reportLine(m_authorEdit, oxel::Property::Author);
    reportLine(m_homepageEdit, oxel::Property::Homepage);
    connect(m_descriptionEdit, &QPlainTextEdit::textChanged, this,
            [this] { emit edited(oxel::Property::Description); });
}

// The switch covers all five properties. The final nullptr is reached only for a value outside
// those cases.
QWidget* ModPropertyTab::field(oxel::Property property) const {
    switch (property) {
        case oxel::Property::Id:
            return m_idEdit;
        case oxel::Property::Version:
            return m_versionEdit;
        case oxel::Property::Description:
            return m_descriptionEdit;
        case oxel::Property::Author:
            return m_authorEdit;
        case oxel::Property::Homepage:
            return m_homepageEdit;
    }
    return nullptr;
}

QString ModPropertyTab::text(oxel::Property property) const {
    QWidget* widget = field(property);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        return line->text();
    }
    // Any property whose field is not a QLineEdit is read as the description's QPlainTextEdit,
    // through RawText.
    return RawText(*qobject_cast<QPlainTextEdit*>(widget));
}

void ModPropertyTab::setText(oxel::Property property, const QString& text) {
    QWidget* widget = field(property);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text);
        // QLineEdit::setText leaves the cursor at the end; moving it to 0 shows the start of a
        // value that is longer than the field.
        line->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text);
    }
}

}  // namespace oxelgui
