// The registry store against Wine's real registry, read and written independently with reg.exe.
#include "win32/app/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/SaverSettings.h"
#include "startup/SettingsTransfer.h"

namespace {

void IgnoreWarning(const std::string& /*line*/) {}

// Runs reg.exe with args; its output, and its exit status through status.
std::string Reg(const std::string& args, int* status = nullptr) {
    const std::string command = "reg " + args + " 2>&1";
    FILE* pipe = _popen(command.c_str(), "r");
    if (pipe == nullptr) return "(reg did not start)";
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int code = _pclose(pipe);
    if (status != nullptr) *status = code;
    return output;
}

constexpr char kKey[] = "HKCU\\Software\\Glimtuck\\Settings";

// Leaves everyone only the given rights on the settings key, made if missing; the owner may
// always change them back. False, with the error, when the key would not take them.
bool SetKeyRights(DWORD rights, LONG* error) {
    HKEY key = nullptr;
    *error = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0,
                             READ_CONTROL | WRITE_DAC, nullptr, &key, nullptr);
    if (*error != ERROR_SUCCESS) return false;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    alignas(DWORD) BYTE aclBuffer[256];
    auto* acl = reinterpret_cast<PACL>(aclBuffer);
    SECURITY_DESCRIPTOR descriptor;
    const bool made =
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone) &&
        InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION) &&
        AddAccessAllowedAce(acl, ACL_REVISION, rights, everyone) &&
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    *error = made ? RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor)
                  : static_cast<LONG>(GetLastError());
    if (everyone != nullptr) FreeSid(everyone);
    RegCloseKey(key);
    return *error == ERROR_SUCCESS;
}

// The data of one value as reg query shows it: "    Name    REG_SZ    data".
std::string QueryValue(const std::string& name, std::string* type) {
    const std::string output = Reg(std::string("query ") + kKey + " /v " + name);
    const size_t at = output.find(name + "    ");
    if (at == std::string::npos) return "(absent)";
    std::string line = output.substr(at + name.size() + 4);
    line = line.substr(0, line.find_first_of("\r\n"));
    const size_t gap = line.find("    ");
    if (type != nullptr) *type = line.substr(0, gap);
    return gap == std::string::npos ? std::string() : line.substr(gap + 4);
}

class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Glimtuck"); }
    void TearDown() override {
        LONG ignored = 0;
        SetKeyRights(KEY_ALL_ACCESS, &ignored);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Glimtuck");
    }

    // The store hears of trouble only through its sink, as the loader does.
    SettingsRecord Load(std::vector<std::string>& warnings) {
        const WarningSink sink = [&](const std::string& line) { warnings.push_back(line); };
        RegistryStore store(sink);
        SettingsRecord record;
        LoadSettings(store, record, sink);
        return record;
    }
};

TEST_F(RegistryStoreTest, SavedTextsAreStringValuesRegReadsBack) {
    RegistryStore store(IgnoreWarning);
    const SettingsTexts texts{"1", "16", "-5", "1000", "144", "500", "255", "7", "0"};
    ASSERT_TRUE(SaveSettings(store, texts));
    for (size_t i = 0; i < kSettingKeys.size(); ++i) {
        std::string type;
        EXPECT_EQ(QueryValue(std::string(kSettingKeys[i].name), &type), texts[i])
            << kSettingKeys[i].name;
        EXPECT_EQ(type, "REG_SZ") << kSettingKeys[i].name;
    }
    std::vector<std::string> warnings;
    const SettingsRecord record = Load(warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(record.DesktopBackground, 1);
    EXPECT_EQ(record.JumpSpeed, -5);
    EXPECT_EQ(record.NumberOfObjects, 500);
    EXPECT_EQ(record.RGBColorR, 255);
    EXPECT_EQ(record.RGBColorB, 0);
}

TEST_F(RegistryStoreTest, NothingStoredGivesTheDefaultsWithoutWarning) {
    std::vector<std::string> warnings;
    EXPECT_EQ(Load(warnings), DefaultSettings());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RegistryStoreTest, ValuesRegWroteAreLoadedUnchanged) {
    int status = -1;
    Reg(std::string("add ") + kKey + " /v NumberOfObjects /t REG_SZ /d 7 /f", &status);
    ASSERT_EQ(status, 0);
    Reg(std::string("add ") + kKey + " /v OverallSpeed /t REG_SZ /d -3 /f", &status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> warnings;
    SettingsRecord expected = DefaultSettings();
    expected.NumberOfObjects = 7;
    expected.OverallSpeed = -3;
    EXPECT_EQ(Load(warnings), expected);
    EXPECT_TRUE(warnings.empty());
}

// A value of another type, or text that is no 16-bit number: the default and one warning.
TEST_F(RegistryStoreTest, BadValuesGiveTheDefaultAndOneWarning) {
    struct Case {
        const char* type;
        const char* data;
    };
    const Case cases[] = {{"REG_DWORD", "5"},    {"REG_SZ", "abc"},      {"REG_SZ", "70000"},
                          {"REG_SZ", "12x"},     {"REG_BINARY", "3500"}, {"REG_EXPAND_SZ", "5"},
                          {"REG_MULTI_SZ", "5"}, {"REG_QWORD", "5"}};
    for (const Case& c : cases) {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Glimtuck");
        int status = -1;
        Reg(std::string("add ") + kKey + " /v JumpSpeed /t " + c.type + " /d " + c.data + " /f",
            &status);
        ASSERT_EQ(status, 0) << c.type << " " << c.data;
        std::vector<std::string> warnings;
        EXPECT_EQ(Load(warnings), DefaultSettings()) << c.type << " " << c.data;
        ASSERT_EQ(warnings.size(), 1u) << c.type << " " << c.data;
        EXPECT_NE(warnings[0].find("JumpSpeed"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("HKEY_CURRENT_USER\\Software\\Glimtuck\\Settings"),
                  std::string::npos)
            << warnings[0];
    }
}

TEST_F(RegistryStoreTest, AFailedWriteIsReportedAsFailure) {
    // A key name beyond the registry's 255 characters cannot be made.
    RegistryStore store(IgnoreWarning, HKEY_CURRENT_USER,
                        L"Software\\Glimtuck\\" + std::wstring(300, L'k'));
    const SettingsTexts texts{"0", "0", "20", "950", "30", "100", "128", "0", "0"};
    EXPECT_FALSE(SaveSettings(store, texts));
    // The store is usable again afterwards and still tells the truth.
    EXPECT_FALSE(SaveSettings(store, texts));
    RegistryStore good(IgnoreWarning);
    EXPECT_TRUE(SaveSettings(good, texts));
}

// A key the user may not read: the defaults, and one line that says so, as for a file on Linux.
TEST_F(RegistryStoreTest, AKeyItMayNotReadGivesTheDefaultsAndSaysSo) {
    int status = -1;
    Reg(std::string("add ") + kKey + " /v JumpSpeed /t REG_SZ /d 7 /f", &status);
    ASSERT_EQ(status, 0);
    LONG error = 0;
    ASSERT_TRUE(SetKeyRights(READ_CONTROL | WRITE_DAC, &error)) << "error " << error;
    // Wine keeps to the key's rights: the key cannot be opened for reading, by reg.exe neither.
    HKEY probe = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_QUERY_VALUE, &probe),
              ERROR_ACCESS_DENIED);
    Reg(std::string("query ") + kKey + " /v JumpSpeed", &status);
    EXPECT_NE(status, 0);

    std::vector<std::string> warnings;
    EXPECT_EQ(Load(warnings), DefaultSettings());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("the settings key HKEY_CURRENT_USER\\Software\\Glimtuck\\Settings "
                                "cannot be read (",
                                0),
              0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find("); using the defaults"), std::string::npos) << warnings[0];

    // Readable again, it is read again.
    ASSERT_TRUE(SetKeyRights(KEY_ALL_ACCESS, &error)) << "error " << error;
    warnings.clear();
    EXPECT_EQ(Load(warnings).JumpSpeed, 7);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RegistryStoreTest, LocationNamesTheKey) {
    EXPECT_EQ(RegistryStore(IgnoreWarning).Location(),
              "HKEY_CURRENT_USER\\Software\\Glimtuck\\Settings");
}

}  // namespace
