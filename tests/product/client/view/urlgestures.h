#pragma once

// What a user does with a web-address dock, and what the desktop's browser
// would be asked to open, for the dock's tests.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include "crypto.h"
#include "prompter.h"
#include "urldockwidget.h"
#include "windowharness.h"

namespace urlgestures {

// The Welcome document's stored https addresses as the list shows them.
inline const char* const GuideText = "https://tessarin.invalid/guide";
inline const char* const UserGuideText = "https://tessarin.invalid/User Guide";
inline const std::vector<std::string> WelcomeList{UserGuideText, GuideText};

// Catches what the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// Stands in for the desktop's browser while it lives: what the client
// opens through the real prompter, https or http, lands in opened.
class DesktopBrowser {
public:
    DesktopBrowser()
        : m_scripted(utils::Prompter::install(nullptr))
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::setUrlHandler(scheme, &m_catcher, "open");
    }
    ~DesktopBrowser()
    {
        utils::Prompter::install(m_scripted);
        for (const QString& scheme : Schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    DesktopBrowser(const DesktopBrowser&) = delete;
    DesktopBrowser& operator=(const DesktopBrowser&) = delete;

    const std::vector<QUrl>& opened() const { return m_catcher.opened; }

private:
    static QStringList Schemes() { return {QStringLiteral("https"), QStringLiteral("http")}; }

    UrlCatcher m_catcher;
    utils::Prompter* m_scripted;
};

inline QToolButton* Button(const UrlDockWidget* dock, const char* name)
{
    return dock->findChild<QToolButton*>(QString::fromLatin1(name));
}

inline QMimeData* Links(std::initializer_list<const char*> links)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const char* link : links)
        urls.push_back(QUrl(QString::fromUtf8(link)));
    data->setUrls(urls);
    return data;
}

// Drags the links over the dock and drops them when the drag was accepted;
// whether it was.
inline bool DragAndDrop(UrlDockWidget* dock, std::initializer_list<const char*> links)
{
    const std::unique_ptr<QMimeData> data(Links(links));
    const QPoint centre = dock->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(dock, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(dock, &drop);
    return drop.isAccepted();
}

// The test server's records of a document: address text and description.
inline std::vector<std::pair<std::string, std::string>> StoredPages(harness::WindowHarness& client,
                                                                    std::int32_t documentId)
{
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    std::vector<std::pair<std::string, std::string>> pages;
    for (const brel::data::DocumentWebpage& page : client.store().webpages) {
        if (page.document_webpage_document_id() == documentId)
            pages.emplace_back(page.document_webpage_url(), page.document_webpage_description());
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Stores an address on the test server the way the client would.
inline void StorePage(harness::WindowHarness& client, std::int32_t documentId, const std::string& url,
                      const std::string& description)
{
    brel::data::DocumentWebpage page;
    page.set_document_webpage_document_id(documentId);
    page.set_document_webpage_url(url);
    page.set_document_webpage_url_hash(HashUrl(url));
    page.set_document_webpage_description(description);
    page.set_document_webpage_properties(0);
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    client.store().webpages.push_back(page);
}

// What a reader's dock allows: the load button only, and no drop.
inline void ExpectReaderOnly(UrlDockWidget* dock)
{
    EXPECT_TRUE(Button(dock, "Load")->isEnabled());
    for (const char* name : {"Add", "Edit", "Remove", "Close"})
        EXPECT_FALSE(Button(dock, name)->isEnabled()) << name;
    EXPECT_FALSE(dock->acceptDrops());
    EXPECT_FALSE(DragAndDrop(dock, {"https://notes.invalid/mine"}));
}

} // namespace urlgestures
