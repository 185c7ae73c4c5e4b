// The document: properties, state flags, selection and the tree-editing commands.
#include "oxel_core/Document.h"

#include <algorithm>
#include <utility>

namespace oxel {

std::string_view PropertyName(Property property) {
    static constexpr std::array<std::string_view, kPropertyCount> kNames = {
        "Mod Name", "Version", "Description", "Author", "Homepage"};
    // The property must be below kPropertyCount, because the array is indexed without a check.
    return kNames[static_cast<size_t>(property)];
}

// A new document's caption is the program title alone, as ClearAllValue restores it.
Document::Document() : m_caption(kProgramTitle) {}

template <typename F>
void Document::Notify(F&& f) {
    // Iterates a copy, so an observer may unsubscribe while being told.
    std::vector<DocumentObserver*> observers = m_observers;
    for (DocumentObserver* o : observers) {
        f(*o);
    }
}

const std::string& Document::Value(Property property) const {
    return m_values[static_cast<size_t>(property)];
}

// Setting an equal value neither notifies nor marks the document modified. A real change notifies
// first and then sets the modified flag.
void Document::SetValue(Property property, std::string value) {
    std::string& slot = m_values[static_cast<size_t>(property)];
    if (slot == value) {
        return;
    }
    slot = std::move(value);
    Notify([&](DocumentObserver& o) { o.PropertyChanged(property); });
    SetModified(true);
}

// A selection change held back during loading is delivered whenever loading is off. LoadingEnded
// fires only on a true-to-false transition, and always after that SelectionChanged.
void Document::SetLoading(bool loading) {
    const bool ended = m_loading && !loading;
    m_loading = loading;
    if (!loading && m_selectionUntold) {
        m_selectionUntold = false;
        Notify([](DocumentObserver& o) { o.SelectionChanged(); });
    }
    if (ended) {
        Notify([](DocumentObserver& o) { o.LoadingEnded(); });
    }
}

// Only records the encoding and whether it is settled, and converts no text. The settled flag is
// stored even when the encoding is unchanged, but only a real change notifies.
void Document::SetEncoding(TextEncoding encoding, bool settled) {
    m_encodingSettled = settled;
    if (m_encoding == encoding) {
        return;
    }
    m_encoding = encoding;
    Notify([](DocumentObserver& o) { o.EncodingChanged(); });
}

bool Document::ChangeEncoding(TextEncoding encoding) {
    // Asking for the current encoding only settles it.
    if (encoding == m_encoding) {
        m_encodingSettled = true;
        return true;
    }
    // Every text is converted before any is replaced, so a refusal changes nothing.
    std::array<std::string, kPropertyCount> values;
    for (size_t p = 0; p < values.size(); ++p) {
        auto value = Reencode(m_values[p], m_encoding, encoding);
        if (!value) {
            // One text the target encoding cannot hold fails the whole change before anything is
            // replaced, and the encoding stays unsettled.
            return false;
        }
        values[p] = std::move(*value);
    }
    struct NodeTexts {
        ActionNode* node;
        TItem item;
        std::string caption;
    };
    std::vector<NodeTexts> nodes;
    for (ActionNode* node : m_tree.PreOrder()) {
        TItem item = node->Item();
        auto file = Reencode(item.FileToEdit, m_encoding, encoding);
        auto search = Reencode(item.SearchText, m_encoding, encoding);
        auto action = Reencode(item.ActionText, m_encoding, encoding);
        auto caption = Reencode(node->Caption(), m_encoding, encoding);
        if (!file || !search || !action || !caption) {
            return false;
        }
        item.FileToEdit = std::move(*file);
        item.SearchText = std::move(*search);
        item.ActionText = std::move(*action);
        nodes.push_back({node, std::move(item), std::move(*caption)});
    }

    // SetValue already marks the document modified for a changed property. `changed` is what
    // carries changed node texts to the SetModified call below.
    m_encoding = encoding;
    m_encodingSettled = true;
    bool changed = false;
    for (size_t p = 0; p < values.size(); ++p) {
        changed = changed || values[p] != m_values[p];
        SetValue(static_cast<Property>(p), std::move(values[p]));
    }
    for (NodeTexts& n : nodes) {
        const TItem& old = n.node->Item();
        if (old.FileToEdit != n.item.FileToEdit || old.SearchText != n.item.SearchText ||
            old.ActionText != n.item.ActionText) {
            changed = true;
            m_tree.SetItem(n.node, std::move(n.item));
        }
        // A caption that differs after conversion is updated but does not by itself count as a
        // modification.
        if (n.node->Caption() != n.caption) {
            m_tree.SetCaption(n.node, std::move(n.caption));
        }
    }
    if (changed) {
        SetModified(true);
    }
    // Sent even when no text differed, because the encoding itself changed.
    Notify([](DocumentObserver& o) { o.EncodingChanged(); });
    return true;
}

std::optional<TextNotHeld> Document::FirstTextNotHeld(TextEncoding encoding) const {
    // Brings each text from the document's current encoding to UTF-8, converting from Latin-1
    // unless it is already UTF-8, then asks which character the target encoding lacks.
    auto notHeld = [&](std::string_view bytes) {
        const std::string utf8 =
            m_encoding == TextEncoding::Utf8 ? std::string(bytes) : modcommon::Latin1ToUtf8(bytes);
        return FirstCharacterNotHeld(utf8, encoding);
    };
    // Properties are checked before the tree, and the tree in PreOrder order. The first failing
    // text wins, named for the user, e.g. "the name of file 2" or "step 3's search text".
    for (int p = 0; p < kPropertyCount; ++p) {
        const auto property = static_cast<Property>(p);
        if (auto character = notHeld(Value(property))) {
            return TextNotHeld{std::string(PropertyName(property)), std::move(*character)};
        }
    }
    int files = 0;
    int steps = 0;
    for (const ActionNode* node : m_tree.PreOrder()) {
        // Numbered as the status bar numbers steps.
        const bool step = node->Level() == 1;
        steps += step ? 1 : 0;
        const TItem& item = node->Item();
        // A file node is checked on both its file-to-edit path and its caption.
        if (item.Kind == kKindEditFile) {
            ++files;
            for (std::string_view text :
                 {std::string_view(item.FileToEdit), std::string_view(node->Caption())}) {
                if (auto character = notHeld(text)) {
                    return TextNotHeld{"the name of file " + std::to_string(files),
                                       std::move(*character)};
                }
            }
            continue;
        }
        // An action-kind node below level 1 has no step number, so it is described as outside any
        // file.
        auto field = [&](const char* text) {
            return step ? "step " + std::to_string(steps) + "'s " + text
                        : std::string("the ") + text + " of an action outside any file";
        };
        if (auto character = notHeld(item.SearchText)) {
            return TextNotHeld{field("search text"), std::move(*character)};
        }
        if (auto character = notHeld(item.ActionText)) {
            return TextNotHeld{field("action text"), std::move(*character)};
        }
    }
    return std::nullopt;
}

bool Document::TakeForumEncoding(std::string_view forumBytes) {
    // Forum text can pick the encoding only while it is unsettled. Once the user or an earlier
    // call settles it, forum text is ignored.
    if (m_encodingSettled) {
        return false;
    }
    const std::optional<TextEncoding> evidence = EncodingEvidence(forumBytes);
    if (!evidence) {
        return false;
    }
    const TextEncoding before = m_encoding;
    // True only when the conversion succeeded and actually switched encodings. An evidence equal
    // to the current encoding still settles it but returns false.
    return ChangeEncoding(*evidence) && m_encoding != before;
}

void Document::SetModified(bool modified) {
    // Observers hear only real transitions of the flag.
    if (m_modified == modified) {
        return;
    }
    m_modified = modified;
    Notify([](DocumentObserver& o) { o.ModifiedChanged(); });
}

void Document::MarkReadInPart() {
    m_readInPart = true;
    // Appends " (read in part)" to the usual caption of the title, " - " and the current file.
    SetCaption(std::string(kProgramTitle) + " - " + m_currentFile + " (read in part)");
}

void Document::ClearReadInPart() {
    // Rebuilds the caption only when the read-in-part suffix was on.
    if (!m_readInPart) {
        return;
    }
    m_readInPart = false;
    UpdateCaption();
}

void Document::SetCaption(std::string caption) {
    if (m_caption == caption) {
        return;
    }
    m_caption = std::move(caption);
    Notify([](DocumentObserver& o) { o.CaptionChanged(); });
}

void Document::UpdateCaption() {
    SetCaption(std::string(kProgramTitle) + " - " + m_currentFile);
}

void Document::Select(ActionNode* node, bool previewEmpty) {
    // nullptr deselects. The root and nodes of another tree are ignored.
    if (node != nullptr && (node->IsRoot() || !m_tree.Contains(node))) {
        return;
    }
    if (!m_loading && m_selected != nullptr) {
        // Set before the same-node return, so reselecting a node still refreshes it. It is true
        // when previewEmpty is asked, or when the file node changes, e.g. from an action in file A
        // to file B or to nothing. It is left alone while loading or when nothing was selected.
        m_reloadEditingFile = previewEmpty || FileNodeOf(m_selected) != FileNodeOf(node);
    }
    if (node == m_selected) {
        return;
    }
    // The new selection is stored even while loading, so selection queries already see it before
    // observers are told.
    m_selected = node;
    // A reader selects every file it meets; told each time, the window would show each one's
    // forum script in turn. Only where the selection ends up matters.
    if (m_loading) {
        m_selectionUntold = true;
        return;
    }
    Notify([](DocumentObserver& o) { o.SelectionChanged(); });
}

void Document::ClearAllValue() {
    SetCaption(std::string(kProgramTitle));
    m_currentFile.clear();
    m_readInPart = false;
    // Each changed property notifies and marks the document modified. Clearing does not reset the
    // modified flag.
    for (int p = 0; p < kPropertyCount; ++p) {
        SetValue(static_cast<Property>(p), std::string());
    }
    // Emptying the input fields writes their empty texts into the node still selected.
    if (m_selected != nullptr) {
        SaveRightNow({}, {}, {});
    }
    Notify([](DocumentObserver& o) { o.Cleared(); });
    const bool wasLoading = m_loading;
    // Loading is forced on so that the deselection is held. SetLoading then delivers it, and
    // LoadingEnded too, if the document was not loading before.
    m_loading = true;
    // Deselect first, so nobody listening to the tree's removals sees a freed node selected.
    Select(nullptr);
    m_tree.Clear();
    SetLoading(wasLoading);
    // A cleared document falls back to Latin-1 and is open again to the encoding found in forum
    // text.
    SetEncoding(TextEncoding::Latin1, false);
}

ActionNode* Document::AddAction(int32_t kind, bool previewEmpty) {
    if (!IsValidKind(kind)) {
        return nullptr;
    }
    std::string caption(KindTable(kind).caption);
    ActionNode* added = nullptr;
    if (kind == kKindEditFile) {
        // Files always go to the end of the root's list and need no selection.
        added = m_tree.Append(m_tree.Root(), FileItem({}), std::move(caption));
    } else {
        if (m_selected == nullptr) {
            return nullptr;
        }
        // A new action joins the end of the selected file's actions, or of the file that holds the
        // selected action.
        ActionNode* parent = m_selected->Level() == 0 ? m_selected : m_selected->Parent();
        const bool wasLoading = m_loading;
        // Any selection change made while the tree reports the insert is held, then delivered when
        // SetLoading restores the earlier state.
        m_loading = true;
        added = m_tree.Append(parent, ActionItem(kind, {}, {}), std::move(caption));
        SetLoading(wasLoading);
    }
    if (added == nullptr) {
        return nullptr;
    }
    Select(added, previewEmpty);
    SetModified(true);
    return added;
}

void Document::DeleteNode(ActionNode* node) {
    if (node == nullptr || node->IsRoot() || !m_tree.Contains(node)) {
        return;
    }
    bool selectionInside = false;
    // True when the selected node is the deleted node or one of its descendants, which are freed
    // along with it.
    for (const ActionNode* p = m_selected; p != nullptr; p = p->Parent()) {
        selectionInside = selectionInside || p == node;
    }
    ActionNode* next = nullptr;
    if (selectionInside) {
        ActionNode* parent = node->Parent();
        const int row = node->Row();
        // The selection passes to the next sibling, else the previous one, else the parent unless
        // that is the root. For example, deleting a file's only action selects the file, and
        // deleting the only file selects nothing.
        next = parent->Child(row + 1);
        if (next == nullptr) {
            next = parent->Child(row - 1);
        }
        if (next == nullptr && !parent->IsRoot()) {
            next = parent;
        }
        // The selected node is about to be freed: forget it before anyone can look at it.
        m_selected = nullptr;
    }
    m_tree.Remove(node);
    if (selectionInside) {
        m_selected = next;
        Notify([](DocumentObserver& o) { o.SelectionChanged(); });
    }
    SetModified(true);
}

bool Document::DropNode(ActionNode* s, ActionNode* t) {
    if (!Drop(m_tree, s, t)) {
        return false;
    }
    // Only a drop that actually went through marks the document modified.
    SetModified(true);
    return true;
}

bool Document::ChangeKind(ActionNode* node, int32_t kind) {
    // Only an action can change kind, only to another action kind, and only to a different one.
    // Its search and action texts are kept.
    if (node == nullptr || node->IsRoot() || !m_tree.Contains(node) || !IsActionKind(kind) ||
        !IsActionKind(node->Kind()) || node->Kind() == kind) {
        return false;
    }
    TItem item = node->Item();
    item.Kind = kind;
    m_tree.SetItem(node, std::move(item));
    // The caption is reset to the new kind's caption.
    m_tree.SetCaption(node, std::string(KindTable(kind).caption));
    SetModified(true);
    return true;
}

void Document::SaveRightNow(std::string_view fileToEdit, std::string_view searchText,
                            std::string_view actionText) {
    if (m_selected == nullptr) {
        return;
    }
    TItem item = m_selected->Item();
    if (item.Kind == kKindEditFile) {
        item.FileToEdit = fileToEdit;
        m_tree.SetItem(m_selected, std::move(item));
        m_tree.SetCaption(m_selected, EditedFileCaption(fileToEdit));
    } else {
        item.SearchText = searchText;
        item.ActionText = actionText;
        m_tree.SetItem(m_selected, std::move(item));
    }
    // Marks the document modified even when the texts were already equal.
    SetModified(true);
}

// Gives the selected action's 1-based number among all actions in PreOrder order, or 0 when
// nothing or a file is selected. With file A holding 2 actions and file B holding 3, B's second
// action is step 4.
int Document::GetStep() const {
    if (m_selected == nullptr || m_selected->Level() != 1) {
        return 0;
    }
    int step = 0;
    for (const ActionNode* node : m_tree.PreOrder()) {
        if (node->Level() == 1) {
            ++step;
        }
        if (node == m_selected) {
            break;
        }
    }
    return step;
}

// Counts the children of every top-level node, which are the same nodes GetStep numbers.
int Document::GetTotalSteps() const {
    int total = 0;
    const ActionNode* root = m_tree.Root();
    for (int i = 0; i < root->ChildCount(); ++i) {
        total += root->Child(i)->ChildCount();
    }
    return total;
}

std::string Document::StepStatusText() const {
    // For example "Step #4/Total Steps: 5", or "Step #0/…" while a file is selected.
    return "Step #" + std::to_string(GetStep()) + "/" +
           "Total Steps: " + std::to_string(GetTotalSteps());
}

void Document::AddObserver(DocumentObserver* observer) {
    // Ignores null and duplicates. Observers are not owned.
    if (observer != nullptr &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void Document::RemoveObserver(DocumentObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

}  // namespace oxel
