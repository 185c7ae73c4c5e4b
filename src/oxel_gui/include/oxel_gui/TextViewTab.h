// A tab that is one read-only view of a whole text: the assembled mod ("Preview") and the
// forum file the selected node patches ("EditingFile").
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace oxelgui {

class TextViewTab final : public QWidget {
    Q_OBJECT

  public:
    TextViewTab(const char* tabName, const char* viewName, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TextViewTab)

    QPlainTextEdit* view() const { return m_view; }

  private:
    QPlainTextEdit* m_view;
};

}  // namespace oxelgui
