// Links dropped on a document's web-address dock, as any program may have
// put them there: the input is the "text/uri-list" payload of the drop.
// A drop is taken whole or not at all, and what it gives can be stored:
// secure addresses no longer than an address may be, whose stored text
// hashes to a record name and reads back as the same secure address.

#include <cstddef>
#include <cstdint>
#include <string>

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include "crypto.h"
#include "url.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool IsRecordName(const std::string& hash)
{
    if (hash.size() != 40)
        return false;
    for (const char c : hash) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"),
                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const utils::UrlDrop drop = utils::ParseUrlDrop(mime);
    Require(!drop.acceptable || drop.carriesUrls);
    Require(drop.acceptable == !drop.urls.empty());
    for (const Url& url : drop.urls) {
        Require(url.isSecure());
        Require(url.toString().size() <= Url::MaximumLength);
        const std::string stored = url.getStoredAddress();
        Require(stored == static_cast<std::string>(url));
        Require(IsRecordName(url.getStoredHash()));
        // The list shows the address as text and opens what that text reads as.
        Require(Url(QString::fromUtf8(stored)).isSecure());
    }
    return 0;
}
