/*
 * Sets up the message search criterion on the shared search editor: one kind per subject, the
 * translated subject names, and a mode that starts on the sender. Entering a mode refills the
 * predicates.
 */
#include "messagesearcheditor.h"

#include <array>

namespace {

// One entry per Subject value, in enum order and in the order of the subjects list: sender and
// subject share one kind, as do both dates.
constexpr std::array<AbstractSearchEditor::Kind, 5> Kinds{
    AbstractSearchEditor::Kind::Text, AbstractSearchEditor::Kind::Text, AbstractSearchEditor::Kind::Content,
    AbstractSearchEditor::Kind::Date, AbstractSearchEditor::Kind::Date};

} // namespace

MessageSearchEditor::MessageSearchEditor(QWidget* parent) : AbstractSearchEditor(parent)
{
    registerSubjects(Kinds);
    // Built once: every row of every message search shows the same words.
    static const QStringList subjects{tr("MessageFrom"), tr("MessageSubject"), tr("MessageContent"),
                                      tr("MessageCreationDate"), tr("MessageModificationDate")};
    initializeMode();
    addSubjects(subjects);
}

void MessageSearchEditor::initializeMode()
{
    // Connected before setMode, so that an enterMode emitted for the starting subject reaches
    // fillPredicates.
    connect(m_mode, &Mode::enterMode, this, &MessageSearchEditor::enterMode);
    m_mode->setMode(MessageFrom);
}

void MessageSearchEditor::enterMode(int mode)
{
    fillPredicates(mode);
}

void MessageSearchEditor::setSubject(int index)
{
    selectSubject(index, "MessageSearchEditor");
}

void MessageSearchEditor::setPredicate(int index)
{
    selectPredicate(index, "MessageSearchEditor");
}
