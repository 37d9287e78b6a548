#pragma once

#include <QFont>
#include <QTextDocument>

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
};
