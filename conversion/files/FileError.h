#pragma once

#include <stdexcept>
#include <string>

namespace foldwright {

enum class FileRole { Source, Destination };

// A failed operation on one of the two files of a conversion, with the system's reason.
class FileError : public std::runtime_error {
public:
    FileError(FileRole role, const char* operation, std::string reason)
        : std::runtime_error(operation), role_(role), reason_(std::move(reason)) {}

    FileRole role() const { return role_; }
    // The system's reason alone, as it words it ("No space left on device").
    const std::string& reason() const { return reason_; }

private:
    FileRole role_;
    std::string reason_;
};

}  // namespace foldwright
