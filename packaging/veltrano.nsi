; The per-user installer of the client, or of the demo with the stand-in backend beside it.
; make_installer.cmake generates FILES_NSH from a staged package folder and calls makensis
; with: VERSION, FILE_VERSION, OUT_FILE, ICON, FILES_NSH, LIST_NAME, INSTANCE_MUTEX, COMPRESSOR,
; WIZARD_PICTURE and WIZARD_PICTURE_2X (bitmaps for 100 % and 200 %), and optionally SIGN (a command
; that signs the file named last, for !finalize).

Unicode true
Target amd64-unicode
SetCompressor /SOLID ${COMPRESSOR}
; No file times in the installer, so that the same files give the same bytes; installed files take
; the time of their installation.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
; A file that cannot be written ends the installation instead of being skipped, silently or not.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include TextFunc.nsh
!include "${FILES_NSH}"

!define PRODUCT "VELTRANO"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

; Exit codes besides NSIS's own 0 (done), 1 (cancelled by the user) and 2 (stopped by the script).
!define EXIT_CLIENT_RUNNING 3
!define EXIT_FILES_NOT_WRITTEN 4
; How long a silent run waits for a running client to end.
!define CLIENT_WAIT_MS 60000

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!ifdef SIGN
  !finalize '${SIGN} "%1"' = 0
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

; What the uninstaller's last page says: set by its section.
Var UninstallOutcome

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD_PICTURE}"
!define MUI_CUSTOMFUNCTION_GUIINIT PictureForScale
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.PictureForScale
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} ${VERSION} 버전을 이 사용자 계정에 설치합니다. 관리자 권한은 필요하지 않습니다.$\r$\n$\r$\n${PRODUCT}가 실행 중이면 설치 전에 닫아 주세요.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; Whether the client runs is asked on leaving the folder page, before the progress page and before
; any file is touched.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FolderPageShown
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE WaitForClient
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT}를 다음 폴더에 설치했습니다.$\r$\n$INSTDIR$\r$\n$\r$\n마치려면 [마침]을 누르세요."
!define MUI_FINISHPAGE_RUN "$INSTDIR\veltrano.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} 실행"
; The finish page's second box, unticked: a desktop shortcut only when the user asks for one.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "바탕 화면에 바로 가기 만들기"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION CreateDesktopShortcut
!insertmacro MUI_PAGE_FINISH

!define MUI_WELCOMEPAGE_TEXT "이 컴퓨터에서 ${PRODUCT}를 제거합니다. 설치 폴더에 직접 넣은 파일은 지우지 않습니다.$\r$\n$\r$\n${PRODUCT}가 실행 중이면 제거 전에 닫아 주세요.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_UNPAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ConfirmPageShown
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.WaitForClient
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Whether the folder went, and if not, which one stayed and why.
!define MUI_FINISHPAGE_TEXT "$UninstallOutcome"
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "Korean"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_KOREAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_KOREAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "FileVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "FileDescription" "${PRODUCT} 설치 프로그램"
VIAddVersionKey /LANG=${LANG_KOREAN} "LegalCopyright" "${PRODUCT}"

; Modern UI stretches the page picture to its place; from 150 % on, the 200 % picture is the sharper.
!macro PICTURE_FOR_SCALE un
Function ${un}PictureForScale
  System::Call 'user32::GetDC(p 0) p .r0'
  System::Call 'gdi32::GetDeviceCaps(p r0, i 90) i .r1'  ; LOGPIXELSY
  System::Call 'user32::ReleaseDC(p 0, p r0)'
  ${If} $1 >= 144
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${WIZARD_PICTURE_2X}"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PICTURE_FOR_SCALE ""
!insertmacro PICTURE_FOR_SCALE "un."

; The client holds this mutex for its life. Silently (the self-update, where the client is already
; closing) the run waits for it to go; with a window it asks the user to close the client.
!macro WAIT_FOR_CLIENT un
Function ${un}WaitForClient
  System::Call 'kernel32::GetTickCount() i .r8'
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r9'
    ${If} $9 P= 0
      Return
    ${EndIf}
    ; Our own handle would keep the mutex alive after the client has ended.
    System::Call 'kernel32::CloseHandle(p r9)'
    ${If} ${Silent}
      System::Call 'kernel32::GetTickCount() i .r7'
      IntOp $7 $7 - $8
      ${If} $7 U> ${CLIENT_WAIT_MS}
        SetErrorLevel ${EXIT_CLIENT_RUNNING}
        Quit
      ${EndIf}
      Sleep 200
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT}가 실행 중입니다.$\r$\n${PRODUCT}를 닫은 뒤 [다시 시도]를 누르세요." IDRETRY +3
      SetErrorLevel 1
      Quit
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_CLIENT ""
!insertmacro WAIT_FOR_CLIENT "un."

; An entry of the installed-files list is a path inside the folder: never absolute, never "..".
!macro IS_SAFE_ENTRY un
Function ${un}IsSafeEntry  ; $1 entry -> $2 "1" or "0"
  StrCpy $2 0
  StrCpy $3 $1 1
  ${If} $3 == "\"
  ${OrIf} $3 == "/"
  ${OrIf} $1 == ""
    Return
  ${EndIf}
  StrLen $4 $1
  StrCpy $5 0
  ${While} $5 < $4
    StrCpy $3 $1 2 $5
    ${If} $3 == ".."
      Return
    ${EndIf}
    StrCpy $3 $1 1 $5
    ${If} $3 == ":"
      Return
    ${EndIf}
    IntOp $5 $5 + 1
  ${EndWhile}
  StrCpy $2 1
FunctionEnd
!macroend
!insertmacro IS_SAFE_ENTRY ""
!insertmacro IS_SAFE_ENTRY "un."

; Deletes a listed file and its folder when that is left empty. With KEEP_SHIPPED, files that this
; version ships again are left for the extraction to replace.
!macro REMOVE_LISTED un
Function ${un}RemoveListed  ; $R0 "1": keep what this version ships
  ClearErrors
  FileOpen $0 "$INSTDIR\${LIST_NAME}" r
  ${If} ${Errors}
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileRead $0 $1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    ${${un}TrimNewLines} $1 $1
    ${If} $1 == "${LIST_NAME}"
      ${Continue}
    ${EndIf}
    Call ${un}IsSafeEntry
    ${If} $2 != 1
      ${Continue}
    ${EndIf}
    ${If} $R0 == 1
      !insertmacro VELTRANO_IF_SHIPPED $1 shipped
    ${EndIf}
    Delete "$INSTDIR\$1"
    ${${un}GetParent} "$INSTDIR\$1" $3
    ${If} $3 != $INSTDIR
      RMDir $3
    ${EndIf}
    shipped:
  ${Loop}
  FileClose $0
FunctionEnd
!macroend
!insertmacro REMOVE_LISTED ""
!insertmacro REMOVE_LISTED "un."

; NSIS shows the folder on the installer's folder page (when read back from the entry) and on the
; uninstaller's confirmation with a trailing backslash: shown, and so taken, without one.
!macro TRIM_SHOWN_FOLDER control
  ${NSD_GetText} ${control} $0
  StrCpy $1 $0 1 -1
  StrLen $2 $0
  ${If} $1 == "\"
  ${AndIf} $2 > 3
    StrCpy $0 $0 -1
    ${NSD_SetText} ${control} $0
  ${EndIf}
!macroend
Function FolderPageShown
  !insertmacro TRIM_SHOWN_FOLDER $mui.DirectoryPage.Directory
FunctionEnd
Function un.ConfirmPageShown
  !insertmacro TRIM_SHOWN_FOLDER $mui.UnConfirmPage.Directory
FunctionEnd

Function .onInstFailed
  SetErrorLevel ${EXIT_FILES_NOT_WRITTEN}
FunctionEnd

Function CreateDesktopShortcut
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\veltrano.exe" "" "$INSTDIR\veltrano.exe" 0
FunctionEnd

Section
  SetShellVarContext current
  Call WaitForClient
  ; An earlier installation's files that this version no longer ships go first.
  StrCpy $R0 1
  Call RemoveListed
  !insertmacro VELTRANO_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\veltrano.exe" "" "$INSTDIR\veltrano.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\veltrano.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${VELTRANO_SIZE_KB}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onUninstFailed
  SetErrorLevel ${EXIT_FILES_NOT_WRITTEN}
FunctionEnd

; Removes what the installer put there and nothing else: a file the user added keeps the folder.
Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForClient
  StrCpy $R0 0
  Call un.RemoveListed
  Delete "$INSTDIR\${LIST_NAME}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*"
    StrCpy $UninstallOutcome "${PRODUCT}를 제거했습니다.$\r$\n$\r$\n${PRODUCT}가 설치하지 않은 파일이 남아 있어 다음 폴더는 그 파일과 함께 그대로 두었습니다:$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\n마치려면 [마침]을 누르세요."
  ${Else}
    StrCpy $UninstallOutcome "${PRODUCT}를 제거했습니다. 설치 폴더도 지웠습니다.$\r$\n$\r$\n마치려면 [마침]을 누르세요."
  ${EndIf}
SectionEnd
