#pragma once
// What a list, summary or export window reads from the forms it is opened
// from, set as the user leaves those forms before opening it: the work cards'
// and the schedule's open year (2026, the schedule on 12/12/2026) and the
// period chosen for a summary (the whole of 2026). The windows' tests share
// them.
namespace kvtest {

// The work card form's open year.
void openWorkCardYear();
// The schedule's open year and its chosen day.
void openScheduleYear();
// The work cards' summary menu: its year and period.
void workCardPeriod();
// The income summary menu: its period.
void incomePeriod();

}  // namespace kvtest
