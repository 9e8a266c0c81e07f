#pragma once
// Receives what the program would print or preview (reports/report_output.h),
// so that widget tests can check a "Stampa" or "Anteprima" without a printer.
#include <vector>

#include "ui/reports/report_output.h"

namespace kvtest {

class PrintRecorder {
public:
    struct Output {
        kv::ReportOutput::Kind kind;
        kv::PageModel pages;
    };

    PrintRecorder() {
        kv::ReportOutput::setHandler([this](kv::ReportOutput::Kind kind, const kv::PageModel& pages) {
            (kind == kv::ReportOutput::Kind::Print ? printed : previewed).push_back({kind, pages});
            return answer;
        });
    }
    ~PrintRecorder() { kv::ReportOutput::setHandler(nullptr); }
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;

    std::vector<Output> printed;
    std::vector<Output> previewed;
    bool answer = true;  // Print: true = printed, false = the user cancelled the print dialog
};

}  // namespace kvtest
