// A body taken in on another thread while its window is built: the text
// that comes back is the one the import gives on the asking thread, it
// belongs to that thread, a failure comes back with it, and a load whose
// thread is busy never makes the window wait.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <map>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextFrame>
#include <QThread>
#include <QUrl>

#include "resourceguard.h"
#include "textdocument.h"

namespace {

const QString Body = QStringLiteral(
    "<html><body><h1>Minutes</h1><p>Read <a href=\"https://example.org/a\">the report</a> and "
    "<b>agree</b>.</p><table border=\"1\"><tr><td>one</td><td><i>two</i></td></tr></table>"
    "<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGA"
    "hKmMIQAAAABJRU5ErkJggg==\"><ul><li>first</li><li>second</li></ul></body></html>");

// A gate the sources wait at, never longer than a test may take.
class Gate {
public:
    void open()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Whether the gate opened in time.
    bool pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// How many sources have begun, and on which threads.
class Arrivals {
public:
    void arrive()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    bool awaitCount(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_threads.size() >= count; });
    }
    std::vector<std::thread::id> threads()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread::id> m_threads;
};

TEST(TextDocumentLoad, GivesTheTextTheImportGivesHereOwnedByThisThread)
{
    TextDocument here(nullptr);
    here.setPageSize(QSizeF(0, 0));
    here.setHtml(Body);

    QObject parent;
    TextDocumentLoad load([] { return Body; });
    TextDocument* text = load.take(&parent);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toHtml(), here.toHtml());
    EXPECT_EQ(text->defaultFont(), DefaultFont());
    EXPECT_EQ(text->pageSize(), QSizeF(0, 0));
    EXPECT_FALSE(text->isModified());
    EXPECT_EQ(text->parent(), &parent);
    EXPECT_EQ(text->thread(), QThread::currentThread());
    EXPECT_EQ(text->rootFrame()->thread(), QThread::currentThread());
    // Its pictures come through the guarded loader like any other text's.
    EXPECT_EQ(text->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("/dev/zero"))).typeId(),
              QMetaType::QImage);
}

TEST(TextDocumentLoad, RunsBesideTheThreadThatBuildsTheWindow)
{
    Gate built;
    Arrivals arrivals;
    TextDocumentLoad load([&] {
        arrivals.arrive();
        // Only a load on another thread sees the window built before it ends.
        return built.pass() ? Body : QString();
    });
    ASSERT_TRUE(arrivals.awaitCount(1));
    built.open();
    QObject parent;
    TextDocument* text = load.take(&parent);
    EXPECT_NE(arrivals.threads().front(), std::this_thread::get_id());
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Minutes")));
}

TEST(TextDocumentLoad, WhatTheSourceThrowsIsThrownByTake)
{
    TextDocumentLoad load([]() -> QString { throw std::runtime_error("body unreadable"); });
    QObject parent;
    try {
        load.take(&parent);
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "body unreadable");
    }
    EXPECT_TRUE(parent.children().isEmpty());
}

// With every thread of the loads held up, a window still gets its text at
// once, taken in on its own thread, and a load it lets go is never run.
TEST(TextDocumentLoad, ALoadThatHasNotBegunRunsHereAndOneLetGoNeverRuns)
{
    Gate release;
    Arrivals held;
    std::vector<std::unique_ptr<TextDocumentLoad>> holders;
    const int threads = QThread::idealThreadCount();
    for (int i = 0; i < threads; ++i) {
        holders.push_back(std::make_unique<TextDocumentLoad>([&] {
            held.arrive();
            release.pass();
            return Body;
        }));
    }
    ASSERT_TRUE(held.awaitCount(static_cast<std::size_t>(threads)));

    Arrivals waiting;
    TextDocumentLoad load([&] {
        waiting.arrive();
        return Body;
    });
    bool droppedRan = false;
    {
        const TextDocumentLoad dropped([&] {
            droppedRan = true;
            return Body;
        });
    }
    QObject parent;
    const auto asked = std::chrono::steady_clock::now();
    TextDocument* text = load.take(&parent);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
    ASSERT_EQ(waiting.threads().size(), 1u);
    EXPECT_EQ(waiting.threads().front(), std::this_thread::get_id());
    EXPECT_EQ(text->thread(), QThread::currentThread());
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Minutes")));

    release.open();
    for (const auto& holder : holders)
        EXPECT_EQ(holder->take(&parent)->thread(), QThread::currentThread());
    EXPECT_FALSE(droppedRan);
}

// A load let go while under way is not waited for: the window that lets it
// go closes at once, and the load, held up meanwhile, finishes on its own.
TEST(TextDocumentLoad, ALoadLetGoUnderWayIsNotWaitedFor)
{
    // The load outlives the holder, and with it what its source uses.
    const auto release = std::make_shared<Gate>();
    const auto begun = std::make_shared<Arrivals>();
    const auto ended = std::make_shared<Arrivals>();
    QObject receiver;
    auto load = std::make_unique<TextDocumentLoad>([release, begun, ended] {
        begun->arrive();
        release->pass();
        ended->arrive();
        return Body;
    });
    load->whenDone(&receiver, [] { ADD_FAILURE() << "a load let go told its receiver"; });
    ASSERT_TRUE(begun->awaitCount(1));
    load.reset();
    EXPECT_TRUE(ended->threads().empty()) << "the holder waited for the load";
    release->open();
    ASSERT_TRUE(ended->awaitCount(1));
}

// A receiver is told once the text is there to be taken, on its own thread.
TEST(TextDocumentLoad, TellsItsReceiverWhenDone)
{
    Gate release;
    TextDocumentLoad load([&] {
        release.pass();
        return Body;
    });
    QObject receiver;
    int told = 0;
    load.whenDone(&receiver, [&] {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        ++told;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
    release.open();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (told == 0 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(told, 1);
    QObject parent;
    EXPECT_TRUE(load.take(&parent)->toPlainText().startsWith(QStringLiteral("Minutes")));
}

// A received body that names a picture, a file that is no picture and a
// missing file, each a few hundred times, shown, laid out again at other
// widths and painted each time: each name is read once for the text, and
// what cannot be shown is the one missing picture.
TEST(TextDocumentPictures, EachNameIsReadOnceAcrossLayoutsAndPaints)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(12, 12, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    const QString junk = folder.filePath(QStringLiteral("program"));
    QFile program(junk);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QByteArray(64 * 1024, '\x7f'));
    program.close();
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    std::map<QString, int> reads;
    const utils::StoredResourceReader previous =
        utils::SetStoredResourceReader([&reads](const QUrl& name, qint64 limit) {
            ++reads[name.toString()];
            return utils::ReadStoredResource(name, limit);
        });
    QString body;
    for (int i = 0; i < 100; ++i) {
        for (const QString& name : {picture, junk, missing})
            body += QStringLiteral("<img src=\"%1\"> w%2 ").arg(name).arg(i);
    }

    QTextEdit view;
    auto* text = new TextDocument(&view);
    text->setHtml(body);
    view.setDocument(text);
    view.show();
    for (const int width : {300, 500, 200}) {
        view.resize(width, 200);
        EXPECT_FALSE(view.grab().isNull());
    }
    const QVariant shownJunk = text->resource(QTextDocument::ImageResource, QUrl(junk));
    const QVariant shownMissing = text->resource(QTextDocument::ImageResource, QUrl(missing));
    const QVariant shownPicture = text->resource(QTextDocument::ImageResource, QUrl(picture));
    utils::SetStoredResourceReader(previous);

    EXPECT_EQ(reads[picture], 1);
    EXPECT_EQ(reads[junk], 1);
    EXPECT_EQ(reads[missing], 1);
    EXPECT_EQ(reads.size(), 3u);
    EXPECT_EQ(shownPicture.value<QImage>().size(), QSize(12, 12));
    EXPECT_EQ(shownJunk.value<QImage>().cacheKey(), utils::MissingPicture().cacheKey());
    EXPECT_EQ(shownMissing.value<QImage>().cacheKey(), utils::MissingPicture().cacheKey());
}

} // namespace
