#pragma once

#include <array>
#include <cstdint>

#include <QTextCharFormat>
#include <QTextCursor>

#include "abstractviewwindow.h"

class QActionGroup;
class QComboBox;
class QFontComboBox;
class QToolBar;
class QToolButton;

// The frame of every window that edits rich text: the actions of the File,
// Edit, Insert, Format, Table and Tools menus, the Insert, Format and Table
// menus, the standard and formatting tool bars with the font name, size and
// colour boxes, the place of the icon tool bar, the switching of all of it at
// once, and the controls that follow the text cursor. The editor itself is
// joined to the frame by TextEditorView.
class AbstractTextEditorView : public AbstractViewWindow {
    Q_OBJECT

public:
    explicit AbstractTextEditorView(QWidget* parent = nullptr);
    ~AbstractTextEditorView() override;

    // The actions the editor consults for its context menu, its clipboard
    // keys and what may pass through drags, drops and the selection.
    QAction* getUndoAction() const { return m_undoAction; }
    QAction* getRedoAction() const { return m_redoAction; }
    QAction* getCutAction() const { return m_cutAction; }
    QAction* getCopyAction() const { return m_copyAction; }
    QAction* getPasteAction() const { return m_pasteAction; }
    QAction* getSelectAllAction() const { return m_selectAllAction; }

    void initializeFileMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();

signals:
    void setAlignment(Qt::Alignment alignment);
    void insertIcon(const QString& iconPath);

public slots:
    void formatAlignment(QAction* action);
    void currentCharFormatChanged(const QTextCharFormat& textCharFormat);
    void cursorPositionChanged(const QTextCursor& textCursor);
    void toolbars(bool b);

    virtual void initializeEditMenu();
    virtual void initializeInsertMenu();
    virtual void initializeFormatMenu();
    virtual void initializeTableMenu();
    virtual void initializeFormattingToolBar();
    virtual void initializeIconToolBar();
    virtual void setToolBarsEnabled(bool b);
    virtual void setActionsEnabled(bool b);
    virtual void setIconMemoryToolButtonsEnabled(bool b);

    void iconGroupChanged(int index);
    void iconSizeChanged(int index);
    void iconSelectionTriggered(QAction* action);
    void iconSelectionClicked(bool checked);
    void iconMemoryToolButtonTriggered(QAction* action);

public:
    // The list styles in the order of the Insert menu's list actions and of
    // the Format menu's list actions after No Text List.
    static constexpr std::size_t TextListCount = 8;
    // The last different icons inserted, kept for one-click reuse.
    static constexpr std::size_t IconMemoryCount = 10;

protected:
    QToolBar* m_formattingToolBar;
    QToolBar* m_iconToolBar;
    QFontComboBox* m_fontNameComboBox;
    QComboBox* m_fontSizeComboBox;
    QActionGroup* m_alignmentActionGroup;
    QActionGroup* m_indentActionGroup;
    QActionGroup* m_textListActionGroup;
    QComboBox* m_fontColorComboBox;

    QAction* m_undoAction;
    QAction* m_redoAction;
    QAction* m_cutAction;
    QAction* m_copyAction;
    QAction* m_pasteAction;
    QAction* m_selectAllAction;
    QAction* m_findAction;
    QAction* m_replaceAction;
    QAction* m_boldAction;
    QAction* m_italicAction;
    QAction* m_underlineAction;
    QAction* m_alignLeftAction;
    QAction* m_alignCenterAction;
    QAction* m_alignRightAction;
    QAction* m_alignJustifyAction;
    QAction* m_increaseIndentAction;
    QAction* m_decreaseIndentAction;

    QMenu* m_insertMenu;
    QMenu* m_formatMenu;
    QMenu* m_tableMenu;
    QAction* m_insertMenuAction;
    QAction* m_formatMenuAction;
    QAction* m_tableMenuAction;

    // Circle, Disc, Square, Decimal, UpperAlpha, LowerAlpha, UpperRoman,
    // LowerRoman.
    std::array<QAction*, TextListCount> m_insertTextListActions;
    QAction* m_insertHorizontalRulerAction;
    QAction* m_insertTableAction;
    QAction* m_insertPictureAction;
    QAction* m_noTextListAction;
    std::array<QAction*, TextListCount> m_formatTextListActions;
    QAction* m_insertRowsAction;
    QAction* m_insertColumnsAction;
    QAction* m_setColumnWidthAction;
    QAction* m_deleteRowsAction;
    QAction* m_deleteColumnsAction;
    QAction* m_saveAction;
    QAction* m_closeAction;
    QAction* m_exportToTextFileAction;
    QAction* m_exportToPdfFileAction;
    QAction* m_printAction;
    QAction* m_printPreviewAction;
    QAction* m_checkSpellingAction;
    QAction* m_aboutAction;

    QComboBox* m_iconGroupComboBox;
    QComboBox* m_iconSizeComboBox;
    QToolButton* m_iconSelectionToolButton;
    std::uint32_t m_iconMemoryIndex = 0;
    std::array<QToolButton*, IconMemoryCount> m_iconMemoryToolButtons;

private:
    void selectFontSize(const QFont& font);
    void selectFontColor(const QColor& color);
    void checkTextList(const QTextCursor& textCursor);
};
