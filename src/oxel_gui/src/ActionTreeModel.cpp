// The item model over the document's action tree, with drag and drop by the drop rules.
#include "oxel_gui/ActionTreeModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include "oxel_gui/FieldText.h"

namespace oxelgui {

// Loads one icon per kind into m_icons, indexed by kind and named by that kind's imageIndex, then
// registers as a tree observer so the Before/After hooks below keep views in step with the tree.
ActionTreeModel::ActionTreeModel(oxel::Document& document, QObject* parent)
    : QAbstractItemModel(parent), m_document(document) {
    for (int kind = 0; kind < oxel::kKindCount; ++kind) {
        m_icons[static_cast<size_t>(kind)] =
            QIcon(QStringLiteral(":/IMAGELIST_%1").arg(oxel::KindTable(kind).imageIndex));
    }
    m_document.Tree().AddObserver(this);
}

// Unregisters so the tree stops calling into a model being destroyed.
ActionTreeModel::~ActionTreeModel() {
    m_document.Tree().RemoveObserver(this);
}

// Same encoding is a no-op. Otherwise dataChanged covers the top-level rows and each one's direct
// children, display role only; no reset is made.
void ActionTreeModel::setEncoding(modcommon::TextEncoding encoding) {
    if (m_encoding == encoding) {
        return;
    }
    m_encoding = encoding;
    // Every caption may read differently now; the rows, their expansion and the selection stay.
    const int files = rowCount();
    if (files == 0) {
        return;
    }
    emit dataChanged(index(0, 0), index(files - 1, 0), {Qt::DisplayRole});
    for (int row = 0; row < files; ++row) {
        const QModelIndex file = index(row, 0);
        if (const int actions = rowCount(file); actions > 0) {
            emit dataChanged(index(0, 0, file), index(actions - 1, 0, file), {Qt::DisplayRole});
        }
    }
}

// Each valid index carries its ActionNode as the internal pointer; an invalid index stands for no
// node.
oxel::ActionNode* ActionTreeModel::node(const QModelIndex& index) const {
    if (!index.isValid()) {
        return nullptr;
    }
    return static_cast<oxel::ActionNode*>(index.internalPointer());
}

// The root has no index of its own: it is the hidden parent of the top-level rows, so null and
// root both give an invalid index.
QModelIndex ActionTreeModel::indexOf(const oxel::ActionNode* target) const {
    if (target == nullptr || target->IsRoot()) {
        return {};
    }
    return createIndex(target->Row(), 0, const_cast<oxel::ActionNode*>(target));
}

// One column only. An invalid parent means the root; a row past the end gives a null child and so
// an invalid index.
QModelIndex ActionTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || (parent.isValid() && parent.column() != 0)) {
        return {};
    }
    const oxel::ActionNode* owner = parent.isValid() ? node(parent) : m_document.Tree().Root();
    oxel::ActionNode* child = owner->Child(row);
    return child == nullptr ? QModelIndex() : createIndex(row, 0, child);
}

// For a top-level node the parent is the root, which indexOf maps to the invalid index Qt expects.
QModelIndex ActionTreeModel::parent(const QModelIndex& child) const {
    const oxel::ActionNode* item = node(child);
    if (item == nullptr) {
        return {};
    }
    return indexOf(item->Parent());
}

int ActionTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0) {
        return 0;
    }
    const oxel::ActionNode* owner = parent.isValid() ? node(parent) : m_document.Tree().Root();
    return owner->ChildCount();
}

int ActionTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant ActionTreeModel::data(const QModelIndex& index, int role) const {
    const oxel::ActionNode* item = node(index);
    if (item == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return FieldText(item->Caption(), m_encoding);
        case Qt::DecorationRole: {
            const int image = item->ImageIndex();
            // m_icons has kKindCount entries, so any other image index shows no icon instead of
            // reading past the array.
            if (image >= 0 && image < oxel::kKindCount) {
                return m_icons[static_cast<size_t>(image)];
            }
            return {};
        }
        default:
            return {};
    }
}

Qt::ItemFlags ActionTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // Nothing can be dropped on the empty part of the tree.
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList ActionTreeModel::mimeTypes() const {
    return {QString::fromLatin1(kNodeMimeType)};
}

// Only the first index is packed: this model's address as a 64-bit value, then the node's
// pre-order index in the tree as a 32-bit value.
QMimeData* ActionTreeModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty() || node(indexes.front()) == nullptr) {
        return nullptr;
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint64(reinterpret_cast<quintptr>(this))
           << qint32(m_document.Tree().AbsoluteIndex(node(indexes.front())));
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kNodeMimeType), bytes);
    return data;
}

// Returns null for a missing or foreign format, a short or damaged stream, a payload made by
// another model, or an index outside the tree's pre-order list as it is at drop time.
oxel::ActionNode* ActionTreeModel::draggedNode(const QMimeData* data) const {
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kNodeMimeType))) {
        return nullptr;
    }
    QDataStream stream(data->data(QString::fromLatin1(kNodeMimeType)));
    quint64 model = 0;
    qint32 absoluteIndex = -1;
    stream >> model >> absoluteIndex;
    // Nodes of another window's tree cannot be moved into this one.
    if (stream.status() != QDataStream::Ok || model != reinterpret_cast<quintptr>(this)) {
        return nullptr;
    }
    const std::vector<oxel::ActionNode*> nodes = m_document.Tree().PreOrder();
    if (absoluteIndex < 0 || static_cast<size_t>(absoluteIndex) >= nodes.size()) {
        return nullptr;
    }
    return nodes[static_cast<size_t>(absoluteIndex)];
}

// A negative row means the drop is on the parent item itself; otherwise it is the child at that
// row, under the root when the parent is invalid. For example, row 2 with an invalid parent gives
// the third top-level node.
oxel::ActionNode* ActionTreeModel::dropTarget(int row, const QModelIndex& parent) const {
    if (row < 0) {
        return node(parent);
    }
    const oxel::ActionNode* owner = parent.isValid() ? node(parent) : m_document.Tree().Root();
    return owner->Child(row);
}

bool ActionTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                      int /*column*/, const QModelIndex& parent) const {
    if (action != Qt::MoveAction) {
        return false;
    }
    // CanDrop receives null for a dragged node or target that could not be resolved.
    return oxel::CanDrop(draggedNode(data), dropTarget(row, parent));
}

bool ActionTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                   int column, const QModelIndex& parent) {
    // Repeats the check so DropNode only gets pairs CanDrop accepted.
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    return m_document.DropNode(draggedNode(data), dropTarget(row, parent));
}

Qt::DropActions ActionTreeModel::supportedDropActions() const {
    return Qt::MoveAction;
}

Qt::DropActions ActionTreeModel::supportedDragActions() const {
    return Qt::MoveAction;
}

// Each Before/After pair brackets one tree change; m_changing stays set in between so selection
// handling can ignore rows that come and go mid-change.
void ActionTreeModel::BeforeInsert(oxel::ActionNode* parent, int row) {
    m_changing = true;
    beginInsertRows(indexOf(parent), row, row);
}

void ActionTreeModel::AfterInsert(oxel::ActionNode* /*node*/) {
    m_changing = false;
    endInsertRows();
}

void ActionTreeModel::BeforeRemove(oxel::ActionNode* item) {
    m_changing = true;
    // The row is read before the node leaves its parent.
    const int row = item->Row();
    beginRemoveRows(indexOf(item->Parent()), row, row);
}

void ActionTreeModel::AfterRemove() {
    m_changing = false;
    endRemoveRows();
}

void ActionTreeModel::BeforeMove(oxel::ActionNode* item, oxel::ActionNode* newParent, int destRow) {
    m_changing = true;
    const int row = item->Row();
    // beginMoveRows returns false for moves Qt refuses, such as into the node's own subtree or
    // onto its current place; the move is then shown as a full reset, and m_moveAsReset tells
    // AfterMove which of the two to end.
    m_moveAsReset = !beginMoveRows(indexOf(item->Parent()), row, row, indexOf(newParent), destRow);
    if (m_moveAsReset) {
        beginResetModel();
    }
}

void ActionTreeModel::AfterMove(oxel::ActionNode* /*node*/) {
    m_changing = false;
    if (m_moveAsReset) {
        endResetModel();
        m_moveAsReset = false;
    } else {
        endMoveRows();
    }
}

// Updates caption and icon of one node without marking the model as changing.
void ActionTreeModel::NodeChanged(oxel::ActionNode* item) {
    const QModelIndex changed = indexOf(item);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::DecorationRole});
}

void ActionTreeModel::BeforeReset() {
    m_changing = true;
    beginResetModel();
}

void ActionTreeModel::AfterReset() {
    m_changing = false;
    endResetModel();
}

}  // namespace oxelgui
