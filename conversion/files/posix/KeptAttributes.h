#pragma once

#include "conversion/files/FileSystem.h"

namespace foldwright::posix {

// Gives the new copy `to` what the user had on the destination `from`: owner and group, then
// the permission bits, in that order, since a change of owner clears the set-user-ID and
// set-group-ID bits.
SystemResult KeepAttributes(int from, int to);

}  // namespace foldwright::posix
