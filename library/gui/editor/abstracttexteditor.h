#pragma once

#include <QAction>
#include <QPointer>
#include <QTextListFormat>

#include "abstracttextreader.h"

class AbstractTextEditorView;
class QMimeData;
class QTextCharFormat;

// The editable text widget of the editor windows: character, paragraph,
// list and table formatting, rules and icons, and cut and paste guarded by
// the window's actions. It belongs to one window, whose Undo, Redo, Cut, Copy
// and Paste actions decide what the context menu, the clipboard keys, drags,
// drops and the selection clipboard may do.
class AbstractTextEditor : public AbstractTextReader {
    Q_OBJECT

public:
    explicit AbstractTextEditor(AbstractTextEditorView* view);
    ~AbstractTextEditor() override;

signals:
    void cursorPositionChanged(const QTextCursor& textCursor);
    void cutBytesToClipboard(unsigned int bytesOut);
    void pasteBytesFromClipboard(unsigned int bytesIn);

public slots:
    virtual void cutToClipboard();
    virtual void pasteFromClipboard();

    void insertHorizontalRuler();
    void insertTextListDisc();
    void insertTextListCircle();
    void insertTextListSquare();
    void insertTextListDecimal();
    void insertTextListUpperAlpha();
    void insertTextListLowerAlpha();
    void insertTextListUpperRoman();
    void insertTextListLowerRoman();
    void insertTextList(QTextListFormat::Style style);
    void formatBold(bool isChecked);
    void formatItalic(bool isChecked);
    void formatUnderline(bool isChecked);
    void formatFont(const QString& qstring);
    void formatFontSize(const QString& qstring);
    void formatFontColor(const QString& qstring);
    void formatIncreaseIndent();
    void formatDecreaseIndent();
    void formatTextListDisc(bool isChecked);
    void formatTextListCircle(bool isChecked);
    void formatTextListSquare(bool isChecked);
    void formatTextListDecimal(bool isChecked);
    void formatTextListUpperAlpha(bool isChecked);
    void formatTextListLowerAlpha(bool isChecked);
    void formatTextListUpperRoman(bool isChecked);
    void formatTextListLowerRoman(bool isChecked);
    void formatTextList(QTextListFormat::Style style);
    void unformatTextList();
    void insertRows();
    void insertColumns();
    void deleteRows();
    void deleteColumns();
    void insertIcon(const QString& iconPath);
    void handleCursorPositionChanged();

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The standard Cut, Copy, Paste and Select All keys trigger the window's
    // actions, the way the menu does, so they are allowed and reported alike.
    void keyPressEvent(QKeyEvent* event) override;
    // Drags, drops, the selection clipboard and middle-click paste reach the
    // clipboard through these rather than through the window's actions, so
    // the window's Copy and Paste permissions are enforced here as well, and
    // whatever comes in is reported here, whichever way it came.
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    bool isCopyAllowed() const;
    bool isPasteAllowed() const;

    AbstractTextEditorView* m_view;

private:
    // The window's actions go before the editor when the window is deleted;
    // anything the toolkit asks of the editor then finds them gone, which
    // allows nothing.
    QPointer<QAction> m_cutAction;
    QPointer<QAction> m_copyAction;
    QPointer<QAction> m_pasteAction;
    QPointer<QAction> m_selectAllAction;

    // The window's action for a standard clipboard key, or null.
    QAction* actionForKey(const QKeyEvent& event) const;

    // The word under the cursor unless text is selected, then the format is
    // merged there and into the format of the text typed next.
    void mergeCharFormat(const QTextCharFormat& format);
};
