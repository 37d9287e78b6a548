/*
 * Implements Url, which wraps a QUrl together with a document id, a description, and the address
 * text and hash under which the server stored it. isSecure accepts only a valid https address that
 * names a host. ParseUrlDrop turns the links of drag-and-drop data into Urls, taking all of them
 * or none.
 */
#include "url.h"

#include <QList>
#include <QMimeData>

#include "crypto.h"

const QString Url::SCHEME_HTTPS = QStringLiteral("https");

Url::Url()
    : m_documentId(DbId::m_NullId)
{
}

Url::Url(const QUrl& url)
    : m_url(url)
    , m_documentId(DbId::m_NullId)
{
}

// Tolerant parsing accepts text a user typed, fixing common mistakes instead of rejecting the
// address.
Url::Url(const QString& url)
    : m_url(url, QUrl::TolerantMode)
    , m_documentId(DbId::m_NullId)
{
}

bool Url::isEmpty() const
{
    return m_url.isEmpty();
}

// "https:guide" and a bare "https://" parse as valid https addresses, but
// name no server a browser could ask.
bool Url::isSecure() const
{
    // The scheme is compared in lower case, and an empty host is refused.
    return !m_url.isEmpty() && m_url.isValid() && m_url.scheme().toLower() == SCHEME_HTTPS && !m_url.host().isEmpty();
}

QString Url::toString() const
{
    return m_url.toString();
}

QString Url::toDisplayString() const
{
    return m_url.toDisplayString();
}

Url::operator std::string() const
{
    return toString().toUtf8().toStdString();
}

Url::operator const QUrl&() const
{
    return m_url;
}

DbId Url::getDocumentId() const
{
    return m_documentId;
}

void Url::setDocumentId(DbId documentId)
{
    if (static_cast<int>(m_documentId) != static_cast<int>(documentId))
        m_documentId = documentId;
}

const QString& Url::getDescription() const
{
    return m_description;
}

void Url::setDescription(const QString& description)
{
    if (m_description != description)
        m_description = description;
}

std::string Url::getStoredAddress() const
{
    // An address never read from the server falls back to its own std::string form.
    return m_storedAddress.empty() ? static_cast<std::string>(*this) : m_storedAddress;
}

std::string Url::getStoredHash() const
{
    // For example, a Url with no setStored call hashes the text of its std::string form.
    return m_storedHash.empty() ? HashUrl(getStoredAddress()) : m_storedHash;
}

void Url::setStored(const std::string& address, const std::string& hash)
{
    m_storedAddress = address;
    m_storedHash = hash;
}

void Url::registerMetaType()
{
    qRegisterMetaType<Url>();
}

namespace utils {

UrlDrop ParseUrlDrop(const QMimeData& data)
{
    UrlDrop drop;
    if (!data.hasUrls())
        return drop;
    const QList<QUrl> urls = data.urls();
    // Data can report URLs and still hold an empty list. Then carriesUrls and acceptable both stay
    // false.
    drop.carriesUrls = !urls.isEmpty();
    std::vector<Url> taken;
    taken.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& link : urls) {
        Url url(link);
        // For example, with three links where the second is http, the drop comes back with
        // carriesUrls true, acceptable false and no urls.
        if (!url.isSecure() || url.toString().size() > Url::MaximumLength)
            return drop;
        taken.push_back(std::move(url));
    }
    // acceptable is set only once every link has passed.
    drop.acceptable = drop.carriesUrls;
    drop.urls = std::move(taken);
    return drop;
}

} // namespace utils
