// The document editor options: what the dialog shows for what is stored,
// and what Reset, Cancel and Save leave in the settings store.

#include <gtest/gtest.h>

#include <map>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include "documenteditoroptionsdialog.h"
#include "settings.h"

namespace {

using Controls = DocumentEditorOptionsDialog::Controls;

// The settings group every key lives under; the trailing slash lets key names be appended
// directly.
const QString Prefix = QStringLiteral("DocumentEditor/Options/");

// The twelve keys with their defaults.
const std::map<QString, QVariant> Defaults{
    {"StandardToolBarDisplay", true},        {"FormattingToolBarDisplay", true},
    {"IconToolBarDisplay", false},           {"UrlAttachmentsDockWidgetDisplay", false},
    {"StandardToolBarArea", 4},              {"FormattingToolBarArea", 4},
    {"IconToolBarArea", 4},                  {"UrlAttachmentsDockWidgetArea", 8},
    {"RevisionHistoryDockWidgetArea", 1},    {"StandardToolBarBreak", false},
    {"FormattingToolBarBreak", true},        {"IconToolBarBreak", false}};

// Item names in the index order getControls takes; each key is an item name followed by Display,
// Area or Break.
const std::array<const char*, DocumentEditorOptionsDialog::ItemCount> Items{
    "StandardToolBar", "FormattingToolBar", "IconToolBar", "UrlAttachmentsDockWidget",
    "RevisionHistoryDockWidget"};

// The area the dialog shows for an item, as its flag; 0 unless exactly one
// area is checked.
int ShownArea(const Controls& controls)
{
    // Each button with its area flag: left 1, right 2, top 4, bottom 8.
    const std::array<std::pair<QRadioButton*, int>, 4> areas{
        {{controls.left, 1}, {controls.right, 2}, {controls.top, 4}, {controls.bottom, 8}}};
    // 0 means nothing checked yet and -1 means a second button was checked. With left and top both
    // checked, shown goes to 1, then to -1, and 0 is returned.
    int shown = 0;
    for (const auto& [button, flag] : areas) {
        if (button->isChecked())
            shown = shown == 0 ? flag : -1;
    }
    return shown < 0 ? 0 : shown;
}

// The value the dialog shows for a key, in the key's type.
QVariant Shown(const DocumentEditorOptionsDialog& dialog, const QString& key)
{
    // Takes the first item whose name begins the key; no item name begins another, so the first
    // match is the right one. For example, "IconToolBarArea" matches index 2 and leaves "Area".
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (!key.startsWith(QLatin1String(Items[i])))
            continue;
        const Controls& controls = dialog.getControls(i);
        const QString what = key.mid(int(qstrlen(Items[i])));
        if (what == QStringLiteral("Display"))
            return controls.display->isChecked();
        if (what == QStringLiteral("Break"))
            return controls.toolBarBreak->isChecked();
        // Anything other than Display or Break is read as an area.
        return ShownArea(controls);
    }
    // An invalid QVariant for a key that belongs to no item.
    return {};
}

std::map<QString, QVariant> Stored()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("DocumentEditor/Options"));
    std::map<QString, QVariant> stored;
    // Reads every key of the group as it is stored now.
    for (const QString& key : settings.childKeys())
        stored[key] = settings.value(key);
    return stored;
}

void Store(const QString& key, const QVariant& value)
{
    // Uses a fresh Settings for each call.
    Settings().setValue(Prefix + key, value);
}

// Compares by the key's type, as the editor window reads it.
void ExpectStored(const std::map<QString, QVariant>& expected)
{
    const auto stored = Stored();
    // Equal counts mean Save neither wrote an extra key nor left one out.
    ASSERT_EQ(stored.size(), expected.size());
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(stored.count(key)) << qPrintable(key);
        // Areas compare as int and the rest as bool, whatever type the store hands back.
        if (key.endsWith(QStringLiteral("Area")))
            EXPECT_EQ(stored.at(key).toInt(), value.toInt()) << qPrintable(key);
        else
            EXPECT_EQ(stored.at(key).toBool(), value.toBool()) << qPrintable(key);
    }
}

class DocumentEditorOptionsDialogTest : public ::testing::Test {
protected:
    // Removing the group before and after each test keeps one test's stored values out of the
    // next.
    void SetUp() override { Settings().remove(QStringLiteral("DocumentEditor/Options")); }
    void TearDown() override { Settings().remove(QStringLiteral("DocumentEditor/Options")); }

    static void press(DocumentEditorOptionsDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        // Clicks the box's standard button, as a user would.
        dialog.getButtonBox()->button(which)->click();
    }

    // Stores values other than every default, so that Reset has work to do.
    static std::map<QString, QVariant> storeOthers()
    {
        std::map<QString, QVariant> others;
        for (const auto& [key, value] : Defaults) {
            // Bools are flipped, and an area becomes 2, or 8 if it is already 2, so it always
            // differs from its default. Every default area here, 4, 8 or 1, becomes 2.
            const QVariant other = key.endsWith(QStringLiteral("Area")) ? QVariant(value.toInt() == 2 ? 8 : 2)
                                                                        : QVariant(!value.toBool());
            Store(key, other);
            others[key] = other;
        }
        return others;
    }
};

TEST_F(DocumentEditorOptionsDialogTest, ShowsTheDefaultsWhenNothingIsStored)
{
    DocumentEditorOptionsDialog dialog(nullptr);
    for (const auto& [key, value] : Defaults)
        EXPECT_EQ(Shown(dialog, key), value) << qPrintable(key);
    // RevisionHistoryDockWidget (4) has no display box, and neither dock widget (3 and 4) has a
    // break box. That is why the twelve keys are four Display, five Area and three Break.
    EXPECT_EQ(dialog.getControls(4).display, nullptr);
    EXPECT_EQ(dialog.getControls(3).toolBarBreak, nullptr);
    EXPECT_EQ(dialog.getControls(4).toolBarBreak, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Document Editor Options"));
    EXPECT_EQ(dialog.getControls(0).display->text(), QStringLiteral("Display by Default"));
    EXPECT_EQ(dialog.getControls(0).toolBarBreak->text(), QStringLiteral("Add Tool Bar break"));
    EXPECT_EQ(dialog.minimumWidth(), 480);
}

TEST_F(DocumentEditorOptionsDialogTest, ShowsWhatIsStored)
{
    const auto others = storeOthers();
    DocumentEditorOptionsDialog dialog(nullptr);
    for (const auto& [key, value] : others)
        EXPECT_EQ(Shown(dialog, key).toInt(), value.toInt()) << qPrintable(key);
}

TEST_F(DocumentEditorOptionsDialogTest, SaveWritesAllTwelveKeys)
{
    DocumentEditorOptionsDialog dialog(nullptr);
    press(dialog, QDialogButtonBox::Save);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ExpectStored(Defaults);

    DocumentEditorOptionsDialog again(nullptr);
    // Displays IconToolBar and moves RevisionHistoryDockWidget to the right, flag 2.
    again.getControls(2).display->setChecked(true);
    again.getControls(4).right->setChecked(true);
    press(again, QDialogButtonBox::Save);
    auto expected = Defaults;
    expected["IconToolBarDisplay"] = true;
    expected["RevisionHistoryDockWidgetArea"] = 2;
    ExpectStored(expected);
}

TEST_F(DocumentEditorOptionsDialogTest, ResetThenCancelKeepsWhatWasStored)
{
    const auto others = storeOthers();
    DocumentEditorOptionsDialog dialog(nullptr);
    // Reset shows the defaults without storing them and without closing, so the result stays 0.
    press(dialog, QDialogButtonBox::Reset);
    for (const auto& [key, value] : Defaults)
        EXPECT_EQ(Shown(dialog, key), value) << qPrintable(key);
    EXPECT_EQ(dialog.result(), 0);
    press(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel leaves the stored values other than the defaults untouched.
    ExpectStored(others);
}

TEST_F(DocumentEditorOptionsDialogTest, ResetThenSaveStoresTheDefaults)
{
    storeOthers();
    DocumentEditorOptionsDialog dialog(nullptr);
    press(dialog, QDialogButtonBox::Reset);
    // Save after Reset writes the defaults over every stored value.
    press(dialog, QDialogButtonBox::Save);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ExpectStored(Defaults);
}

// A stored area and what the dialog shows and Save stores for it.
struct AreaCase {
    const char* key;
    int stored;
    // What the dialog shows, and what Save then writes back.
    int shown;
};

class DocumentEditorOptionsAreaTest : public DocumentEditorOptionsDialogTest,
                                      public ::testing::WithParamInterface<AreaCase> {};

TEST_P(DocumentEditorOptionsAreaTest, ShowsTheStoredAreaOrTheGroupsFallback)
{
    const AreaCase& area = GetParam();
    Store(QString::fromLatin1(area.key), area.stored);
    DocumentEditorOptionsDialog dialog(nullptr);
    EXPECT_EQ(Shown(dialog, QString::fromLatin1(area.key)).toInt(), area.shown);
    press(dialog, QDialogButtonBox::Save);
    // The shown value is written back, so an invalid stored area does not survive a Save.
    EXPECT_EQ(Stored().at(QString::fromLatin1(area.key)).toInt(), area.shown);
}

// A single valid flag is shown as stored, top included for the dock widgets. 0, two flags (3 or
// 12), all four (15), -1 and 16 fall back to the key's default: 4 for the tool bars, 8 for
// UrlAttachmentsDockWidget and 1 for RevisionHistoryDockWidget.
INSTANTIATE_TEST_SUITE_P(
    Areas, DocumentEditorOptionsAreaTest,
    ::testing::Values(AreaCase{"StandardToolBarArea", 1, 1}, AreaCase{"StandardToolBarArea", 2, 2},
                      AreaCase{"StandardToolBarArea", 8, 8}, AreaCase{"StandardToolBarArea", 0, 4},
                      AreaCase{"FormattingToolBarArea", 3, 4}, AreaCase{"IconToolBarArea", 15, 4},
                      AreaCase{"IconToolBarArea", 8, 8}, AreaCase{"UrlAttachmentsDockWidgetArea", 4, 4},
                      AreaCase{"UrlAttachmentsDockWidgetArea", 1, 1},
                      AreaCase{"UrlAttachmentsDockWidgetArea", -1, 8},
                      AreaCase{"UrlAttachmentsDockWidgetArea", 16, 8},
                      AreaCase{"RevisionHistoryDockWidgetArea", 2, 2},
                      AreaCase{"RevisionHistoryDockWidgetArea", 8, 8},
                      AreaCase{"RevisionHistoryDockWidgetArea", 4, 4},
                      AreaCase{"RevisionHistoryDockWidgetArea", 0, 1},
                      AreaCase{"RevisionHistoryDockWidgetArea", 12, 1}));

} // namespace
