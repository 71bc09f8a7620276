#include "cli/StandardStreamFiles.h"

#include "cli/StandardStreams.h"

namespace foldwright::cli {

SystemResult StandardStreamFiles::openSource(const std::string& path, FileHandle& file) {
    if (!sourceIsInput_) {
        return files_.openSource(path, file);
    }
    const SystemResult result = OpenStandardInput(file);
    input_ = result.ok() ? file : NoFileHandle;
    return result;
}

SystemResult StandardStreamFiles::openDestination(const std::string& path, FileHandle& file) {
    if (!destinationIsOutput_) {
        return files_.openDestination(path, file);
    }
    const SystemResult result = OpenStandardOutput(file);
    output_ = result.ok() ? file : NoFileHandle;
    return result;
}

SystemResult StandardStreamFiles::inspect(FileHandle file, FileFacts& facts) {
    const SystemResult result = files_.inspect(file, facts);
    if (file == input_ && file != NoFileHandle) {
        // Standard input may have been read from before the program started, so its size says
        // nothing about how much is left: a file that shrinks is not told apart here.
        facts.isRegular = false;
        facts.size = 0;
    }
    return result;
}

SystemResult StandardStreamFiles::empty(FileHandle file) {
    return file == output_ && file != NoFileHandle ? SystemResult{} : files_.empty(file);
}

}  // namespace foldwright::cli
