#pragma once

class QLabel;
class QString;

namespace foldwright::ui {

// Sets a label's caption and sizes the label to it, as the window's labels do: the caption
// stands on one line, the label keeps its left edge, top and height and takes the width the
// caption needs. What reaches past the window's right edge is cut off there.
void SetLabelCaption(QLabel& label, const QString& caption);

}  // namespace foldwright::ui
