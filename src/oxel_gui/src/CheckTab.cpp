// The Check tab: a table of step results over the in-memory run.
#include "oxel_gui/CheckTab.h"
#include "oxel_core/Paths.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "oxel_gui/FieldText.h"
#include "platform/DisplayText.h"

namespace oxelgui {
namespace {

// Column positions in the table; kColumnCount is the column total, used both for setColumnCount
// and for the loops that tint and tooltip every cell. kHint holds the text headed "Why".
enum Column { kStep, kFile, kInstall, kUninstall, kHint, kWarnings, kColumnCount };

// One paragraph per cell: a row's height follows its word-wrapped text, not its line breaks.
QString Joined(const std::vector<std::string>& parts) {
    QStringList texts;
    for (const std::string& part : parts) {
        texts << ViewText(part);
    }
    // Parts are separated by one space, so warnings "a" and "b" give "a b", and an empty list
    // gives an empty cell.
    return texts.join(QStringLiteral(" "));
}

// An empty path gets a placeholder instead of a blank cell.
QString FileText(const std::string& fileToEdit) {
    return fileToEdit.empty() ? CheckTab::tr("(no file to edit)") : platform::PathText(fileToEdit);
}

// What the install cell doesn't say already: how the installer reads the step, why its search
// failed, and why taking it out does not give the original back.
std::string WhyText(const oxelcheck::CheckRow& row) {
    // Starts from the reading and appends hint and then cause, with a space only between non-empty
    // parts: reading "", hint "H", cause "C" gives "H C". All three empty gives "", which
    // showDetails uses to skip the line.
    std::string text = row.reading;
    for (const std::string* part : {&row.hint, &row.cause}) {
        if (!part->empty()) {
            text += (text.empty() ? "" : " ") + *part;
        }
    }
    return text;
}

}  // namespace

// The tab registers itself as an observer of both the tree and the document; the destructor
// removes both registrations in reverse order.
CheckTab::CheckTab(oxel::Document& doc, std::function<std::string()> forumScriptPath,
                   std::function<void(oxel::ActionNode*)> selectNode, QWidget* parent)
    : QWidget(parent),
      m_doc(doc),
      m_forumScriptPath(std::move(forumScriptPath)),
      m_selectNode(std::move(selectNode)),
      m_timer(new QTimer(this)),
      m_status(new QLabel(this)),
      m_table(new QTreeWidget(this)),
      m_details(new QLabel(this)) {
    setObjectName(QStringLiteral("tsCheck"));
    m_status->setObjectName(QStringLiteral("lblCheckStatus"));
    m_status->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("tvCheck"));
    m_table->setColumnCount(kColumnCount);
    m_table->setHeaderLabels(
        {tr("Step"), tr("File"), tr("Install"), tr("Uninstall"), tr("Why"), tr("Warnings")});
    m_table->setRootIsDecorated(false);
    // Rows must be free to differ in height, or the word-wrapped cells would be clipped to one
    // line.
    m_table->setUniformRowHeights(false);
    m_table->setWordWrap(true);
    m_table->setAllColumnsShowFocus(true);
    m_table->header()->setStretchLastSection(true);
    // Widths are in pixels; the Warnings column gets no width because the stretched last section
    // takes the rest.
    m_table->setColumnWidth(kStep, 44);
    m_table->setColumnWidth(kFile, 130);
    m_table->setColumnWidth(kInstall, 170);
    m_table->setColumnWidth(kUninstall, 150);
    m_table->setColumnWidth(kHint, 300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    m_details->setObjectName(QStringLiteral("lblCheckDetails"));
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setMinimumHeight(m_details->fontMetrics().lineSpacing() * 5);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_details->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_details);

    // Single-shot debounce: each scheduleCheck restarts the timer, so a burst of edits gives one
    // run, kDebounceMs after the last one.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kDebounceMs);
    connect(m_timer, &QTimer::timeout, this, &CheckTab::runCheck);
    connect(m_table, &QTreeWidget::itemSelectionChanged, this, &CheckTab::rowSelected);
    connect(m_table, &QTreeWidget::itemDoubleClicked, this, [this] { emit showNodeRequested(); });

    m_doc.Tree().AddObserver(this);
    m_doc.AddObserver(this);
}

CheckTab::~CheckTab() {
    m_doc.RemoveObserver(this);
    m_doc.Tree().RemoveObserver(this);
}

// Marks the report out of date. While visible it (re)starts the debounce timer; while hidden the
// flag alone waits for showEvent.
void CheckTab::scheduleCheck() {
    m_stale = true;
    // A hidden tab waits until it is shown; no run is spent on a view nobody sees.
    if (isVisible()) {
        m_timer->start();
    }
}

void CheckTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at once on show rather than after the debounce, so the tab never shows an old report
    // once it appears.
    if (m_stale) {
        runCheck();
    }
}

// Stores the script and folder to check against. An empty script makes runCheck fall back to the
// forum script from m_forumScriptPath.
void CheckTab::checkAgainst(std::string script, std::string editedFolder) {
    m_targetScript = std::move(script);
    m_editedFolder = std::move(editedFolder);
    scheduleCheck();
}

void CheckTab::runCheck() {
    // Stopping the timer keeps a pending timeout from repeating a run that showEvent started
    // directly.
    m_timer->stop();
    m_stale = false;
    const std::string script = m_targetScript.empty() ? m_forumScriptPath() : m_targetScript;
    // With no script at all the report is emptied, so fillTable leaves the table empty under the
    // message.
    if (script.empty()) {
        m_report = {};
        m_status->setText(
            tr("No forum to check against. Choose the forum's main script (YaBB.pl or "
               "YaBB.cgi) under Tool > Preference...; its folder holds the files the steps "
               "edit."));
        fillTable();
        return;
    }
    // Counts only runs that reach CheckDocument, including those that then find the forum missing.
    ++m_runCount;
    m_report = oxelcheck::CheckDocument(m_doc, script, m_editedFolder);
    const QString forum = platform::PathText(oxel::ExtractFilePath(script));
    if (!m_report.forumMissing.empty()) {
        m_status->setText(tr("The forum to check against is missing: its main script %1 is not "
                             "there. Choose the forum's main script under Tool > Preference...")
                              .arg(platform::PathText(script)));
        fillTable();
        return;
    }
    int failed = 0;
    int warned = 0;
    for (const oxelcheck::CheckRow& row : m_report.rows) {
        // HasProblem adds 1 per failing row; a row with both a problem and warnings counts in both
        // totals.
        failed += row.HasProblem();
        warned += !row.warnings.empty();
    }
    const int count = static_cast<int>(m_report.rows.size());
    // One row uses the singular text. Otherwise %1 takes the count and the second arg fills the
    // forum: 3 rows give "3 steps checked against" followed by the forum folder.
    QString text = (count == 1 ? tr("1 step checked against %1")
                               : tr("%1 steps checked against %2").arg(count))
                       .arg(forum);
    text += tr(" (saved as it stands, read as the installer reads it, installed, then "
               "uninstalled, in memory): %1 with problems, %2 with warnings.")
                .arg(failed)
                .arg(warned);
    if (!m_report.parseFault.empty()) {
        text += QStringLiteral("\n") +
                tr("The installer refuses this mod: %1").arg(ViewText(m_report.parseFault));
    }
    m_status->setText(text);
    fillTable();
}

void CheckTab::fillTable() {
    // While m_filling is set, selection signals raised by clear() and by re-selecting are not
    // passed back to the document.
    m_filling = true;
    m_table->clear();
    for (const oxelcheck::CheckRow& row : m_report.rows) {
        auto* item = new QTreeWidgetItem(m_table);
        // Step 0 is shown as "-".
        item->setText(kStep, row.step == 0 ? QStringLiteral("-") : QString::number(row.step));
        item->setText(kFile, FileText(row.fileToEdit));
        item->setText(kInstall, ViewText(oxelcheck::InstallText(row)));
        item->setText(kUninstall, QString::fromStdString(oxelcheck::UninstallText(row)));
        item->setText(kHint, ViewText(WhyText(row)));
        item->setText(kWarnings, Joined(row.warnings));
        for (int c = 0; c < kColumnCount; ++c) {
            // Each cell's tooltip repeats its full text, so text cut off by a narrow column can
            // still be read.
            item->setToolTip(c, item->text(c));
        }
        if (row.HasProblem() || !row.warnings.empty()) {
            // A problem tints the row red even if it also has warnings; warnings alone tint it
            // yellow.
            const QColor tint = row.HasProblem() ? QColor(255, 215, 215) : QColor(255, 240, 190);
            for (int c = 0; c < kColumnCount; ++c) {
                item->setBackground(c, tint);
            }
        }
    }
    m_filling = false;
    // After a rebuild, the row of the document's selected node is selected again, if the report
    // has one.
    selectRowOf(m_doc.Selected());
}

void CheckTab::showDetails() {
    const QList<QTreeWidgetItem*> selected = m_table->selectedItems();
    // Item index equals row index because fillTable adds one top-level item per report row, in
    // order. No selection, or an index past the rows, clears the panel.
    const int index = selected.isEmpty() ? -1 : m_table->indexOfTopLevelItem(selected.front());
    if (index < 0 || static_cast<size_t>(index) >= m_report.rows.size()) {
        m_details->clear();
        return;
    }
    const oxelcheck::CheckRow& row = m_report.rows[static_cast<size_t>(index)];
    QStringList lines;
    // Headline outcome: "installs" for an installed row, the install text when the step was not
    // read, otherwise the row's message.
    lines << tr("Step %1, %2: %3")
                 .arg(row.step == 0 ? QStringLiteral("-") : QString::number(row.step))
                 .arg(FileText(row.fileToEdit))
                 .arg(row.Installed() ? tr("installs")
                      : row.notRead  ? ViewText(oxelcheck::InstallText(row))
                                     : ViewText(row.message));
    const std::string why = WhyText(row);
    if (!why.empty()) {
        lines << ViewText(why);
    }
    // An uninstall line is given only for rows that installed.
    if (row.Installed()) {
        lines << tr("Uninstall: %1.").arg(QString::fromStdString(oxelcheck::UninstallText(row)));
    }
    for (const std::string& warning : row.warnings) {
        lines << tr("Warning: %1").arg(ViewText(warning));
    }
    m_details->setText(lines.join(QStringLiteral("\n")));
}

// The details panel always follows the table. The document's selection is changed only by a user's
// click, not during fillTable or selectRowOf.
void CheckTab::rowSelected() {
    showDetails();
    if (m_filling) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = m_table->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const size_t index = static_cast<size_t>(m_table->indexOfTopLevelItem(selected.front()));
    // Rows hold raw node pointers, so a node is passed on only while the tree still contains it.
    if (index < m_report.rows.size() && m_doc.Tree().Contains(m_report.rows[index].node)) {
        m_selectNode(const_cast<oxel::ActionNode*>(m_report.rows[index].node));
    }
}

// Saves m_filling and restores it afterwards, so a call from fillTable leaves it set until
// fillTable clears it. Each matching row becomes current in turn; with no match the selection
// stays empty and the panel is cleared.
void CheckTab::selectRowOf(const oxel::ActionNode* node) {
    const bool filling = m_filling;
    m_filling = true;
    m_table->clearSelection();
    for (size_t i = 0; i < m_report.rows.size(); ++i) {
        if (m_report.rows[i].node == node) {
            QTreeWidgetItem* item = m_table->topLevelItem(static_cast<int>(i));
            m_table->setCurrentItem(item);
            m_table->scrollToItem(item);
        }
    }
    m_filling = filling;
    showDetails();
}

void CheckTab::AfterInsert(oxel::ActionNode*) {
    scheduleCheck();
}
void CheckTab::AfterRemove() {
    // The rows may point at nodes that are gone: they are dropped until the next run.
    m_report.rows.clear();
    fillTable();
    scheduleCheck();
}
void CheckTab::AfterMove(oxel::ActionNode*) {
    scheduleCheck();
}
void CheckTab::NodeChanged(oxel::ActionNode*) {
    scheduleCheck();
}
// A reset is treated like a removal: old rows are dropped before the re-check.
void CheckTab::AfterReset() {
    m_report.rows.clear();
    fillTable();
    scheduleCheck();
}
// Forgets the explicit target, so the next run checks against the forum script; it does not
// schedule a run by itself.
void CheckTab::Cleared() {
    m_targetScript.clear();
    m_editedFolder.clear();
}
void CheckTab::SelectionChanged() {
    // Ignored while the table is being filled, so a selection this tab just passed to the document
    // is not echoed back.
    if (!m_filling) {
        selectRowOf(m_doc.Selected());
    }
}

}  // namespace oxelgui
