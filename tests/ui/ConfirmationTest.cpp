/*
 * Drives ConfirmRequest with a message box service that gives one fixed answer and records what it
 * was asked to show. A test then looks at the returned go-ahead, at the boxes recorded and, after
 * a Yes, at the fields written into the request. The table of widths answers Yes throughout; the
 * two single tests cover a No and the order of the checks.
 */
#include "ui/Confirmation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/NamedCase.h"
#include "tests/support/RecordingMessageBoxService.h"

namespace foldwright::ui {
namespace {

using testing::RecordingMessageBoxService;
using testing::ShownMessage;

const ShownMessage Question{std::string(messages::WidthQuestion), QuestionStyle};

struct ConfirmedCase {
    const char* name;
    const char* widthText;
    // Expected twice over: as the question being shown, and as narrowWidthConfirmed in the
    // request.
    bool asks;
    LineWidth width;
};

class ConfirmedWidths : public ::testing::TestWithParam<ConfirmedCase> {};

// The request carries the rounded width, and the confirmation only where it was asked for.
TEST_P(ConfirmedWidths, GiveTheRequestItsRoundedWidthAfterYes) {
    const ConfirmedCase& c = GetParam();
    RecordingMessageBoxService service(YesAnswer);
    ConversionRequest request{.source = "a", .destination = "b"};
    ASSERT_TRUE(ConfirmRequest(request, c.widthText, service));
    EXPECT_EQ(request.width, c.width);
    EXPECT_EQ(request.narrowWidthConfirmed, c.asks);
    EXPECT_EQ(service.shown, c.asks ? std::vector{Question} : std::vector<ShownMessage>{});
}

INSTANTIATE_TEST_SUITE_P(
    WidthTexts, ConfirmedWidths,
    ::testing::Values(ConfirmedCase{"seventy", "70", false, 70},
                      ConfirmedCase{"twenty", "20", false, 20},
                      ConfirmedCase{"nineteen_and_a_half_asks_and_gives_twenty", "19.5", true, 20},
                      ConfirmedCase{"nineteen", "19", true, 19},
                      ConfirmedCase{"half_gives_zero", ".5", true, 0},
                      ConfirmedCase{"minus_nine_stays_minus_nine", "-9", true, -9},
                      ConfirmedCase{"blanks_around_four_and_a_half", " 4.5 ", true, 4},
                      ConfirmedCase{"widest", "32767", false, 32767},
                      ConfirmedCase{"narrowest", "-32768", true, -32768}),
    testing::NamedCase());

TEST(Confirmation, StopsAtNoAndAsksOnce) {
    RecordingMessageBoxService service(NoAnswer);
    ConversionRequest request{.source = "a", .destination = "b"};
    EXPECT_FALSE(ConfirmRequest(request, "5", service));
    EXPECT_EQ(service.shown, std::vector{Question});
}

// Paths spelled alike are refused before the width text is read or asked about; the standard
// streams are two streams, never spelled alike.
TEST(Confirmation, RefusesPathsSpelledAlikeBeforeTheWidth) {
    RecordingMessageBoxService service(YesAnswer);
    ConversionRequest same{.source = "a", .destination = "a"};
    // "x" is no number and would bring a message of its own if it were read, so the single
    // same-file report shows that the paths were compared first.
    EXPECT_FALSE(ConfirmRequest(same, "x", service));
    const ShownMessage sameFile{"\"Source\" and \"Save\" files can not be the same.", ReportStyle};
    EXPECT_EQ(service.shown, std::vector{sameFile});

    RecordingMessageBoxService streams(YesAnswer);
    ConversionRequest filter{.source = FileName::StandardStream(),
                             .destination = FileName::StandardStream()};
    EXPECT_TRUE(ConfirmRequest(filter, "70", streams));
    EXPECT_TRUE(streams.shown.empty());
}

}  // namespace
}  // namespace foldwright::ui
