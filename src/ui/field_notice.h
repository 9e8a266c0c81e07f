#pragma once
// The notice shown at a field in a window without a status line (a small
// dialog): a note in the look of a tooltip, beside the field, that covers none
// of the window's controls where the window leaves it room, never the field
// itself (at any edge of the screen), and that never takes a click or a key,
// which go to what lies under it. It goes away when the
// field loses the focus, when its window moves, is resized or hidden, when
// another notice replaces it, or after a while.
class QString;
class QWidget;

namespace kv {

void showNoticeAt(QWidget* field, const QString& text);
// The note on view for the window of `field`, if any, goes away.
void hideNoticeAt(const QWidget* field);

// The note on view for the window of `field`, or nullptr.
QWidget* fieldNoticeOf(const QWidget* field);
// The text of that note (empty when none is on view).
QString fieldNoticeText(const QWidget* field);

}  // namespace kv
