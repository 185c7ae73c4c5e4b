// Recording opened files and trimming the list to its maximum.
#include "oxel_core/RecentFiles.h"

#include <algorithm>

namespace oxel {

// A path already in the list, under the style's file-name comparison, is neither added again nor
// moved. A new path goes to the end.
void RecentFiles::AddMRU(const std::string& path) {
    const bool present = std::any_of(m_items.begin(), m_items.end(), [&](const std::string& item) {
        return SameFileName(item, path, m_style);
    });
    if (present) {
        return;
    }
    m_items.push_back(path);
    CheckMRU();
}

// Trimming erases from the front and keeps the last `max` items. Example: with max 3 and 5 items,
// the first 2 go. A negative maximum counts as 0 and empties the list.
void RecentFiles::CheckMRU() {
    const size_t max = m_max < 0 ? 0 : static_cast<size_t>(m_max);
    if (m_items.size() > max) {
        m_items.erase(m_items.begin(), m_items.end() - static_cast<std::ptrdiff_t>(max));
    }
}

}  // namespace oxel
