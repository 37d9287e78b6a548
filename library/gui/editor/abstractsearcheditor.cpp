/*
 * Builds a criterion row from a subject box, a predicate box, a text field and a date field, and
 * turns each change in any of them into commitData. Each subject index is a root mode of m_mode,
 * and choosing a subject sets that mode, whose registered properties show either the text or the
 * date field. registerSubjects has to come before addSubjects, because appending the first subject
 * makes it current and so sets its mode. The Kind stored for a subject decides which predicates
 * fillPredicates lists and which indexes selectPredicate accepts.
 */
#include "abstractsearcheditor.h"

#include <exception>

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>

#include "clock.h"
#include "linguist.h"

namespace {

// The day the field may reach at most: today by the process clock, so that
// a test can pin it.
QDate Today()
{
    // Any std::exception from the process clock, or from turning its day into a QDate, falls back
    // to the system's local date.
    try {
        const boost::gregorian::date day = utils::Clock::localTime().date();
        return QDate(static_cast<int>(day.year()), static_cast<int>(day.month()), static_cast<int>(day.day()));
    } catch (const std::exception&) {
        return QDate::currentDate();
    }
}

} // namespace

AbstractSearchEditor::AbstractSearchEditor(QWidget* parent)
    : QWidget(parent),
      m_subject(new QComboBox(this)),
      m_predicate(new QComboBox(this)),
      m_text(new QLineEdit(this)),
      m_date(new QDateEdit(Today(), this)),
      m_mode(new Mode(this))
{
    m_subject->setObjectName(QStringLiteral("subject"));
    m_predicate->setObjectName(QStringLiteral("predicate"));
    m_text->setObjectName(QStringLiteral("text"));
    m_date->setObjectName(QStringLiteral("date"));
    initializeWindow();
}

QSize AbstractSearchEditor::sizeHint() const
{
    // Both boxes at their own width plus room for 24 'X' characters and 24 pixels: boxes of 100
    // and 120 with a 10-pixel 'X' give 100 + 120 + 240 + 24 = 484.
    const int width = m_subject->sizeHint().width() + m_predicate->sizeHint().width() +
                      fontMetrics().horizontalAdvance(QString(24, QLatin1Char('X'))) + 24;
    return {width, m_subject->sizeHint().height()};
}

int AbstractSearchEditor::getSubject() const
{
    return m_subject->currentIndex();
}

int AbstractSearchEditor::getPredicate() const
{
    return m_predicate->currentIndex();
}

QString AbstractSearchEditor::getText() const
{
    return m_text->text().trimmed();
}

QDate AbstractSearchEditor::getDate() const
{
    return m_date->date();
}

void AbstractSearchEditor::setText(const QString& text)
{
    // Trimmed on the way in as well as out, so a row written from getText reads back unchanged.
    m_text->setText(text.trimmed());
}

void AbstractSearchEditor::setDate(const QDate& date)
{
    // An invalid date keeps the field's current date and only logs.
    if (!date.isValid()) {
        qWarning("AbstractSearchEditor::setDate(): invalid date");
        return;
    }
    m_date->setDate(date);
}

void AbstractSearchEditor::subjectChanged(int index)
{
    // The mode is entered before the commit, so the field for the new subject is already shown.
    m_mode->setMode(index);
    emit commitData(this);
}

void AbstractSearchEditor::predicateChanged(int)
{
    emit commitData(this);
}

void AbstractSearchEditor::textEditingFinished()
{
    emit commitData(this);
}

void AbstractSearchEditor::dateChanged(const QDate&)
{
    emit commitData(this);
}

void AbstractSearchEditor::initializeWindow()
{
    m_subject->setFrame(false);
    m_subject->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_predicate->setFrame(false);
    m_predicate->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_date->setMaximumDate(m_date->date());
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(Linguist::tr("QDateFormat"));

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_subject, 0);
    layout->addWidget(m_predicate, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_date, 1);
    setLayout(layout);

    connect(m_subject, &QComboBox::currentIndexChanged, this, &AbstractSearchEditor::subjectChanged);
    connect(m_predicate, &QComboBox::currentIndexChanged, this, &AbstractSearchEditor::predicateChanged);
    connect(m_text, &QLineEdit::editingFinished, this, &AbstractSearchEditor::textEditingFinished);
    connect(m_date, &QDateEdit::dateChanged, this, &AbstractSearchEditor::dateChanged);
    m_subject->setCurrentIndex(0);
}

void AbstractSearchEditor::registerSubjects(std::span<const Kind> kinds)
{
    m_kinds = kinds;
    for (const Kind kind : kinds) {
        const int mode = m_mode->registerMode(-1, std::string());
        // Content subjects share the text field with Text, and only Date shows the date field.
        const bool text = kind != Kind::Date;
        m_mode->registerProp(mode, Mode::Entering, m_text, "visible", text);
        m_mode->registerProp(mode, Mode::Entering, m_date, "visible", !text);
    }
}

void AbstractSearchEditor::addSubjects(const QStringList& texts)
{
    for (const QString& text : texts)
        m_subject->addItem(text);
}

int AbstractSearchEditor::PredicateCount(Kind kind)
{
    // The counts match the items fillPredicates lists: 4 for Text, 1 for Content, 6 for Date; a
    // value outside the enum gives 0.
    switch (kind) {
    case Kind::Text:
        return 4;
    case Kind::Content:
        return 1;
    case Kind::Date:
        return 6;
    }
    return 0;
}

const AbstractSearchEditor::Kind* AbstractSearchEditor::kindOf(int subject) const
{
    // Null for -1, which an empty subject box reports, and for any index past the registered
    // kinds.
    if (subject < 0 || static_cast<std::size_t>(subject) >= m_kinds.size())
        return nullptr;
    return &m_kinds[static_cast<std::size_t>(subject)];
}

void AbstractSearchEditor::fillPredicates(int subject)
{
    // Cleared first, so a subject without a kind leaves no predicate to choose.
    m_predicate->clear();
    const Kind* kind = kindOf(subject);
    if (kind == nullptr)
        return;
    switch (*kind) {
    case Kind::Text:
        m_predicate->addItems({Linguist::tr("Equal"), Linguist::tr("NotEqual"), Linguist::tr("Like"),
                               Linguist::tr("NotLike")});
        m_predicate->setCurrentIndex(0);
        break;
    case Kind::Content:
        m_predicate->addItem(Linguist::tr("Contains"));
        break;
    case Kind::Date:
        m_predicate->addItems({Linguist::tr("Equal"), Linguist::tr("NotEqual"), Linguist::tr("LessThan"),
                               Linguist::tr("GreaterThan"), Linguist::tr("LessThanOrEqual"),
                               Linguist::tr("GreaterThanOrEqual")});
        m_predicate->setCurrentIndex(0);
        break;
    }
}

void AbstractSearchEditor::selectSubject(int index, const char* className)
{
    // With three kinds registered, index 3 logs the warning and keeps the current subject.
    if (kindOf(index) == nullptr) {
        qWarning("%s::setSubject(%d): invalid index", className, index);
        return;
    }
    m_subject->setCurrentIndex(index);
}

void AbstractSearchEditor::selectPredicate(int index, const char* className)
{
    const Kind* kind = kindOf(getSubject());
    if (kind == nullptr) {
        qWarning("%s::setPredicate(%d): invalid index", className, index);
        return;
    }
    // An index the subject does not offer is dropped without a warning: under Content, whose count
    // is 1, index 1 changes nothing.
    if (index >= 0 && index < PredicateCount(*kind))
        m_predicate->setCurrentIndex(index);
}
