// The Employee Details Report: profile, contact, employment, payroll and monitoring data of one
// employee or of all, eight columns with up to three lines per cell, on the shared page frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"
#include "reports/report_payload.h"

namespace vz::reports {

inline constexpr std::size_t kDetailsRowsFirstPage = 10;
inline constexpr std::size_t kDetailsRowsLaterPage = 11;

inline constexpr std::string_view kNoEmployeesError =
    "Employee details report contains no employees";

// The file's bytes; fails for an empty employee list (before any picture is decoded) and for a
// picture that cannot be decoded.
Result<std::string> build_employee_details_report_pdf(const EmployeeDetailsReportPayload& payload);
Result<std::string> build_employee_details_report_pdf(const EmployeeDetailsReportPayload& payload,
                                                      std::string_view logo_png,
                                                      std::string_view icon_png);

}  // namespace vz::reports
