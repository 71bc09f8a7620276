#pragma once

#include <system_error>

namespace foldwright {

enum class FileRole { Source, Destination };

// A failed operation on one of the two files of a conversion, with the system's reason.
class FileError : public std::system_error {
public:
    FileError(FileRole role, int error, const char* operation)
        : std::system_error(error, std::generic_category(), operation), role_(role) {}

    FileRole role() const { return role_; }
    // The system's reason alone, as strerror words it ("No space left on device").
    std::string reason() const { return code().message(); }

private:
    FileRole role_;
};

}  // namespace foldwright
