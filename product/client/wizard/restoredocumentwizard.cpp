/*
 * Guides the user through restoring a deleted document. The pages are an introduction, a page
 * listing documents deleted within a chosen time range with the revisions of the one clicked, an
 * optional page for browsing to a target folder, and a confirmation. The select-document page
 * jumps straight to confirmation when the original folder is chosen and to the folder page
 * otherwise. Pages pass results through three dynamic wizard properties, document,
 * documentFolderId and documentFolderName, which the select-document page resets before filling
 * and the confirmation page checks before showing or finishing. Each server lookup goes through
 * SendDirectly and is judged by its error codes.
 */
#include "restoredocumentwizard.h"

#include <algorithm>
#include <map>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QDateTime>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "clock.h"
#include "dbtimestamp.h"
#include "directrequest.h"
#include "documentrevisiondialog.h"
#include "itemtype.h"
#include "linguist.h"
#include "opcode.h"
#include "prompter.h"
#include "registry.h"
#include "windowplacement.h"
#include "replyjudgement.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "utils.h"
#include "wizardpages.h"

namespace {

// Pages are set with fixed ids so that nextId can skip the folder page; the select-document page
// takes id 1.
constexpr int IntroductionPageId = 0;
constexpr int SelectFolderPageId = 2;
constexpr int ConfirmationPageId = 3;
// Used both for the date editors' display and by ToDbText, which formats the UTC time this way
// before DbTimestamp parses it.
constexpr char DateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
constexpr char RecycleIcon[] = ":icons/32x32/recycle.png";

// The database text of a local editor time, in UTC.
std::string ToDbText(const QDateTime& local)
{
    // The editor's local time is converted to UTC first, so the range sent to the server is in UTC
    // whatever the user's zone.
    return DbTimestamp(local.toUTC().toString(QString::fromLatin1(DateTimeFormat)).toStdString()).toDbString();
}

QString LocalText(const std::string& dbText)
{
    const DbTimestamp timestamp(dbText);
    // Unparsable database text gives an empty string, so the cell or list item shows no time.
    return timestamp.isValid() ? QString::fromStdString(timestamp.toLocalDbString(DbTimestamp::TimeZonePtr()))
                               : QString();
}

// "Now" to the second, in local time, as the clock gives it.
QDateTime Now()
{
    // total_seconds drops any fraction, so the editors and the range bounds hold whole seconds.
    const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    const qint64 seconds = (utils::Clock::universalTime() - epoch).total_seconds();
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime();
}

brel::data::Document ItemDocument(const QVariant& value)
{
    return utils::GetVariantRecord<brel::data::Document>(value);
}

bool CarriesDocument(const QVariant& value)
{
    // Only an exact Document metatype counts; an empty variant or any other type gives false,
    // which guards each ItemDocument call below.
    return value.metaType() == QMetaType::fromType<brel::data::Document>();
}

} // namespace

// ---- the wizard ----

RestoreDocumentWizard::RestoreDocumentWizard(QWidget* parent)
    : QWizard(parent)
    , m_documentFolderId(DbId::m_NullId)
{
    setWindowTitle(tr("RestoreDocumentWizardTitle"));
    setWindowIcon(QIcon(QString::fromLatin1(RecycleIcon)));
    setMinimumSize(1280, 720);
    // On a screen of that size the frame alone would push Back, Next and
    // Cancel off its bottom.
    utils::FitToScreen(*this);
    setWizardStyle(QWizard::ModernStyle);
    setPage(IntroductionPageId, new RestoreDocumentIntroductionWizardPage(this));
    setPage(1, new RestoreDocumentSelectDocumentWizardPage(this));
    setPage(SelectFolderPageId, new RestoreDocumentSelectFolderWizardPage(this));
    setPage(ConfirmationPageId, new RestoreDocumentConfirmationWizardPage(this));
}

void RestoreDocumentWizard::setDocumentFolderId(DbId folderId)
{
    if (static_cast<int>(m_documentFolderId) != static_cast<int>(folderId))
        m_documentFolderId = folderId;
}

void RestoreDocumentWizard::setDocumentFolderName(const QString& name)
{
    if (m_documentFolderName != name)
        m_documentFolderName = name;
}

// Returns the one folder with this id, or a default Folder when the exchange fails or the reply
// holds any other count. Callers treat an empty folder name as "no such folder".
brel::data::Folder RestoreDocumentWizard::GetFolder(int folderId)
{
    brel::data::SelectFolderRequest request;
    request.set_folder_id(folderId);
    brel::data::SelectFolderReply reply;
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectFolder, request, reply).succeeded() || reply.folder_size() != 1)
        return brel::data::Folder();
    return reply.folder(0);
}

namespace {

// Whether any live document of the folder passes the test; false when the
// exchange fails.
template <class Test>
bool AnyDocumentOfFolder(int folderId, Test test)
{
    brel::data::SelectDocumentRequest request;
    request.set_document_folder_id(folderId);
    brel::data::SelectDocumentReply reply;
    return utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocument, request, reply).succeeded()
           && std::any_of(reply.document().begin(), reply.document().end(), test);
}

} // namespace

bool RestoreDocumentWizard::IsFolderParentOfDocumentName(int folderId, const std::string& name)
{
    return AnyDocumentOfFolder(folderId, [&](const brel::data::Document& d) { return d.document_name() == name; });
}

bool RestoreDocumentWizard::IsFolderParentOfDocument(int folderId, int documentId)
{
    return AnyDocumentOfFolder(folderId,
                               [&](const brel::data::Document& d) { return d.document_id() == documentId; });
}

// The home folder id is the user_folder_id of the session's user in the registry; no server
// exchange is made.
int RestoreDocumentWizard::HomeFolderId()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_folder_id();
}

// ---- introduction ----

RestoreDocumentIntroductionWizardPage::RestoreDocumentIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("RestoreDocumentIntroductionWizardPageTitle"));
    setSubTitle(tr("RestoreDocumentIntroductionWizardPageSubTitle"));
    setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_recycle.png")));
    setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(RecycleIcon)));
}

// ---- choosing the document ----

RestoreDocumentSelectDocumentWizardPage::RestoreDocumentSelectDocumentWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_fromDateTimeEdit(new QDateTimeEdit(this))
    , m_toDateTimeEdit(new QDateTimeEdit(this))
    , m_documentsTableWidget(new QTableWidget(0, 2, this))
    , m_revisionsListWidget(new QListWidget(this))
    , m_originalFolderRadioButton(new QRadioButton(tr("OriginalFolder"), this))
    , m_selectedFolderRadioButton(new QRadioButton(tr("SelectedFolder"), this))
{
    setTitle(tr("RestoreDocumentSelectDocumentWizardPageTitle"));
    setSubTitle(tr("RestoreDocumentSelectDocumentWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(RecycleIcon)));
    m_fromDateTimeEdit->setObjectName(QStringLiteral("fromDateTimeEdit"));
    m_toDateTimeEdit->setObjectName(QStringLiteral("toDateTimeEdit"));
    m_documentsTableWidget->setObjectName(QStringLiteral("documentsTableWidget"));
    m_revisionsListWidget->setObjectName(QStringLiteral("revisionsListWidget"));
    m_originalFolderRadioButton->setObjectName(QStringLiteral("originalFolderRadioButton"));
    m_selectedFolderRadioButton->setObjectName(QStringLiteral("selectedFolderRadioButton"));

    // Neither editor can go past the moment the page was built, and the range opens as the last
    // day.
    const QDateTime now = Now();
    for (QDateTimeEdit* edit : {m_fromDateTimeEdit, m_toDateTimeEdit}) {
        edit->setMaximumDateTime(now);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QString::fromLatin1(DateTimeFormat));
    }
    m_fromDateTimeEdit->setDateTime(now.addDays(-1));
    m_toDateTimeEdit->setDateTime(now);
    connect(m_fromDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &RestoreDocumentSelectDocumentWizardPage::fromDateTimeChanged);
    connect(m_toDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &RestoreDocumentSelectDocumentWizardPage::toDateTimeChanged);

    m_documentsTableWidget->setHorizontalHeaderLabels({tr("TableWidgetHeader1"), tr("TableWidgetHeader2")});
    m_documentsTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are filled with sorting off so that insertRow does not reorder them midway;
    // initializePage sorts once by name after filling.
    m_documentsTableWidget->setSortingEnabled(false);
    m_documentsTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_documentsTableWidget->verticalHeader()->hide();
    m_revisionsListWidget->setSortingEnabled(false);
    connect(m_documentsTableWidget, &QTableWidget::itemClicked, this,
            &RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetItemClicked);
    connect(m_revisionsListWidget, &QListWidget::itemDoubleClicked, this,
            &RestoreDocumentSelectDocumentWizardPage::revisionsListWidgetItemDoubleClicked);
    // Selecting or dropping a revision changes whether Next is allowed.
    connect(m_revisionsListWidget, &QListWidget::itemSelectionChanged, this, &QWizardPage::completeChanged);

    registerField(QStringLiteral("fromDateTimeEdit"), m_fromDateTimeEdit);
    registerField(QStringLiteral("toDateTimeEdit"), m_toDateTimeEdit);
    // For a QListWidget the wizard's default field property is currentRow, so this field holds an
    // index, not a record.
    registerField(QStringLiteral("revisionsListWidget"), m_revisionsListWidget);
    registerField(QStringLiteral("originalFolderRadioButton"), m_originalFolderRadioButton);
    registerField(QStringLiteral("selectedFolderRadioButton"), m_selectedFolderRadioButton);
    // Both radio buttons end up in the same group box and are auto-exclusive, so the original
    // button's toggled signal also reports every change of the selected one.
    connect(m_originalFolderRadioButton, &QRadioButton::toggled, this, &QWizardPage::completeChanged);

    auto* search = new QGroupBox(tr("SearchGroupBox"), this);
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->addWidget(new QLabel(tr("SearchGroupLabel"), search));
    searchLayout->addWidget(m_fromDateTimeEdit);
    searchLayout->addWidget(new QLabel(tr("SearchGroupConjunctionLabel"), search));
    searchLayout->addWidget(m_toDateTimeEdit);
    searchLayout->addStretch();
    auto* document = new QGroupBox(tr("DocumentGroupBox"), this);
    auto* documentLayout = new QHBoxLayout(document);
    // The documents take seven parts of the width and the revisions three.
    documentLayout->addWidget(m_documentsTableWidget, 7);
    documentLayout->addWidget(m_revisionsListWidget, 3);
    auto* folder = new QGroupBox(tr("DocumentFolderGroupBox"), this);
    auto* folderLayout = new QVBoxLayout(folder);
    folderLayout->addWidget(m_originalFolderRadioButton);
    folderLayout->addWidget(m_selectedFolderRadioButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(document);
    layout->addWidget(folder);
}

void RestoreDocumentSelectDocumentWizardPage::initializePage()
{
    // Everything shown depends on the range, so the table, revisions, folder choice and cached
    // original folder are reset before the lookup. A failed lookup leaves them empty.
    m_documentsTableWidget->clearContents();
    m_documentsTableWidget->setRowCount(0);
    m_revisionsListWidget->clear();
    m_originalFolderRadioButton->setEnabled(true);
    m_originalFolderRadioButton->setChecked(true);
    m_selectedFolderRadioButton->setEnabled(true);
    m_originalFolderExists = false;
    m_originalFolder.Clear();

    brel::data::SelectDocumentRequest request;
    // Deleted documents are asked for within the editors' range, with both bounds as UTC database
    // text.
    request.set_select_deleted_documents(true);
    request.mutable_sys_period()->set_from(ToDbText(m_fromDateTimeEdit->dateTime()));
    request.mutable_sys_period()->set_to(ToDbText(m_toDateTimeEdit->dateTime()));
    brel::data::SelectDocumentReply reply;
    // An empty list would read as "nothing was deleted".
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocument, request, reply).succeeded()) {
        utils::Prompter::warning(this, title(), tr("DeletedDocumentsNotReadEr"));
        return;
    }
    fillTable(reply.document());
    // Sorted once, ascending by the name column.
    m_documentsTableWidget->sortItems(0, Qt::AscendingOrder);
}

void RestoreDocumentSelectDocumentWizardPage::fillTable(
    const google::protobuf::RepeatedPtrField<brel::data::Document>& documents)
{
    // Sorting pointers into the reply avoids copying each record.
    std::vector<const brel::data::Document*> sorted;
    for (const brel::data::Document& d : documents)
        sorted.push_back(&d);
    // The database text form sorts in time order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return a->sys_period().to() > b->sys_period().to();
    });
    // Sorted by period end, latest first, the first record seen for a document id is its latest;
    // the map drops the rest, so each document gets one row. Example: two records of document 7
    // ending at t1, earlier, and t2 give one row carrying the t2 record. Records with equal ends
    // keep reply order because the sort is stable.
    std::map<std::int32_t, bool> seen;
    for (const brel::data::Document* d : sorted) {
        if (!seen.emplace(d->document_id(), true).second)
            continue;
        const int row = m_documentsTableWidget->rowCount();
        m_documentsTableWidget->insertRow(row);
        auto* name = new QTableWidgetItem(utils::SharedIcon(":icons/32x32/document_empty_clock_back.png"),
                                          QString::fromStdString(d->document_name()));
        // Selectable but not editable, so a click cannot rename the cell.
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Only the name cell carries the record; isComplete and the click handler look for it in
        // column 0.
        name->setData(RestoreDocumentWizard::RestoreDocumentRole, QVariant::fromValue(*d));
        auto* deleted = new QTableWidgetItem(utils::SharedIcon(":icons/32x32/clock_back.png"),
                                             LocalText(d->sys_period().to()));
        deleted->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_documentsTableWidget->setItem(row, 0, name);
        m_documentsTableWidget->setItem(row, 1, deleted);
    }
}

void RestoreDocumentSelectDocumentWizardPage::rangeChanged()
{
    // Any range change rebuilds the list, which clears the selection, so completeness must be
    // evaluated again.
    initializePage();
    emit completeChanged();
}

void RestoreDocumentSelectDocumentWizardPage::fromDateTimeChanged(const QDateTime& dateTime)
{
    // Setting the other editor here emits dateTimeChanged again. The flag makes those inner calls
    // return at once, so the list is rebuilt only once per user change.
    if (m_adjustingRange)
        return;
    m_adjustingRange = true;
    // A start at or past the end pushes the end one day later. If that would pass the editors'
    // maximum, the range is pinned to the last day before the maximum instead. Example: a start
    // moved to twelve hours before the maximum gives end = maximum and start = maximum minus one
    // day.
    if (dateTime >= m_toDateTimeEdit->dateTime()) {
        const QDateTime to = dateTime.addDays(1);
        const QDateTime maximum = m_toDateTimeEdit->maximumDateTime();
        if (to < maximum) {
            m_toDateTimeEdit->setDateTime(to);
        } else {
            m_fromDateTimeEdit->setDateTime(maximum.addDays(-1));
            m_toDateTimeEdit->setDateTime(maximum);
        }
    }
    m_adjustingRange = false;
    rangeChanged();
}

void RestoreDocumentSelectDocumentWizardPage::toDateTimeChanged(const QDateTime& dateTime)
{
    if (m_adjustingRange)
        return;
    m_adjustingRange = true;
    // An end at or before the start pulls the start back to one day before the end.
    if (m_fromDateTimeEdit->dateTime() >= dateTime)
        m_fromDateTimeEdit->setDateTime(dateTime.addDays(-1));
    m_adjustingRange = false;
    rangeChanged();
}

void RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetItemClicked(QTableWidgetItem* tableWidgetItem)
{
    // Only clicks on the name cell, which carries the record, start a lookup; clicks on the time
    // cell are ignored.
    if (tableWidgetItem == nullptr || tableWidgetItem->column() != 0)
        return;
    // The previous document's revisions and folder state are dropped before the new one loads.
    m_originalFolderRadioButton->setEnabled(true);
    m_originalFolderRadioButton->setChecked(true);
    m_selectedFolderRadioButton->setEnabled(true);
    m_revisionsListWidget->clear();
    m_originalFolderExists = false;
    m_originalFolder.Clear();
    const QVariant value = tableWidgetItem->data(RestoreDocumentWizard::RestoreDocumentRole);
    if (CarriesDocument(value)) {
        const brel::data::Document document = ItemDocument(value);
        brel::data::SelectDocumentRequest request;
        request.set_document_id(document.document_id());
        request.set_select_deleted_documents(true);
        // The bounds run from the minimum to the maximum timestamp, with deleted documents
        // included, so every revision of the document comes back.
        request.mutable_sys_period()->set_from(DbTimestamp(std::string(DbTimestamp::m_MinTimestamp)).toDbString());
        request.mutable_sys_period()->set_to(DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)).toDbString());
        brel::data::SelectDocumentReply reply;
        if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocument, request, reply).succeeded()) {
            // An empty list would leave the user stuck on the page without
            // a word why.
            const QString name = QString::fromStdString(document.document_name());
            utils::Prompter::warning(this, title(), tr("DocumentRevisionsNotReadEr").arg(name));
        } else {
            for (const brel::data::Document& revision : reply.document()) {
                auto* item = new QListWidgetItem(utils::SharedIcon(":icons/32x32/clock_forward.png"),
                                                 LocalText(revision.sys_period().to()), m_revisionsListWidget);
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                item->setData(RestoreDocumentWizard::RestoreDocumentRole, QVariant::fromValue(revision));
            }
            if (m_revisionsListWidget->count() > 0) {
                // Sorted descending by their shown text, then the first row is selected, which
                // fires itemSelectionChanged and re-evaluates completeness.
                m_revisionsListWidget->sortItems(Qt::DescendingOrder);
                m_revisionsListWidget->setCurrentRow(0);
            }
        }
        // Looked up once here, not at every evaluation of completeness; the
        // home folder is always there.
        const int folderId = document.document_folder_id();
        // The home folder gets an id and no name; IsWizardDataValid accepts an empty name for it.
        if (folderId == RestoreDocumentWizard::HomeFolderId()) {
            m_originalFolder.set_folder_id(folderId);
            m_originalFolderExists = true;
        } else {
            m_originalFolder = RestoreDocumentWizard::GetFolder(folderId);
            // A folder lookup that yields no name counts as a folder that no longer exists.
            m_originalFolderExists = !m_originalFolder.folder_name().empty();
        }
        if (!m_originalFolderExists) {
            // Without the original folder, only the selected-folder route stays open, and nextId
            // then leads to the folder page.
            m_originalFolderRadioButton->setEnabled(false);
            m_selectedFolderRadioButton->setChecked(true);
        }
    }
    emit completeChanged();
}

void RestoreDocumentSelectDocumentWizardPage::revisionsListWidgetItemDoubleClicked(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    const QVariant value = item->data(RestoreDocumentWizard::RestoreDocumentRole);
    if (!CarriesDocument(value))
        return;
    const brel::data::Document revision = ItemDocument(value);
    // Shows, in a modal dialog run through the Prompter, the revision's raw period end rather than
    // the local text in the list, together with its body.
    DocumentRevisionDialog dialog(QString::fromStdString(revision.document_name()),
                                  QString::fromStdString(revision.sys_period().to()),
                                  utils::DocumentBodyText(revision.document_body()), this);
    utils::Prompter::instance().exec(dialog);
}

bool RestoreDocumentSelectDocumentWizardPage::isComplete() const
{
    // A selected row must exist, and its name cell must carry a record; the cell is found by row
    // because the selected item may be the time cell. A revision must also be selected, and the
    // folder choice must be usable.
    const QList<QTableWidgetItem*> rows = m_documentsTableWidget->selectedItems();
    if (rows.isEmpty() || m_revisionsListWidget->selectedItems().isEmpty()
        || !CarriesDocument(m_documentsTableWidget->item(rows.first()->row(), 0)->data(
            RestoreDocumentWizard::RestoreDocumentRole))) {
        return false;
    }
    return m_selectedFolderRadioButton->isChecked() || m_originalFolderExists;
}

int RestoreDocumentSelectDocumentWizardPage::nextId() const
{
    // Choosing the original folder goes straight to confirmation; otherwise the folder page comes
    // next.
    return m_originalFolderRadioButton->isChecked() ? ConfirmationPageId : SelectFolderPageId;
}

void RestoreDocumentSelectDocumentWizardPage::refuse(const QString& text)
{
    // Warnings here carry the folder page's title, fetched through that page's own translation
    // context.
    utils::Prompter::warning(
        this, RestoreDocumentSelectFolderWizardPage::tr("RestoreDocumentSelectFolderWizardPageTitle"), text);
}

bool RestoreDocumentSelectDocumentWizardPage::validatePage()
{
    QWizard* owner = wizard();
    // All three properties are reset first, so a refusal below never leaves values from an earlier
    // pass for later pages.
    owner->setProperty("document", QVariant::fromValue(brel::data::Document()));
    owner->setProperty("documentFolderId", 0);
    owner->setProperty("documentFolderName", QString());
    const QList<QListWidgetItem*> revisions = m_revisionsListWidget->selectedItems();
    if (m_documentsTableWidget->selectedItems().isEmpty() || revisions.isEmpty()
        || !CarriesDocument(revisions.first()->data(RestoreDocumentWizard::RestoreDocumentRole))) {
        return false;
    }
    const brel::data::Document revision =
        ItemDocument(revisions.first()->data(RestoreDocumentWizard::RestoreDocumentRole));
    // On the selected-folder route only the document is stored; the folder page fills in the
    // folder properties.
    if (m_selectedFolderRadioButton->isChecked()) {
        owner->setProperty("document", QVariant::fromValue(revision));
        return true;
    }
    const int folderId = revision.document_folder_id();
    const std::string& name = revision.document_name();
    // A revision without a folder id or a name is refused without a warning.
    if (DbId(folderId).null() || name.empty())
        return false;
    brel::data::Folder folder;
    if (folderId == RestoreDocumentWizard::HomeFolderId()) {
        folder.set_folder_id(folderId);
    } else if (m_originalFolderExists && folderId == m_originalFolder.folder_id()) {
        folder = m_originalFolder;
    } else {
        // The chosen revision may lie in another folder than the row's.
        folder = RestoreDocumentWizard::GetFolder(folderId);
        if (folder.folder_name().empty()) {
            refuse(RestoreDocumentSelectFolderWizardPage::tr("FolderDoesNotExist"));
            return false;
        }
    }
    // A live document with the same name in the target folder blocks the restore; the home folder
    // is checked the same way.
    if (RestoreDocumentWizard::IsFolderParentOfDocumentName(folder.folder_id(), name)) {
        refuse(RestoreDocumentSelectFolderWizardPage::tr("FolderIsParentOfDocumentWithNameOfDocumentToBeRestored"));
        return false;
    }
    owner->setProperty("documentFolderId", folder.folder_id());
    owner->setProperty("documentFolderName", QString::fromStdString(folder.folder_name()));
    owner->setProperty("document", QVariant::fromValue(revision));
    return true;
}

// ---- choosing the folder by hand ----

RestoreDocumentSelectFolderWizardPage::RestoreDocumentSelectFolderWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_folderListWidget(new QListWidget(this))
    , m_backToolButton(new QToolButton(this))
    , m_homeToolButton(new QToolButton(this))
    , m_forwardToolButton(new QToolButton(this))
{
    initializeWindow();
    initializeLayout();
}

void RestoreDocumentSelectFolderWizardPage::initializeWindow()
{
    setTitle(tr("RestoreDocumentSelectFolderWizardPageTitle"));
    setSubTitle(tr("RestoreDocumentSelectFolderWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/folder.png")));
    m_folderListWidget->setObjectName(QStringLiteral("folderListWidget"));
    m_backToolButton->setObjectName(QStringLiteral("back"));
    m_homeToolButton->setObjectName(QStringLiteral("home"));
    m_forwardToolButton->setObjectName(QStringLiteral("forward"));
    m_backToolButton->setArrowType(Qt::LeftArrow);
    m_homeToolButton->setIcon(QIcon(QStringLiteral(":icons/32x32/home.png")));
    m_forwardToolButton->setArrowType(Qt::RightArrow);
    connect(m_backToolButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::undoSelectFolder);
    connect(m_homeToolButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::selectHomeFolder);
    connect(m_forwardToolButton, &QToolButton::clicked, this,
            &RestoreDocumentSelectFolderWizardPage::redoSelectFolder);
    connect(m_folderListWidget, &QListWidget::itemClicked, this,
            &RestoreDocumentSelectFolderWizardPage::folderItemClicked);
    connect(m_folderListWidget, &QListWidget::itemDoubleClicked, this,
            &RestoreDocumentSelectFolderWizardPage::folderItemDoubleClicked);
}

void RestoreDocumentSelectFolderWizardPage::initializeLayout()
{
    auto* buttons = new QHBoxLayout;
    // Three stretches at each end and one between buttons make each gap between buttons a third of
    // the margin on either side.
    for (int i = 0; i < 3; ++i)
        buttons->addStretch();
    buttons->addWidget(m_backToolButton);
    buttons->addStretch();
    buttons->addWidget(m_homeToolButton);
    buttons->addStretch();
    buttons->addWidget(m_forwardToolButton);
    for (int i = 0; i < 3; ++i)
        buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_folderListWidget);
}

void RestoreDocumentSelectFolderWizardPage::selectFolder(int folderId)
{
    // Lists the children of folderId, clearing the list first, so a failed lookup leaves it empty.
    // The folder joins the path only on success, so the path never holds a folder that could not
    // be listed.
    m_folderListWidget->clear();
    brel::data::SelectFolderRequest request;
    request.set_folder_parent_id(folderId);
    brel::data::SelectFolderReply reply;
    if (utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectFolder, request, reply).succeeded()) {
        for (const brel::data::Folder& folder : reply.folder()) {
            auto* item = new QListWidgetItem(utils::SharedIcon(":icons/32x32/folder.png"),
                                             QString::fromStdString(folder.folder_name()), m_folderListWidget,
                                             FolderItem);
            utils::SetItemRecord(*item, FolderItemRole, folder);
        }
        m_path.append(folderId);
    }
    emit completeChanged();
}

void RestoreDocumentSelectFolderWizardPage::initializePage()
{
    // Each entry starts over at the home folder with no history.
    selectHomeFolder();
}

void RestoreDocumentSelectFolderWizardPage::selectHomeFolder()
{
    m_path.clear();
    m_forward.clear();
    selectFolder(RestoreDocumentWizard::HomeFolderId());
}

void RestoreDocumentSelectFolderWizardPage::folderItemClicked(QListWidgetItem* /*item*/)
{
    // A click may change the selection, which isComplete reads.
    emit completeChanged();
}

void RestoreDocumentSelectFolderWizardPage::folderItemDoubleClicked(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    selectFolder(utils::GetItemRecord<brel::data::Folder>(*item, FolderItemRole).folder_id());
}

void RestoreDocumentSelectFolderWizardPage::undoSelectFolder()
{
    // Needs a previous folder; with only one entry there is nothing to go back to.
    if (m_path.size() <= 1)
        return;
    // Example: path [home, A, B] moves B to forward and takes A off the path. selectFolder(A) then
    // puts A back, leaving [home, A] with A listed.
    m_forward.append(m_path.takeLast());
    selectFolder(m_path.takeLast());
}

void RestoreDocumentSelectFolderWizardPage::redoSelectFolder()
{
    if (m_forward.isEmpty())
        return;
    // Example: path [home, A] with forward [B] becomes [home, A, B] with forward empty. A failed
    // lookup loses B from both.
    selectFolder(m_forward.takeLast());
}

bool RestoreDocumentSelectFolderWizardPage::isHomeFolderSelected() const
{
    // True only on the home folder reached with no forward history, so Next can choose home with
    // no item selected.
    return m_path.size() == 1 && m_forward.isEmpty();
}

bool RestoreDocumentSelectFolderWizardPage::isComplete() const
{
    // Either home with nothing to redo, or exactly one folder item selected.
    return isHomeFolderSelected() || m_folderListWidget->selectedItems().size() == 1;
}

bool RestoreDocumentSelectFolderWizardPage::validatePage()
{
    QWizard* owner = wizard();
    const int home = RestoreDocumentWizard::HomeFolderId();
    // Defaults to the home folder with an empty name, which IsWizardDataValid accepts.
    owner->setProperty("documentFolderId", home);
    owner->setProperty("documentFolderName", QString());
    int target = home;
    const QList<QListWidgetItem*> selected = m_folderListWidget->selectedItems();
    if (!selected.isEmpty()) {
        const QVariant value = selected.first()->data(FolderItemRole);
        // An item without a Folder record is refused without a warning.
        if (value.metaType() != QMetaType::fromType<brel::data::Folder>())
            return false;
        target = utils::GetVariantRecord<brel::data::Folder>(value).folder_id();
    }
    // This is the document stored by the select-document page; its name is checked against the
    // target's live documents.
    const auto document = owner->property("document").value<brel::data::Document>();
    if (RestoreDocumentWizard::IsFolderParentOfDocumentName(target, document.document_name())) {
        utils::Prompter::warning(this, tr("RestoreDocumentSelectFolderWizardPageTitle"),
                                 tr("FolderIsParentOfDocumentWithNameOfDocumentToBeRestored"));
        return false;
    }
    // Home needs no name, so no lookup is made.
    if (target == home)
        return true;
    // Other targets are fetched again to confirm they exist and to get the name the confirmation
    // shows.
    const brel::data::Folder folder = RestoreDocumentWizard::GetFolder(target);
    if (folder.folder_name().empty())
        return false;
    owner->setProperty("documentFolderId", folder.folder_id());
    owner->setProperty("documentFolderName", QString::fromStdString(folder.folder_name()));
    return true;
}

// ---- confirmation ----

namespace {

bool IsWizardDataValid(const QWizard* wizard)
{
    const QVariant document = wizard->property("document");
    const QVariant folderId = wizard->property("documentFolderId");
    const QVariant folderName = wizard->property("documentFolderName");
    // Each property must hold the expected type, and a folder other than home also needs a name.
    // Example: an id equal to home with an empty name passes, while any other id with an empty
    // name fails.
    if (!CarriesDocument(document) || !folderName.canConvert<QString>() || !folderId.canConvert<int>())
        return false;
    return folderId.toInt() == RestoreDocumentWizard::HomeFolderId() || !folderName.toString().isEmpty();
}

} // namespace

RestoreDocumentConfirmationWizardPage::RestoreDocumentConfirmationWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_textEdit(MakeConfirmationPage(this, tr("RestoreDocumentConfirmationWizardPageTitle"),
                                      tr("RestoreDocumentConfirmationWizardPageSubTitle")))
{
}

void RestoreDocumentConfirmationWizardPage::initializePage()
{
    // Cleared first, so invalid data leaves an empty page rather than an earlier text.
    m_textEdit->clear();
    if (!IsWizardDataValid(wizard()))
        return;
    const auto document = wizard()->property("document").value<brel::data::Document>();
    const int folderId = wizard()->property("documentFolderId").toInt();
    const QString name = QString::fromStdString(document.document_name());
    // The revision shown is the start of the chosen record's period, in local time.
    const QString revision = LocalText(document.sys_period().from());
    // Home is shown by its translated name, since no name is stored for it.
    const QString folder = folderId == RestoreDocumentWizard::HomeFolderId()
                               ? Linguist::tr("HomeFolder")
                               : wizard()->property("documentFolderName").toString();
    // One substitution pass, so that a name holding "%2" stays as typed; the
    // names are the user's own text, never markup.
    m_textEdit->setHtml(
        tr("ConfirmationText").arg(name.toHtmlEscaped(), revision.toHtmlEscaped(), folder.toHtmlEscaped()));
}

bool RestoreDocumentConfirmationWizardPage::validatePage()
{
    // Finish is refused unless the properties still hold a document and a usable folder.
    return IsWizardDataValid(wizard());
}
