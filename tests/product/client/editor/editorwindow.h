/*
 * Test doubles for the editor windows. ProbeEditor makes the document editor's protected clipboard
 * hooks public so tests can call them. EditorWindow builds a TextEditorView around it the way
 * derived windows do. It places the editor, runs each menu and toolbar set-up step, joins cut,
 * copy and paste to the editor, and exposes its toolbars, boxes, menus and actions while counting
 * close events.
 */
#pragma once

#include <vector>

#include <QCloseEvent>
#include <QMimeData>
#include <QToolButton>

#include "documenteditor.h"
#include "texteditorview.h"

namespace editortest {

// The document editor as the editor windows build it, with the toolkit's
// clipboard hooks open to tests.
class ProbeEditor : public DocumentEditor {
public:
    using DocumentEditor::DocumentEditor;
    using DocumentEditor::canInsertFromMimeData;
    using DocumentEditor::createMimeDataFromSelection;
    using DocumentEditor::insertFromMimeData;
};

// An editor window as the document and message windows will derive it: the
// editor in the central area, every set-up step in the documented order and
// the clipboard actions joined to the editor.
class EditorWindow : public TextEditorView<ProbeEditor> {
public:
    EditorWindow()
    {
        // m_editor belongs to the base class, which is fully constructed before this body runs, so
        // the editor exists here.
        setCentralWidget(m_editor);
        initializeFileMenu();
        initializeEditMenu();
        initializeViewMenu();
        initializeTableMenu();
        initializeInsertMenu();
        initializeFormatMenu();
        initializeToolsMenu();
        initializeStandardToolBar();
        initializeFormattingToolBar();
        initializeIconToolBar();
        // What the document and message windows do through their own slots.
        connect(m_cutAction, &QAction::triggered, m_editor, &AbstractTextEditor::cutToClipboard);
        connect(m_copyAction, &QAction::triggered, m_editor, &AbstractTextReader::copyToClipboard);
        connect(m_pasteAction, &QAction::triggered, m_editor, &AbstractTextEditor::pasteFromClipboard);
    }

    ProbeEditor* editor() const { return m_editor; }
    QToolBar* formattingToolBar() const { return m_formattingToolBar; }
    QToolBar* iconToolBar() const { return m_iconToolBar; }
    QToolBar* standardToolBar() const { return m_standardToolBar; }
    QComboBox* fontNameBox() const { return m_fontNameComboBox; }
    QComboBox* fontSizeBox() const { return m_fontSizeComboBox; }
    QComboBox* fontColorBox() const { return m_fontColorComboBox; }
    QComboBox* iconGroupBox() const { return m_iconGroupComboBox; }
    QComboBox* iconSizeBox() const { return m_iconSizeComboBox; }
    QToolButton* iconSelectionButton() const { return m_iconSelectionToolButton; }
    const std::array<QToolButton*, IconMemoryCount>& iconMemoryButtons() const
    {
        return m_iconMemoryToolButtons;
    }

    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* insertMenu() const { return m_insertMenu; }
    QMenu* formatMenu() const { return m_formatMenu; }
    QMenu* tableMenu() const { return m_tableMenu; }
    QMenu* toolsMenu() const { return m_toolsMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }

    // The 50 actions in the order of the frame's action table.
    std::vector<QAction*> actionsInOrder() const
    {
        // There are 17 single actions, then the insert list actions, then 4 more, then the format
        // list actions, then 13 more. The total is 50 only when the two arrays hold 16 between
        // them.
        std::vector<QAction*> all{m_undoAction,          m_redoAction,         m_cutAction,
                                  m_copyAction,          m_pasteAction,        m_selectAllAction,
                                  m_findAction,          m_replaceAction,      m_boldAction,
                                  m_italicAction,        m_underlineAction,    m_alignLeftAction,
                                  m_alignCenterAction,   m_alignRightAction,   m_alignJustifyAction,
                                  m_increaseIndentAction, m_decreaseIndentAction};
        all.insert(all.end(), m_insertTextListActions.begin(), m_insertTextListActions.end());
        all.insert(all.end(), {m_insertHorizontalRulerAction, m_insertTableAction,
                               m_insertPictureAction, m_noTextListAction});
        all.insert(all.end(), m_formatTextListActions.begin(), m_formatTextListActions.end());
        all.insert(all.end(), {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction,
                               m_deleteRowsAction, m_deleteColumnsAction, m_saveAction,
                               m_closeAction, m_exportToTextFileAction, m_exportToPdfFileAction,
                               m_printAction, m_printPreviewAction, m_checkSpellingAction,
                               m_aboutAction});
        return all;
    }

    // Counted before the base handler runs, so a close event the base ignores is still counted.
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        // The base handler still decides whether the window actually closes.
        TextEditorView<ProbeEditor>::closeEvent(event);
    }
};

} // namespace editortest
