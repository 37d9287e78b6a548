#pragma once

#include "folderkey3.pb.h"
#include "folderkeyreader.h"
#include "keyvalidator.h"

// A folder key's conditions, with the view permission added.
class FolderKeyValidator : public KeyValidator<FolderKeyReader>
{
public:
    FolderKeyValidator(brel::data::FolderKey const& key, boost::local_time::tz_database const& timeZones);
    ~FolderKeyValidator() override = default;
};
