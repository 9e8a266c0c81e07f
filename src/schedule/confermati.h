#pragma once
// The three lists of the schedule's open year by the cards' flags: the
// maintenance still to do (TfrmConfermati), the maintenance done
// (TfrmNonConfermati) and the appointments to confirm (TfrmDaConfermare). A
// double-click loads the card into the schedule card form.
#include "ui/list_dialog.h"

namespace kv {

class TfrmConfermati : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmConfermati(QWidget* owner);
};

class TfrmNonConfermati : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmNonConfermati(QWidget* owner);
};

class TfrmDaConfermare : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmDaConfermare(QWidget* owner);
};

}  // namespace kv
