#pragma once
// Where a pick, attachment or date dialog hands its result.
//
// Such a dialog is opened by a form with a caller token in its hidden `lblMemory`
// ("flotta", "lavoro", ...). The dialog only returns what was chosen (a record and
// its position, the attachment rows, a date); what becomes of it is the business
// of the form that called. Each dialog keeps one PickTargets table, token ->
// writer, and each module registers the writers for its own tokens at start-up
// (registries/registries_targets.cpp, workcards/workcards_targets.cpp, called by
// app/targets.cpp), so a shared dialog never includes a form that calls it:
//
//     TfrmTrovaClienti::targets().add("riepilogo", [](const Record& r, qint64) {
//         Forms::get<TfrmMenuRiepLavoro>()->setCustomerCriteria(...);
//     });
//
// A writer goes through the target form's own operations, never by looking
// controls up by name: the dialog itself may be a child of the target, with
// like-named controls of its own.
//
// The dialog compares its token with the table's exactly (case-sensitive); it
// applies its own rule first (the searches and the attachments trim the token,
// the date picker does not). A token with no writer has nothing written for it;
// what the dialog then does (close or stay open) is the dialog's own rule.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace kv {

template <class... Result>
class PickTargets {
public:
    using Writer = std::function<void(Result...)>;
    struct Row {
        QString token;
        Writer write;
    };

    // Registers the writer of `token`. A token registered again keeps its place
    // and takes the new writer, so registering the program's writers twice is
    // harmless.
    void add(const QString& token, Writer write) {
        for (Row& r : rows_)
            if (r.token == token) {
                r.write = std::move(write);
                return;
            }
        rows_.push_back({token, std::move(write)});
    }

    // The writer of `token`, or nullptr.
    const Writer* find(const QString& token) const {
        for (const Row& r : rows())
            if (r.token == token) return &r.write;
        return nullptr;
    }

    // Hands `result` to the writer of `token`; false when the token has none.
    template <class... Args>
    bool write(const QString& token, Args&&... result) const {
        const Writer* w = find(token);
        if (!w || !*w) return false;
        (*w)(std::forward<Args>(result)...);
        return true;
    }

    // The rows in the order they were registered.
    const std::vector<Row>& rows() const { return overridden_ ? *overridden_ : rows_; }
    QStringList tokens() const {
        QStringList out;
        for (const Row& r : rows()) out << r.token;
        return out;
    }

    // Tests put a table of their own in place of the program's (nullptr restores it).
    void overrideRows(const std::vector<Row>* rows) { overridden_ = rows; }

private:
    std::vector<Row> rows_;
    const std::vector<Row>* overridden_ = nullptr;
};

}  // namespace kv
