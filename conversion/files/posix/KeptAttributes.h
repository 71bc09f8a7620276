#pragma once

#include "conversion/files/FileSystem.h"

namespace foldwright::posix {

// Gives the new copy `to` what the user had on the destination `from`: owner and group, then the
// extended attributes with the access ACL (and no ACL where the old file had none, though the
// folder's default ACL gave the new file one), then the permission bits, in that order: a change
// of owner clears the set-user-ID and set-group-ID bits, and setting an ACL sets the group bits.
// What the file system or the user cannot set (chattr flags, trusted attributes for a user) is
// not kept.
SystemResult KeepAttributes(int from, int to);

}  // namespace foldwright::posix
