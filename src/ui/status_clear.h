#pragma once
class QLabel;
class QWidget;

namespace kv {

// Moving the mouse over `area` (a form's background, a panel, a frame) empties
// the status text, as moving over a control with a hint fills it
// (addStatusHint).
void clearStatusOnMouseMove(QWidget* area, QLabel* status);

}  // namespace kv
