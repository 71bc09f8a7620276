// Writes one benchmark corpus to a file: foldwright-corpus KIND MIB PATH [SEED]
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/Corpus.h"

namespace {

// Accepts decimal digits only, with no sign or leading blank, and fails on a number too large for
// 64 bits. The check of `end` refuses "12x", though `value` is then already 12.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

int Usage() {
    std::cerr << "usage: foldwright-corpus KIND MIB PATH [SEED]\n  KIND: "
              << foldwright::bench::CorpusKindNames() << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace foldwright::bench;
    if (argc != 4 && argc != 5) {
        return Usage();
    }
    const auto kind = CorpusKindNamed(argv[1]);
    std::uint64_t mebibytes = 0;
    std::uint64_t seed = 1;
    // Everything is checked before the file is opened, as opening it empties an existing one.
    if (!kind || !ParseNumber(argv[2], mebibytes) || (argc == 5 && !ParseNumber(argv[4], seed))) {
        return Usage();
    }
    // Binary mode keeps Windows from turning each LF into CR LF.
    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) {
        std::cerr << "foldwright-corpus: " << argv[3] << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    CorpusGenerator generator(*kind, mebibytes << 20, seed);
    std::string chunk;
    bool written = true;
    while (written && generator.next(chunk, std::size_t{4} << 20)) {
        written = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
        // next() appends, so without this the earlier pieces would be written again.
        chunk.clear();
    }
    // Closing comes first in the test so that it also happens after a failed write; buffered bytes
    // may fail to reach the file only here.
    if (std::fclose(file) != 0 || !written) {
        std::cerr << "foldwright-corpus: " << argv[3] << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    return 0;
}
