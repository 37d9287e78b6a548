#pragma once

#include "abstracttextreader.h"

// The read-only text view of message chains; the host window shows its own
// context menu.
class TextReader : public AbstractTextReader {
    Q_OBJECT

public:
    explicit TextReader(QWidget* parent);
    ~TextReader() override;

public slots:
    void findText() override;
};
