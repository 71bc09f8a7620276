#include "ui/win32/DesignFont.h"

#include <cmath>

#include "conversion/windows/WideText.h"
#include "ui/Design.h"

namespace foldwright::ui {

LOGFONTW DesignFontRequest(int pixelsPerInch) {
    constexpr double PointsPerInch = 72;
    LOGFONTW font{};
    // A negative height asks for the character height, without the internal leading.
    font.lfHeight =
        -static_cast<LONG>(std::lround(WindowFont.points * pixelsPerInch / PointsPerInch));
    font.lfWeight = WindowFont.weight;
    font.lfItalic = WindowFont.italic;
    font.lfUnderline = WindowFont.underline;
    font.lfStrikeOut = WindowFont.strikeOut;
    font.lfCharSet = static_cast<BYTE>(WindowFont.characterSet);
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::wstring face = WideFromUtf8(WindowFont.face);
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

HFONT CreateDesignFont(int pixelsPerInch) {
    const LOGFONTW request = DesignFontRequest(pixelsPerInch);
    return CreateFontIndirectW(&request);
}

}  // namespace foldwright::ui
