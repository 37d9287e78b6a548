#pragma once

#include <functional>
#include <memory>

#include <QFont>
#include <QString>
#include <QTextDocument>

#include "resourceguard.h"

class QRunnable;
class QThreadPool;

// The font every document starts in, one for the whole process.
const QFont& DefaultFont();

// The text document of every editor and reader.
class TextDocument : public QTextDocument {
    Q_OBJECT

public:
    explicit TextDocument(QObject* parent);

protected:
    // Its pictures and style sheets come through the guarded loader whoever
    // its parent is; the toolkit's own would read any file a body names.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    utils::StoredResources m_resources;
};

// A text taken in on another thread while the window that shows it is
// built: a large body costs more than the whole window, and neither needs
// the other until the editor is given its text. The source is called on
// that thread. The text comes without a page, for an editor that lays it out
// at its own width, unmodified, and belongs to the thread that started the
// load. Whatever the source or the import throws is thrown again by take();
// a load that has not begun when it is taken runs there and then. One never
// taken is dropped when it goes, and one under way is not waited for: the
// load keeps what it needs, and drops its text on its own thread when done,
// so that a window closed meanwhile closes at once.
class TextDocumentLoad {
public:
    explicit TextDocumentLoad(std::function<QString()> html);
    ~TextDocumentLoad();
    TextDocumentLoad(const TextDocumentLoad&) = delete;
    TextDocumentLoad& operator=(const TextDocumentLoad&) = delete;

    // The text, a child of parent, once the load is done. Once only.
    TextDocument* take(QObject* parent);
    // Calls done on the receiver's thread once the load is done, or at once
    // when it is done already; never once this load is gone. The receiver
    // must outlive this load.
    void whenDone(QObject* receiver, std::function<void()> done);

private:
    struct State;
    std::shared_ptr<State> m_state;
    QThreadPool* m_threads = nullptr;
    QRunnable* m_load = nullptr;
};
