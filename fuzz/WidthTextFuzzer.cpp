// Feeds random texts to ParseWidthText: it must not crash, must accept exactly the texts of its
// grammar whose rounded value is a 16-bit width, and an accepted width written back as a plain
// decimal must read the same again.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "ui/WidthText.h"

namespace {

using namespace foldwright;
using namespace foldwright::ui;

[[noreturn]] void Fail(const char* rule, std::string_view text) {
    std::fprintf(stderr, "width_text_fuzzer: %s: \"%.*s\"\n", rule, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks, an optional sign, digits with at most one point and at least one digit, blanks: the
// number between the blanks, or an empty view when the text is not of that form.
std::string_view NumberOfGrammar(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    const std::size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    std::size_t points = 0;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        (text[i] == '.' ? points : digits) += 1;
    }
    const std::size_t end = i;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i != text.size() || digits == 0 || points > 1) {
        return {};
    }
    return text.substr(begin, end - begin);
}

bool SameValue(double a, double b) {
    // Far below any width, the parser may read a value as zero that strtod keeps as subnormal.
    return a == b || (std::fabs(a) < 1e-300 && std::fabs(b) < 1e-300);
}

void CheckRoundTrip(const Width& width, std::string_view text) {
    char written[512];
    const auto [end, error] =
        std::to_chars(written, written + sizeof written, width.value, std::chars_format::fixed);
    if (error != std::errc{}) {
        Fail("an accepted value cannot be written back", text);
    }
    const std::string_view again(written, static_cast<std::size_t>(end - written));
    const auto reread = ParseWidthText(again);
    const auto* width2 = std::get_if<Width>(&reread);
    if (width2 == nullptr || width2->value != width.value || width2->lineWidth != width.lineWidth) {
        Fail("an accepted value written back reads differently", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseWidthText(text);
    const std::string_view number = NumberOfGrammar(text);
    if (number.empty()) {
        if (!std::holds_alternative<WidthTextError>(parsed) ||
            std::get<WidthTextError>(parsed) != WidthTextError::NotANumber) {
            Fail("a text outside the grammar was not refused as no number", text);
        }
        return 0;
    }
    const std::string digits(number);
    errno = 0;
    const double value = std::strtod(digits.c_str(), nullptr);
    const double rounded = std::nearbyint(value);
    const bool inRange = rounded >= -32768.0 && rounded <= 32767.0;
    const auto* width = std::get_if<Width>(&parsed);
    if (!inRange) {
        if (width != nullptr || std::get<WidthTextError>(parsed) != WidthTextError::OutOfRange) {
            Fail("a number out of range was not refused as out of range", text);
        }
        return 0;
    }
    if (width == nullptr) {
        Fail("a number of the grammar within range was refused", text);
    }
    if (!SameValue(width->value, value) || width->lineWidth != static_cast<int>(rounded)) {
        Fail("an accepted number has the wrong value or width", text);
    }
    CheckRoundTrip(*width, text);
    return 0;
}
