/*
 * A page widget holding one text view made by MakeTextField, laid out to fill the page with a
 * 2-pixel margin and named after tabName.
 */
#include "oxel_gui/TextViewTab.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "oxel_gui/FieldWidgets.h"

namespace oxelgui {

TextViewTab::TextViewTab(const char* tabName, const char* viewName, QWidget* parent)
    : QWidget(parent), m_view(MakeTextField(this, viewName, false, true)) {
    setObjectName(QString::fromLatin1(tabName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_view);
}

}  // namespace oxelgui
