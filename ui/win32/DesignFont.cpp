#include "ui/win32/DesignFont.h"

#include <cmath>

#include "conversion/files/windows/WideText.h"
#include "ui/Design.h"

namespace foldwright::ui {

LOGFONTW DesignFontRequest(int pixelsPerInch) {
    constexpr double PointsPerInch = 72;
    LOGFONTW font{};
    // A negative height asks for the character height, without the internal leading. A half
    // pixel (19.5 at 144 dpi) rounds down: rounded up, the text outgrows the design, and the
    // width label reaches into the text box after it.
    font.lfHeight =
        -static_cast<LONG>(std::ceil(WindowFont.points * pixelsPerInch / PointsPerInch - 0.5));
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
