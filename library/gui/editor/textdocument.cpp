#include "textdocument.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <QGuiApplication>
#include <QPalette>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

const QFont& DefaultFont()
{
    // Made on first use: a font needs the application to exist.
    static const QFont font(QStringLiteral("DejaVu Sans"), 10);
    return font;
}

TextDocument::TextDocument(QObject* parent)
    : QTextDocument(parent)
{
    setDefaultFont(DefaultFont());
}

QVariant TextDocument::loadResource(int type, const QUrl& name)
{
    return m_resources.load(*this, type, name);
}

namespace {

// Threads kept for loads, warm between windows.
Q_GLOBAL_STATIC(QThreadPool, LoadThreads)

} // namespace

struct TextDocumentLoad::State {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // No one takes the text any more: the load drops it.
    bool abandoned = false;
    std::unique_ptr<TextDocument> document;
    std::exception_ptr failure;
    QObject* receiver = nullptr;
    std::function<void()> whenDone;

    // With the lock held.
    void tellDone()
    {
        if (receiver != nullptr && whenDone)
            QMetaObject::invokeMethod(receiver, std::exchange(whenDone, nullptr), Qt::QueuedConnection);
    }
};

TextDocumentLoad::TextDocumentLoad(std::function<QString()> html)
    : m_state(std::make_shared<State>())
{
    // What the import reads of the application but makes on first use is
    // made here, before a second thread could race to make it.
    (void)DefaultFont();
    (void)QGuiApplication::palette();
    auto load = [state = m_state, home = QThread::currentThread(), html = std::move(html)] {
        std::unique_ptr<TextDocument> document;
        std::exception_ptr failure;
        try {
            document = std::make_unique<TextDocument>(nullptr);
            document->setPageSize(QSizeF(0, 0));
            document->setHtml(html());
            document->setModified(false);
        } catch (...) {
            document.reset();
            failure = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        if (state->abandoned) {
            // Still this thread's: it goes here, the lock let go first.
            lock.unlock();
            document.reset();
            return;
        }
        if (document)
            document->moveToThread(home);
        state->document = std::move(document);
        state->failure = failure;
        state->done = true;
        state->finished.notify_all();
        state->tellDone();
    };
    m_threads = LoadThreads();
    if (!m_threads) {
        load();
        return;
    }
    m_load = QRunnable::create(std::move(load));
    m_threads->start(m_load);
}

TextDocumentLoad::~TextDocumentLoad()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // A load that has not begun is dropped. Holding the lock keeps a running
    // load from finishing, and so from being freed, while the queue is
    // searched for it.
    if (!m_state->done && m_threads && m_threads->tryTake(m_load)) {
        delete m_load;
        return;
    }
    // One under way drops its text itself, and tells no one.
    m_state->abandoned = true;
    m_state->receiver = nullptr;
    m_state->whenDone = nullptr;
    // A finished text belongs to this thread: it goes here, not with the load.
    const std::unique_ptr<TextDocument> document = std::move(m_state->document);
    lock.unlock();
}

void TextDocumentLoad::whenDone(QObject* receiver, std::function<void()> done)
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->receiver = receiver;
    m_state->whenDone = std::move(done);
    if (m_state->done)
        m_state->tellDone();
}

TextDocument* TextDocumentLoad::take(QObject* parent)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // A load that has not begun yet runs here rather than be waited for.
    if (!m_state->done && m_threads && m_threads->tryTake(m_load)) {
        lock.unlock();
        const std::unique_ptr<QRunnable> load(m_load);
        load->run();
        lock.lock();
    }
    m_state->finished.wait(lock, [this] { return m_state->done; });
    if (m_state->failure)
        std::rethrow_exception(std::exchange(m_state->failure, nullptr));
    if (!m_state->document)
        throw std::logic_error("text document taken twice");
    m_state->document->setParent(parent);
    return m_state->document.release();
}
