// The install window's layout pass as plain arithmetic.
#include "kestrune_viewmodel/InstallLayout.h"

#include <algorithm>

namespace kestrune {

InstallLayout ComputeInstallLayout(int width, int height, bool stepLayout, const CommandRow& row,
                                   int memo1Top) {
    InstallLayout layout;
    if (stepLayout) {
        StepPanes panes;
        // The half is rounded up by width - width / 2, so an odd width puts the right pane past
        // the centre. For example, 601 gives 601 - 300 + 4 = 305.
        panes.label2Left = width - width / 2 + 4;
        panes.memo2Left = panes.label2Left;
        panes.panel3Height = height / 4;
        // For 601 x 379 with memo1Top 0, Panel3 is 379 / 4 = 94 and Memo1 is 379 - 59 - 0 - 94 =
        // 226.
        panes.memo1Height = std::max(0, height - 59 - memo1Top - panes.panel3Height);
        panes.memo2Height = panes.memo1Height;
        layout.panes = panes;
    }
    constexpr int kGap = 8;
    layout.nextLeft = row.previousLeft + row.previousWidth + kGap;
    layout.progressLeft = layout.nextLeft + row.nextWidth + kGap;
    // With the default row, 601 gives 601 - 48 - 97 - 99 - 123 - 75 = 159. Abort then ends at 593,
    // which leaves 8 pixels on the right.
    layout.progressWidth = std::max(
        0, width - 48 - row.previousWidth - row.nextWidth - row.openFileWidth - row.abortWidth);
    layout.openFileLeft = layout.progressLeft + layout.progressWidth + kGap;
    layout.abortLeft = layout.openFileLeft + row.openFileWidth + kGap;
    // (601 - 8) / 2 = 296.
    layout.memoWidth = std::max(0, (width - 8) / 2);
    return layout;
}

}  // namespace kestrune
