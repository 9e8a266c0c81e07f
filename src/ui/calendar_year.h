#pragma once

class QCalendarWidget;

namespace kv {

// Once the year above the days of `calendar` is written (Enter) or left as it
// was (Esc), the keys go back to the days, as they do after a click beside it.
// Alone, the calendar gives them to the next control of the window, where the
// page keys do nothing, an arrow leaves the calendar and an Enter (the year's
// own, held down) presses that control. A year box left by Tab keeps the
// control Tab went to.
void keysBackToDaysAfterYear(QCalendarWidget* calendar);

}  // namespace kv
