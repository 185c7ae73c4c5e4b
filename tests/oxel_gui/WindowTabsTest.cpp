// The main window's tabs on their own: the property tab's fields per property, and the action
// tab's tree width, which holds only once the tab has been laid out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QSplitter>

#include "GuiTestApp.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/ModPropertyTab.h"

namespace {

using oxel::Property;

struct PropertyCase {
    const char* name;
    Property property;
    const char* fieldName;
};

class PropertyFieldTest : public ::testing::TestWithParam<PropertyCase> {
  protected:
    void SetUp() override { testsupport::EnsureApplication(); }
};

// Each property has its own field; a text set through the tab comes back exactly (a
// non-breaking space and a line separator included) and is reported as that property's edit.
TEST_P(PropertyFieldTest, SetTextReachesItsOwnFieldAndReportsTheEdit) {
    oxelgui::ModPropertyTab tab;
    QSignalSpy edited(&tab, &oxelgui::ModPropertyTab::edited);
    const QString text = QStringLiteral("Board\u00A0Tools\u2028v2");
    tab.setText(GetParam().property, text);

    EXPECT_EQ(tab.field(GetParam().property)->objectName(),
              QString::fromLatin1(GetParam().fieldName));
    EXPECT_EQ(tab.text(GetParam().property), text);
    ASSERT_FALSE(edited.isEmpty());
    for (const QList<QVariant>& signal : edited) {
        EXPECT_EQ(signal.front().value<Property>(), GetParam().property);
    }
    for (Property other : {Property::Id, Property::Version, Property::Description, Property::Author,
                           Property::Homepage}) {
        if (other != GetParam().property) {
            EXPECT_TRUE(tab.text(other).isEmpty()) << tab.field(other)->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyFieldTest,
    ::testing::Values(PropertyCase{"Id", Property::Id, "edtId"},
                      PropertyCase{"Version", Property::Version, "edtVersion"},
                      PropertyCase{"Description", Property::Description, "memDescription"},
                      PropertyCase{"Author", Property::Author, "edtAuthor"},
                      PropertyCase{"Homepage", Property::Homepage, "edtHomepage"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ActionsTabTest, TheTreeTakesItsWidthWhenFirstShownAndReportsItOnlyThen) {
    testsupport::EnsureApplication();
    oxel::Document doc;
    oxelgui::ActionTreeModel model(doc);
    QAction add(QStringLiteral("Add"));
    QAction remove(QStringLiteral("Delete"));
    QAction browse(QStringLiteral("Browse"));
    oxelgui::ActionsTab tab(model, {&add, &remove, &browse});
    tab.resize(621, 400);
    tab.setTreeWidth(150);
    // Never shown: no width the user could have chosen.
    EXPECT_EQ(tab.treeWidth(), std::nullopt);

    tab.show();
    QApplication::processEvents();
    EXPECT_EQ(tab.findChild<QSplitter*>(QStringLiteral("Splitter1"))->sizes().front(), 150);
    EXPECT_EQ(tab.treeWidth(), 150);
}

}  // namespace
