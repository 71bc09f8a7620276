// The conversion command on real files through the Windows file layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "conversion/Messages.h"
#include "conversion/RunConversion.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::TemporaryFolder;

// The counterpart of PathOf: the UTF-8 bytes are copied unchanged from char8_t to char, which is
// the form in which the tests hand names to the conversion.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The path of a UTF-8 name; a narrow std::string would go through the ANSI code page.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Only the message service is passed to RunConversion, so its other settings keep their defaults.
// Messages pile up over the runs of one test, and lastMessage gives the newest, or an empty string
// if none was shown.
class ConversionOnWindows : public ::testing::Test {
protected:
    // Every width confirmed, as the service answers Yes to the question.
    ConversionOutcome run(const std::string& source, const std::string& destination,
                          LineWidth width = 70) {
        return RunConversion({.source = source,
                              .destination = destination,
                              .width = width,
                              .narrowWidthConfirmed = true},
                             {messages})
            .outcome;
    }
    std::string lastMessage() const {
        return messages.shown.empty() ? std::string() : messages.shown.back().text;
    }

    RecordingMessageBoxService messages{YesAnswer};
    TemporaryFolder folder;
};

// Every byte that Linux keeps, Windows keeps: CR LF, lone CR and LF, a 0x1A that text mode
// would take for the end, NUL, bytes that are not UTF-8, and multi-byte characters at the cut.
TEST_F(ConversionOnWindows, WritesTheBytesOfTheModelForEveryKindOfSource) {
    const std::string source = std::string(
        "short\r\nline with a \x1A in it and more words than fit in twenty\rlone cr\nlone lf"
        "\r\n\r\n\xFF\xFE stray bytes then \xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80 and words words\0"
        " nul\tand a tab",
        170);
    // Each width writes to a file of its own, such as "out 7.txt", so no round can pass on the
    // output of another.
    for (const LineWidth width : {LineWidth{20}, LineWidth{7}, LineWidth{70}}) {
        const std::string in = folder.write("in.txt", source);
        const std::string out = folder.file("out " + std::to_string(width) + ".txt");
        ASSERT_EQ(run(in, out, width), ConversionOutcome::Converted) << lastMessage();
        EXPECT_EQ(ReadFile(out), testing::ReferenceWrap(source, width).output) << width;
        EXPECT_EQ(ReadFile(in), source);
    }
}

TEST_F(ConversionOnWindows, ConvertsBetweenNamesOutsideTheAnsiCodePage) {
    const std::string in = Utf8(folder.path()) + "\\Quelle – Ωμέγα.txt";
    // Binary mode keeps the CR LF as written; text mode would turn it into CR CR LF. The unnamed
    // stream closes at the end of the statement, so the content is on file before the conversion
    // opens it.
    std::ofstream(PathOf(in), std::ios::binary) << "a b c d\r\n";
    const std::string out = Utf8(folder.path()) + "\\Ziel 漢字 😀.txt";
    ASSERT_EQ(run(in, out, 3), ConversionOutcome::Converted) << lastMessage();
    // At width 3, "a b" fills the first line exactly. The space after it is dropped at the cut,
    // and "c d" keeps the line end of the source.
    EXPECT_EQ(ReadFile(PathOf(out)), "a b\r\nc d\r\n");
}

TEST_F(ConversionOnWindows, RefusesEveryOtherNameOfTheSourceAndKeepsIt) {
    const std::string in = folder.write("The Source File.txt", "keep me as I am");
    wchar_t shortName[MAX_PATH] = {};
    // Where the volume keeps no short names, this gives the long name back, and the test still
    // holds because that names the source too.
    ASSERT_GT(GetShortPathNameW(fs::path(in).c_str(), shortName, MAX_PATH), 0U);
    const fs::path link = folder.path() / "link.txt";
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), fs::path(in).c_str(), nullptr));
    std::string upper = in;
    for (char& c : upper) {
        // Negative char values are not allowed as arguments of toupper, hence the cast to unsigned
        // char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string slashes = in;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    // The first three differ from the source's path only in spelling, but the hard link is a
    // separate name, so comparing path text, however normalized, would not find it.
    for (const std::string& other : {upper, slashes, Utf8(fs::path(shortName)), Utf8(link)}) {
        EXPECT_EQ(run(in, other), ConversionOutcome::SameFile) << other;
        EXPECT_EQ(lastMessage(), messages::SameFile);
        // A destination that was emptied before the check would have emptied the source with it.
        EXPECT_EQ(ReadFile(in), "keep me as I am");
    }
}

TEST_F(ConversionOnWindows, AMissingSourceCreatesNoDestinationAndSaysWhy) {
    const std::string out = folder.file("out.txt");
    EXPECT_EQ(run(folder.file("missing.txt"), out), ConversionOutcome::Failed);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_NE(lastMessage().find("missing.txt"), std::string::npos) << lastMessage();
    // System error texts on Windows usually end in CR LF, which must not reach the message.
    EXPECT_EQ(lastMessage().find("\r"), std::string::npos) << lastMessage();
}

TEST_F(ConversionOnWindows, ANameThatIsNotUtf8IsRefusedNotOpenedAsAnother) {
    const std::string in = folder.write("in.txt", "text");
    // The bytes ED A0 80 would encode the surrogate U+D800, which UTF-8 forbids. A lenient
    // conversion would put a replacement character in its place and so create a file under another
    // name.
    const std::string bad = Utf8(folder.path()) + "\\\xED\xA0\x80.txt";
    EXPECT_EQ(run(in, bad), ConversionOutcome::Failed);
    // Counts the entries of the folder: in.txt alone may be there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(lastMessage().empty());
}

TEST_F(ConversionOnWindows, EmptiesAnExistingDestinationAndRefusesUtf16) {
    const std::string out = folder.write("out.txt", "old content that must go");
    EXPECT_EQ(run(folder.write("empty.txt", ""), out), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(out), "");
    // The literal is split because the hex escape would otherwise take the letter a as a further
    // digit. The length of 4 is given since the text ends in a NUL: FF FE is the byte order mark,
    // 61 00 the letter a in little-endian UTF-16. The same mark in the middle of a source is
    // converted as stray bytes in the test of the model above.
    const std::string utf16 = folder.write("utf16.txt", std::string("\xFF\xFE"
                                                                    "a\0",
                                                                    4));
    EXPECT_EQ(run(utf16, folder.file("never.txt")), ConversionOutcome::Failed);
    EXPECT_FALSE(fs::exists(folder.file("never.txt")));
}

}  // namespace
}  // namespace foldwright
