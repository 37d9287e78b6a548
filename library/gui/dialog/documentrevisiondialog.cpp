#include "documentrevisiondialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QIcon>
#include <QtGlobal>
#include <QTextEdit>
#include <QVBoxLayout>

#include "dialoglayout.h"
#include "linguist.h"
#include "resourceguard.h"
#include "utils.h"

namespace {

// A revision's text is stored text another user may have written: its
// pictures and style sheets are read only through the guarded loader.
class RevisionTextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    QVariant loadResource(int type, const QUrl& name) override
    {
        return m_resources.load(*document(), type, name);
    }

private:
    utils::StoredResources m_resources;
};

} // namespace

DocumentRevisionDialog::DocumentRevisionDialog(const QString& documentName,
                                               const QString& documentRevisionDateTimeUTC, const QString& html,
                                               QWidget* parent)
    : QDialog(parent)
    , m_documentName(documentName)
    , m_documentRevisionDateTimeUTC(documentRevisionDateTimeUTC)
    , m_html(html)
    , m_textEdit(new RevisionTextEdit(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Close, this))
{
    const QDateTime revision =
        utils::GetDateTimeFromStringDateTime(m_documentRevisionDateTimeUTC.toStdString(), Qt::UTC);
    if (revision.isValid()) {
        setWindowTitle(tr("WindowTitle").arg(m_documentName,
                                             revision.toLocalTime().toString(Linguist::tr("QDateTimeFormat"))));
    } else {
        // The revision is still worth showing without its time.
        qWarning("DocumentRevisionDialog::DocumentRevisionDialog: not documentRevisionDateTimeUTC.isValid()");
    }
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/clock_forward.png")));
    setMinimumSize(800, 600);

    auto* top = new QVBoxLayout(this);
    top->addWidget(m_textEdit);
    top->addWidget(NewSeparatorLine());
    top->addWidget(m_buttonBox);

    m_textEdit->setHtml(utils::BoundedRichText(m_html));
    m_textEdit->setReadOnly(true);
    // A stored revision may be read but not taken away: no selection, no
    // copying, no links.
    m_textEdit->setTextInteractionFlags(Qt::NoTextInteraction);

    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
