#pragma once

#include <string>

#include "conversion/files/FileSystem.h"

namespace foldwright::posix {

// How a new copy is first made: unnamed where the file system can (O_TMPFILE), so that nothing
// can be left of it before it is whole; or at once under its hidden name, as where the file
// system refuses unnamed files.
enum class CopyNaming { UnnamedWherePossible, NamedAtOnce };

// The calls of the POSIX file layer for the new copy, as FileSystem describes them; a handle is
// a file descriptor.
SystemResult PlanNewCopy(const std::string& path, int destination, NewCopy& copy);
SystemResult CreateNewCopy(int destination, NewCopy& copy, CopyNaming naming);
// replaceWithNewCopy in two steps, on either side of closing the copy: its hidden name, then
// the check and the move into the target's place.
SystemResult NameNewCopy(NewCopy& copy);
SystemResult PutNewCopyInPlace(int destination, NewCopy& copy, bool durable);
SystemResult DiscardNewCopy(NewCopy& copy);

}  // namespace foldwright::posix
