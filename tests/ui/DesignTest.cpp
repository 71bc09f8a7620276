#include "ui/Design.h"

#include <gtest/gtest.h>

#include <string_view>

namespace foldwright::ui {
namespace {

// The windows find their controls, and the commands the labels they write, by identity: each
// identity must name the row of its own control.
TEST(ControlIds, NameTheirOwnRowsOfTheDesign) {
    const std::pair<ControlId, std::string_view> ids[] = {
        {ControlId::cmdSource, "cmdSource"},   {ControlId::cmdSave, "cmdSave"},
        {ControlId::lblSource, "lblSource"},   {ControlId::lblSave, "lblSave"},
        {ControlId::cmdConvert, "cmdConvert"}, {ControlId::Label2, "Label2"},
        {ControlId::txtLW, "txtLW"},           {ControlId::cmdAbout, "cmdAbout"},
    };
    for (const auto& [id, name] : ids) {
        EXPECT_EQ(Control(id).name, name);
        EXPECT_EQ(IdOf(Control(id)), id) << name;
    }
}

}  // namespace
}  // namespace foldwright::ui
