#pragma once

#include <string>
#include <vector>

#include <QMetaType>
#include <QString>
#include <QUrl>

#include "dbid.h"

class QMimeData;

// One web address of a document with its description. Only secure addresses
// (https, with a host) are ever shown, stored or opened. An address read
// from the server also keeps the text and the hash the server stored it
// under: QUrl rewrites what it parses, so only these name the stored record.
class Url {
public:
    static const QString SCHEME_HTTPS;
    // The longest address text the user may give, in UTF-16 units.
    static constexpr int MaximumLength = 2000;

    Url();
    explicit Url(const QUrl& url);
    // Parsed in QUrl's tolerant mode.
    explicit Url(const QString& url);

    bool isEmpty() const;
    bool isSecure() const;
    QString toString() const;
    // Pretty-decoded, without any password.
    QString toDisplayString() const;
    // The text stored and hashed for a new record.
    explicit operator std::string() const;
    operator const QUrl&() const;

    DbId getDocumentId() const;
    void setDocumentId(DbId documentId);
    const QString& getDescription() const;
    void setDescription(const QString& description);

    // The record's address text and hash as the server holds them; for an
    // address not read from the server, the text of the std::string form and
    // its HashUrl.
    std::string getStoredAddress() const;
    std::string getStoredHash() const;
    void setStored(const std::string& address, const std::string& hash);

    // Makes Url known to the meta-type system; start-up calls it once.
    static void registerMetaType();

private:
    QUrl m_url;
    DbId m_documentId;
    QString m_description;
    std::string m_storedAddress;
    std::string m_storedHash;
};

Q_DECLARE_METATYPE(Url)

namespace utils {

// The links a drag or a drop carries, as any program may have put them
// there. Taken only as a whole: when any link is not secure or is longer
// than an address may be, none is.
struct UrlDrop {
    bool carriesUrls = false;
    bool acceptable = false;
    std::vector<Url> urls;  // in the order of the data; empty unless acceptable
};
UrlDrop ParseUrlDrop(const QMimeData& data);

} // namespace utils
