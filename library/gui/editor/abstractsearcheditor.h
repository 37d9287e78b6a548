#pragma once

#include <span>
#include <string>

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "mode.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// One row of a search criteria table: a subject, a predicate offered for
// that subject, and the text or date the subject compares with. The row's
// value is handed on through commitData(), never read by the dialogs.
class AbstractSearchEditor : public QWidget {
    Q_OBJECT

public:
    // What a subject compares with, and so which predicates it offers.
    enum class Kind { Text, Content, Date };

    explicit AbstractSearchEditor(QWidget* parent);

    QSize sizeHint() const override;

    Mode* mode() const { return m_mode; }
    int getMode() const { return m_mode->getMode(); }
    std::string getModeName(int mode) const { return m_mode->getModeName(mode); }
    void setMode(int mode) { m_mode->setMode(mode); }
    int registerMode(int parent, const std::string& name) { return m_mode->registerMode(parent, name); }
    int registerMode(const std::string& name, int parent) { return m_mode->registerMode(name, parent); }
    void registerProp(int mode, Mode::Condition condition, QObject* object, const std::string& property,
                      const QVariant& value)
    {
        m_mode->registerProp(mode, condition, object, property, value);
    }
    void registerTran(int source, int target) { m_mode->registerTran(source, target); }

public slots:
    virtual void setSubject(int index) = 0;
    virtual int getSubject() const;
    virtual void setPredicate(int index) = 0;
    virtual int getPredicate() const;
    virtual QString getText() const;
    virtual QDate getDate() const;
    virtual void setText(const QString& text);
    virtual void setDate(const QDate& date);

    void subjectChanged(int index);
    void predicateChanged(int index);
    void textEditingFinished();
    void dateChanged(const QDate& date);

signals:
    void commitData(QWidget* editor);

protected slots:
    virtual void initializeWindow();
    virtual void initializeMode() = 0;

protected:
    // Registers one root mode per subject, whose ids then equal the subject
    // indexes, and what entering each shows. The kinds outlive the editor.
    void registerSubjects(std::span<const Kind> kinds);
    // Appends the subject texts, which makes the first subject current.
    void addSubjects(const QStringList& texts);
    // Refills the predicates of the subject whose mode was entered.
    void fillPredicates(int subject);
    // Selects a subject that exists; the warning names the class whose
    // operation refused it.
    void selectSubject(int index, const char* className);
    // Selects a predicate that the current subject offers; without a
    // current subject the warning is logged.
    void selectPredicate(int index, const char* className);

    static int PredicateCount(Kind kind);

    QComboBox* m_subject;
    QComboBox* m_predicate;
    QLineEdit* m_text;
    QDateEdit* m_date;
    Mode* m_mode;

private:
    const Kind* kindOf(int subject) const;

    std::span<const Kind> m_kinds;
};
