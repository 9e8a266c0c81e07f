#pragma once

class QAbstractButton;
class QWidget;

namespace kv {

// Escape in `window` (a window that is no dialog, such as the login window)
// presses `button`, its "Esci" or "Chiudi", wherever the focus is in the window:
// the window closes as that button closes it, as Escape closes a dialog.
void escapePresses(QWidget* window, QAbstractButton* button);

}  // namespace kv
