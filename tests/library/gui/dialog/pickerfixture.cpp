/*
 * Implements the picker fixture's set-up and tear-down and the helpers the picker tests share.
 * SetUp starts the test server, connects and logs the demo user on, then puts that user into the
 * process-wide Registry; TearDown undoes these steps in reverse, so the next test starts with no
 * user and no session. Written enters a mode twice, once from all-off and once from all-on, and
 * merges the two results into one character per control. The list helpers find an item by its
 * exact text and click it where it is drawn.
 */
#include "pickerfixture.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "clientlogon.h"
#include "registry.h"

namespace pickertest {

void PickerFixture::SetUp()
{
    // Each step is asserted, so a failure stops the set-up before a later step relies on it.
    ASSERT_TRUE(m_accounts.ready());
    ASSERT_TRUE(testserver::ConnectClient(m_server.start()));
    ASSERT_TRUE(testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, m_user));
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(m_user);
}

void PickerFixture::TearDown()
{
    // The Registry is cleared before the session and the server go, the reverse of SetUp.
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    testserver::ForgetClientSession();
    m_server.stop();
}

void PickerFixture::breakOperation(std::int32_t majorOpcode)
{
    testserver::BreakOperation(m_server, majorOpcode);
}

namespace {

std::string WrittenFrom(const std::vector<QAbstractButton*>& controls, std::size_t checkedCount, bool before,
                        const std::function<void()>& enter)
{
    // Indices below checkedCount are read by their checked state and the rest by their enabled
    // state, matching how they are set below.
    const auto read = [&](std::size_t i) {
        return i < checkedCount ? controls[i]->isChecked() : controls[i]->isEnabled();
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Radio buttons would otherwise uncheck each other.
        controls[i]->setAutoExclusive(false);
        if (i < checkedCount)
            controls[i]->setChecked(before);
        else
            controls[i]->setEnabled(before);
    }
    enter();
    std::string written;
    for (std::size_t i = 0; i < controls.size(); ++i)
        written += read(i) == before ? '-' : (read(i) ? '1' : '0');
    return written;
}

} // namespace

std::string Written(const std::vector<QAbstractButton*>& controls, std::size_t checkedCount,
                    const std::function<void()>& enter)
{
    const std::string fromOff = WrittenFrom(controls, checkedCount, false, enter);
    const std::string fromOn = WrittenFrom(controls, checkedCount, true, enter);
    std::string written;
    for (std::size_t i = 0; i < controls.size(); ++i)
        written += fromOff[i] != '-' ? fromOff[i] : fromOn[i];
    return written;
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

namespace {

QListWidgetItem* Find(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one match is expected; a missing or duplicated text is reported, but only the
    // missing case returns nullptr.
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    if (found.isEmpty())
        return nullptr;
    // Scrolled into view so that the item's rectangle lies inside the viewport and the click lands
    // on it.
    list->scrollToItem(found.front());
    return found.front();
}

} // namespace

void ClickItem(QListWidget* list, const QString& text)
{
    if (QListWidgetItem* item = Find(list, text))
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void DoubleClickItem(QListWidget* list, const QString& text)
{
    if (QListWidgetItem* item = Find(list, text)) {
        const QPoint at = list->visualItemRect(item).center();
        // A double click arrives after the press and release of its first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
}

} // namespace pickertest
