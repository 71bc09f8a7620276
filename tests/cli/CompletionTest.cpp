// The bash completion as bash-completion loads it from an installation: the files that
// `cmake --install` staged, found by the command's name, its function called with COMP_WORDS
// as bash would set them for a command line typed up to its end.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/ChildProcess.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

using testing::Child;
using testing::Descriptor;
using testing::Finished;
using testing::OpenFile;
using testing::TemporaryFolder;

// Arguments: the staged prefix, the folder to complete in, COMP_LINE, then COMP_WORDS.
constexpr char Script[] = R"(
prefix=$1 folder=$2 line=$3
shift 3
export XDG_DATA_DIRS=$prefix/share BASH_COMPLETION_USER_DIR=/nonexistent PATH=$prefix/bin:$PATH
source /usr/share/bash-completion/bash_completion || exit 3
__load_completion foldwright-cli || exit 4
function=$(complete -p foldwright-cli | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[[ $function ]] || exit 5
cd "$folder" || exit 6
COMP_LINE=$line COMP_POINT=${#line} COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
"$function" foldwright-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
)";

// The words that bash makes of `line`: split at blanks, and at '=' (one of COMP_WORDBREAKS),
// which stands as a word of its own. A line that ends in a blank ends in an empty word.
std::vector<std::string> CompletionWords(const std::string& line) {
    // Starting with one empty word keeps words.back() valid throughout, even for an empty line.
    std::vector<std::string> words{""};
    for (const char c : line) {
        // Each blank opens a new word, so a blank at the end leaves the empty word that is to be
        // completed. Lines in the table therefore put exactly one blank between words.
        if (c == ' ') {
            words.emplace_back();
        } else if (c == '=') {
            // Text before '=' stays a word of its own and '=' gets the next one. Directly after a
            // blank the last word is still empty and is used for '=' itself.
            if (!words.back().empty()) {
                words.emplace_back();
            }
            words.back() = "=";
            // Opens the word for whatever follows '='.
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    // "foldwright-cli --line-ending=" has become {"foldwright-cli", "--line-ending", "=", ""} by
    // now and loses the empty word, whereas "--width=7" keeps "7" as its last word. The size is
    // tested first so that the index size() - 2 cannot wrap around.
    if (words.back().empty() && words.size() > 1 && words[words.size() - 2] == "=") {
        words.pop_back();  // the cursor stands right after '=': that is the word completed
    }
    return words;
}

// A line typed so far and the exact set of words that the completion must offer for it.
struct CompletionCase {
    const char* name;
    std::string line;  // as typed, up to the cursor
    // Listed in byte order, because the script sorts the replies with LC_ALL=C before they are
    // compared.
    std::vector<std::string> offered;
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest makes a new fixture object for each case, so each one completes in a temporary folder
// of its own.
class BashCompletion : public ::testing::TestWithParam<CompletionCase> {
protected:
    // Runs the completion in a fresh bash and returns its status and output. The script takes the
    // last word as the one under the cursor, so the line must end where the cursor is.
    Finished complete(const std::string& line) const {
        // --norc and --noprofile keep the user's startup files from adding completions of their
        // own. After -c and the script, "bash" becomes $0, so the prefix, the folder and the line
        // arrive as $1 to $3.
        std::vector<std::string> arguments{"--norc",
                                           "--noprofile",
                                           "-c",
                                           Script,
                                           "bash",
                                           FOLDWRIGHT_STAGED_PREFIX,
                                           folder.path().string(),
                                           line};
        // These follow the three fixed arguments. After the script's shift 3 they are all that
        // "$@" holds, and so become COMP_WORDS.
        for (const std::string& word : CompletionWords(line)) {
            arguments.push_back(word);
        }
        // Kept in a local variable so that the descriptor outlives the child, which finish() waits
        // for.
        const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
        return Child("/bin/bash", arguments, devNull.get()).finish();
    }

    TemporaryFolder folder;
};

TEST_P(BashCompletion, OffersWhatTheWordBeforeTheCursorCanBe) {
    // The names are chosen for their beginnings: "no" fits two of them and "o" only other.txt. The
    // files stay empty because only their names are offered.
    folder.write("notes.txt", "");
    folder.write("notes.md", "");
    folder.write("other.txt", "");
    const Finished finished = complete(GetParam().line);
    // A status from 3 to 6 tells which step of the script gave up: sourcing bash-completion,
    // loading the command's completion, finding its function, or entering the folder.
    ASSERT_EQ(finished.status, 0) << finished.err;
    std::string expected;
    for (const std::string& word : GetParam().offered) {
        expected += word + "\n";
    }
    // With no replies, printf still applies its format once and writes a single line break, so an
    // empty offer is expected as "\n" and not as no output.
    EXPECT_EQ(finished.out, expected.empty() ? "\n" : expected);
}

// Sorted as text, not as numbers, which is why "100" stands before "20".
const std::vector<std::string> Widths{"100", "20", "40", "60", "70", "72", "76", "78", "80"};
const std::vector<std::string> LineEndings{"crlf", "lf", "native"};
const std::vector<std::string> NoWord{};

// Several rows depend on how a bundle is read. In "-wi" the i is the width's text, so the line is
// not in place and nothing is offered after the operands a and b. In "-wyw" the width is "yw", so
// the next word is a file name again, while after "-viyw" the next word is the width. "--co" is
// long enough to mean --count, but "--c" also begins --cjk-breaks, so no values are offered after
// it.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BashCompletion,
    ::testing::Values(
        CompletionCase{"long_options",
                       "foldwright-cli --",
                       {"--ambiguous=", "--cjk-breaks", "--count=", "--help", "--in-place",
                        "--line-ending=", "--no-progress", "--no-sync", "--prefix=", "--tab-width=",
                        "--verbose", "--version", "--width=", "--yes"}},
        CompletionCase{"long_option_begun", "foldwright-cli --ver", {"--verbose", "--version"}},
        CompletionCase{"line_ending_values", "foldwright-cli --line-ending ", LineEndings},
        CompletionCase{"line_ending_after_equals", "foldwright-cli --line-ending=", LineEndings},
        CompletionCase{"line_ending_abbreviated", "foldwright-cli --line=c", {"crlf"}},
        CompletionCase{"line_ending_begun", "foldwright-cli --line-ending n", {"native"}},
        CompletionCase{"count_values", "foldwright-cli --count ", {"characters", "columns"}},
        CompletionCase{"count_abbreviated", "foldwright-cli --co=co", {"columns"}},
        CompletionCase{"tab_widths", "foldwright-cli --tab-width=", {"2", "4", "8"}},
        CompletionCase{"ambiguous_values", "foldwright-cli --ambiguous ", {"narrow", "wide"}},
        CompletionCase{"prefix_values", "foldwright-cli --prefix=", {"auto", "indent"}},
        CompletionCase{"widths_after_short_option", "foldwright-cli -w ", Widths},
        CompletionCase{"widths_after_equals", "foldwright-cli --width=7", {"70", "72", "76", "78"}},
        CompletionCase{"widths_after_a_bundle", "foldwright-cli -yw 8", {"80"}},
        CompletionCase{"widths_after_in_place_bundled", "foldwright-cli -iw 8", {"80"}},
        CompletionCase{"widths_after_every_flag_bundled", "foldwright-cli -viyw ", Widths},
        CompletionCase{"source_names", "foldwright-cli no", {"notes.md", "notes.txt"}},
        CompletionCase{"cjk_breaks_takes_no_value",
                       "foldwright-cli --cjk-breaks no",
                       {"notes.md", "notes.txt"}},
        CompletionCase{
            "ambiguous_c_takes_no_value", "foldwright-cli --c no", {"notes.md", "notes.txt"}},
        CompletionCase{
            "destination_after_options", "foldwright-cli -w 60 notes.txt --yes o", {"other.txt"}},
        CompletionCase{
            "an_attached_width_takes_no_next_word", "foldwright-cli -w60 o", {"other.txt"}},
        CompletionCase{"nothing_after_two_operands", "foldwright-cli notes.txt other.txt ", NoWord},
        // In place every operand is a FILE.
        CompletionCase{
            "files_in_place", "foldwright-cli -i notes.txt notes.md no", {"notes.md", "notes.txt"}},
        CompletionCase{
            "files_in_place_long", "foldwright-cli a b --in-place no", {"notes.md", "notes.txt"}},
        CompletionCase{
            "files_in_place_bundled", "foldwright-cli -yiw 20 a b no", {"notes.md", "notes.txt"}},
        CompletionCase{"width_word_is_no_in_place", "foldwright-cli -wi a b no", NoWord},
        CompletionCase{
            "width_word_ending_in_w", "foldwright-cli -wyw no", {"notes.md", "notes.txt"}},
        CompletionCase{"dash_is_an_operand", "foldwright-cli - - ", NoWord},
        CompletionCase{"names_after_double_dash", "foldwright-cli -- --", NoWord},
        CompletionCase{"flag_takes_no_value", "foldwright-cli --yes=", NoWord}),
    testing::NamedCase());

}  // namespace
}  // namespace foldwright
