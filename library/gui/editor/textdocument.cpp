#include "textdocument.h"

#include "resourceguard.h"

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
    return utils::LoadStoredResource(type, name);
}
