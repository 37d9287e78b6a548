#pragma once

#include "document3.pb.h"
#include "documentproxy.h"

class DocumentReader : public DocumentProxy
{
public:
    explicit DocumentReader(brel::data::Document const& document);
    ~DocumentReader() override = default;

    operator brel::data::Document const&() const;

    // Whether every field a stored document must carry is present.
    bool isValid() const;

private:
    brel::data::Document const& m_document;
};
