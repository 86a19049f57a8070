; The setup program of the Glimtuck screensaver: puts glimtuck.scr where Screen Saver Settings
; look for savers, can make it the current user's screensaver as Screen Saver Settings do (the
; uninstaller gives the earlier one back), and registers an uninstaller.
; makensis -DDIST=... -DICON=... -DVERSION=... -DOUT=... glimtuck.nsi
; DIST holds what ships: glimtuck.scr, LICENSE.txt, DejaVuFonts-LICENSE.txt.
Unicode true
; 64-bit: it writes into the 64-bit system folder, and the Wine of the tests runs no 32-bit code.
Target amd64-unicode
SetCompressor /SOLID lzma
; No file dates in the setup program: two builds of one commit make the same one.
SetDateSave off
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimtuck"
!define DESKTOP_KEY "Control Panel\Desktop"
; Where the user's earlier screensaver is kept for the uninstaller: the choice is the user's,
; in the user's hive, as the screensaver value itself.
!define KEPT_KEY "Software\Glimtuck"
!define SPI_SETSCREENSAVEACTIVE 17
; Written to the user's profile and told to every window, as Screen Saver Settings do.
!define SPIF_UPDATEINIFILE_SENDCHANGE 3
!define HOME "$PROGRAMFILES64\Glimtuck"
!define SCR "$SYSDIR\glimtuck.scr"

Name "Glimtuck"
Caption "Glimtuck screensaver ${VERSION} Setup"
BrandingText "Glimtuck ${VERSION}"
OutFile "${OUT}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEPAGE_TEXT "This will install the Glimtuck screensaver ${VERSION} into $SYSDIR, \
  where Screen Saver Settings find it.$\r$\n$\r$\n$_CLICK"
; The option's name fits the list beside a description below it.
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_TEXT "Glimtuck is installed. Its settings are under Settings in \
  Screen Saver Settings."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${DIST}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Glimtuck"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Vantorrel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Glimtuck Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 Vantorrel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "glimtuck-setup.exe"

Section "Glimtuck" SecProgram
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "${DIST}/glimtuck.scr"
  SetOutPath "${HOME}"
  File "${DIST}/LICENSE.txt"
  File "${DIST}/DejaVuFonts-LICENSE.txt"
  WriteUninstaller "${HOME}\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Glimtuck screensaver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SCR},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vantorrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.vantorrel.org/glimtuck"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "${HOME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"${HOME}\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"${HOME}\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, the files of this section (the uninstaller is small beside them).
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Glimtuck the current screensaver" SecCurrent
  ; The earlier choice is kept for the uninstaller, "" when there was none, with whether a
  ; screensaver was on. A value that already names Glimtuck (an install over an earlier one)
  ; leaves what an earlier install kept. NSIS compares without case, as Windows names files.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "${SCR}"
    WriteRegStr HKCU "${KEPT_KEY}" "PreviousScreensaver" $0
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    WriteRegStr HKCU "${KEPT_KEY}" "PreviousScreenSaveActive" $1
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SCR}"
  ; On from now on, not only after the next sign-in.
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, \
    i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
  ; Also where the call is refused.
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

LangString DESC_SecProgram ${LANG_ENGLISH} "The screensaver, in $SYSDIR."
LangString DESC_SecCurrent ${LANG_ENGLISH} "Uninstalling Glimtuck later gives your earlier \
  screensaver back."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DESC_SecProgram)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecCurrent} $(DESC_SecCurrent)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetRegView 64
  ; On by default, also when silent; "/current=0" leaves the current screensaver alone.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/current=" $1
  ${IfNot} ${Errors}
  ${AndIf} $1 == 0
    !insertmacro UnselectSection ${SecCurrent}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Removes what the setup added. The screensaver value is the user's: it changes only while it
; still names Glimtuck, back to what the setup found (or away when there was nothing, or the
; earlier saver is gone), and whether a screensaver is on with it, the system told. The user's
; own settings (HKCU\Software\Glimtuck\Settings) stay: they are the user's choices, a later
; install finds them again, and the uninstaller could reach only the hive of the user who runs
; it anyway.
Section "Uninstall"
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "${SCR}"
    ReadRegStr $2 HKCU "${KEPT_KEY}" "PreviousScreensaver"
    ${If} $2 != ""
    ${AndIf} ${FileExists} $2
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
    ClearErrors
    ReadRegStr $3 HKCU "${KEPT_KEY}" "PreviousScreenSaveActive"
    ${IfNot} ${Errors}
      ${If} $3 == "1"
        StrCpy $4 1
      ${Else}
        StrCpy $4 0
      ${EndIf}
      System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i $4, p 0, \
        i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
      ; The value as it was, none where there was none.
      ${If} $3 == ""
        DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      ${Else}
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $3
      ${EndIf}
    ${EndIf}
  ${EndIf}
  DeleteRegValue HKCU "${KEPT_KEY}" "PreviousScreensaver"
  DeleteRegValue HKCU "${KEPT_KEY}" "PreviousScreenSaveActive"
  DeleteRegKey /ifempty HKCU "${KEPT_KEY}"
  Delete "${SCR}"
  Delete "${HOME}\LICENSE.txt"
  Delete "${HOME}\DejaVuFonts-LICENSE.txt"
  Delete "${HOME}\uninstall.exe"
  RMDir "${HOME}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
