#pragma once

#include "folder3.pb.h"
#include "folderproxy.h"

// Prepares a new folder for insertion; all its work is done on construction.
class FolderWriter : public FolderProxy
{
public:
    FolderWriter(brel::data::Folder& folder, Initialization initialization);
    ~FolderWriter() override = default;

private:
    brel::data::Folder& m_folder;
};
