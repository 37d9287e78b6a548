/*
 * Runs find as a child dialog and, when destroyed, has SearchDialog close the dialogs open over
 * it.
 */
#include "textreader.h"

#include "finddialog.h"
#include "runchild.h"

TextReader::TextReader(QWidget* parent)
    : AbstractTextReader(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
}

TextReader::~TextReader()
{
    SearchDialog::CloseAllOver(*this);
}

void TextReader::findText()
{
    RunChild(new FindDialog(*this, this));
}
