// The "Mod Property" tab: the mod's name, version, description, author and homepage, each in
// a field of its own. It reports what the user types; the window decides what is stored.
#pragma once

#include <QWidget>

#include "oxel_core/Document.h"

class QLineEdit;
class QPlainTextEdit;

namespace oxelgui {

class ModPropertyTab final : public QWidget {
    Q_OBJECT

  public:
    explicit ModPropertyTab(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ModPropertyTab)

    QWidget* field(oxel::Property property) const;
    QPlainTextEdit* descriptionEdit() const { return m_descriptionEdit; }

    // The field's text exactly as held.
    QString text(oxel::Property property) const;
    // Shows `text` from its start; emits edited() as typing would.
    void setText(oxel::Property property, const QString& text);

  signals:
    void edited(oxel::Property property);

  private:
    QLineEdit* m_idEdit;
    QLineEdit* m_versionEdit;
    QPlainTextEdit* m_descriptionEdit;
    QLineEdit* m_authorEdit;
    QLineEdit* m_homepageEdit;
};

}  // namespace oxelgui
