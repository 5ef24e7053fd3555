// One decoding rule per record, with two accepted forms: an object (members by field name, others
// ignored, every field required) or an array holding exactly the fields in order. The first
// fault ends the decoding; its cause uses the JSON reader's wording.
#include "reports/report_payload.h"

#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "commands/command_args.h"

namespace vz::reports {
namespace {

// A fault's cause; empty when the value was read.
using Cause = std::optional<std::string>;

Cause read_text(const Json& value, std::string& out) {
  if (!value.is_string()) return type_mismatch_text(value, "a string");
  out = value.get_ref<const std::string&>();
  return std::nullopt;
}

Cause read_u32(const Json& value, std::uint32_t& out) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n <= kMax) {
      out = static_cast<std::uint32_t>(n);
      return std::nullopt;
    }
  } else if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n >= 0 && static_cast<std::uint64_t>(n) <= kMax) {
      out = static_cast<std::uint32_t>(n);
      return std::nullopt;
    }
  } else {
    return type_mismatch_text(value, "u32");
  }
  return "invalid value: integer `" + value.dump() + "`, expected u32";
}

template <class Item>
Cause read_list(const Json& value, std::vector<Item>& out, Cause (*read_item)(const Json&, Item&)) {
  if (!value.is_array()) return type_mismatch_text(value, "a sequence");
  out.clear();
  out.reserve(value.size());
  for (const Json& item : value) {
    Item decoded;
    if (Cause cause = read_item(item, decoded)) return cause;
    out.push_back(std::move(decoded));
  }
  return std::nullopt;
}

// How one record is read: its name, its fields in order and a reader for the field at an index.
template <class Record, std::size_t N>
struct RecordRule {
  std::string_view name;
  std::array<std::string_view, N> fields;
  Cause (*read_field)(std::size_t index, const Json& value, Record& out);
};

template <class Record, std::size_t N>
Cause decode_record(const Json& value, const RecordRule<Record, N>& rule, Record& out) {
  if (value.is_object()) {
    std::array<bool, N> given{};
    for (auto member = value.begin(); member != value.end(); ++member) {
      for (std::size_t i = 0; i < N; ++i) {
        if (rule.fields[i] != member.key()) continue;
        if (Cause cause = rule.read_field(i, member.value(), out)) return cause;
        given[i] = true;
        break;
      }
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (!given[i]) return "missing field `" + std::string(rule.fields[i]) + "`";
    }
    return std::nullopt;
  }
  if (value.is_array()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (i >= value.size()) {
        return "invalid length " + std::to_string(i) + ", expected struct " +
               std::string(rule.name) + " with " + std::to_string(N) + " elements";
      }
      if (Cause cause = rule.read_field(i, value[i], out)) return cause;
    }
    if (value.size() > N) {
      return "invalid length " + std::to_string(value.size()) +
             ", expected fewer elements in array";
    }
    return std::nullopt;
  }
  return type_mismatch_text(value, "struct " + std::string(rule.name));
}

Cause read_metric(const Json& value, ReportMetric& out);
Cause read_employee(const Json& value, ReportEmployee& out);
Cause read_details_employee(const Json& value, EmployeeDetailsReportEmployee& out);

const RecordRule<ReportMetric, 2> kMetricRule{
    "ReportMetric", {"label", "value"}, [](std::size_t i, const Json& v, ReportMetric& r) -> Cause {
      return read_text(v, i == 0 ? r.label : r.value);
    }};

const RecordRule<ReportEmployee, 8> kEmployeeRule{
    "ReportEmployee",
    {"id", "name", "email", "role", "worked", "missing", "idle", "productivity"},
    [](std::size_t i, const Json& v, ReportEmployee& r) -> Cause {
      std::string* texts[] = {nullptr,   &r.name,    &r.email, &r.role,
                              &r.worked, &r.missing, &r.idle,  &r.productivity};
      return i == 0 ? read_u32(v, r.id) : read_text(v, *texts[i]);
    }};

const RecordRule<HrReportPayload, 6> kHrPayloadRule{
    "HrReportPayload",
    {"filename", "generated_date", "generated_time", "period", "top_employees", "employees"},
    [](std::size_t i, const Json& v, HrReportPayload& r) -> Cause {
      switch (i) {
        case 4:
          return read_list(v, r.top_employees, &read_metric);
        case 5:
          return read_list(v, r.employees, &read_employee);
        default: {
          std::string* texts[] = {&r.filename, &r.generated_date, &r.generated_time, &r.period};
          return read_text(v, *texts[i]);
        }
      }
    }};

const RecordRule<EmployeeDetailsReportEmployee, 14> kDetailsEmployeeRule{
    "EmployeeDetailsReportEmployee",
    {"id", "name", "name_with_initial", "email", "phone", "date_of_birth", "nic", "designation",
     "account_role", "joining_date", "employment_status", "address", "salary", "screenshot_policy"},
    [](std::size_t i, const Json& v, EmployeeDetailsReportEmployee& r) -> Cause {
      std::string* texts[] = {nullptr,
                              &r.name,
                              &r.name_with_initial,
                              &r.email,
                              &r.phone,
                              &r.date_of_birth,
                              &r.nic,
                              &r.designation,
                              &r.account_role,
                              &r.joining_date,
                              &r.employment_status,
                              &r.address,
                              &r.salary,
                              &r.screenshot_policy};
      return i == 0 ? read_u32(v, r.id) : read_text(v, *texts[i]);
    }};

const RecordRule<EmployeeDetailsReportPayload, 5> kDetailsPayloadRule{
    "EmployeeDetailsReportPayload",
    {"filename", "generated_date", "generated_time", "scope", "employees"},
    [](std::size_t i, const Json& v, EmployeeDetailsReportPayload& r) -> Cause {
      if (i == 4) return read_list(v, r.employees, &read_details_employee);
      std::string* texts[] = {&r.filename, &r.generated_date, &r.generated_time, &r.scope};
      return read_text(v, *texts[i]);
    }};

Cause read_metric(const Json& value, ReportMetric& out) {
  return decode_record(value, kMetricRule, out);
}
Cause read_employee(const Json& value, ReportEmployee& out) {
  return decode_record(value, kEmployeeRule, out);
}
Cause read_details_employee(const Json& value, EmployeeDetailsReportEmployee& out) {
  return decode_record(value, kDetailsEmployeeRule, out);
}

template <class Record, std::size_t N>
Result<Record> decode(const Json& value, const RecordRule<Record, N>& rule) {
  Record record;
  if (Cause cause = decode_record(value, rule, record)) return fail(std::move(*cause));
  return record;
}

template <class Record>
Result<Record> as_argument(Result<Record> decoded, std::string_view command) {
  if (!decoded) return fail(invalid_args_text("payload", command, decoded.error()));
  return decoded;
}

}  // namespace

Result<HrReportPayload> decode_hr_report_payload(const Json& value) {
  return decode(value, kHrPayloadRule);
}

Result<EmployeeDetailsReportPayload> decode_employee_details_report_payload(const Json& value) {
  return decode(value, kDetailsPayloadRule);
}

Result<HrReportPayload> hr_report_payload_arg(const Json& payload) {
  return as_argument(decode_hr_report_payload(payload), "save_hr_report_pdf");
}

Result<EmployeeDetailsReportPayload> employee_details_report_payload_arg(const Json& payload) {
  return as_argument(decode_employee_details_report_payload(payload),
                     "save_employee_details_report_pdf");
}

}  // namespace vz::reports
