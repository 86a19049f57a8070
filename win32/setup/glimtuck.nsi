; The setup program of the Glimtuck screensaver: puts glimtuck.scr where Screen Saver Settings
; look for savers, can make it the current user's screensaver, and registers an uninstaller.
; makensis -DSCR=... -DLICENCE=... -DICON=... -DVERSION=... -DOUT=... glimtuck.nsi
Unicode true
; 64-bit: it writes into the 64-bit system folder, and the Wine of the tests runs no 32-bit code.
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include nsDialogs.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimtuck"
!define HOME "$PROGRAMFILES64\Glimtuck"

Name "Glimtuck"
Caption "Glimtuck screensaver ${VERSION} Setup"
OutFile "${OUT}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel admin
ShowInstDetails show

Var MakeCurrent
Var CurrentBox

Page custom CurrentPage CurrentPageLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  ; On by default, also when silent; "/current=0" leaves the current screensaver alone.
  StrCpy $MakeCurrent 1
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/current=" $1
  ${IfNot} ${Errors}
    ${If} $1 == 0
      StrCpy $MakeCurrent 0
    ${EndIf}
  ${EndIf}
FunctionEnd

Function CurrentPage
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "Glimtuck will be installed into $SYSDIR, where Screen Saver Settings find it."
  Pop $0
  ${NSD_CreateCheckbox} 0 30u 100% 12u "&Make Glimtuck my current screensaver"
  Pop $CurrentBox
  ${If} $MakeCurrent == 1
    ${NSD_Check} $CurrentBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function CurrentPageLeave
  ${NSD_GetState} $CurrentBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $MakeCurrent 1
  ${Else}
    StrCpy $MakeCurrent 0
  ${EndIf}
FunctionEnd

Section "Glimtuck"
  SetOutPath "$SYSDIR"
  File "/oname=glimtuck.scr" "${SCR}"
  SetOutPath "${HOME}"
  File "/oname=DejaVuFonts-LICENSE.txt" "${LICENCE}"
  WriteUninstaller "${HOME}\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Glimtuck screensaver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\glimtuck.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vantorrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "${HOME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"${HOME}\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"${HOME}\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ${If} $MakeCurrent == 1
    WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$SYSDIR\glimtuck.scr"
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Removes what the setup added. The user's own settings (HKCU\Software\Glimtuck) stay: they are
; the user's choices, a later install finds them again, and the uninstaller could reach only
; the hive of the user who runs it anyway.
Section "Uninstall"
  Delete "$SYSDIR\glimtuck.scr"
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "$SYSDIR\glimtuck.scr"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
  Delete "${HOME}\DejaVuFonts-LICENSE.txt"
  Delete "${HOME}\uninstall.exe"
  RMDir "${HOME}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
