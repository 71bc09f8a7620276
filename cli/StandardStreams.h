#pragma once

#include "conversion/files/FileSystem.h"

namespace foldwright::cli {

// The program's standard input and output as files of the platform's file layer: each call
// gives a new handle on the same open file, so that closing it leaves the stream itself open.
SystemResult OpenStandardInput(FileHandle& file);
SystemResult OpenStandardOutput(FileHandle& file);

}  // namespace foldwright::cli
