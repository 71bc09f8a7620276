// foldwright-cli's conversion with the writing always on the converting thread, for timing the
// two ways side by side in the same runs: what the conversion cost before it had a writing
// thread, and what it costs where it runs on one.
//
//   foldwright-one-thread [--line-ending=lf|crlf] SRC DST
#include <cstdio>
#include <string>
#include <string_view>

#include "conversion/RunConversion.h"

namespace {

// Says nothing on success, as foldwright-cli does; prints a failure.
class Quiet final : public foldwright::MessageBoxService {
public:
    int ShowMessage(const std::string& text, int) override {
        std::fprintf(stderr, "foldwright-one-thread: %s\n", text.c_str());
        return foldwright::YesAnswer;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace foldwright;
    int first = 1;
    LineEnding ending = LineEnding::CrLf;
    if (argc == 4 && std::string_view(argv[1]).starts_with("--line-ending=")) {
        ending = std::string_view(argv[1]) == "--line-ending=lf" ? LineEnding::Lf : ending;
        first = 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: foldwright-one-thread [--line-ending=lf|crlf] SRC DST\n");
        return 2;
    }
    Quiet quiet;
    const ConversionResult result = RunConversion(
        {.source = argv[first], .destination = argv[first + 1], .lineEnding = ending},
        {.messageBox = quiet, .reportSuccess = false, .writingThread = WritingThreadChoice::Never});
    return result.outcome == ConversionOutcome::Converted ? 0 : 1;
}
