#include "conversion/files/windows/WideText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace foldwright {
namespace {

TEST(WideText, ConvertsValidTextBothWaysAndEveryCharacterBack) {
    const std::string text = "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80 z";
    const std::wstring wide = L"a\u00E9\u6F22\U0001F600 z";
    EXPECT_EQ(WideFromUtf8(text), wide);
    EXPECT_EQ(ExactWideFromUtf8(text), wide);
    EXPECT_EQ(Utf8FromWide(wide), text);
}

TEST(WideText, ShowsStrayBytesAsReplacementCharactersButGivesNoNameForThem) {
    for (const std::string& bad : {std::string("a\xFF"), std::string("\xC3"),
                                   std::string("\xED\xA0\x80"), std::string("\xC0\xAF")}) {
        EXPECT_EQ(ExactWideFromUtf8(bad), std::nullopt);
        const std::wstring shown = WideFromUtf8(bad);
        EXPECT_NE(shown.find(L'\uFFFD'), std::wstring::npos);
    }
    EXPECT_EQ(WideFromUtf8("a\xFF"
                           "b"),
              L"a\uFFFDb");
    EXPECT_EQ(ExactWideFromUtf8(std::string("a\0b", 3)), std::nullopt);
}

// A lone surrogate, which a Windows name may hold, becomes bytes that no valid UTF-8 has, so
// that the name is refused rather than taken for another.
TEST(WideText, KeepsALoneSurrogateOutOfValidUtf8) {
    const std::string utf8 = Utf8FromWide(std::wstring(1, static_cast<wchar_t>(0xD800)));
    EXPECT_EQ(utf8, "\xED\xA0\x80");
    EXPECT_EQ(ExactWideFromUtf8(utf8), std::nullopt);
}

}  // namespace
}  // namespace foldwright
