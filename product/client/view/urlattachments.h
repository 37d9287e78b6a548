#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "ercode.h"
#include "opcode.h"
#include "url.h"

namespace brel::data {
class SelectDocumentWebpageReply;
}
class QListWidgetItem;
class QWidget;
class UrlDockWidget;

namespace utils {

// What the document editor window does for its web-address dock: it lists
// the document's addresses when the dock is shown, opens them in the
// desktop's browser, and asks the server to add, describe and remove them.
// The list changes only when the window's own reply says the server did
// it; a refusal is told and leaves the list as it was. Requests leave
// through the window's sender, so that the window knows their replies for
// its own and hands them to receiveOwnReply().
class UrlAttachments : public QObject {
    Q_OBJECT

public:
    using Sender = std::function<void(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string& request)>;

    // Sets the dock up in the window's bottom area and joins it to this; the
    // window's boxes take window as parent.
    UrlAttachments(UrlDockWidget* dock, QWidget* window, Sender sender);

    // The document whose addresses are shown; its name goes into the dock's
    // title.
    void setDocument(std::int32_t documentId, const QString& documentName);
    // Only the owner may add, describe, remove and drop addresses.
    void setReadOnly(bool readOnly);

    // A reply the window knows for its own; false when it answers nothing
    // this asked.
    bool receiveOwnReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                         common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply);

signals:
    void addUrl(const Url& url);

public slots:
    void toggleUrlAttachments(bool checked);
    void loadUrl(const Url& url);
    void newUrl(const Url& url);
    void editUrl(const Url& url);
    void removeUrl(QListWidgetItem* item);

private:
    void selectDocumentUrlsHandler(const brel::data::SelectDocumentWebpageReply& listed);
    void send(common::Opcode majorOpcode, const std::string& request);
    void warn(const QString& text);
    // Parses the change asked for and judges the server's answer: applies
    // the change to the list when it was made, tells the refusal otherwise.
    template <class Request, class Reply, class Apply>
    bool takeChange(const std::string& request, common::Ercode majorErcode, common::Ercode minorErcode,
                    const std::string& reply, const QString& refusal, Apply apply);

    QPointer<UrlDockWidget> m_dock;
    QPointer<QWidget> m_window;
    Sender m_sender;
    std::int32_t m_documentId = 0;
    bool m_readOnly = true;
};

} // namespace utils
