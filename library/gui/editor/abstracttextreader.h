#pragma once

#include <QTextEdit>

#include "resourceguard.h"

class QFocusEvent;
class QMimeData;
class QMouseEvent;
class QPrinter;

// The root of every rich-text view, editable or not: find, export to a text
// or PDF file, print, print preview and copy. Each export, print and copy
// reports the size of the text concerned (UTF-16 code units), which the host
// window turns into an audit request.
class AbstractTextReader : public QTextEdit {
    Q_OBJECT

public:
    explicit AbstractTextReader(QWidget* parent);
    ~AbstractTextReader() override;

    bool getCopyAvailable() const { return m_copyAvailable; }

signals:
    void focusIn(QFocusEvent* focusEvent);
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    void copyBytesToClipboard(unsigned int bytesOut);
    // An export went whole into this file.
    void fileWritten(const QString& fileName);

public slots:
    // Each concrete reader runs its own find dialog over itself.
    virtual void findText() = 0;
    virtual void exportToTextFile(const QString& pathName);
    virtual void exportToPdfFile(const QString& pathName);
    virtual void print(const QString& fileName);
    virtual void printPreview(const QString& fileName);
    virtual void copyToClipboard();
    virtual void updateCopyAvailable(bool yes);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A selection dragged out leaves the view as a copy does: the drag is
    // reported once it is over, unless it was dropped back into this view.
    void mouseMoveEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    // Whether this is what the drag under way out of this view carries: a
    // drop of it onto the view itself moves text within it.
    bool isOwnDrag(const QMimeData* source) const;
    void markOwnDragDropped() { m_dragDroppedHere = true; }
    // Stored text comes from other users: a picture or style sheet it names
    // is read only from an ordinary file, never from a device or a pipe that
    // would never end or never answer.
    QVariant loadResource(int type, const QUrl& name) override;

    // A size as the signals carry it, cut to 32 bits.
    static unsigned int SizeOut(qsizetype size);

private:
    // What a printer that has printed this widget received: only the
    // selection when the user chose that range.
    unsigned int printedSize(const QPrinter& printer) const;
    // Whether the printer took its pages; warns the user when it did not.
    bool reportPrinterResult(const QPrinter& printer, const QString& title);
    // A reader its window has disabled (the key's session ended while a file
    // or print dialog was open) prints and exports nothing more.
    bool textMayLeave() const;

    bool m_copyAvailable = false;
    // What the text shown has loaded of what it names.
    utils::StoredResources m_resources;

    // Set while the toolkit handles a mouse move, the only time it starts a
    // drag; what the drag carries and its size, until the drag is over.
    bool m_inMouseMove = false;
    mutable const QMimeData* m_dragData = nullptr;
    mutable qsizetype m_dragSize = 0;
    bool m_dragDroppedHere = false;
};
