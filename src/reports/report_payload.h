// The report payload records and their decoding from the command's `payload` argument: a JSON
// object, or a JSON array in field order; every text arrives formatted by the UI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/result.h"

namespace vz::reports {

struct ReportMetric {
  std::string label;
  std::string value;
};

struct ReportEmployee {
  std::uint32_t id = 0;
  std::string name;
  std::string email;
  std::string role;
  std::string worked;
  std::string missing;
  std::string idle;
  std::string productivity;
};

struct HrReportPayload {
  std::string filename;
  std::string generated_date;
  std::string generated_time;
  std::string period;
  std::vector<ReportMetric> top_employees;
  std::vector<ReportEmployee> employees;
};

struct EmployeeDetailsReportEmployee {
  std::uint32_t id = 0;
  std::string name;
  std::string name_with_initial;
  std::string email;
  std::string phone;
  std::string date_of_birth;
  std::string nic;
  std::string designation;
  std::string account_role;
  std::string joining_date;
  std::string employment_status;
  std::string address;
  std::string salary;
  std::string screenshot_policy;
};

struct EmployeeDetailsReportPayload {
  std::string filename;
  std::string generated_date;
  std::string generated_time;
  std::string scope;
  std::vector<EmployeeDetailsReportEmployee> employees;
};

// Decoding; an error holds the cause only (for example "missing field `period`").
Result<HrReportPayload> decode_hr_report_payload(const Json& value);
Result<EmployeeDetailsReportPayload> decode_employee_details_report_payload(const Json& value);

// The `payload` argument of save_hr_report_pdf and save_employee_details_report_pdf; an error is
// the complete invalid-argument text of the command.
Result<HrReportPayload> hr_report_payload_arg(const Json& payload);
Result<EmployeeDetailsReportPayload> employee_details_report_payload_arg(const Json& payload);

}  // namespace vz::reports
