#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include "messageviewer.h"

// The chain view of the reader and editor windows, with the four content
// filters they place under it: each shows only the messages that may be
// copied, exported to a text or a PDF file, or printed. The window joins the
// boxes to its own slots and reads them when it renders.
class MessageReaderMixin : public MessageViewer {
public:
    MessageReaderMixin();
    ~MessageReaderMixin() override;

protected:
    // Owned by the window whose layout takes them; until then by the mixin.
    QPointer<QLabel> m_filterContentsLabel;
    QPointer<QCheckBox> m_filterContentsCopiedToClipboardCheckBox;
    QPointer<QCheckBox> m_filterContentsExportedToTextFileCheckBox;
    QPointer<QCheckBox> m_filterContentsExportedToPdfFileCheckBox;
    QPointer<QCheckBox> m_filterContentsPrintedCheckBox;
};
