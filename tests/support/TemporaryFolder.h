#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace foldwright::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The full path of `name` in this folder, as text.
    std::string file(std::string_view name) const;
    // Writes `bytes` to `name` and returns its full path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// The whole content of a file, read as bytes.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace foldwright::testing
