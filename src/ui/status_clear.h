#pragma once
class QLabel;
class QWidget;

namespace kv {

// Moving the mouse over `area` (a form's background, a panel, a frame) empties
// the status text, as moving over a control with a hint fills it
// (addStatusHint). A text longer than its status line (shown shortened, see
// status_line.h) is not emptied so: it stays until another text replaces it.
void clearStatusOnMouseMove(QWidget* area, QLabel* status);

}  // namespace kv
