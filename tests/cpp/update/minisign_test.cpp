// Signature checks against keys and signatures made by the minisign tool itself.
#include "update/minisign.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "test_files.h"

namespace vz::update {
namespace {

using namespace testing_support;

// Checks the signature code against the real minisign tool, so both sides must agree on the
// formats. Each test gets a temporary folder with two fresh key pairs and a package file. sign()
// runs the tool and returns the signature text, which verify() parses and checks with the public
// key that key() reads back from the folder. The tests then vary the data, signature, key or
// encoding.
class Minisign : public testing::Test {
 protected:
  void SetUp() override {
    VZ_NEEDS(have_program("minisign"), "minisign");
    dir_ = make_temp_dir();
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(make_key("a"));
    ASSERT_TRUE(make_key("b"));
    write_file(dir_ / "package", "the new executable\n");
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped, when no folder was made.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool make_key(const std::string& name) {
    // -W makes a key without a password, so the tool does not stop to ask for one.
    return run("minisign -G -W -p " + quoted(dir_ / (name + ".pub")) + " -s " +
               quoted(dir_ / (name + ".key")) + " >/dev/null 2>&1");
  }
  std::string sign(const std::string& key, bool legacy,
                   const std::string& comment = "veraro-zuzova 0.3.0") {
    const auto sig = dir_ / "package.minisig";
    // Removes the previous signature, so a failed run cannot pass it off as the new one.
    std::filesystem::remove(sig);
    // -l asks for the legacy form, which signs the file itself and not its hash. The comment
    // stands in single quotes in the shell command, so it must not contain one.
    EXPECT_TRUE(run(std::string("minisign -S") + (legacy ? " -l" : "") + " -s " +
                    quoted(dir_ / (key + ".key")) + " -m " + quoted(dir_ / "package") + " -x " +
                    quoted(sig) + " -t '" + comment + "' >/dev/null 2>&1"));
    return read_file(sig);
  }
  MinisignPublicKey key(const std::string& name) {
    auto parsed = parse_minisign_public_key(base64_encode(read_file(dir_ / (name + ".pub"))));
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? *parsed : MinisignPublicKey{};
  }
  Status verify(const std::string& data, const std::string& signature_text,
                const std::string& key_name) {
    auto signature = parse_minisign_signature(signature_text);
    // A parse error is returned like a failed check, so callers test one Status for both.
    if (!signature) return std::move(signature).take_error();
    return verify_minisign(data, *signature, key(key_name));
  }

  std::filesystem::path dir_;
};

TEST_F(Minisign, AcceptsPrehashedAndLegacySignaturesInEitherForm) {
  const std::string data = read_file(dir_ / "package");
  for (bool legacy : {false, true}) {
    const std::string text = sign("a", legacy);
    auto parsed = parse_minisign_signature(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->prehashed, !legacy);
    EXPECT_EQ(parsed->trusted_comment, "veraro-zuzova 0.3.0");
    EXPECT_TRUE(verify(data, text, "a")) << "legacy " << legacy;
    EXPECT_TRUE(verify(data, base64_encode(text), "a")) << "legacy " << legacy;
  }
}

TEST_F(Minisign, RefusesWhatDoesNotVerify) {
  const std::string data = read_file(dir_ / "package");
  const std::string good = sign("a", false);
  std::string tampered_comment = good;
  // Keeps the length and leaves the package's signature intact, so only the signature over the
  // trusted comment can fail.
  tampered_comment.replace(tampered_comment.find("0.3.0"), 5, "9.9.9");

  struct Case {
    const char* name;
    std::string data;
    std::string signature;
    const char* key;
    const char* error;
  };
  // Each error is a fragment the message must contain, which shows that the refusal came for the
  // intended reason. Signing again for the legacy case does not disturb good, which is already
  // held as text.
  const Case cases[] = {
      {"another key", data, good, "b", "another key"},
      {"a changed package", data + "x", good, "a", "does not verify"},
      {"a changed legacy package", "x" + data, sign("a", true), "a", "does not verify"},
      {"a changed trusted comment", data, tampered_comment, "a", "trusted comment"},
      {"no signature", data, "", "a", "not a minisign signature"},
      {"a signature that is not base64", data,
       "untrusted comment: x\n!!!\ntrusted comment: y\n!!!\n", "a", "not a minisign signature"},
  };
  for (const auto& c : cases) {
    auto status = verify(c.data, c.signature, c.key);
    ASSERT_FALSE(status) << c.name;
    EXPECT_NE(status.error().find(c.error), std::string::npos) << c.name << ": " << status.error();
  }
}

TEST_F(Minisign, ReadsTheKeyInEachConfiguredForm) {
  const std::string file = read_file(dir_ / "a.pub");
  // Takes the key line after the comment line: 42 bytes make 56 base64 characters without padding.
  const std::string line = file.substr(file.find('\n') + 1, 56);
  for (const std::string& form : {base64_encode(file), file, line}) {
    auto parsed = parse_minisign_public_key(form);
    ASSERT_TRUE(parsed) << form;
    EXPECT_EQ(parsed->key, key("a").key);
  }
  // The last one has the right layout, but its key line decodes to just 3 bytes.
  for (const std::string& bad :
       {std::string(), std::string("RWQ"), base64_encode("untrusted comment: x\nAAAA\n")}) {
    EXPECT_FALSE(parse_minisign_public_key(bad)) << bad;
  }
}

}  // namespace
}  // namespace vz::update
