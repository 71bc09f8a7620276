#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "conversion/MessageBoxService.h"

namespace foldwright::cli {

// Message boxes on a terminal: every text goes to `out` (standard error). The width question is
// answered Yes without a word when `answerYes`, else asked on `in` when it is interactive (y or
// yes is Yes, anything else No), and otherwise answered No.
class TerminalMessageBoxService final : public MessageBoxService {
public:
    // `whyNotAsked` says, when the question is answered No because nobody can be asked, why not.
    TerminalMessageBoxService(std::ostream& out, std::istream& in, bool interactive, bool answerYes,
                              std::string_view whyNotAsked = "standard input is not a terminal")
        : out_(out),
          in_(in),
          interactive_(interactive),
          answerYes_(answerYes),
          whyNotAsked_(whyNotAsked) {}

    int ShowMessage(const std::string& text, int style) override;

private:
    int answerQuestion(const std::string& question);

    std::ostream& out_;
    std::istream& in_;
    bool interactive_;
    bool answerYes_;
    std::string_view whyNotAsked_;
};

}  // namespace foldwright::cli
