/*
 * Lets the user choose, for five editor items, whether each is shown, which area it docks in and
 * whether a tool bar starts a new row. The values are kept in settings under keys built from the
 * Items table. That table drives every loop: the constructor creates only the controls an item
 * has, getLayout places them, and the init functions read the stored values with the table's
 * defaults. Save writes the values back before accepting. Reset only puts the table's defaults
 * into the controls. Items and m_controls share indexes, so entry i of one describes entry i of
 * the other.
 */
#include "documenteditoroptionsdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings.h"

namespace {

// This must match the context given to QT_TRANSLATE_NOOP in Items, or Text finds no translation
// for the group box titles.
const char* const Context = "DocumentEditorOptionsDialog";
// Key appends the item name and the option to this prefix, e.g. "DocumentEditor/Options/" +
// "StandardToolBar" + "Area".
const QString KeyPrefix = QStringLiteral("DocumentEditor/Options/");

// The toolkit's area flags, as the settings store them.
constexpr int LeftArea = 1;
constexpr int RightArea = 2;
constexpr int TopArea = 4;
constexpr int BottomArea = 8;

// What each item stores and its defaults. A stored area outside the four
// flags shows as the item's default area.
struct Item {
    // Both the settings keys and the group box order come from this table. When hasDisplay or
    // hasBreak is false, that control is never created, and nothing is read or stored for that
    // option.
    const char* name;
    const char* title;
    bool hasDisplay;
    bool displayDefault;
    int areaDefault;
    bool hasBreak;
    bool breakDefault;
};

// The index is also the grid position in getLayout: the three tool bars fill row 0 and the two
// dock widgets fill row 1.
const std::array<Item, DocumentEditorOptionsDialog::ItemCount> Items{{
    {"StandardToolBar", QT_TRANSLATE_NOOP("DocumentEditorOptionsDialog", "StandardToolBarGroupBoxTitle"),
     true, true, TopArea, true, false},
    {"FormattingToolBar",
     QT_TRANSLATE_NOOP("DocumentEditorOptionsDialog", "FormattingToolBarGroupBoxTitle"), true, true,
     TopArea, true, true},
    {"IconToolBar", QT_TRANSLATE_NOOP("DocumentEditorOptionsDialog", "IconToolBarGroupBoxTitle"), true,
     false, TopArea, true, false},
    {"UrlAttachmentsDockWidget",
     QT_TRANSLATE_NOOP("DocumentEditorOptionsDialog", "UrlAttachmentsDockWidgetGroupBoxTitle"), true,
     false, BottomArea, false, false},
    {"RevisionHistoryDockWidget",
     QT_TRANSLATE_NOOP("DocumentEditorOptionsDialog", "RevisionHistoryDockWidgetGroupBoxTitle"), false,
     false, LeftArea, false, false},
}};

QString Key(const Item& item, const char* what)
{
    return KeyPrefix + QLatin1String(item.name) + QLatin1String(what);
}

QString Text(const char* key)
{
    return QCoreApplication::translate(Context, key);
}

// Any value other than left, right or top checks bottom, so exactly one of the four buttons ends
// up checked.
void CheckArea(const DocumentEditorOptionsDialog::Controls& controls, int area)
{
    switch (area) {
    case LeftArea:
        controls.left->setChecked(true);
        break;
    case RightArea:
        controls.right->setChecked(true);
        break;
    case TopArea:
        controls.top->setChecked(true);
        break;
    default:
        controls.bottom->setChecked(true);
        break;
    }
}

// The buttons are tested in the order left, right, top; if none of them is checked the result is
// bottom.
int CheckedArea(const DocumentEditorOptionsDialog::Controls& controls)
{
    if (controls.left->isChecked())
        return LeftArea;
    if (controls.right->isChecked())
        return RightArea;
    if (controls.top->isChecked())
        return TopArea;
    return BottomArea;
}

} // namespace

DocumentEditorOptionsDialog::DocumentEditorOptionsDialog(QWidget* parent)
    : QDialog(parent)
    , m_buttonBox(new QDialogButtonBox(
          QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this))
{
    // Every control is created before getLayout and the init functions run, because both walk
    // m_controls. Slots for controls an item lacks stay null.
    for (std::size_t i = 0; i < ItemCount; ++i) {
        Controls& controls = m_controls[i];
        if (Items[i].hasDisplay)
            controls.display = new QCheckBox(tr("DisplayCheckBox"), this);
        controls.left = new QRadioButton(tr("LeftAreaRadioButton"), this);
        controls.right = new QRadioButton(tr("RightAreaRadioButton"), this);
        controls.top = new QRadioButton(tr("TopAreaRadioButton"), this);
        controls.bottom = new QRadioButton(tr("BottomAreaRadioButton"), this);
        if (Items[i].hasBreak)
            controls.toolBarBreak = new QCheckBox(tr("BreakCheckBox"), this);
    }
    setWindowTitle(tr("DocumentEditorOptionsDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document_text.png")));
    setMinimumWidth(480);
    // The layout must come before initAreaOptions. Until getLayout moves each item's radio buttons
    // into their own group box, all twenty are children of the dialog and exclude each other.
    // Checking one item's area would then uncheck every other item's area.
    setLayout(getLayout());
    initDisplayOptions();
    initAreaOptions();
    initBreakOptions();
    // Save carries the accept role, so it reaches the slot that stores the values and then
    // accepts.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &DocumentEditorOptionsDialog::accepted);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked fires for every button in the box. Reset has the reset role, which emits neither
    // accepted nor rejected, so the dialog stays open after a reset.
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &DocumentEditorOptionsDialog::clicked);
}

QGridLayout* DocumentEditorOptionsDialog::getLayout()
{
    auto* layout = new QGridLayout;
    for (std::size_t i = 0; i < ItemCount; ++i) {
        const Controls& controls = m_controls[i];
        // Each group box makes its four area buttons exclude each other.
        auto* box = new QGroupBox(Text(Items[i].title), this);
        auto* column = new QVBoxLayout(box);
        for (QWidget* control : std::initializer_list<QWidget*>{controls.display, controls.left, controls.right,
                                                                controls.top, controls.bottom,
                                                                controls.toolBarBreak}) {
            if (control != nullptr)
                column->addWidget(control);
        }
        column->addStretch();
        // With three columns per row, i = 3 lands at row 1, column 0 and i = 4 at row 1, column 1.
        // The button box spans all three columns of row 2.
        layout->addWidget(box, int(i / 3), int(i % 3));
    }
    layout->addWidget(m_buttonBox, 2, 0, 1, 3);
    // The long option texts must never be cut off when the dialog opens.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    return layout;
}

void DocumentEditorOptionsDialog::initDisplayOptions()
{
    Settings settings;
    for (std::size_t i = 0; i < ItemCount; ++i) {
        if (m_controls[i].display != nullptr)
            m_controls[i].display->setChecked(
                settings.value(Key(Items[i], "Display"), Items[i].displayDefault).toBool());
    }
}

void DocumentEditorOptionsDialog::initAreaOptions()
{
    Settings settings;
    for (std::size_t i = 0; i < ItemCount; ++i) {
        // A stored value that is not a number converts to 0, which then fails the check below. A
        // combination such as 3 (left and right together) also fails. Both fall back to the item's
        // default area.
        int area = settings.value(Key(Items[i], "Area"), Items[i].areaDefault).toInt();
        if (area != LeftArea && area != RightArea && area != TopArea && area != BottomArea)
            area = Items[i].areaDefault;
        CheckArea(m_controls[i], area);
    }
}

void DocumentEditorOptionsDialog::initBreakOptions()
{
    Settings settings;
    for (std::size_t i = 0; i < ItemCount; ++i) {
        if (m_controls[i].toolBarBreak != nullptr)
            m_controls[i].toolBarBreak->setChecked(
                settings.value(Key(Items[i], "Break"), Items[i].breakDefault).toBool());
    }
}

void DocumentEditorOptionsDialog::saveDisplayOptions()
{
    Settings settings;
    for (std::size_t i = 0; i < ItemCount; ++i) {
        if (m_controls[i].display != nullptr)
            settings.setValue(Key(Items[i], "Display"), m_controls[i].display->isChecked());
    }
}

void DocumentEditorOptionsDialog::saveAreaOptions()
{
    Settings settings;
    // The area is stored for every item, unlike display and break, which are stored only for items
    // that have those controls.
    for (std::size_t i = 0; i < ItemCount; ++i)
        settings.setValue(Key(Items[i], "Area"), CheckedArea(m_controls[i]));
}

void DocumentEditorOptionsDialog::saveBreakOptions()
{
    Settings settings;
    for (std::size_t i = 0; i < ItemCount; ++i) {
        if (m_controls[i].toolBarBreak != nullptr)
            settings.setValue(Key(Items[i], "Break"), m_controls[i].toolBarBreak->isChecked());
    }
}

// Only the controls change here. The settings keep their old values until Save, so Cancel after
// Reset leaves them untouched.
void DocumentEditorOptionsDialog::reset()
{
    for (std::size_t i = 0; i < ItemCount; ++i) {
        if (m_controls[i].display != nullptr)
            m_controls[i].display->setChecked(Items[i].displayDefault);
        CheckArea(m_controls[i], Items[i].areaDefault);
        if (m_controls[i].toolBarBreak != nullptr)
            m_controls[i].toolBarBreak->setChecked(Items[i].breakDefault);
    }
}

void DocumentEditorOptionsDialog::accepted()
{
    // The values are stored before accept, so they are already written when the caller's exec
    // returns.
    saveDisplayOptions();
    saveAreaOptions();
    saveBreakOptions();
    accept();
}

void DocumentEditorOptionsDialog::rejected()
{
    reject();
}

void DocumentEditorOptionsDialog::clicked(QAbstractButton* button)
{
    // The clicked button is compared with the Reset button by pointer; Save and Cancel fall
    // through without effect.
    if (button == m_buttonBox->button(QDialogButtonBox::Reset))
        reset();
}
