/*
 * Shows a document's web addresses in a list, with the description of the clicked one below it and
 * a column of tool buttons beside it. The buttons, the dialogs and dropped links only emit request
 * signals: loadUrl, newUrl, editUrl and removeUrl. The dock changes its own list only when told
 * what the server did. The addUrl signal feeds the list, while describeStoredUrl and
 * removeStoredUrl find an item by its stored hash. Each item keeps its description in
 * StatusTipRole, and the label mirrors the selected item's description. m_readOnly gates every
 * editing path as well as the drop target.
 */
#include "urldockwidget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "addurldialog.h"
#include "prompter.h"
#include "urllistwidget.h"
#include "utils.h"

namespace {

// An edited description longer than this many characters is dropped.
constexpr int LongestDescription = 255;

// An empty label would shrink to nothing under the list.
QString LabelText(const QString& description)
{
    return description.isEmpty() ? QStringLiteral(" ") : description;
}

// A drag is taken with the copy action only when every link it carries may
// be stored; anything else is left to the default handling.
void JudgeDrag(QDropEvent* event)
{
    const utils::UrlDrop drop = utils::ParseUrlDrop(*event->mimeData());
    if (drop.acceptable) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace

UrlDockWidget::UrlDockWidget(QWidget* parent)
    : QDockWidget(parent)
    , m_list(new UrlListWidget(this))
    , m_label(new QLabel(LabelText({}), this))
    , m_loadButton(makeButton("Load", ":icons/32x32/compass.png", tr("LoadUrlToolTip")))
    , m_addButton(makeButton("Add", ":icons/32x32/document_attachment_add.png", tr("AddUrlToolTip")))
    , m_editButton(
          makeButton("Edit", ":icons/32x32/document_attachment_edit.png", tr("EditUrlToolTip")))
    , m_removeButton(
          makeButton("Remove", ":icons/32x32/document_attachment_delete.png", tr("RemoveUrlToolTip")))
    , m_closeButton(makeButton("Close", ":icons/32x32/close.png", tr("CloseUrlsToolTip")))
{
    setObjectName(QStringLiteral("UrlDockWidget"));
    m_list->setObjectName(QStringLiteral("UrlList"));
    m_label->setObjectName(QStringLiteral("UrlDescription"));
    m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Someone else wrote the description: it is shown as text, never as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(m_list);
    left->addWidget(m_label);
    auto* right = new QVBoxLayout;
    right->addStretch();
    for (QToolButton* button : {m_loadButton, m_addButton, m_editButton, m_removeButton, m_closeButton})
        right->addWidget(button);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* contents = new QWidget(this);
    contents->setLayout(columns);
    setWidget(contents);
    setAcceptDrops(true);

    // The Url addUrl signal, fed after a confirmed insert, goes straight to the list; the
    // parameterless addUrl slot opens the dialog instead.
    connect(this, qOverload<const Url&>(&UrlDockWidget::addUrl), m_list, &UrlListWidget::addUrl);
    // The label follows clicks, not selection changes made by other means.
    connect(m_list, &QListWidget::itemClicked, this, &UrlDockWidget::urlClicked);
    connect(m_loadButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::loadUrl));
    connect(m_addButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::addUrl));
    connect(m_editButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::editUrl));
    connect(m_removeButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::removeUrl));
    connect(m_closeButton, &QToolButton::clicked, this, &QDockWidget::close);
}

// The icons alone would leave the user guessing.
QToolButton* UrlDockWidget::makeButton(const char* name, const char* icon, const QString& toolTip)
{
    // Each button is parented to the dock, which owns and deletes it.
    auto* button = new QToolButton(this);
    button->setToolTip(toolTip);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(utils::SharedIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    return button;
}

void UrlDockWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Load stays enabled in both modes; Close is disabled along with the editing buttons.
    m_loadButton->setEnabled(true);
    for (QToolButton* button : {m_addButton, m_editButton, m_removeButton, m_closeButton})
        button->setEnabled(!readOnly);
    // dropEvent checks m_readOnly again as well.
    setAcceptDrops(!readOnly);
}

template <class Change>
void UrlDockWidget::forButtons(Buttons button, const char* warning, Change change)
{
    switch (button) {
    case AllButtons:
        // AllButtons covers all five buttons; a value outside the enum falls past the switch to
        // the warning.
        for (QToolButton* each : {m_loadButton, m_addButton, m_editButton, m_removeButton, m_closeButton})
            change(each);
        return;
    case LoadButton:
        change(m_loadButton);
        return;
    case AddButton:
        change(m_addButton);
        return;
    case EditButton:
        change(m_editButton);
        return;
    case RemoveButton:
        change(m_removeButton);
        return;
    case CloseButton:
        change(m_closeButton);
        return;
    }
    qWarning("%s", warning);
}

void UrlDockWidget::setButtonEnabled(Buttons button, bool enabled)
{
    forButtons(button, "UrlDockWidget::setButtonEnabled: bad button",
               [enabled](QToolButton* each) { each->setEnabled(enabled); });
}

void UrlDockWidget::setButtonVisible(Buttons button, bool visible)
{
    forButtons(button, "UrlDockWidget::setButtonVisible: bad button",
               [visible](QToolButton* each) { each->setVisible(visible); });
}

QListWidgetItem* UrlDockWidget::selectedItem() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Only the first selected item counts; with none selected the result is null.
    return selected.isEmpty() ? nullptr : selected.front();
}

void UrlDockWidget::describeStoredUrl(const std::string& hash, const QString& description)
{
    QListWidgetItem* item = m_list->findStoredItem(hash);
    if (item == nullptr)
        return;
    // The label is updated only when this item is the selected one; otherwise the new text shows
    // on the next click.
    item->setData(Qt::StatusTipRole, description);
    if (item == selectedItem())
        m_label->setText(LabelText(description));
}

void UrlDockWidget::removeStoredUrl(const std::string& hash)
{
    QListWidgetItem* item = m_list->findStoredItem(hash);
    if (item == nullptr)
        return;
    // The label is cleared first so that it never shows the text of a deleted row. Deleting the
    // item also removes it from the list.
    if (item == selectedItem())
        m_label->setText(LabelText({}));
    delete item;
}

void UrlDockWidget::loadUrl()
{
    if (QListWidgetItem* item = selectedItem())
        emit loadUrl(UrlListWidget::urlOf(*item));
}

void UrlDockWidget::addUrl()
{
    // The button is disabled in read-only mode; this check also covers calls that reach the slot
    // by other routes.
    if (m_readOnly)
        return;
    // The window may close while the dialog runs, and take the dock along.
    const QPointer<UrlDockWidget> self(this);
    AddUrlDialog dialog(nullptr);
    utils::MarkStartedBy(dialog, this);
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted || !self)
        return;
    Url url(dialog.getUrl());
    // An address that is not secure ends here with no request and no message.
    if (!url.isSecure())
        return;
    url.setDescription(dialog.getUrlDescription());
    emit newUrl(url);
}

void UrlDockWidget::editUrl()
{
    QListWidgetItem* item = selectedItem();
    if (m_readOnly || item == nullptr)
        return;
    Url url = UrlListWidget::urlOf(*item);
    // The title names the address whose description is being edited.
    const QString title = QStringLiteral("%1 [%2]").arg(tr("EditUrlDescription"), url.toString());
    const QPointer<UrlDockWidget> self(this);
    const std::optional<QString> text = utils::Prompter::instance().getText(
        nullptr, title, tr("UrlDescription"), QLineEdit::Normal, url.getDescription());
    // Cancel (no value), empty text, more than LongestDescription characters or a dock destroyed
    // meanwhile all end here with no request. Because empty text is rejected, a description cannot
    // be cleared this way.
    if (!self || !text || text->isEmpty() || text->size() > LongestDescription)
        return;
    url.setDescription(*text);
    emit editUrl(url);
}

void UrlDockWidget::removeUrl()
{
    if (m_readOnly)
        return;
    if (QListWidgetItem* item = selectedItem())
        emit removeUrl(item);
}

void UrlDockWidget::urlClicked(QListWidgetItem* item)
{
    // An item with no StatusTipRole data leaves the label unchanged.
    if (item != nullptr && item->data(Qt::StatusTipRole).isValid())
        m_label->setText(LabelText(item->data(Qt::StatusTipRole).toString()));
}

void UrlDockWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Read-only mode is not checked here; setAcceptDrops(false) keeps drags away in that mode.
    JudgeDrag(event);
}

void UrlDockWidget::dragMoveEvent(QDragMoveEvent* event)
{
    JudgeDrag(event);
}

void UrlDockWidget::dropEvent(QDropEvent* event)
{
    const utils::UrlDrop drop = utils::ParseUrlDrop(*event->mimeData());
    // Acceptability is parsed again from the dropped data rather than carried over from the drag
    // events.
    if (m_readOnly || !drop.acceptable) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Each link becomes its own insert request, so some may be stored while others are refused.
    for (const Url& url : drop.urls)
        emit newUrl(url);
}
