// foldwright-cli's conversion with the writes forced onto a thread of their own or onto the
// converting thread, whatever the machine and the destination, so that a test can compare
// what the two ways cost on the same files.
//
//   forced_writing_conversion thread|one-thread SRC DST
#include <cstdio>
#include <string>
#include <string_view>

#include "conversion/RunConversion.h"

namespace {

// Says nothing on success, as foldwright-cli does; prints a failure.
class Quiet final : public foldwright::MessageBoxService {
public:
    int ShowMessage(const std::string& text, int) override {
        std::fprintf(stderr, "forced_writing_conversion: %s\n", text.c_str());
        return foldwright::YesAnswer;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace foldwright;
    const std::string_view way = argc == 4 ? argv[1] : "";
    if (way != "thread" && way != "one-thread") {
        std::fprintf(stderr, "usage: forced_writing_conversion thread|one-thread SRC DST\n");
        return 2;
    }
    Quiet quiet;
    const ConversionResult result =
        RunConversion({.source = argv[2], .destination = argv[3], .width = 70},
                      {.messageBox = quiet,
                       .reportSuccess = false,
                       .writingThread = way == "thread" ? WritingThreadChoice::Always
                                                        : WritingThreadChoice::Never});
    return result.outcome == ConversionOutcome::Converted ? 0 : 1;
}
