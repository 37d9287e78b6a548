#include "messagereadermixin.h"

#include "linguist.h"
#include "textdocument.h"
#include "textreader.h"

namespace {

template <class Widget>
void DeleteUnlessAdopted(QPointer<Widget>& widget)
{
    if (widget != nullptr && widget->parent() == nullptr)
        delete widget.data();
}

} // namespace

MessageReaderMixin::MessageReaderMixin()
    : m_filterContentsLabel(new QLabel(Linguist::tr("FilterContentsLabel")))
    , m_filterContentsCopiedToClipboardCheckBox(new QCheckBox(Linguist::tr("FilterContentsCopiedToClipboard")))
    , m_filterContentsExportedToTextFileCheckBox(new QCheckBox(Linguist::tr("FilterContentsExportedToTextFile")))
    , m_filterContentsExportedToPdfFileCheckBox(new QCheckBox(Linguist::tr("FilterContentsExportedToPdfFile")))
    , m_filterContentsPrintedCheckBox(new QCheckBox(Linguist::tr("FilterContentsPrinted")))
{
    // The document is the reader's child, so that the pictures and style
    // sheets a stored body names are loaded through the reader's guard.
    m_textReader->setDocument(new TextDocument(m_textReader));
    m_textReader->setReadOnly(true);
    // Nothing can be selected, and so copied, until the window allows it.
    m_textReader->setTextInteractionFlags(Qt::NoTextInteraction);
}

MessageReaderMixin::~MessageReaderMixin()
{
    DeleteUnlessAdopted(m_filterContentsLabel);
    DeleteUnlessAdopted(m_filterContentsCopiedToClipboardCheckBox);
    DeleteUnlessAdopted(m_filterContentsExportedToTextFileCheckBox);
    DeleteUnlessAdopted(m_filterContentsExportedToPdfFileCheckBox);
    DeleteUnlessAdopted(m_filterContentsPrintedCheckBox);
}
