#pragma once
// The two revision lists of the equipment inventory, twins that differ only in
// their rule, caption and print title: the revisions not done whose notice period
// has begun (TfrmScadenze, "In scadenza") and those whose date is past
// (TfrmScadute, "Scadute"), as of today. A card whose revision date or notice
// cannot be read is named in a warning and the list does not open: the card left
// out could be the revision overdue. A double-click shows the card on the
// equipment form.
#include "ui/list_dialog.h"

namespace kv {

class TfrmScadenze : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmScadenze(QWidget* owner);
};

class TfrmScadute : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmScadute(QWidget* owner);
};

}  // namespace kv
