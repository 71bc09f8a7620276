#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace foldwright::testing {

// A stream that keeps every piece as the stream hands it on, unbuffered as standard error is,
// which takes each piece in one write: a line that arrives here in two pieces would reach
// standard error in two writes, and another program's line could land between them.
class RecordedWrites {
public:
    std::ostream& stream() { return stream_; }
    const std::vector<std::string>& pieces() const { return buffer_.pieces; }

private:
    struct Buffer final : std::streambuf {
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                pieces.emplace_back(1, traits_type::to_char_type(c));
            }
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char* bytes, std::streamsize count) override {
            pieces.emplace_back(bytes, static_cast<std::size_t>(count));
            return count;
        }
        std::vector<std::string> pieces;
    };

    Buffer buffer_;
    std::ostream stream_{&buffer_};
};

}  // namespace foldwright::testing
