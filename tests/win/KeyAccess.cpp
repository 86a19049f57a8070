// Test helper: "KeyAccess readonly" leaves the current user only read access to the settings
// key (made if missing), "KeyAccess noread" no access to its values; "KeyAccess full" gives
// full access back.
#include <windows.h>

#include <aclapi.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const bool readOnly = std::wcscmp(argv[1], L"readonly") == 0;
    const bool noRead = std::wcscmp(argv[1], L"noread") == 0;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Glimtuck\\Settings", 0, nullptr, 0,
                        READ_CONTROL | WRITE_DAC, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "KeyAccess: cannot open the key\n");
        return 1;
    }
    EXPLICIT_ACCESSW access{};
    // Without read access the owner can still give it back.
    access.grfAccessPermissions = readOnly ? KEY_READ
                                  : noRead ? READ_CONTROL | WRITE_DAC
                                           : KEY_ALL_ACCESS;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    wchar_t everyone[] = L"EVERYONE";
    access.Trustee.ptstrName = everyone;
    PACL acl = nullptr;
    DWORD status = SetEntriesInAclW(1, &access, nullptr, &acl);
    if (status == ERROR_SUCCESS) {
        status = SetSecurityInfo(key, SE_REGISTRY_KEY,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                 nullptr, nullptr, acl, nullptr);
    }
    if (acl != nullptr) LocalFree(acl);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) std::fprintf(stderr, "KeyAccess: error %lu\n", status);
    return status == ERROR_SUCCESS ? 0 : 1;
}
