#include "cli/TerminalMessageBoxService.h"

#include <istream>
#include <ostream>
#include <string>

#include "cli/MessageLine.h"

namespace foldwright::cli {

int TerminalMessageBoxService::ShowMessage(const std::string& text, int style) {
    if (style == QuestionStyle && answerYes_) {
        return YesAnswer;  // answered on the command line: nothing left to say
    }
    out_ << MessagePrefix << text;
    if (style != QuestionStyle) {
        out_ << '\n' << std::flush;
        return OkAnswer;
    }
    return answerQuestion();
}

int TerminalMessageBoxService::answerQuestion() {
    if (!interactive_) {
        out_ << " no (" << whyNotAsked_ << "; --yes answers yes)\n" << std::flush;
        return NoAnswer;
    }
    out_ << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(in_, answer)) {
        out_ << '\n' << std::flush;  // end of input: keep the next prompt on a line of its own
    }
    // A line ends with CR LF too: a Windows console read in binary mode gives both.
    if (answer.ends_with('\r')) {
        answer.pop_back();
    }
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" ? YesAnswer
                                                                                : NoAnswer;
}

}  // namespace foldwright::cli
