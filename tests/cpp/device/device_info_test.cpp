// Device identity: the hardware id of the fixture, the choice of adapter, the record's fallbacks
// and key order, and the parsing of the system files.
#include "device/device_info.h"

#include <gtest/gtest.h>

#include <regex>

namespace vz::device {
namespace {

// printf 'DESKTOP-1|0A:1B:2C:3D:4E:5F' | sha256sum
constexpr const char* kFixtureId =
    "ad35cc66c01d33f59e3d73fe64aa7a2798533b69f81f057ea86b4edbd184533f";
// printf 'unknown-host|00:00:00:00:00:00' | sha256sum
constexpr const char* kFallbackId =
    "d873e3669a1e7c978e9280efd1b1854810eb7f17f0453534e3031dc4b2f37537";

NetworkAdapter adapter(std::string name, unsigned index, bool is_virtual,
                       std::vector<unsigned char> address) {
  return NetworkAdapter{std::move(name), index, is_virtual, std::move(address)};
}

const std::vector<unsigned char> kZero{0, 0, 0, 0, 0, 0};
const std::vector<unsigned char> kFixtureMac{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};

class FakeProbe final : public SystemProbe {
 public:
  std::optional<std::string> host;
  std::vector<NetworkAdapter> list;
  SystemSnapshot snap;
  int adapter_reads = 0;

  std::optional<std::string> host_name() override { return host; }
  std::vector<NetworkAdapter> adapters() override {
    ++adapter_reads;
    return list;
  }
  SystemSnapshot snapshot() override { return snap; }
};

TEST(HardwareId, FixtureIsTheDigestOfHostBarMac) {
  EXPECT_EQ(hardware_id("DESKTOP-1", "0A:1B:2C:3D:4E:5F"), kFixtureId);
  EXPECT_EQ(format_mac({0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}), "0A:1B:2C:3D:4E:5F");
  EXPECT_NE(hardware_id("desktop-1", "0A:1B:2C:3D:4E:5F"), kFixtureId);  // case is kept
}

struct MacCase {
  std::string name;
  std::vector<NetworkAdapter> adapters;
  std::optional<std::string> mac;
};

class MacChoice : public ::testing::TestWithParam<MacCase> {};

TEST_P(MacChoice, FirstRealAddressPhysicalFirst) {
  EXPECT_EQ(pick_mac(GetParam().adapters), GetParam().mac);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacChoice,
    ::testing::Values(
        MacCase{"none", {}, std::nullopt},
        MacCase{"only_zero", {adapter("lo", 1, true, kZero)}, std::nullopt},
        MacCase{"zero_skipped",
                {adapter("lo", 1, true, kZero), adapter("eth0", 2, false, kFixtureMac)},
                "0A:1B:2C:3D:4E:5F"},
        MacCase{"physical_before_bridge",
                {adapter("docker0", 2, true, {0x02, 0x42, 0xAC, 0x11, 0, 1}),
                 adapter("enp3s0", 5, false, kFixtureMac)},
                "0A:1B:2C:3D:4E:5F"},
        MacCase{"physical_in_index_order",
                {adapter("wlan0", 7, false, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}),
                 adapter("eth0", 3, false, kFixtureMac)},
                "0A:1B:2C:3D:4E:5F"},
        MacCase{"virtual_when_no_physical",
                {adapter("lo", 1, true, kZero), adapter("br1", 9, true, {1, 2, 3, 4, 5, 6}),
                 adapter("br0", 4, true, {0xF0, 0, 0, 0, 0, 0x0F})},
                "F0:00:00:00:00:0F"},
        MacCase{"short_addresses_skipped",
                {adapter("tun0", 1, false, {}), adapter("x", 2, false, {1, 2, 3}),
                 adapter("ib0", 3, false, {0, 0, 0, 0, 0, 0, 9, 9}),
                 adapter("eth1", 4, false, kFixtureMac)},
                "0A:1B:2C:3D:4E:5F"},
        MacCase{"only_first_six_bytes",
                {adapter("ib0", 3, false, {0, 0, 0, 0, 0, 1, 0xFE, 0x80})},
                "00:00:00:00:00:01"}),
    [](const auto& info) { return info.param.name; });

TEST(DeviceInfo, FixtureMachine) {
  FakeProbe probe;
  probe.host = "DESKTOP-1";
  probe.list = {adapter("lo", 1, true, kZero), adapter("eth0", 2, false, kFixtureMac)};
  probe.snap = {"DESKTOP-1",
                "Debian GNU/Linux",
                "12",
                {"Intel(R) Core(TM) i7", "Intel(R) Core(TM) i7"},
                17'179'869'184ull};
  const DeviceInfo info = full_device_info(probe);
  EXPECT_EQ(device_hwid(probe), kFixtureId);
  EXPECT_EQ(to_compact_json(device_info_json(info)),
            std::string(R"({"hardware_id":")") + kFixtureId +
                R"(","os_name":"Debian GNU/Linux","os_version":"12","hostname":"DESKTOP-1",)"
                R"("cpu_brand":"Intel(R) Core(TM) i7","cpu_cores":2,"total_ram_mb":16384,)"
                R"("mac_address":"0A:1B:2C:3D:4E:5F"})");
  probe.snap.total_memory_bytes = 17'179'869'183ull;
  EXPECT_EQ(full_device_info(probe).total_ram_mb, 16383u);
}

TEST(DeviceInfo, EachUnreadableSourceTakesItsFallback) {
  FakeProbe probe;  // no host, no adapters, empty snapshot
  const DeviceInfo info = full_device_info(probe);
  EXPECT_EQ(info.hardware_id, kFallbackId);
  EXPECT_EQ(device_hwid(probe), kFallbackId);
  EXPECT_EQ(to_compact_json(device_info_json(info)),
            std::string(R"({"hardware_id":")") + kFallbackId +
                R"(","os_name":"Unknown","os_version":"Unknown","hostname":"Unknown",)"
                R"("cpu_brand":"Unknown","cpu_cores":0,"total_ram_mb":0,)"
                R"("mac_address":"Not available"})");
  // A processor without a brand still counts.
  probe.snap.cpu_brands = {""};
  EXPECT_EQ(full_device_info(probe).cpu_brand, "Unknown");
  EXPECT_EQ(full_device_info(probe).cpu_cores, 1u);
}

TEST(DeviceInfo, RenamingOrANewFirstAdapterChangesTheId) {
  FakeProbe probe;
  probe.host = "DESKTOP-1";
  probe.list = {adapter("eth0", 2, false, kFixtureMac)};
  const std::string before = device_hwid(probe);
  probe.host = "DESKTOP-2";
  EXPECT_NE(device_hwid(probe), before);
  probe.host = "DESKTOP-1";
  probe.list.insert(probe.list.begin(), adapter("eth9", 1, false, {1, 2, 3, 4, 5, 6}));
  EXPECT_NE(device_hwid(probe), before);
}

TEST(SystemFiles, OsReleaseValues) {
  const auto vars = parse_os_release(
      "# comment\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
      "VERSION_ID=\"12\"\nID=debian\nQUOTED='it''s'\nESCAPED=\"a \\\"b\\\" \\\\ c\"\n\nBROKEN\n");
  EXPECT_EQ(vars.at("NAME"), "Debian GNU/Linux");
  EXPECT_EQ(vars.at("VERSION_ID"), "12");
  EXPECT_EQ(vars.at("ID"), "debian");
  EXPECT_EQ(vars.at("ESCAPED"), "a \"b\" \\ c");
  EXPECT_EQ(vars.count("BROKEN"), 0u);
}

TEST(SystemFiles, CpuinfoProcessors) {
  const std::string x86 =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
      "\nprocessor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\n";
  EXPECT_EQ(parse_cpuinfo(x86), (std::vector<std::string>{"Intel(R) Xeon(R) CPU @ 2.20GHz",
                                                          "Intel(R) Xeon(R) CPU @ 2.20GHz"}));
  const std::string arm =
      "processor\t: 0\nBogoMIPS\t: 48.00\n\nprocessor\t: 1\n\nHardware\t: BCM\n";
  EXPECT_EQ(parse_cpuinfo(arm), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(parse_cpuinfo("").empty());
}

TEST(SystemProbe, ThisMachineAnswersConsistently) {
  SystemProbe& probe = system_probe();
  const DeviceInfo info = full_device_info(probe);
  EXPECT_TRUE(std::regex_match(info.hardware_id, std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(info.hardware_id, device_hwid(probe));
  EXPECT_GT(info.cpu_cores, 0u);
  EXPECT_GT(info.total_ram_mb, 0u);
  EXPECT_NE(info.hostname, "Unknown");
  EXPECT_NE(info.os_name, "Unknown");
  EXPECT_TRUE(info.mac_address == "Not available" ||
              std::regex_match(info.mac_address, std::regex("([0-9A-F]{2}:){5}[0-9A-F]{2}")));
}

}  // namespace
}  // namespace vz::device
