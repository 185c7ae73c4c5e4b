// A one-line label that shortens a text too long for it with "…" instead of drawing past its
// edge, and then shows the whole text as its tooltip.
#pragma once

#include <QLabel>

namespace kestrunegui {

class ElidedLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ElidedLabel)

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

    // Wide enough for the whole text.
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void elide();

    QString m_fullText;
};

}  // namespace kestrunegui
