#pragma once
// The status line of a form or dialog: one line of text at its foot that never
// reshapes its window. Whatever is written into it (a hint, a notice naming what
// a field refused, a long text quoted from a paste), the window keeps its width:
// a text longer than the line is shown shortened with "…", and the line's
// tooltip gives the whole text (the tooltip of the label, or of the band under
// a label that lets the mouse through). The label keeps the whole text as its
// text().
class QLabel;
class QString;

namespace kv {

// Makes `status` such a line (setStatusLabel does it for every status text).
void makeStatusLine(QLabel* status);
// The text the line shows now: its text, or that text shortened with "…" to the
// width of the line.
QString shownStatusText(const QLabel* status);
// True when the line's text is longer than the line (and is shown shortened).
bool statusTextShortened(const QLabel* status);

}  // namespace kv
