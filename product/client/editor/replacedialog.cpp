#include "replacedialog.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ReplaceDialog::ReplaceDialog(QTextEdit& editor, QWidget* parent)
    : SearchDialog(editor, parent)
    , m_replaceWithLabel(new QLabel(tr("ReplaceWith"), this))
    , m_replaceButton(new QPushButton(tr("Replace"), this))
    , m_replaceAllButton(new QPushButton(tr("ReplaceAll"), this))
    , m_replaceWithEdit(new QLineEdit(this))
{
    m_replaceButton->setObjectName(QStringLiteral("replace"));
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAll"));
    m_replaceWithEdit->setObjectName(QStringLiteral("replaceWith"));
    m_replaceButton->setAutoDefault(false);
    m_replaceAllButton->setAutoDefault(false);
    m_replaceWithLabel->setBuddy(m_replaceWithEdit);
    initializeLayout();
    connectSignals();
    connect(m_replaceButton, &QPushButton::clicked, this, &ReplaceDialog::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
}

void ReplaceDialog::initializeLayout()
{
    setWindowTitle(tr("ReplaceDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/find_replace.png")));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(newFindRow());
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    frameLayout->addWidget(line);
    frameLayout->addLayout(
        NewFieldRow(*m_replaceWithLabel, *m_replaceWithEdit, *m_replaceButton, *m_replaceAllButton));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    addOptions(*layout);
}

void ReplaceDialog::replace()
{
    QTextEdit* const target = editor();
    if (target == nullptr)
        return;
    // Only the match Find selected, or a selection that is itself a match, is
    // replaced: any other selection, perhaps made before the dialog opened,
    // is the user's text and stays as it is.
    QTextCursor cursor = target->textCursor();
    if (!isMatch(cursor))
        return;
    cursor.insertText(m_replaceWithEdit->text());
    target->setTextCursor(cursor);
}

void ReplaceDialog::replaceAll()
{
    QTextEdit* const target = editor();
    if (target == nullptr || m_findWhatEdit->text().isEmpty())
        return;
    const QString replacement = m_replaceWithEdit->text();
    // One edit block: one undo step takes the whole pass back, and the view
    // lays the document out once, not after every replacement.
    QTextCursor block(target->document());
    block.beginEditBlock();
    QTextCursor last;
    for (QTextCursor match = findFrom(QTextCursor(target->document())); !match.isNull();
         match = findFrom(match)) {
        // Searching on from the end of the inserted text never finds the
        // replacement again.
        match.insertText(replacement);
        last = match;
    }
    block.endEditBlock();
    if (!last.isNull()) {
        target->setTextCursor(last);
        target->ensureCursorVisible();
    }
}
