/*
 * Builds the editor window's menus, toolbars and actions, and keeps them in step with the text
 * under the cursor. The constructor creates every action, menu and toolbar, but leaves the
 * formatting and icon bars hidden. The initialize steps then add separators, tips, shortcuts and
 * menu positions, and fill and show the bars. While editing, cursorPositionChanged copies the
 * cursor's font, size, colour, alignment, list style and table state into the controls, with the
 * boxes' signals blocked so that nothing is reformatted. The icon bar inserts the chosen icon
 * through insertIcon and remembers recent choices on a ring of buttons.
 */
#include "abstracttexteditorview.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

#include "icons.h"
#include "textdocument.h"
#include "utils.h"

namespace {

// Translation context for the keys only this window uses; Shared is the context passed for the
// common edit and close keys.
const char* const Context = "AbstractTextEditorView";
const char* const Shared = "Linguist";

// Resource path of a 32×32 icon: "undo" gives ":icons/32x32/undo.png", and
// "dark_grey/list_style_bullets" gives ":icons/32x32/dark_grey/list_style_bullets.png".
QString Icon(const char* name)
{
    return QStringLiteral(":icons/32x32/") + QLatin1String(name) + QStringLiteral(".png");
}

// The key and icon of each list action, in the order of the Insert menu and
// of the Format menu after No Text List, with the style each stands for.
struct TextList {
    const char* key;
    const char* icon;
    QTextListFormat::Style style;
};

// Index i of this table is also the index into m_insertTextListActions and
// m_formatTextListActions, and checkTextList maps a list style back to that index. Reordering the
// entries reorders both menus and the checked action together.
const std::array<TextList, AbstractTextEditorView::TextListCount> TextLists{{
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListCircle"), "list_style_bullets",
     QTextListFormat::ListCircle},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListDisc"), "dark_grey/list_style_bullets",
     QTextListFormat::ListDisc},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListSquare"),
     "blue_dark_grey/list_style_bullets", QTextListFormat::ListSquare},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListDecimal"), "list_style_numbered",
     QTextListFormat::ListDecimal},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListUpperAlpha"),
     "green_dark_grey/list_style_numbered", QTextListFormat::ListUpperAlpha},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListLowerAlpha"),
     "orange_dark_grey/list_style_numbered", QTextListFormat::ListLowerAlpha},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListUpperRoman"),
     "green_dark_grey/list_style_roman", QTextListFormat::ListUpperRoman},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "TextListLowerRoman"),
     "orange_dark_grey/list_style_roman", QTextListFormat::ListLowerRoman},
}};

// The colours of the colour box, by the names the editor reads as colours.
const std::array<const char*, 11> ColorNames{"Black",      "Dark Red",   "Red",   "Orange",
                                             "Yellow",     "Light Green", "Green", "Light Blue",
                                             "Blue",       "Dark Blue",  "Purple"};

// Shared factory for the window's actions: a null icon name gives an empty icon path, and a null
// menu leaves the action out of every menu.
QAction* Make(QObject* parent, const char* context, const char* key, const char* icon = nullptr,
              QMenu* menu = nullptr)
{
    return AbstractViewWindow::makeAction(parent, context, key,
                                          icon != nullptr ? Icon(icon) : QString(), menu);
}

// Returns the action it was given, so a group member can be created and stored in one member
// initializer.
QAction* InGroup(QActionGroup* group, QAction* action)
{
    group->addAction(action);
    return action;
}

// The bar's name bears no mnemonic; the View menu's entry for it does.
void NameBar(QToolBar& bar, const QString& text)
{
    bar.setWindowTitle(utils::WithoutMnemonic(text));
    bar.toggleViewAction()->setText(text);
}

// An empty tool tip keeps whatever tool tip the action already has; only the status tip is always
// replaced.
void SetTips(QAction* action, const QString& statusTip, const QString& toolTip = {})
{
    action->setStatusTip(statusTip);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
}

} // namespace

// Every action, menu and bar is parented to the window, a toolbar or an action group, so Qt
// deletes them with the window. The combo boxes are children of their toolbars until those
// toolbars take them in their set-up steps.
AbstractTextEditorView::AbstractTextEditorView(QWidget* parent)
    : AbstractViewWindow(parent)
    , m_formattingToolBar(new QToolBar(this))
    , m_iconToolBar(new QToolBar(this))
    , m_fontNameComboBox(new QFontComboBox(m_formattingToolBar))
    , m_fontSizeComboBox(new QComboBox(m_formattingToolBar))
    , m_alignmentActionGroup(new QActionGroup(this))
    , m_indentActionGroup(new QActionGroup(this))
    , m_textListActionGroup(new QActionGroup(this))
    , m_fontColorComboBox(new QComboBox(m_formattingToolBar))
    , m_undoAction(Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Undo"), "undo", m_editMenu))
    , m_redoAction(Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Redo"), "redo", m_editMenu))
    , m_cutAction(Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Cut"), "cut", m_editMenu))
    , m_copyAction(Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Copy"), "copy", m_editMenu))
    , m_pasteAction(
          Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Paste"), "clipboard_paste", m_editMenu))
    , m_selectAllAction(
          Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "SelectAll"), nullptr, m_editMenu))
    , m_findAction(
          Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Find"), "magnifying_glass", m_editMenu))
    , m_replaceAction(Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "Replace"),
                           nullptr, m_editMenu))
    , m_boldAction(Make(m_formattingToolBar, Context,
                        QT_TRANSLATE_NOOP("AbstractTextEditorView", "Bold"), "font_style_bold"))
    , m_italicAction(Make(m_formattingToolBar, Context,
                          QT_TRANSLATE_NOOP("AbstractTextEditorView", "Italic"), "font_style_italics"))
    , m_underlineAction(Make(m_formattingToolBar, Context,
                             QT_TRANSLATE_NOOP("AbstractTextEditorView", "Underline"),
                             "font_style_underline"))
    , m_alignLeftAction(InGroup(m_alignmentActionGroup,
                                Make(m_alignmentActionGroup, Context,
                                     QT_TRANSLATE_NOOP("AbstractTextEditorView", "AlignLeft"),
                                     "text_align_left")))
    , m_alignCenterAction(InGroup(m_alignmentActionGroup,
                                  Make(m_alignmentActionGroup, Context,
                                       QT_TRANSLATE_NOOP("AbstractTextEditorView", "AlignCenter"),
                                       "text_align_center")))
    , m_alignRightAction(InGroup(m_alignmentActionGroup,
                                 Make(m_alignmentActionGroup, Context,
                                      QT_TRANSLATE_NOOP("AbstractTextEditorView", "AlignRight"),
                                      "text_align_right")))
    , m_alignJustifyAction(InGroup(m_alignmentActionGroup,
                                   Make(m_alignmentActionGroup, Context,
                                        QT_TRANSLATE_NOOP("AbstractTextEditorView", "AlignJustify"),
                                        "text_align_justified")))
    , m_increaseIndentAction(InGroup(m_indentActionGroup,
                                     Make(m_indentActionGroup, Context,
                                          QT_TRANSLATE_NOOP("AbstractTextEditorView", "IncreaseIndent"),
                                          "indent_increase")))
    , m_decreaseIndentAction(InGroup(m_indentActionGroup,
                                     Make(m_indentActionGroup, Context,
                                          QT_TRANSLATE_NOOP("AbstractTextEditorView", "DecreaseIndent"),
                                          "indent_decrease")))
    // Children of the window, so that they go with it.
    , m_insertMenu(new QMenu(tr("Insert"), this))
    , m_formatMenu(new QMenu(tr("Format"), this))
    , m_tableMenu(new QMenu(tr("Table"), this))
    , m_insertMenuAction(menuBar()->addMenu(m_insertMenu))
    , m_formatMenuAction(menuBar()->addMenu(m_formatMenu))
    , m_tableMenuAction(menuBar()->addMenu(m_tableMenu))
    , m_iconGroupComboBox(new QComboBox(m_iconToolBar))
    , m_iconSizeComboBox(new QComboBox(m_iconToolBar))
    , m_iconSelectionToolButton(new QToolButton(m_iconToolBar))
{
    // The memory buttons exist from here on, so setActionsEnabled and the icon slots can use them
    // before initializeIconToolBar places them on the bar.
    for (QToolButton*& button : m_iconMemoryToolButtons)
        button = new QToolButton(m_iconToolBar);
    // The editor hands these keys to the same actions (see its keyPressEvent).
    m_cutAction->setShortcuts(QKeySequence::Cut);
    m_copyAction->setShortcuts(QKeySequence::Copy);
    m_pasteAction->setShortcuts(QKeySequence::Paste);
    m_selectAllAction->setShortcuts(QKeySequence::SelectAll);
    // Placed by their set-up steps; until then they are no part of the window.
    m_formattingToolBar->hide();
    m_iconToolBar->hide();
    m_formattingToolBar->addAction(m_boldAction);
    m_formattingToolBar->addAction(m_italicAction);
    m_formattingToolBar->addAction(m_underlineAction);

    // Insert-menu list actions are plain commands: they belong to no group and are never
    // checkable, unlike their Format-menu twins below.
    for (std::size_t i = 0; i < TextListCount; ++i)
        m_insertTextListActions[i] = Make(this, Context, TextLists[i].key, TextLists[i].icon, m_insertMenu);
    m_insertHorizontalRulerAction =
        Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "InsertHorizontalRuler"),
             "code_line", m_insertMenu);
    m_insertTableAction = Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "InsertTable"),
                               "table", m_insertMenu);
    m_insertPictureAction =
        Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "InsertPicture"),
             "photo_landscape", m_insertMenu);
    // No Text List and the eight list styles share one group, so checkTextList checking one of
    // them unchecks the rest.
    m_noTextListAction = InGroup(
        m_textListActionGroup, Make(m_textListActionGroup, Context,
                                    QT_TRANSLATE_NOOP("AbstractTextEditorView", "NoTextList"), "text"));
    for (std::size_t i = 0; i < TextListCount; ++i) {
        m_formatTextListActions[i] = InGroup(
            m_textListActionGroup, Make(m_textListActionGroup, Context, TextLists[i].key, TextLists[i].icon));
    }
    m_insertRowsAction = Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "InsertRows"),
                              "table_selection_row", m_tableMenu);
    m_insertColumnsAction =
        Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "InsertColumns"),
             "table_selection_column", m_tableMenu);
    m_setColumnWidthAction = Make(
        this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "SetColumnWidth"), nullptr, m_tableMenu);
    m_deleteRowsAction = Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "DeleteRows"),
                              nullptr, m_tableMenu);
    m_deleteColumnsAction = Make(
        this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "DeleteColumns"), nullptr, m_tableMenu);
    m_saveAction = Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "Save"), "floppy_disk",
                        m_fileMenu);
    m_closeAction = Make(this, Shared, QT_TRANSLATE_NOOP("Linguist", "Close"), nullptr, m_fileMenu);
    m_exportToTextFileAction =
        Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "ExportToTextFile"), nullptr,
             m_fileMenu);
    m_exportToPdfFileAction = Make(
        this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "ExportToPdfFile"), nullptr, m_fileMenu);
    m_printAction = Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "Print"), "printer",
                         m_fileMenu);
    m_printPreviewAction = Make(
        this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "PrintPreview"), nullptr, m_fileMenu);
    m_checkSpellingAction =
        Make(this, Context, QT_TRANSLATE_NOOP("AbstractTextEditorView", "CheckSpelling"), "spellcheck",
             m_toolsMenu);
    // Close is wired here rather than in initializeFileMenu, so it closes the window even if the
    // file menu is never set up.
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    m_aboutAction = addAboutAction();
}

AbstractTextEditorView::~AbstractTextEditorView() = default;

// Each insertSeparator goes before an action that the constructor already put in the file menu.
// The steps only add separators, tips, menu icons and shortcuts; they never add or move actions.
void AbstractTextEditorView::initializeFileMenu()
{
    m_saveAction->setIconVisibleInMenu(true);
    m_saveAction->setStatusTip(tr("SaveStatusTip"));
    m_fileMenu->insertSeparator(m_closeAction);
    m_fileMenu->insertSeparator(m_exportToTextFileAction);
    m_exportToTextFileAction->setStatusTip(tr("ExportToTextFileStatusTip"));
    m_exportToPdfFileAction->setStatusTip(tr("ExportToPdfFileStatusTip"));
    m_fileMenu->insertSeparator(m_printAction);
    m_printAction->setIconVisibleInMenu(true);
    m_printAction->setStatusTip(tr("PrintStatusTip"));
    m_printPreviewAction->setStatusTip(tr("PrintPreviewStatusTip"));
    m_closeAction->setStatusTip(tr("CloseStatusTip"));
    m_saveAction->setShortcuts(QKeySequence::Save);
    m_printAction->setShortcuts(QKeySequence::Print);
    m_closeAction->setShortcuts(QKeySequence::Close);
}

// Menu icons are shown for the actions that have icons; Select All and Replace were made without
// one.
void AbstractTextEditorView::initializeEditMenu()
{
    for (QAction* action : {m_undoAction, m_redoAction, m_cutAction, m_copyAction, m_pasteAction,
                            m_findAction})
        action->setIconVisibleInMenu(true);
    m_undoAction->setStatusTip(tr("UndoStatusTip"));
    m_redoAction->setStatusTip(tr("RedoStatusTip"));
    m_editMenu->insertSeparator(m_cutAction);
    m_cutAction->setStatusTip(tr("CutStatusTip"));
    m_copyAction->setStatusTip(tr("CopyStatusTip"));
    m_pasteAction->setStatusTip(tr("PasteStatusTip"));
    m_editMenu->insertSeparator(m_selectAllAction);
    m_selectAllAction->setStatusTip(tr("SelectAllStatusTip"));
    m_editMenu->insertSeparator(m_findAction);
    m_findAction->setStatusTip(tr("FindStatusTip"));
    m_replaceAction->setStatusTip(tr("ReplaceStatusTip"));
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_redoAction->setShortcuts(QKeySequence::Redo);
    m_findAction->setShortcuts(QKeySequence::Find);
    m_replaceAction->setShortcuts(QKeySequence::Replace);
}

void AbstractTextEditorView::initializeViewMenu()
{
}

void AbstractTextEditorView::initializeTableMenu()
{
    // The Table menu was added at the end of the bar by the constructor; this moves it to just
    // before the Tools menu.
    menuBar()->insertAction(m_toolsMenuAction, m_tableMenuAction);
    m_tableMenu->insertSeparator(m_deleteRowsAction);
}

void AbstractTextEditorView::initializeInsertMenu()
{
    // Insert goes right before Table. initializeFormatMenu also places Format right before Table,
    // so calling Insert's step first gives Insert, Format, Table.
    menuBar()->insertAction(m_tableMenuAction, m_insertMenuAction);
    m_insertMenu->insertSeparator(m_insertHorizontalRulerAction);
}

void AbstractTextEditorView::initializeFormatMenu()
{
    menuBar()->insertAction(m_tableMenuAction, m_formatMenuAction);
    // Makes sure the group is exclusive, so exactly one list entry, or No Text List, shows as
    // checked.
    m_textListActionGroup->setExclusive(true);
    m_noTextListAction->setCheckable(true);
    for (QAction* action : m_formatTextListActions)
        action->setCheckable(true);
    // The bold, italic and underline shortcuts are set here, not in the formatting bar's step, so
    // they work even when that bar is never built.
    m_boldAction->setShortcuts(QKeySequence::Bold);
    m_italicAction->setShortcuts(QKeySequence::Italic);
    m_underlineAction->setShortcuts(QKeySequence::Underline);
    m_formatMenu->addActions({m_boldAction, m_italicAction, m_underlineAction});
    m_formatMenu->addSeparator();
    m_formatMenu->addActions(m_alignmentActionGroup->actions());
    m_formatMenu->addSeparator();
    m_formatMenu->addAction(m_noTextListAction);
    m_formatMenu->addSeparator();
    // The indent actions are not in the Format menu; they are reachable only from the formatting
    // bar.
    for (QAction* action : m_formatTextListActions)
        m_formatMenu->addAction(action);
}

void AbstractTextEditorView::initializeToolsMenu()
{
    m_checkSpellingAction->setIconVisibleInMenu(true);
    m_checkSpellingAction->setStatusTip(tr("CheckSpellingStatusTip"));
}

void AbstractTextEditorView::initializeStandardToolBar()
{
    // The base step comes first, since it provides m_standardToolBar, which this step names and
    // fills.
    AbstractViewWindow::initializeStandardToolBar();
    m_saveAction->setToolTip(tr("SaveToolTip"));
    m_printAction->setToolTip(tr("PrintToolTip"));
    m_undoAction->setToolTip(tr("UndoToolTip"));
    m_redoAction->setToolTip(tr("RedoToolTip"));
    m_cutAction->setToolTip(tr("CutToolTip"));
    m_copyAction->setToolTip(tr("CopyToolTip"));
    m_pasteAction->setToolTip(tr("PasteToolTip"));
    NameBar(*m_standardToolBar, tr("Standard"));
    m_standardToolBar->addAction(m_saveAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_printAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addActions({m_undoAction, m_redoAction});
    m_standardToolBar->addSeparator();
    m_standardToolBar->addActions({m_cutAction, m_copyAction, m_pasteAction});
}

void AbstractTextEditorView::initializeFormattingToolBar()
{
    // A throwaway document with no parent supplies the default font, which presets the font name
    // and size boxes before any text exists.
    const QFont documentFont = TextDocument(nullptr).defaultFont();

    for (QAction* action : {m_boldAction, m_italicAction, m_underlineAction, m_alignLeftAction,
                            m_alignCenterAction, m_alignRightAction, m_alignJustifyAction})
        action->setCheckable(true);
    SetTips(m_boldAction, tr("FormatBoldStatusTip"), tr("FormatBoldToolTip"));
    SetTips(m_italicAction, tr("FormatItalicStatusTip"), tr("FormatItalicToolTip"));
    SetTips(m_underlineAction, tr("FormatUnderlineStatusTip"), tr("FormatUnderlineToolTip"));
    SetTips(m_alignLeftAction, tr("FormatAlignLeftStatusTip"), tr("FormatAlignLeftToolTip"));
    SetTips(m_alignCenterAction, tr("FormatAlignCenterStatusTip"), tr("FormatAlignCenterToolTip"));
    SetTips(m_alignRightAction, tr("FormatAlignRightStatusTip"), tr("FormatAlignRightToolTip"));
    SetTips(m_alignJustifyAction, tr("FormatAlignJustifyStatusTip"), tr("FormatAlignJustifyToolTip"));

    // Setting up the boxes is no choice of the user's and formats nothing.
    const QSignalBlocker nameBlocker(m_fontNameComboBox);
    const QSignalBlocker sizeBlocker(m_fontSizeComboBox);
    const QSignalBlocker colorBlocker(m_fontColorComboBox);

    // Limits the font list to fonts for Latin script, both proportional and monospaced.
    m_fontNameComboBox->setWritingSystem(QFontDatabase::Latin);
    m_fontNameComboBox->setFontFilters(QFontComboBox::ProportionalFonts
                                       | QFontComboBox::MonospacedFonts);
    m_fontNameComboBox->setToolTip(tr("FontNameToolTip"));
    m_fontNameComboBox->setObjectName(QStringLiteral("FontName"));
    m_fontNameComboBox->setEditable(false);
    m_fontNameComboBox->setCurrentFont(documentFont);

    m_fontColorComboBox->setToolTip(tr("FontColorToolTip"));
    m_fontColorComboBox->setObjectName(QStringLiteral("FontColor"));
    m_fontColorComboBox->setEditable(false);

    // Clearing first keeps the size list from holding each size twice if this step runs again.
    m_fontSizeComboBox->clear();
    for (const int size : QFontDatabase::standardSizes())
        m_fontSizeComboBox->addItem(QString::number(size));
    m_fontSizeComboBox->setToolTip(tr("FontSizeToolTip"));
    m_fontSizeComboBox->setObjectName(QStringLiteral("FontSize"));
    m_fontSizeComboBox->setEditable(false);
    // If the font's point size is not a standard size, findText returns -1 and the box shows no
    // size. A font set only in pixels reports point size -1 and does the same.
    selectFontSize(documentFont);

    m_fontColorComboBox->clear();
    // Each swatch is as large as the box's icons and is filled with the colour that its own text
    // parses to. selectFontColor parses the same text, so a name that QColor cannot read gives a
    // swatch that never matches the cursor.
    const QSize swatch = m_fontColorComboBox->iconSize();
    for (const char* name : ColorNames) {
        const QString text = QLatin1String(name);
        QPixmap pixmap(swatch);
        pixmap.fill(QColor::fromString(text));
        m_fontColorComboBox->addItem(QIcon(pixmap), text);
    }

    NameBar(*m_formattingToolBar, tr("FormattingToolbar"));
    m_formattingToolBar->setObjectName(QStringLiteral("FormattingToolBar"));
    m_formattingToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_formattingToolBar->addWidget(m_fontNameComboBox);
    m_formattingToolBar->addWidget(m_fontSizeComboBox);
    m_formattingToolBar->addSeparator();
    m_formattingToolBar->addActions(m_alignmentActionGroup->actions());
    m_formattingToolBar->addSeparator();
    // Not exclusive, so the two indent buttons act as separate commands instead of one switch.
    m_indentActionGroup->setExclusive(false);
    m_formattingToolBar->addActions(m_indentActionGroup->actions());
    m_formattingToolBar->addSeparator();
    m_formattingToolBar->addWidget(m_fontColorComboBox);

    // UniqueConnection keeps a repeated set-up from connecting formatAlignment twice and emitting
    // each alignment twice.
    connect(m_alignmentActionGroup, &QActionGroup::triggered, this,
            &AbstractTextEditorView::formatAlignment, Qt::UniqueConnection);
    // A row of its own: beside the standard bar its colour box would not fit
    // a window of the smallest size.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_formattingToolBar);
    m_formattingToolBar->show();
}

void AbstractTextEditorView::initializeIconToolBar()
{
    // Tips are set before the content::icons helpers fill the group box, size box and button at
    // the end of this step.
    m_iconGroupComboBox->setToolTip(tr("IconGroup"));
    m_iconSizeComboBox->setToolTip(tr("IconSize"));
    m_iconSelectionToolButton->setToolTip(tr("IconSelection"));
    // A click on the button inserts; only its arrow opens the list.
    m_iconSelectionToolButton->setPopupMode(QToolButton::MenuButtonPopup);

    m_iconToolBar->addWidget(m_iconGroupComboBox);
    m_iconToolBar->addSeparator();
    m_iconToolBar->addWidget(m_iconSizeComboBox);
    m_iconToolBar->addSeparator();
    m_iconToolBar->addWidget(m_iconSelectionToolButton);
    m_iconToolBar->addSeparator();
    for (QToolButton* button : m_iconMemoryToolButtons)
        m_iconToolBar->addWidget(button);
    m_iconToolBar->addSeparator();

    m_iconToolBar->setObjectName(QStringLiteral("IconToolBar"));
    NameBar(*m_iconToolBar, tr("IconToolbar"));
    m_iconToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // A row of its own below the standard and formatting bars.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_iconToolBar);
    m_iconToolBar->show();

    content::icons::InitIconGroupComboBox(m_iconGroupComboBox);
    content::icons::InitIconSizeComboBox(m_iconSizeComboBox, content::icons::Group::Action);
    content::icons::InitIconSelectionToolButton(m_iconSelectionToolButton, content::icons::Group::Action,
                                                content::icons::Size::Px24);

    // activated fires only on a user's choice, so the helpers filling the boxes above call neither
    // slot.
    connect(m_iconGroupComboBox, &QComboBox::activated, this, &AbstractTextEditorView::iconGroupChanged);
    connect(m_iconSizeComboBox, &QComboBox::activated, this, &AbstractTextEditorView::iconSizeChanged);
    connect(m_iconSelectionToolButton, &QToolButton::triggered, this,
            &AbstractTextEditorView::iconSelectionTriggered);
    connect(m_iconSelectionToolButton, &QToolButton::clicked, this,
            &AbstractTextEditorView::iconSelectionClicked);
    for (QToolButton* button : m_iconMemoryToolButtons)
        connect(button, &QToolButton::triggered, this, &AbstractTextEditorView::iconMemoryToolButtonTriggered);
}

// The group's id is stored as item data. A group that icons::IsValid rejects at 24 pixels changes
// nothing; any other group refills the size box and the selection list, starting at 24 pixels.
void AbstractTextEditorView::iconGroupChanged(int index)
{
    const auto group = static_cast<content::icons::Group>(m_iconGroupComboBox->itemData(index).toInt());
    if (!content::icons::IsValid(group, content::icons::Size::Px24))
        return;
    content::icons::InitIconSizeComboBox(m_iconSizeComboBox, group);
    content::icons::InitIconSelectionToolButton(m_iconSelectionToolButton, group, content::icons::Size::Px24);
}

// Keeps the current group and rebuilds only the selection list at the newly chosen size.
void AbstractTextEditorView::iconSizeChanged(int index)
{
    const auto size = static_cast<content::icons::Size>(m_iconSizeComboBox->itemData(index).toInt());
    const auto group = static_cast<content::icons::Group>(m_iconGroupComboBox->currentData().toInt());
    content::icons::InitIconSelectionToolButton(m_iconSelectionToolButton, group, size);
}

// The chosen entry becomes the button's face, so a later click on the button body
// (iconSelectionClicked) inserts that same icon.
void AbstractTextEditorView::iconSelectionTriggered(QAction* action)
{
    m_iconSelectionToolButton->setDefaultAction(action);
}

// Inserts the button's current icon, whose path is the action's data, and remembers it on the
// memory buttons unless a button already holds that path. New paths fill the buttons in turn,
// modulo IconMemoryCount. With three buttons, the fourth new icon replaces the first button's icon
// and the fifth replaces the second's.
void AbstractTextEditorView::iconSelectionClicked(bool)
{
    QAction* selected = m_iconSelectionToolButton->defaultAction();
    if (selected == nullptr)
        return;
    const QString path = selected->data().toString();
    emit insertIcon(path);
    for (QToolButton* button : m_iconMemoryToolButtons) {
        if (button->defaultAction() != nullptr && button->defaultAction()->data().toString() == path)
            return;
    }
    QToolButton* slot = m_iconMemoryToolButtons[m_iconMemoryIndex % IconMemoryCount];
    // The button's previous action was made by this slot and parented to the window, so it must be
    // deleted here. On a button that holds nothing yet, this deletes null, which does nothing.
    delete slot->defaultAction();
    // A copy owned by the window, so the remembered icon survives the selection list being rebuilt
    // when the group or size changes.
    auto* remembered = new QAction(selected->icon(), selected->text(), this);
    remembered->setData(path);
    slot->setDefaultAction(remembered);
    // The default action set its own text as tip; the file's name says more.
    slot->setToolTip(QFileInfo(path).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')));
    // Advances only when a new icon was stored; a duplicate or a click with nothing chosen leaves
    // the ring as it was.
    ++m_iconMemoryIndex;
}

// A memory button emits triggered with its default action when clicked. A null action gives an
// empty QVariant, which cannot convert to a string, so nothing is inserted.
void AbstractTextEditorView::iconMemoryToolButtonTriggered(QAction* action)
{
    const QVariant data = action != nullptr ? action->data() : QVariant();
    if (data.canConvert<QString>())
        emit insertIcon(data.toString());
}

// Disabling also hides the bars, unlike toolbars(), which only shows or hides them.
void AbstractTextEditorView::setToolBarsEnabled(bool b)
{
    for (QToolBar* bar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar}) {
        bar->setEnabled(b);
        bar->setVisible(b);
    }
}

// Turns every editing command and box on or off together. Close and About are not in the list, so
// a read-only window can still be closed.
void AbstractTextEditorView::setActionsEnabled(bool b)
{
    QList<QAction*> actions{m_saveAction,
                            m_exportToTextFileAction,
                            m_exportToPdfFileAction,
                            m_printAction,
                            m_printPreviewAction,
                            m_undoAction,
                            m_redoAction,
                            m_cutAction,
                            m_copyAction,
                            m_pasteAction,
                            m_selectAllAction,
                            m_findAction,
                            m_replaceAction,
                            m_insertHorizontalRulerAction,
                            m_insertPictureAction,
                            m_insertTableAction};
    actions.append(QList<QAction*>(m_insertTextListActions.begin(), m_insertTextListActions.end()));
    actions.append({m_boldAction, m_italicAction, m_underlineAction, m_alignLeftAction,
                    m_alignCenterAction, m_alignRightAction, m_alignJustifyAction, m_noTextListAction});
    actions.append(QList<QAction*>(m_formatTextListActions.begin(), m_formatTextListActions.end()));
    // The table commands are switched here with everything else, but the next
    // cursorPositionChanged sets them again from whether the cursor is in a table.
    actions.append({m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction,
                    m_deleteRowsAction, m_deleteColumnsAction, m_checkSpellingAction,
                    // Indenting changes the text like every other format: a
                    // window that may not edit must not indent either.
                    m_increaseIndentAction, m_decreaseIndentAction});
    for (QAction* action : actions)
        action->setEnabled(b);
    m_fontNameComboBox->setEnabled(b);
    m_fontColorComboBox->setEnabled(b);
    m_fontSizeComboBox->setEnabled(b);
    m_iconGroupComboBox->setEnabled(b);
    m_iconSizeComboBox->setEnabled(b);
    m_iconSelectionToolButton->setEnabled(b);
    setIconMemoryToolButtonsEnabled(b);
}

void AbstractTextEditorView::setIconMemoryToolButtonsEnabled(bool b)
{
    for (QToolButton* button : m_iconMemoryToolButtons)
        button->setEnabled(b);
}

// Only visibility changes; each bar keeps its enabled state, unlike setToolBarsEnabled.
void AbstractTextEditorView::toolbars(bool b)
{
    m_standardToolBar->setVisible(b);
    m_formattingToolBar->setVisible(b);
    m_iconToolBar->setVisible(b);
}

// Maps the group's action to the alignment sent through setAlignment; any other action sends
// nothing. Centre uses AlignHCenter, the horizontal flag.
void AbstractTextEditorView::formatAlignment(QAction* action)
{
    if (action == m_alignLeftAction)
        emit setAlignment(Qt::AlignLeft);
    else if (action == m_alignCenterAction)
        emit setAlignment(Qt::AlignHCenter);
    else if (action == m_alignRightAction)
        emit setAlignment(Qt::AlignRight);
    else if (action == m_alignJustifyAction)
        emit setAlignment(Qt::AlignJustify);
}

void AbstractTextEditorView::currentCharFormatChanged(const QTextCharFormat& textCharFormat)
{
    const QFont font = textCharFormat.font();
    // Anything heavier than Medium shows as bold: DemiBold does, Medium itself does not. Both
    // italic and oblique show as italic.
    m_boldAction->setChecked(font.weight() > QFont::Medium);
    m_italicAction->setChecked(font.style() != QFont::StyleNormal);
    m_underlineAction->setChecked(font.underline());
}

void AbstractTextEditorView::cursorPositionChanged(const QTextCursor& textCursor)
{
    const QTextCharFormat charFormat = textCursor.charFormat();
    const QTextBlockFormat blockFormat = textCursor.blockFormat();
    const QFont font = charFormat.font();

    // Following the cursor is no choice of the user's: it must not format
    // the text the cursor is on.
    const QSignalBlocker nameBlocker(m_fontNameComboBox);
    const QSignalBlocker sizeBlocker(m_fontSizeComboBox);
    const QSignalBlocker colorBlocker(m_fontColorComboBox);
    m_fontNameComboBox->setCurrentFont(font);
    selectFontSize(font);
    currentCharFormatChanged(charFormat);

    // A block with no alignment set lays out from the left, so Left is checked for it.
    Qt::Alignment alignment = blockFormat.alignment();
    if (alignment == Qt::Alignment())
        alignment = Qt::AlignLeft;
    // The flags are tested in this order, so a value that also carries non-horizontal flags, such
    // as AlignLeft with AlignAbsolute, still checks the matching button.
    if (alignment & Qt::AlignLeft)
        m_alignLeftAction->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_alignCenterAction->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_alignRightAction->setChecked(true);
    else if (alignment & Qt::AlignJustify)
        m_alignJustifyAction->setChecked(true);

    // Only a foreground colour equal to one of the box's named colours selects an entry; any other
    // colour leaves the box on its previous entry.
    selectFontColor(charFormat.foreground().color());

    // Rows and columns change the text as much as a new table does: in a
    // window that does not let the user insert tables, the cursor entering
    // one must not open the table commands.
    const bool tableCommands = textCursor.currentTable() != nullptr && m_insertTableAction->isEnabled();
    for (QAction* action : {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction,
                            m_deleteRowsAction, m_deleteColumnsAction})
        action->setEnabled(tableCommands);

    // Runs last and is not covered by the blockers; it only checks actions, and no checked action
    // formats anything.
    checkTextList(textCursor);
}

void AbstractTextEditorView::selectFontSize(const QFont& font)
{
    // findText returns -1 for a size the list lacks, and index -1 leaves the box with no size
    // shown.
    m_fontSizeComboBox->setCurrentIndex(m_fontSizeComboBox->findText(QString::number(font.pointSize())));
}

void AbstractTextEditorView::selectFontColor(const QColor& color)
{
    // The first entry whose text parses to the same colour wins; no match keeps the current entry.
    for (int i = 0; i < m_fontColorComboBox->count(); ++i) {
        if (QColor::fromString(m_fontColorComboBox->itemText(i)) == color) {
            m_fontColorComboBox->setCurrentIndex(i);
            return;
        }
    }
}

void AbstractTextEditorView::checkTextList(const QTextCursor& textCursor)
{
    // The cursor's list style picks the Format-menu action at the same index in TextLists. No
    // list, or a style the table lacks, checks No Text List instead.
    if (const QTextList* list = textCursor.currentList()) {
        const QTextListFormat::Style style = list->format().style();
        for (std::size_t i = 0; i < TextListCount; ++i) {
            if (TextLists[i].style == style) {
                m_formatTextListActions[i]->setChecked(true);
                return;
            }
        }
    }
    m_noTextListAction->setChecked(true);
}
