#pragma once

#include <string>

#include <windows.h>

#include "conversion/files/FileSystem.h"
#include "conversion/files/windows/ReplaceFileCall.h"

namespace foldwright::windows {

// The calls of the Windows file layer for the new copy, as FileSystem describes them. The copy
// is made under its hidden name with CREATE_NEW and marked for deletion at once: the system
// removes it when its handle closes, also when the program is interrupted, ended or crashes,
// until replaceWithNewCopy takes the mark away just before it puts the copy in place.
SystemResult PlanNewCopy(const std::string& path, HANDLE destination, NewCopy& copy);
SystemResult CreateNewCopy(NewCopy& copy);
SystemResult ReplaceWithNewCopy(HANDLE destination, NewCopy& copy, bool durable,
                                ReplaceFileCall replaceFile);
SystemResult DiscardNewCopy(NewCopy& copy);

}  // namespace foldwright::windows
