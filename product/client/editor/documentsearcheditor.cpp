/*
 * Sets up the document search criterion on the shared search editor: one kind per subject, the
 * translated subject names, and a mode that starts on the document name. Entering a mode refills
 * the predicates.
 */
#include "documentsearcheditor.h"

#include <array>

namespace {

// One entry per Subject value, in enum order and in the order of the subjects list; both dates
// share one kind.
constexpr std::array<AbstractSearchEditor::Kind, 4> Kinds{
    AbstractSearchEditor::Kind::Text, AbstractSearchEditor::Kind::Content, AbstractSearchEditor::Kind::Date,
    AbstractSearchEditor::Kind::Date};

} // namespace

DocumentSearchEditor::DocumentSearchEditor(QWidget* parent) : AbstractSearchEditor(parent)
{
    registerSubjects(Kinds);
    // Built once: every row of every document search shows the same words.
    static const QStringList subjects{tr("DocumentName"), tr("DocumentContent"), tr("DocumentCreationDate"),
                                      tr("DocumentModificationDate")};
    initializeMode();
    addSubjects(subjects);
}

void DocumentSearchEditor::initializeMode()
{
    // Connected before setMode, so that an enterMode emitted for the starting subject reaches
    // fillPredicates.
    connect(m_mode, &Mode::enterMode, this, &DocumentSearchEditor::enterMode);
    m_mode->setMode(DocumentName);
}

void DocumentSearchEditor::enterMode(int mode)
{
    fillPredicates(mode);
}

void DocumentSearchEditor::setSubject(int index)
{
    selectSubject(index, "DocumentSearchEditor");
}

void DocumentSearchEditor::setPredicate(int index)
{
    selectPredicate(index, "AbstractSearchEditor");
}
