// The action tree: node ownership, look-ups and the changes an item model mirrors.
#include "oxel_core/ActionTree.h"

#include <algorithm>
#include <utility>

namespace oxel {

ActionNode::ActionNode(TItem item, std::string caption, ActionNode* parent)
    : m_item(std::move(item)), m_caption(std::move(caption)), m_parent(parent) {}

// KindTable may only be given a valid kind, so a node whose kind lies outside the table falls back
// to image 0 instead of indexing past it.
int ActionNode::ImageIndex() const {
    return IsValidKind(m_item.Kind) ? KindTable(m_item.Kind).imageIndex : 0;
}

// Counts the ancestors above the node, not counting the root. The root gets -1, a file node
// directly under it 0, and an action under a file 1. For an action, the loop visits the file and
// then the root, so it returns 1.
int ActionNode::Level() const {
    int level = -1;
    for (const ActionNode* p = m_parent; p != nullptr; p = p->m_parent) {
        ++level;
    }
    return level;
}

// Finds the node by a linear search of its parent's children. The root reports row 0, and a node
// missing from its parent's list reports -1.
int ActionNode::Row() const {
    if (m_parent == nullptr) {
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Out-of-range rows give nullptr rather than failing. DeleteNode relies on this when it probes the
// neighbours at row+1 and row-1.
ActionNode* ActionNode::Child(int row) const {
    if (row < 0 || row >= ChildCount()) {
        return nullptr;
    }
    return m_children[static_cast<size_t>(row)].get();
}

// The root holds an empty item and caption and lives as long as the tree. Clear removes only its
// children.
ActionTree::ActionTree() : m_root(new ActionNode(TItem{}, std::string(), nullptr)) {}

ActionTree::~ActionTree() = default;

template <typename F>
void ActionTree::Notify(F&& f) {
    // A copy, so an observer may unsubscribe while being told.
    std::vector<ActionTreeObserver*> observers = m_observers;
    for (ActionTreeObserver* o : observers) {
        f(*o);
    }
}

// Walks only two levels: each top-level node, then its children. This is complete because Insert
// and Move never let the tree grow deeper than the root's grandchildren.
std::vector<ActionNode*> ActionTree::PreOrder() const {
    std::vector<ActionNode*> nodes;
    for (const auto& top : m_root->m_children) {
        nodes.push_back(top.get());
        for (const auto& child : top->m_children) {
            nodes.push_back(child.get());
        }
    }
    return nodes;
}

// Gives the same number PreOrder would list, without building the vector.
int ActionTree::Count() const {
    int count = 0;
    for (const auto& top : m_root->m_children) {
        count += 1 + top->ChildCount();
    }
    return count;
}

// Gives the node's position in PreOrder order. With file A (actions a1, a2) then file B, the
// positions are A 0, a1 1, a2 2 and B 3. A node not in the tree gives -1.
int ActionTree::AbsoluteIndex(const ActionNode* node) const {
    int index = 0;
    for (const auto& top : m_root->m_children) {
        if (top.get() == node) {
            return index;
        }
        ++index;
        for (const auto& child : top->m_children) {
            if (child.get() == node) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

// Climbs to the topmost ancestor, and only this tree's root counts. A null node ends the loop as
// null and gives false.
bool ActionTree::Contains(const ActionNode* node) const {
    while (node != nullptr && node->m_parent != nullptr) {
        node = node->m_parent;
    }
    return node == m_root.get();
}

// Refuses any parent below level 0, so only the root and file nodes take children. It also refuses
// a row outside 0..ChildCount and an invalid kind.
ActionNode* ActionTree::Insert(ActionNode* parent, int row, TItem item, std::string caption) {
    if (parent == nullptr || !Contains(parent) || parent->Level() > 0 || row < 0 ||
        row > parent->ChildCount() || !IsValidKind(item.Kind)) {
        return nullptr;
    }
    // BeforeInsert arrives while the children are unchanged, and AfterInsert arrives with the new
    // node in place. An item model needs that pairing to mirror the insert.
    Notify([&](ActionTreeObserver& o) { o.BeforeInsert(parent, row); });
    auto node =
        std::unique_ptr<ActionNode>(new ActionNode(std::move(item), std::move(caption), parent));
    ActionNode* raw = node.get();
    parent->m_children.insert(parent->m_children.begin() + row, std::move(node));
    Notify([&](ActionTreeObserver& o) { o.AfterInsert(raw); });
    return raw;
}

ActionNode* ActionTree::Append(ActionNode* parent, TItem item, std::string caption) {
    // Checked here because ChildCount is read before Insert can reject a null parent.
    if (parent == nullptr) {
        return nullptr;
    }
    return Insert(parent, parent->ChildCount(), std::move(item), std::move(caption));
}

void ActionTree::Remove(ActionNode* node) {
    if (node == nullptr || node->IsRoot() || !Contains(node)) {
        return;
    }
    // Observers see the node still alive. Erasing its owning pointer then frees it and its whole
    // subtree, so every pointer to them dangles afterwards.
    Notify([&](ActionTreeObserver& o) { o.BeforeRemove(node); });
    auto& siblings = node->m_parent->m_children;
    siblings.erase(siblings.begin() + node->Row());
    Notify([&](ActionTreeObserver& o) { o.AfterRemove(); });
}

void ActionTree::Clear() {
    Notify([&](ActionTreeObserver& o) { o.BeforeReset(); });
    m_root->m_children.clear();
    Notify([&](ActionTreeObserver& o) { o.AfterReset(); });
}

bool ActionTree::Move(ActionNode* node, ActionNode* newParent, int destRow) {
    if (node == nullptr || newParent == nullptr || node->IsRoot() || !Contains(node) ||
        !Contains(newParent) || destRow < 0 || destRow > newParent->ChildCount()) {
        return false;
    }
    // Refuses to move a node under itself or under one of its own descendants.
    for (const ActionNode* p = newParent; p != nullptr; p = p->m_parent) {
        if (p == node) {
            return false;
        }
    }
    // Only the root's grandchildren may exist. A file with actions has height 1 and fits only
    // under the root (-1+1+1 = 1). Under a file it would reach 0+1+1 = 2 and is refused. A
    // childless action fits under a file (0+1+0 = 1).
    const int height = node->ChildCount() > 0 ? 1 : 0;
    if (newParent->Level() + 1 + height > 1) {
        return false;
    }
    ActionNode* oldParent = node->m_parent;
    const int oldRow = node->Row();
    // destRow counts positions before the node is taken out. Within the same parent, the node's
    // own row or the row just after it leave the order as it is, so the move reports success with
    // no notifications.
    if (oldParent == newParent && (destRow == oldRow || destRow == oldRow + 1)) {
        return true;
    }
    Notify([&](ActionTreeObserver& o) { o.BeforeMove(node, newParent, destRow); });
    std::unique_ptr<ActionNode> owned =
        std::move(oldParent->m_children[static_cast<size_t>(oldRow)]);
    oldParent->m_children.erase(oldParent->m_children.begin() + oldRow);
    // Removing the node shifts the later siblings down by one. For example, oldRow 1 and destRow 4
    // insert at 3.
    int insertAt = destRow;
    if (oldParent == newParent && destRow > oldRow) {
        --insertAt;
    }
    owned->m_parent = newParent;
    newParent->m_children.insert(newParent->m_children.begin() + insertAt, std::move(owned));
    Notify([&](ActionTreeObserver& o) { o.AfterMove(node); });
    return true;
}

// Rejects invalid kinds but does not compare the kind with the node's level.
void ActionTree::SetItem(ActionNode* node, TItem item) {
    if (node == nullptr || node->IsRoot() || !IsValidKind(item.Kind)) {
        return;
    }
    node->m_item = std::move(item);
    Notify([&](ActionTreeObserver& o) { o.NodeChanged(node); });
}

void ActionTree::SetCaption(ActionNode* node, std::string caption) {
    if (node == nullptr || node->IsRoot()) {
        return;
    }
    node->m_caption = std::move(caption);
    Notify([&](ActionTreeObserver& o) { o.NodeChanged(node); });
}

// Ignores null and duplicates. Observers are only pointed to, not owned, and must be removed
// before they are destroyed.
void ActionTree::AddObserver(ActionTreeObserver* observer) {
    if (observer != nullptr &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void ActionTree::RemoveObserver(ActionTreeObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

// An action maps to its file node. A file node, or the root (level -1), maps to itself.
const ActionNode* FileNodeOf(const ActionNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    return node->Level() == 1 ? node->Parent() : node;
}

// Allows a file onto a file, an action onto any action (even in another file), or an action onto a
// file.
bool CanDrop(const ActionNode* s, const ActionNode* t) {
    if (s == nullptr || t == nullptr || s == t || s->IsRoot() || t->IsRoot()) {
        return false;
    }
    return s->Level() == t->Level() || (s->Level() == 1 && t->Level() == 0);
}

bool Drop(ActionTree& tree, ActionNode* s, ActionNode* t) {
    if (!CanDrop(s, t) || !tree.Contains(s) || !tree.Contains(t)) {
        return false;
    }
    // An action dropped on a file goes to the end of that file's actions.
    if (s->Level() == 1 && t->Level() == 0) {
        return tree.Move(s, t, t->ChildCount());
    }
    // Otherwise the source takes the target's row in the target's parent and always lands directly
    // before the target. Moving from row 0 to target row 2 inserts at 1, which pushes the target
    // to 2. Moving from row 3 to target row 1 inserts at 1.
    return tree.Move(s, t->Parent(), t->Row());
}

}  // namespace oxel
