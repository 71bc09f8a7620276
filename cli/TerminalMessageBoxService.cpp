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
    if (style != QuestionStyle) {
        WriteWhole(out_, MessageLine(text));
        return OkAnswer;
    }
    return answerQuestion(text);
}

int TerminalMessageBoxService::answerQuestion(const std::string& question) {
    if (!interactive_) {
        WriteWhole(out_, MessageLine(question + " no (" + std::string(whyNotAsked_) +
                                     "; --yes answers yes)"));
        return NoAnswer;
    }
    WriteWhole(out_, std::string(MessagePrefix) + question + " [y/N] ");
    std::string answer;
    if (!std::getline(in_, answer)) {
        WriteWhole(out_, "\n");  // end of input: keep the next prompt on a line of its own
    }
    // A line ends with CR LF too: a Windows console read in binary mode gives both.
    if (answer.ends_with('\r')) {
        answer.pop_back();
    }
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" ? YesAnswer
                                                                                : NoAnswer;
}

}  // namespace foldwright::cli
