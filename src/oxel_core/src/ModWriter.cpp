// The editor's .mod writer and the two ways of saving.
#include "oxel_core/ModWriter.h"
#include "mod_common/TextLines.h"

#include <array>

#include "mod_common/ModTags.h"
#include "mod_common/SafeWrite.h"

namespace oxel {
namespace {

using modcommon::kCrLf;

void AppendLine(std::string& out, std::string_view text) {
    out += text;
    out += kCrLf;
}

// Opening tags sit at even indices of ModTags, and each closing tag at the next odd one.
std::string_view Tag(int index) {
    return modcommon::ModTags[static_cast<size_t>(index)];
}

std::optional<modcommon::FileFailure> WriteDocument(const Document& doc, const std::string& path,
                                                    modcommon::FileSystem& fs) {
    if (auto failure = modcommon::WriteFileAtomically(path, AssembleMod(doc), fs)) {
        return *failure;
    }
    return std::nullopt;
}

}  // namespace

std::string AssembleMod(const Document& doc) {
    // Header block i uses tags 2i and 2i+1, so this order must follow the first five tag pairs of
    // ModTags.
    constexpr std::array<Property, kPropertyCount> kOrder = {Property::Id, Property::Version,
                                                             Property::Description,
                                                             Property::Author, Property::Homepage};
    const std::vector<ActionNode*> nodes = doc.Tree().PreOrder();

    // This is only a capacity hint: 256 bytes plus the values, and 96 bytes per node for tags and
    // line breaks.
    size_t size = 256;
    for (Property p : kOrder) {
        size += doc.Value(p).size();
    }
    for (const ActionNode* node : nodes) {
        const TItem& item = node->Item();
        size += 96 + item.FileToEdit.size() + item.SearchText.size() + item.ActionText.size();
    }
    std::string out;
    out.reserve(size);

    for (size_t i = 0; i < kOrder.size(); ++i) {
        AppendLine(out, Tag(static_cast<int>(2 * i)));
        AppendLine(out, doc.Value(kOrder[i]));
        AppendLine(out, Tag(static_cast<int>(2 * i + 1)));
        AppendLine(out, "");
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TItem& item = nodes[i]->Item();
        const KindInfo& kind = KindTable(item.Kind);
        // A file node writes just its file block; every other node writes a search block and then
        // its kind's action block.
        if (item.Kind == kKindEditFile) {
            AppendLine(out, Tag(kind.openTag));
            AppendLine(out, item.FileToEdit);
            AppendLine(out, Tag(kind.closeTag));
            AppendLine(out, "");
            continue;
        }
        AppendLine(out, Tag(modcommon::kTagSearchFor));
        AppendLine(out, item.SearchText);
        AppendLine(out, Tag(modcommon::kTagSearchFor + 1));
        AppendLine(out, "");
        AppendLine(out, Tag(kind.openTag));
        AppendLine(out, item.ActionText);
        // The last node's closing tag gets no line break, so the file ends on it. With no nodes
        // the file ends on the blank line after the header blocks, and a last file node keeps its
        // blank line.
        if (i + 1 < nodes.size()) {
            AppendLine(out, Tag(kind.closeTag));
            AppendLine(out, "");
        } else {
            out += Tag(kind.closeTag);
        }
    }
    return out;
}

std::optional<modcommon::FileFailure> Save(Document& doc, modcommon::FileSystem& fs) {
    // Without a name nothing is written and the document stays as it was.
    if (doc.CurrentFile().empty()) {
        return modcommon::FileFailure{"", "the document has no file name yet"};
    }
    if (auto error = WriteDocument(doc, doc.CurrentFile(), fs)) {
        return error;
    }
    doc.ClearReadInPart();
    doc.SetModified(false);
    return std::nullopt;
}

// The document takes the new path and caption only after the write succeeds, so a failed save
// leaves it on its old file and still modified.
std::optional<modcommon::FileFailure> SaveAs(Document& doc, const std::string& path,
                                             modcommon::FileSystem& fs) {
    if (auto error = WriteDocument(doc, path, fs)) {
        return error;
    }
    doc.SetCurrentFile(path);
    doc.ClearReadInPart();
    doc.SetCaption(path + " - " + std::string(kProgramTitle));
    doc.SetModified(false);
    return std::nullopt;
}

}  // namespace oxel
