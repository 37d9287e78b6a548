#pragma once

#include "documentkey3.pb.h"
#include "documentkeyreader.h"
#include "keyvalidator.h"

// A document key's conditions, with the view permission added.
class DocumentKeyValidator : public KeyValidator<DocumentKeyReader>
{
public:
    DocumentKeyValidator(brel::data::DocumentKey const& key, boost::local_time::tz_database const& timeZones);
    ~DocumentKeyValidator() override = default;
};
