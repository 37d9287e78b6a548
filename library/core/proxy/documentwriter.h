#pragma once

#include "document3.pb.h"
#include "documentproxy.h"

// Prepares a new document for insertion; all its work is done on
// construction.
class DocumentWriter : public DocumentProxy
{
public:
    DocumentWriter(brel::data::Document& document, Initialization initialization);
    ~DocumentWriter() override = default;

private:
    brel::data::Document& m_document;
};
