/*
 * Lets the user choose between a document's current revision and one earlier revision, fetching
 * the earlier ones from the server only when Previous Revision is checked. The constructor builds
 * the widgets and registers the wizard fields. Toggling the current-revision button either hides
 * and empties the list or fills it through InitializeRevisionHistoryListWidget. When filling
 * yields nothing, the page falls back to the current revision, so the list is shown only while it
 * holds at least one item. The radio choice and the list selection both emit completeChanged, and
 * isComplete reads them both.
 */
#include "selectrevisionwizardpage.h"

#include <string>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

#include "dbtimestamp.h"
#include "directrequest.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "revisionhistorylistwidget.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

namespace {

// Asks the server for every revision of the document and lists each one
// whose start reads as a timestamp, in the server's order. False when
// nothing could be listed: the round trip failed, the reply did not parse or
// it held no usable revision.
bool InitializeRevisionHistoryListWidget(RevisionHistoryListWidget* list, int documentId)
{
    // Cleared first so that a second fill, after toggling back and forth, does not append
    // duplicates. It also leaves the list empty when the request fails, which the count check
    // below turns into false.
    list->clear();
    brel::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    // The period runs from the minimum to the maximum timestamp so that no revision is left out
    // because of its system period.
    request.mutable_sys_period()->set_from(DbTimestamp::m_MinTimestamp);
    request.mutable_sys_period()->set_to(DbTimestamp::m_MaxTimestamp);
    brel::data::SelectDocumentReply reply;
    // The revisions the body carries decide, whatever the error codes say.
    if (utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectDocument, common::SelectDocumentRevisions,
                                                         request, reply)
            .succeeded()) {
        const QIcon icon(QStringLiteral(":icons/32x32/document_empty_clock_back.png"));
        for (const brel::data::Document& document : reply.document()) {
            const std::string& start = document.sys_period().from();
            // A start that does not parse drops only its own revision, not the whole list.
            const DbTimestamp timestamp(start);
            if (!timestamp.isValid())
                continue;
            auto* item = new QListWidgetItem(icon, QString::fromStdString(timestamp.toLocalRfcString(DbTimestamp::TimeZonePtr())));
            item->setToolTip(QString::fromStdString(timestamp.toLocalDisplayString(DbTimestamp::TimeZonePtr())));
            // The server's own start string is kept under Qt::UserRole, beside the localized label
            // and tooltip.
            item->setData(Qt::UserRole, QString::fromStdString(start));
            list->addItem(item);
        }
    }
    // Also reached when the request failed, since the clear above left the list empty.
    if (list->count() == 0)
        return false;
    list->scrollToTop();
    // Preselecting the first row makes the page complete as soon as the list appears. That row is
    // the first revision in the server's order.
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    return true;
}

} // namespace

SelectRevisionWizardPage::SelectRevisionWizardPage(QWidget* parent, int documentId)
    : QWizardPage(parent)
    , m_documentId(documentId)
    , m_currentButton(new QRadioButton(this))
    , m_previousButton(new QRadioButton(this))
    , m_revisionList(new RevisionHistoryListWidget(this))
{
    initializeWindow();
    initializeWidgets();
}

void SelectRevisionWizardPage::initializeWindow()
{
    setTitle(tr("SelectRevisionWizardPageTitle"));
    setSubTitle(tr("SelectRevisionWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/document_empty_clock_back.png")));
}

void SelectRevisionWizardPage::initializeWidgets()
{
    m_currentButton->setObjectName(QStringLiteral("currentRevision"));
    m_previousButton->setObjectName(QStringLiteral("previousRevision"));
    m_revisionList->setObjectName(QStringLiteral("revisions"));
    m_currentButton->setText(tr("CurrentRevision"));
    m_previousButton->setText(tr("PreviousRevision"));
    // Current is the default, so the list starts hidden and the page starts complete.
    m_currentButton->setChecked(true);
    m_revisionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_revisionList->hide();
    registerField(QStringLiteral("currentRevision"), m_currentButton);
    registerField(QStringLiteral("previousRevision"), m_previousButton);
    // These two fields read the named properties of the revision list rather than its default
    // property, so they follow what is selected there.
    registerField(QStringLiteral("revisionDateTime"), m_revisionList, "revisionDateTime");
    registerField(QStringLiteral("revisionSysStart"), m_revisionList, "revisionSysStart");
    auto* separator = new QLabel(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_currentButton);
    layout->addWidget(m_previousButton);
    layout->addWidget(separator);
    layout->addWidget(m_revisionList);
    // Both buttons share this page as parent and are auto-exclusive. Checking Previous therefore
    // unchecks Current, which fires this slot with false.
    connect(m_currentButton, &QRadioButton::toggled, this, &SelectRevisionWizardPage::toggleCurrentRevision);
    connect(m_currentButton, &QRadioButton::toggled, this, &QWizardPage::completeChanged);
    // A change of selection can flip isComplete, so the wizard is told to recheck it.
    connect(m_revisionList, &QListWidget::itemSelectionChanged, this, &QWizardPage::completeChanged);
}

QListWidgetItem* SelectRevisionWizardPage::revisionHistoryListWidgetItem() const
{
    const QList<QListWidgetItem*> selected = m_revisionList->selectedItems();
    // The list is single-selection, so there is at most one item to return.
    return selected.isEmpty() ? nullptr : selected.front();
}

void SelectRevisionWizardPage::cleanupPage() {}

bool SelectRevisionWizardPage::isComplete() const
{
    // Complete with Current checked, or with any revision selected.
    return m_currentButton->isChecked() || revisionHistoryListWidgetItem() != nullptr;
}

bool SelectRevisionWizardPage::validatePage()
{
    return isComplete();
}

void SelectRevisionWizardPage::toggleCurrentRevision(bool state)
{
    // Dropping the items here makes the next switch to Previous fetch them afresh.
    if (state) {
        m_revisionList->hide();
        m_revisionList->clear();
        return;
    }
    if (InitializeRevisionHistoryListWidget(m_revisionList, m_documentId)) {
        m_revisionList->show();
        m_revisionList->setFocus();
    } else {
        m_revisionList->hide();
        // Re-checking Current fires toggled(true), which reenters this slot to hide and clear the
        // list. Previous ends up unchecked.
        m_currentButton->setChecked(true);
        m_currentButton->setFocus();
    }
}
