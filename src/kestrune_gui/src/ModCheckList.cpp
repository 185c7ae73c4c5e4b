// The mod list: one item per mod file with a tick box.
#include "kestrune_gui/ModCheckList.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QUrl>

#include "kestrune_gui/ModListDelegate.h"

namespace kestrunegui {
namespace {

// The local files among what is dragged; web addresses and the like are no files to add.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

}  // namespace

ModCheckList::ModCheckList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new ModListDelegate(this));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_inPress && row >= 0) {
            emit modClicked(row);
        }
    });
}

void ModCheckList::setMods(const QStringList& names, const QList<bool>& ticks) {
    const QSignalBlocker blocker(this);
    bool sameNames = count() == names.size();
    for (int row = 0; sameNames && row < count(); ++row) {
        sameNames = item(row)->text() == names[row];
    }
    if (!sameNames) {
        clear();
        for (const QString& name : names) {
            auto* entry = new QListWidgetItem(name, this);
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // 15 px rows: the list's fixed height then shows 16 mods, which the layout counts on.
            entry->setSizeHint(QSize(0, 15));
        }
    }
    for (int row = 0; row < count(); ++row) {
        const bool tick = row < ticks.size() && ticks[row];
        item(row)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

void ModCheckList::setStates(const QStringList& stateLines, const QList<bool>& disagree) {
    const QSignalBlocker blocker(this);
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        const QString line = row < stateLines.size() ? stateLines[row] : QString();
        const bool marked = row < disagree.size() && disagree[row];
        entry->setToolTip(line);
        // Unmarked rows keep no font or colour of their own, so the list's look still applies.
        if (marked) {
            QFont font = this->font();
            font.setItalic(true);
            entry->setFont(font);
            entry->setForeground(DisagreeColour());
        } else {
            entry->setData(Qt::FontRole, QVariant());
            entry->setData(Qt::ForegroundRole, QVariant());
        }
    }
}

bool ModCheckList::ticked(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry != nullptr && entry->checkState() == Qt::Checked;
}

void ModCheckList::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->modifiers().testFlag(Qt::ControlModifier));
    m_inPress = true;
    QListWidget::mousePressEvent(event);
    m_inPress = false;
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0) {
        emit modClicked(row);
    }
}

void ModCheckList::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

// The whole list takes the files, wherever they are held over it.
void ModCheckList::dragMoveEvent(QDragMoveEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ModCheckList::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(paths);
}

}  // namespace kestrunegui
