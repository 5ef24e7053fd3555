// Decoding the report payloads: the object and array forms of each record and the cause text of
// every kind of fault.
#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/report_payload.h"

namespace vz::reports {
namespace {

// Array form of a metric: the label first and then the value, since the position alone tells the
// decoder which field an item is.
Json metric_array(const char* label, const char* value) { return Json::array({label, value}); }

// Array form of a progress row, its eight items in field order. The id is a Json, not a number, so
// that the fault table can pass a text, a fraction or an out-of-range integer; the other seven
// items are valid, which leaves the id as the sole possible fault.
Json employee_array(Json id) {
  return Json::array(
      {std::move(id), "Ann", "ann@example.com", "Employee", "1h", "2h", "3h", "50%"});
}

TEST(HrPayload, ObjectFormReadsEveryField) {
  // Starts with no employees, so the one row added next is employees[0] and its id 42 cannot be
  // confused with the builder's own numbering from 1. The builder still supplies one top_employees
  // entry.
  Json payload = vz::testing::progress_payload(0);
  payload["employees"].push_back(vz::testing::progress_employee(42, "Ann"));
  auto decoded = decode_hr_report_payload(payload);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded->filename, "progress-2026-05");
  EXPECT_EQ(decoded->generated_date, "12 May 2026");
  // The narrow no-break space before AM must survive decoding unchanged. The PDF text shows a
  // plain blank there, so that replacement belongs to a later step than the decoder.
  EXPECT_EQ(decoded->generated_time, "9:41\u202fAM");
  EXPECT_EQ(decoded->period, "1 May 2026 - 12 May 2026");
  // A fatal check, because indexing an empty vector on the next lines would be undefined
  // behaviour.
  ASSERT_EQ(decoded->top_employees.size(), 1u);
  EXPECT_EQ(decoded->top_employees[0].label, "1. Person 1");
  EXPECT_EQ(decoded->top_employees[0].value, "98%");
  ASSERT_EQ(decoded->employees.size(), 1u);
  const ReportEmployee& e = decoded->employees[0];
  EXPECT_EQ(e.id, 42u);
  EXPECT_EQ(e.name, "Ann");
  EXPECT_EQ(e.email, "person@example.com");
  EXPECT_EQ(e.role, "Employee");
  EXPECT_EQ(e.worked, "7h 30m");
  EXPECT_EQ(e.missing, "0h 30m");
  EXPECT_EQ(e.idle, "0h 12m");
  EXPECT_EQ(e.productivity, "92%");
}

// Everything a record holds, as text, to compare two decodings.
std::string summary(const HrReportPayload& p) {
  // The four header texts are joined by bars, then come metrics marked "m:" and employees marked
  // "e:", both in list order, so a swapped, lost or doubled row changes the text. Separators
  // inside values are not escaped, hence the short plain values in the tests that use this.
  std::string s = p.filename + "|" + p.generated_date + "|" + p.generated_time + "|" + p.period;
  for (const auto& m : p.top_employees) s += "|m:" + m.label + "," + m.value;
  for (const auto& e : p.employees) {
    s += "|e:" + std::to_string(e.id) + "," + e.name + "," + e.email + "," + e.role + "," +
         e.worked + "," + e.missing + "," + e.idle + "," + e.productivity;
  }
  return s;
}

// Decodes one report written in several shapes and compares the summaries: members in another
// order with unknown ones added, the array form, and lists that mix objects with arrays.
TEST(HrPayload, MemberOrderExtrasAndTheArrayFormDecodeAlike) {
  const Json object = {{"filename", "f"},
                       {"generated_date", "d"},
                       {"generated_time", "t"},
                       {"period", "p"},
                       {"top_employees", Json::array({Json{{"label", "L"}, {"value", "V"}}})},
                       {"employees", Json::array({Json{{"id", 7},
                                                       {"name", "Ann"},
                                                       {"email", "ann@example.com"},
                                                       {"role", "Employee"},
                                                       {"worked", "1h"},
                                                       {"missing", "2h"},
                                                       {"idle", "3h"},
                                                       {"productivity", "50%"}}})}};
  Json shuffled = Json::object();
  // An unknown member is put in before the known ones; the decoder has to skip it, whatever its
  // type, instead of reporting a fault.
  shuffled["extra"] = Json::array({1, 2});
  for (const char* key :
       {"employees", "period", "top_employees", "generated_time", "filename", "generated_date"}) {
    shuffled[key] = object[key];
  }
  // Unknown members are skipped inside a list item too. A null here does no harm, while a null in
  // a known text field is a fault, as the text_null case shows.
  shuffled["employees"][0]["unused"] = nullptr;
  // The same report without any keys: four texts, the metric list and the employee list, in the
  // order of the struct's fields.
  const Json array = Json::array({"f", "d", "t", "p", Json::array({metric_array("L", "V")}),
                                  Json::array({employee_array(7)})});
  // The items of one list may mix the two forms.
  Json mixed = object;
  // Repeats the same employee in array form after the object form. Equal rows are both kept, so
  // the expected summary further down lists the person twice.
  mixed["employees"].push_back(employee_array(7));
  mixed["top_employees"].push_back(metric_array("L", "V"));

  const std::string expected = summary(*decode_hr_report_payload(object));
  // Pins the reference summary to a literal. Without this, the comparisons below would also pass
  // if all the forms were decoded wrongly in the same way.
  EXPECT_EQ(expected, "f|d|t|p|m:L,V|e:7,Ann,ann@example.com,Employee,1h,2h,3h,50%");
  for (const Json& form : {shuffled, array}) {
    auto decoded = decode_hr_report_payload(form);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(summary(*decoded), expected);
  }
  auto decoded = decode_hr_report_payload(mixed);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(summary(*decoded),
            "f|d|t|p|m:L,V|m:L,V|e:7,Ann,ann@example.com,Employee,1h,2h,3h,50%|e:7,"
            "Ann,ann@example.com,Employee,1h,2h,3h,50%");
}

TEST(DetailsPayload, BothFormsReadEveryField) {
  // Fourteen items in field order, each text different from the others, so two fields read from
  // swapped positions would show up in the joined comparison below.
  Json array_employee = Json::array({9, "n", "ni", "e", "p", "dob", "nic", "des", "role", "join",
                                     "status", "addr", "sal", "shots"});
  const Json payload = Json::array({"f", "d", "t", "s", Json::array({array_employee})});
  auto decoded = decode_employee_details_report_payload(payload);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  // Each of the four texts is a single letter, so the joined "fdts" checks all of them and their
  // order at once.
  EXPECT_EQ(decoded->filename + decoded->generated_date + decoded->generated_time + decoded->scope,
            "fdts");
  ASSERT_EQ(decoded->employees.size(), 1u);
  const auto& e = decoded->employees[0];
  EXPECT_EQ(e.id, 9u);
  EXPECT_EQ(e.name + "|" + e.name_with_initial + "|" + e.email + "|" + e.phone + "|" +
                e.date_of_birth + "|" + e.nic + "|" + e.designation + "|" + e.account_role + "|" +
                e.joining_date + "|" + e.employment_status + "|" + e.address + "|" + e.salary +
                "|" + e.screenshot_policy,
            "n|ni|e|p|dob|nic|des|role|join|status|addr|sal|shots");

  // The object form comes from the shared builder, which numbers its employees from 1; the second
  // row therefore has id 2.
  auto object = decode_employee_details_report_payload(vz::testing::details_payload(2));
  ASSERT_TRUE(object.ok()) << object.error();
  EXPECT_EQ(object->scope, "All employees");
  ASSERT_EQ(object->employees.size(), 2u);
  EXPECT_EQ(object->employees[1].id, 2u);
  EXPECT_EQ(object->employees[1].screenshot_policy, "Enabled");
  // An empty list is valid here; the writer refuses it later.
  EXPECT_TRUE(decode_employee_details_report_payload(vz::testing::details_payload(0)).ok());
}

// Both ends of the unsigned 32-bit range are valid ids: 0 and 4294967295, which is 2^32 - 1. The
// three values are made from signed, unsigned and 64-bit integers, because the number's value and
// not its C++ source type has to decide. The first number beyond each end, 4294967296 and -1, is
// in the fault table.
TEST(HrPayload, IdRange) {
  for (Json id : {Json(0), Json(4294967295u), Json(std::int64_t{12})}) {
    Json payload = vz::testing::progress_payload(0);
    payload["employees"].push_back(employee_array(id));
    auto decoded = decode_hr_report_payload(payload);
    ASSERT_TRUE(decoded.ok()) << id.dump() << ": " << decoded.error();
    EXPECT_EQ(decoded->employees[0].id, id.get<std::uint32_t>());
  }
}

// One row of a fault table: a whole payload and the exact error text its decoder must give. The
// label becomes part of the test's name, so it has to be unique within its table and may hold only
// letters, digits and underscores.
struct FaultCase {
  std::string label;
  Json payload;
  // The bare cause, without the "invalid args" prefix that the payload argument functions put
  // before it.
  std::string cause;
};

// GoogleTest finds this overload through the namespace of FaultCase and prints the short label for
// a failed case instead of the payload.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

// Puts one value into an otherwise valid payload, so the error can come from that member alone.
Json hr_with(const char* key, Json value) {
  Json payload = vz::testing::progress_payload(0);
  payload[key] = std::move(value);
  return payload;
}

// Wraps the employee in a list of one. An employee in array form stays a nested item, so its
// length and item faults are reported for the employee and not for the list.
Json hr_with_employee(Json employee) {
  return hr_with("employees", Json::array({std::move(employee)}));
}

// Drops one member from a valid payload. The key must be one the payload has; otherwise the
// payload stays valid and the fault test fails.
Json hr_without(const char* key) {
  Json payload = vz::testing::progress_payload(0);
  payload.erase(key);
  return payload;
}

// Adds nothing to the base class but gives this table its own suite; the details table needs
// another one because its test calls a different decoder.
class HrPayloadFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HrPayloadFaults, FirstFaultGivesItsCause) {
  auto decoded = decode_hr_report_payload(GetParam().payload);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), GetParam().cause);
}

// Covers the faults from the outside in: the payload's own type, missing members, wrong texts and
// lists, list items, then ids and array lengths. Too long and too short read differently: three
// items for a metric give "expected fewer elements in array", while one item names the struct and
// its 2 elements. Integers outside the range are an "invalid value" (4294967296, -1), but a
// floating-point number is an "invalid type" even when it is whole, as 7.0 is.
INSTANTIATE_TEST_SUITE_P(
    Table, HrPayloadFaults,
    ::testing::Values(
        FaultCase{"null", nullptr, "invalid type: null, expected struct HrReportPayload"},
        FaultCase{"boolean", true, "invalid type: boolean `true`, expected struct HrReportPayload"},
        FaultCase{"number", 5, "invalid type: integer `5`, expected struct HrReportPayload"},
        FaultCase{"string", "x", "invalid type: string \"x\", expected struct HrReportPayload"},
        FaultCase{"missing_filename", hr_without("filename"), "missing field `filename`"},
        FaultCase{"missing_employees", hr_without("employees"), "missing field `employees`"},
        FaultCase{"text_null", hr_with("period", nullptr), "invalid type: null, expected a string"},
        FaultCase{"text_number", hr_with("generated_date", 3),
                  "invalid type: integer `3`, expected a string"},
        FaultCase{"list_as_object", hr_with("top_employees", Json::object()),
                  "invalid type: map, expected a sequence"},
        FaultCase{"list_as_string", hr_with("employees", "none"),
                  "invalid type: string \"none\", expected a sequence"},
        FaultCase{"list_item_null", hr_with("top_employees", Json::array({nullptr})),
                  "invalid type: null, expected struct ReportMetric"},
        FaultCase{"metric_too_long", hr_with("top_employees", Json::array({Json::array({"a", "b", "c"})})),
                  "invalid length 3, expected fewer elements in array"},
        FaultCase{"metric_too_short", hr_with("top_employees", Json::array({Json::array({"a"})})),
                  "invalid length 1, expected struct ReportMetric with 2 elements"},
        FaultCase{"metric_empty", hr_with("top_employees", Json::array({Json::array()})),
                  "invalid length 0, expected struct ReportMetric with 2 elements"},
        FaultCase{"metric_missing_value", hr_with("top_employees", Json::array({Json{{"label", "a"}}})),
                  "missing field `value`"},
        FaultCase{"id_too_big", hr_with_employee(employee_array(4294967296u)),
                  "invalid value: integer `4294967296`, expected u32"},
        FaultCase{"id_negative", hr_with_employee(employee_array(-1)),
                  "invalid value: integer `-1`, expected u32"},
        FaultCase{"id_whole_float", hr_with_employee(employee_array(7.0)),
                  "invalid type: floating point `7.0`, expected u32"},
        FaultCase{"id_fraction", hr_with_employee(employee_array(7.5)),
                  "invalid type: floating point `7.5`, expected u32"},
        FaultCase{"id_text", hr_with_employee(employee_array("7")),
                  "invalid type: string \"7\", expected u32"},
        FaultCase{"employee_short", hr_with_employee(Json::array({1, "a"})),
                  "invalid length 2, expected struct ReportEmployee with 8 elements"},
        FaultCase{"employee_missing_field",
                  hr_with_employee([] {
                    Json e = vz::testing::progress_employee(1, "Ann");
                    // In object form a record lacking a member is told by the member's name, not
                    // by a length as in the employee_short case above.
                    e.erase("productivity");
                    return e;
                  }()),
                  "missing field `productivity`"},
        FaultCase{"array_form_short", Json::array({"f", "d", "t", "p", Json::array()}),
                  "invalid length 5, expected struct HrReportPayload with 6 elements"},
        FaultCase{"array_form_long",
                  Json::array({"f", "d", "t", "p", Json::array(), Json::array(), 1}),
                  "invalid length 7, expected fewer elements in array"},
        // Items are read in order, so a bad item comes before the missing ones.
        FaultCase{"array_form_bad_item_first", Json::array({"f", 2}),
                  "invalid type: integer `2`, expected a string"},
        // Members are read in their order; missing fields are found only after all members.
        FaultCase{"type_fault_before_missing_field",
                  [] {
                    Json p = hr_without("filename");
                    // Now two faults are present, the missing filename and the boolean period; the
                    // expected text is that of the boolean.
                    p["period"] = false;
                    return p;
                  }(),
                  "invalid type: boolean `false`, expected a string"},
        FaultCase{"first_missing_in_field_order",
                  [] {
                    Json p = hr_without("employees");
                    // Both employees and generated_time are gone. The error names generated_time
                    // because it comes first in the struct, although employees was erased first.
                    p.erase("generated_time");
                    return p;
                  }(),
                  "missing field `generated_time`"}),
    [](const auto& info) { return info.param.label; });

class DetailsPayloadFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DetailsPayloadFaults, FirstFaultGivesItsCause) {
  auto decoded = decode_employee_details_report_payload(GetParam().payload);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), GetParam().cause);
}

// Takes any Json, so a plain number or a short array can stand where an employee record belongs.
Json details_with_employee(Json employee) {
  Json payload = vz::testing::details_payload(0);
  payload["employees"].push_back(std::move(employee));
  return payload;
}

// Repeats the main kinds of fault for the details records, whose lengths differ: 5 elements for
// the payload and 14 for an employee.
INSTANTIATE_TEST_SUITE_P(
    Table, DetailsPayloadFaults,
    ::testing::Values(
        FaultCase{"array_of_four", Json::array({"f", "d", "t", "s"}),
                  "invalid length 4, expected struct EmployeeDetailsReportPayload with 5 elements"},
        FaultCase{"null", nullptr,
                  "invalid type: null, expected struct EmployeeDetailsReportPayload"},
        FaultCase{"missing_scope",
                  [] {
                    Json p = vz::testing::details_payload(0);
                    p.erase("scope");
                    return p;
                  }(),
                  "missing field `scope`"},
        FaultCase{"employee_as_number", details_with_employee(3),
                  "invalid type: integer `3`, expected struct EmployeeDetailsReportEmployee"},
        FaultCase{
            "employee_short", details_with_employee(Json::array({1})),
            "invalid length 1, expected struct EmployeeDetailsReportEmployee with 14 elements"},
        FaultCase{"employee_missing_policy",
                  [] {
                    Json e = vz::testing::details_employee(1, "Ann");
                    e.erase("screenshot_policy");
                    return details_with_employee(e);
                  }(),
                  "missing field `screenshot_policy`"},
        FaultCase{"employee_id_negative",
                  [] {
                    Json e = vz::testing::details_employee(1, "Ann");
                    // A negative integer is refused as a value out of range and not as a wrong
                    // type, the same as in the progress payload.
                    e["id"] = -5;
                    return details_with_employee(e);
                  }(),
                  "invalid value: integer `-5`, expected u32"}),
    [](const auto& info) { return info.param.label; });

// The argument functions put the name of the argument and of their own command before the
// decoder's cause. The two commands have different names, so each function is checked with a fault
// of its own.
TEST(PayloadArgument, ErrorsAreTheCommandsInvalidArgumentTexts) {
  auto hr = hr_report_payload_arg(hr_without("filename"));
  ASSERT_FALSE(hr.ok());
  EXPECT_EQ(hr.error(),
            "invalid args `payload` for command `save_hr_report_pdf`: missing field `filename`");
  // The nullptr becomes a JSON null, so the fault is the type of the payload as a whole.
  auto details = employee_details_report_payload_arg(nullptr);
  ASSERT_FALSE(details.ok());
  EXPECT_EQ(details.error(),
            "invalid args `payload` for command `save_employee_details_report_pdf`: invalid type: "
            "null, expected struct EmployeeDetailsReportPayload");
  EXPECT_TRUE(hr_report_payload_arg(vz::testing::progress_payload(3)).ok());
}

TEST(PayloadArgument, TextsThatAreNotUtf8AreKeptAndNeverBreakAnError) {
  Json payload = vz::testing::progress_payload(0);
  payload["period"] = "caf\xe9";  // a Latin-1 byte, not UTF-8
  auto decoded = decode_hr_report_payload(payload);
  ASSERT_TRUE(decoded.ok());
  // Decoding passes the bytes through as they came; it neither repairs nor refuses a text with a
  // broken encoding.
  EXPECT_EQ(decoded->period, "caf\xe9");
  // The bad byte stands in the id's place because a type error quotes the text it found. In the
  // message the byte 0xFF is replaced by U+FFFD, the bytes EF BF BD, which keeps the error itself
  // valid UTF-8.
  auto fault = hr_report_payload_arg(hr_with_employee(employee_array("\xff")));
  ASSERT_FALSE(fault.ok());
  EXPECT_EQ(fault.error(),
            "invalid args `payload` for command `save_hr_report_pdf`: invalid type: string "
            "\"\xef\xbf\xbd\", expected u32");
}

}  // namespace
}  // namespace vz::reports
