// The Employee Progress Report: the reporting period, the top of the productivity ranking and a
// paged table of every employee's worked, missing and idle time and productivity.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"
#include "reports/report_payload.h"

namespace vz::reports {

// Rows of the table on the first page and on every later page.
inline constexpr std::size_t kHrRowsFirstPage = 11;
inline constexpr std::size_t kHrRowsLaterPage = 16;

// The file's bytes. The only failure is a picture that cannot be decoded.
Result<std::string> build_hr_report_pdf(const HrReportPayload& payload);
// The same with pictures of the caller's choosing (PNG bytes).
Result<std::string> build_hr_report_pdf(const HrReportPayload& payload, std::string_view logo_png,
                                        std::string_view icon_png);

}  // namespace vz::reports
