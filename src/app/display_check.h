#pragma once

namespace kv {

// Called just before the program makes its application, which opens the
// connection to the graphical display. Where no window can be opened (DISPLAY
// names a display that does not answer, as after "su" without "-" or in an
// "ssh -X" session that was closed, or no display is named at all), Qt would
// print its English reasons and abort the program: the program says instead, in
// Italian on its error output, that it cannot open its window, why and what to
// do, and ends with status 1. Qt's messages while the application is being made
// are held until it is made, then go where they always went; those that the
// Italian text explains are not printed.
void checkDisplayAtStart();

}  // namespace kv
