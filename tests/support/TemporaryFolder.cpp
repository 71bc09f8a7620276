/*
 * Gives a test a folder of its own and the means to put files in it and read files back. The
 * constructor claims the folder, the destructor deletes it, and the paths handed out are useful
 * only between the two.
 */
#include "tests/support/TemporaryFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace foldwright::testing {

// A new folder of a random name, made by this call alone: create_directory reports a folder
// that already stood there, and then another name is tried.
TemporaryFolder::TemporaryFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("foldwright-test-" + std::to_string(random() % 1000000000000));
        // False means the name is taken, so another is drawn; other errors throw from this
        // overload.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    // The error code overloads keep the destructor from throwing, so a failed clean-up goes
    // unreported.
    std::error_code ignored;
    // A test may have taken away rights to the folder itself, without which its entries couldn't
    // be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::file(std::string_view name) const {
    return (path_ / name).string();
}

std::string TemporaryFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string full = file(name);
    // Binary mode keeps CR and LF bytes exactly as given on every platform.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + full);
    }
    return full;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace foldwright::testing
