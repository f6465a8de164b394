; The Windows installer of XOL Run Create: one install for all users, in a folder of the user's
; choice, with one Add/Remove Programs entry and one Start-menu shortcut.
;
; An install that is there already is kept whole until the user has confirmed the new one on
; the folder page: the wizard only reads it (its folder, its version) and asks once, naming
; both versions. The install section then replaces the files in that folder and rewrites the
; same entry; an install moved to another folder removes the old folder's files only once the
; new ones are in place. An uninstaller removes the entry and the shortcut only when the entry
; names its own folder, so one install never removes another's.
;
; makensis defines:
;   VERSION    the product's version, four numbers (1.0.0.0)
;   FILES_DIR  the folder with XOLRC.exe, xolrc-cli.exe, LICENSE.txt and README.txt
;   ICON       the tool's icon (.ico), for setup.exe and the uninstaller
;   COPYRIGHT  the copyright line of the licence
;   OUTFILE    the installer to write
;
; The exit code says how it went, silent or not:
;   0  installed (or uninstalled)
;   1  cancelled by the user
;   2  stopped: a file or a registry value could not be written, or the folder /D= names
;      cannot hold an install; the install there before is as it was
;   3  stopped: a program of the install runs (XOLRC.exe, xolrc-cli.exe); nothing changed
;   4  stopped: a newer version is installed and /ALLOWDOWNGRADE was not given; nothing changed
; Switches besides NSIS's own (/S, /D=folder): /ALLOWDOWNGRADE, a silent install over a newer
; version.

!ifndef VERSION | FILES_DIR | ICON | COPYRIGHT | OUTFILE
  !error "makensis needs /DVERSION, /DFILES_DIR, /DICON, /DCOPYRIGHT and /DOUTFILE"
!endif

Unicode true
SetCompressor /SOLID lzma
; The files keep no time of their own: two builds of one commit give the same bytes.
SetDateSave off
RequestExecutionLevel admin
ManifestSupportedOS all

!define PRODUCT "XOL Run Create"
!define PUBLISHER "Yastrel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define VENDOR_KEY "Software\${PUBLISHER}"
!define PRODUCT_KEY "${VENDOR_KEY}\${PRODUCT}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; The install's files, each replaced as one: staged beside the install, then swapped in.
!define FILES "XOLRC.exe|xolrc-cli.exe|LICENSE.txt|README.txt|Uninstall.exe"
!define FILE_COUNT 5
!define STAGED_FOLDER "~xolrc-new.tmp"
!define REPLACED_FOLDER "~xolrc-old.tmp"
!define EXIT_STOPPED 2
!define EXIT_PROGRAM_RUNS 3
!define EXIT_NEWER_INSTALLED 4

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; A 32-bit program: on 64-bit Windows this is "Program Files (x86)", and the keys below are
; in the 32-bit view of the registry.
InstallDir "$PROGRAMFILES\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be written stops the install (Retry or Cancel): never skipped into an
; install that says it is whole.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES_DIR}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\XOLRC.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Start ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

; The install there is already: its folder and version, read in .onInit, changed by nothing
; before the install section runs.
Var InstalledFolder
Var InstalledVersion
Var InstalledCreatedFolder
; The outermost folder this install creates, empty when it creates none.
Var CreatedFolder

; The folder of the install the entry stands for: its InstallLocation, or the folder this
; installer's own key names (installers before InstallLocation wrote only that), or the
; folder of its uninstaller. Empty when there is no install.
!macro READ_INSTALLED_FOLDER prefix
  Function ${prefix}ReadInstalledFolder
    Push $0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == ""
      ReadRegStr $0 HKLM "${PRODUCT_KEY}" ""
    ${EndIf}
    ${If} $0 == ""
      ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
      ${If} $0 != ""
        ; "C:\...\Uninstall.exe" with or without quotes: the folder before the last "\".
        ${WordReplace} $0 '"' "" "+" $0
        ${WordFind} $0 "\" "-2{*" $0
      ${EndIf}
    ${EndIf}
    Exch $0
  FunctionEnd
!macroend
!insertmacro READ_INSTALLED_FOLDER ""
!insertmacro READ_INSTALLED_FOLDER "un."

; True (1) when two folder names name one folder: compared by their short forms, so that
; case and 8.3 spellings do not matter. A folder that does not exist names nothing.
!macro SAME_FOLDER prefix
  Function ${prefix}SameFolder
    Exch $1  ; second
    Exch
    Exch $0  ; first
    GetFullPathName /SHORT $0 $0
    GetFullPathName /SHORT $1 $1
    ${If} $0 != ""
    ${AndIf} $0 == $1
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
    Exch
    Pop $1
    Exch $0
  FunctionEnd
!macroend
!insertmacro SAME_FOLDER ""
!insertmacro SAME_FOLDER "un."

; Removes the empty folders above an install folder that its install created, up to the
; outermost of them (the record in the installer's key); nothing when the record is empty or
; names no folder above it. Push the install folder, then the record.
!macro REMOVE_CREATED_FOLDERS prefix
  Function ${prefix}RemoveCreatedFolders
    Exch $1  ; the outermost created folder
    Exch
    Exch $0  ; the install folder
    Push $2
    Push $3
    StrLen $2 "$1\"
    StrCpy $3 "$0" $2
    ${If} $1 != ""
    ${AndIf} $3 == "$1\"
      ${Do}
        ${GetParent} $0 $0
        ${If} $0 == ""
          ${ExitDo}
        ${EndIf}
        RMDir $0
      ${LoopUntil} $0 == $1
    ${EndIf}
    Pop $3
    Pop $2
    Pop $0
    Pop $1
  FunctionEnd
!macroend
!insertmacro REMOVE_CREATED_FOLDERS ""
!insertmacro REMOVE_CREATED_FOLDERS "un."

; Waits until neither program of the install in a folder runs: a running program keeps its
; file, and an install or uninstall around it would be mixed. Each is asked about with Retry
; or Cancel; a silent run cancels. Cancel ends the run with EXIT_CODE. Push EXIT_CODE, then the
; folder.
!macro WAIT_FOR_PROGRAMS prefix
  Function ${prefix}WaitForPrograms
    Exch $R5  ; the folder
    Exch
    Exch $R4  ; the exit code of a cancel
    Push $R2
    Push $R3
    Push $0
    ${ForEach} $R2 0 1 + 1
      ${If} $R2 == 0
        StrCpy $R3 "$R5\XOLRC.exe"
      ${Else}
        StrCpy $R3 "$R5\xolrc-cli.exe"
      ${EndIf}
      ${Do}
        ${IfNot} ${FileExists} $R3
          ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 $R3 a
        ${IfNot} ${Errors}
          FileClose $0
          ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
          "$R3 is running. Close it, then choose Retry; Cancel leaves ${PRODUCT} as it is." \
          /SD IDCANCEL IDRETRY +3
        SetErrorLevel $R4
        Abort
      ${Loop}
    ${Next}
    Pop $0
    Pop $R3
    Pop $R2
    Pop $R4
    Pop $R5
  FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAMS ""
!insertmacro WAIT_FOR_PROGRAMS "un."

; The machine PATH without the entries that name a folder (with or without a final "\");
; every other entry, empty ones included, stays as it was. Push the PATH, then the folder.
!macro PATH_WITHOUT prefix
  Function ${prefix}PathWithout
    Exch $1  ; the folder
    Exch
    Exch $0  ; the PATH
    Push $2  ; what is kept
    Push $3  ; the entry being read
    Push $4  ; where
    Push $5  ; the PATH's length
    Push $6  ; a character
    Push $7  ; 1 once an entry is kept
    StrCpy $2 ""
    StrCpy $3 ""
    StrCpy $4 0
    StrCpy $7 0
    StrLen $5 $0
    ${Do}
      ${If} $4 < $5
        StrCpy $6 $0 1 $4
      ${Else}
        StrCpy $6 ";"
      ${EndIf}
      ${If} $6 == ";"
        ${If} $3 != $1
        ${AndIf} $3 != "$1\"
          ${If} $7 == 1
            StrCpy $2 "$2;$3"
          ${Else}
            StrCpy $2 $3
            StrCpy $7 1
          ${EndIf}
        ${EndIf}
        StrCpy $3 ""
      ${Else}
        StrCpy $3 "$3$6"
      ${EndIf}
      IntOp $4 $4 + 1
    ${LoopUntil} $4 > $5
    StrCpy $0 $2
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Exch
    Pop $1
    Exch $0
  FunctionEnd
!macroend
!insertmacro PATH_WITHOUT ""
!insertmacro PATH_WITHOUT "un."

; Tells running programs that the environment changed, as Windows' own settings do.
!macro TELL_ENVIRONMENT_CHANGED
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

; Puts the install folder on the machine PATH, once, where cmd and PowerShell find
; xolrc-cli. A PATH too long for the installer's strings (1024 characters) is never written
; back cut: it is left as it is, and the details say where xolrc-cli.exe is.
Function AddToPath
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    DetailPrint "The PATH cannot be read whole here and stays as it is: xolrc-cli.exe is in $INSTDIR"
    Return
  ${EndIf}
  Push $0
  Push $INSTDIR
  Call PathWithout
  Pop $1
  ${If} $1 != $0
    Return  ; there already
  ${EndIf}
  ${If} $0 == ""
    StrCpy $1 $INSTDIR
  ${Else}
    StrCpy $2 $0 1 -1
    ${If} $2 == ";"
      StrCpy $1 "$0$INSTDIR"
    ${Else}
      StrCpy $1 "$0;$INSTDIR"
    ${EndIf}
  ${EndIf}
  StrLen $2 $1
  ${If} $2 >= ${NSIS_MAX_STRLEN}
    DetailPrint "The PATH is too long to add to here and stays as it is: xolrc-cli.exe is in $INSTDIR"
    Return
  ${EndIf}
  ClearErrors
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $1
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "The PATH could not be written." /SD IDOK
    SetErrorLevel ${EXIT_STOPPED}
    Abort
  ${EndIf}
  !insertmacro TELL_ENVIRONMENT_CHANGED
FunctionEnd

; Takes the folder off the machine PATH again. Push the folder.
Function un.RemoveFromPath
  Exch $R5
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${IfNot} ${Errors}
    Push $0
    Push $R5
    Call un.PathWithout
    Pop $1
    ${If} $1 != $0
      WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $1
      !insertmacro TELL_ENVIRONMENT_CHANGED
    ${EndIf}
  ${Else}
    DetailPrint "The PATH cannot be read whole here: take $R5 off it by hand"
  ${EndIf}
  Pop $R5
FunctionEnd

; Swaps the staged files in: each installed file is moved aside, and the staged one put in its
; place. On any failure every file goes back where it was, staged ones included, and $R7 is 1.
Function SwapInStagedFiles
  StrCpy $R7 0
  StrCpy $R4 0  ; how many are swapped
  CreateDirectory "$INSTDIR\${REPLACED_FOLDER}"
  ${ForEach} $R6 1 ${FILE_COUNT} + 1
    ${WordFind} "${FILES}" "|" "+$R6" $R5
    ${If} ${FileExists} "$INSTDIR\$R5"
      ClearErrors
      Rename "$INSTDIR\$R5" "$INSTDIR\${REPLACED_FOLDER}\$R5"
      ${If} ${Errors}
        StrCpy $R7 1
        ${Break}
      ${EndIf}
    ${EndIf}
    ClearErrors
    Rename "$INSTDIR\${STAGED_FOLDER}\$R5" "$INSTDIR\$R5"
    ${If} ${Errors}
      StrCpy $R7 1
      ${Break}
    ${EndIf}
    IntOp $R4 $R4 + 1
  ${Next}
  ${If} $R7 == 1
    ${ForEach} $R6 1 ${FILE_COUNT} + 1
      ${WordFind} "${FILES}" "|" "+$R6" $R5
      ${If} $R6 <= $R4
        Rename "$INSTDIR\$R5" "$INSTDIR\${STAGED_FOLDER}\$R5"
      ${EndIf}
      ${If} ${FileExists} "$INSTDIR\${REPLACED_FOLDER}\$R5"
        Rename "$INSTDIR\${REPLACED_FOLDER}\$R5" "$INSTDIR\$R5"
      ${EndIf}
    ${Next}
  ${EndIf}
FunctionEnd

; A stopped install leaves what was there: the staged files go, and so do the folders this
; install created, when they are empty. The files moved aside are back in place by now; their
; folder goes only when empty.
Function .onInstFailed
  ; Out of the folders first: a folder that is the installer's working folder cannot go.
  SetOutPath "$TEMP"
  RMDir /r "$INSTDIR\${STAGED_FOLDER}"
  RMDir "$INSTDIR\${REPLACED_FOLDER}"
  RMDir "$INSTDIR"
  Push $INSTDIR
  Push $CreatedFolder
  Call RemoveCreatedFolders
FunctionEnd

; A folder named with /D= that no install can be in (not a full path, on no drive, or with a
; file where one of its folders must be) stops the install: NSIS itself would put InstallDir in
; its place before .onInit, and an install there would say it had done as asked. NSIS cuts
; " /D=..." off $CMDLINE, and takes the rest of the line as the folder only when it can be one;
; the process's own command line still holds what was asked for. $INSTDIR reads without final
; spaces and backslashes, so the folder asked for is compared without them.
Function CheckRequestedFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $CMDLINE
  StrCpy $2 $0 4 $1
  ${If} $2 == " /D="
    IntOp $1 $1 + 4
    StrCpy $2 $0 "" $1
    ${Do}
      StrCpy $3 $2 1 -1
      ${If} $3 != " "
      ${AndIf} $3 != "\"
        ${ExitDo}
      ${EndIf}
      StrCpy $2 $2 -1
    ${Loop}
    ${If} $2 != $INSTDIR
      MessageBox MB_OK|MB_ICONSTOP \
        "${PRODUCT} cannot be installed in $\"$2$\": one of its folders is a file, or it is no full path on a drive of this computer." \
        /SD IDOK
      SetErrorLevel ${EXIT_STOPPED}
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  SetShellVarContext all
  Call CheckRequestedFolder
  Call ReadInstalledFolder
  Pop $InstalledFolder
  ReadRegStr $InstalledVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $InstalledCreatedFolder HKLM "${PRODUCT_KEY}" "CreatedFolder"
  ${If} $InstalledFolder == ""
    Return
  ${EndIf}
  ; An upgrade goes where the install is, unless the caller named a folder (/D=).
  ${If} $INSTDIR == "$PROGRAMFILES\${PRODUCT}"
    StrCpy $INSTDIR $InstalledFolder
  ${EndIf}

  ${If} $InstalledVersion == ""
    MessageBox MB_YESNO|MB_ICONQUESTION \
      "${PRODUCT} is already installed in $\"$InstalledFolder$\".$\n$\nInstall ${PRODUCT} ${VERSION} in its place? It stays as it is until you confirm the installation." \
      /SD IDYES IDYES proceed
    Abort
  ${EndIf}
  ${VersionCompare} $InstalledVersion "${VERSION}" $0
  ${If} $0 == 0
    MessageBox MB_YESNO|MB_ICONQUESTION \
      "${PRODUCT} $InstalledVersion is already installed in $\"$InstalledFolder$\": this is the same version.$\n$\nInstall ${PRODUCT} ${VERSION} again? The installed one stays as it is until you confirm the installation." \
      /SD IDYES IDYES proceed
  ${ElseIf} $0 == 2
    MessageBox MB_YESNO|MB_ICONQUESTION \
      "${PRODUCT} $InstalledVersion is installed in $\"$InstalledFolder$\".$\n$\nUpgrade it to ${PRODUCT} ${VERSION}? The installed one stays as it is until you confirm the installation." \
      /SD IDYES IDYES proceed
  ${Else}
    ; Silent, a downgrade is done only when asked for.
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/ALLOWDOWNGRADE" $2
    ${If} ${Silent}
    ${AndIf} ${Errors}
      SetErrorLevel ${EXIT_NEWER_INSTALLED}
      Abort
    ${EndIf}
    MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
      "A newer version, ${PRODUCT} $InstalledVersion, is installed in $\"$InstalledFolder$\".$\n$\nReplace it with the older ${PRODUCT} ${VERSION}? The installed one stays as it is until you confirm the installation." \
      /SD IDYES IDYES proceed
  ${EndIf}
  Abort
proceed:
FunctionEnd

Section
  ; The outermost folder this install creates ("C:\My Tools" for "C:\My Tools\XOL RC" on a
  ; drive without it): the uninstaller removes the folders up to it, when they are empty.
  StrCpy $0 "$INSTDIR"
  StrCpy $CreatedFolder ""
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $CreatedFolder $0
    ${GetParent} $0 $0
  ${LoopUntil} $0 == ""

  ; Nothing changes while a program of the install runs, here or in the folder it moves from.
  Push ${EXIT_PROGRAM_RUNS}
  Push $INSTDIR
  Call WaitForPrograms
  ${If} $InstalledFolder != ""
    Push ${EXIT_PROGRAM_RUNS}
    Push $InstalledFolder
    Call WaitForPrograms
  ${EndIf}

  ; The new files are written beside the install first: a write that fails (Retry or Cancel)
  ; leaves the install there before as it was.
  RMDir /r "$INSTDIR\${STAGED_FOLDER}"
  SetOutPath "$INSTDIR\${STAGED_FOLDER}"
  SetOverwrite on
  File "${FILES_DIR}\XOLRC.exe"
  File "${FILES_DIR}\xolrc-cli.exe"
  File "${FILES_DIR}\LICENSE.txt"
  File "${FILES_DIR}\README.txt"
  ClearErrors
  WriteUninstaller "$INSTDIR\${STAGED_FOLDER}\Uninstall.exe"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "The uninstaller could not be written into $INSTDIR." /SD IDOK
    SetErrorLevel ${EXIT_STOPPED}
    Abort
  ${EndIf}
  SetOutPath "$INSTDIR"
  ${Do}
    Call SwapInStagedFiles
    ${If} $R7 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONSTOP \
      "The files in $INSTDIR could not be replaced: another program may hold one of them. Close it, then choose Retry; Cancel leaves the installed files as they were." \
      /SD IDCANCEL IDRETRY +3
    SetErrorLevel ${EXIT_STOPPED}
    Abort
  ${Loop}
  RMDir /r "$INSTDIR\${REPLACED_FOLDER}"
  RMDir "$INSTDIR\${STAGED_FOLDER}"

  ; An install moved to another folder: the old folder's uninstaller removes its files, its
  ; shortcut and the entry, which still names it; the entry is written anew below.
  ${If} $InstalledFolder != ""
    Push $InstalledFolder
    Push $INSTDIR
    Call SameFolder
    Pop $0
    ${If} $0 == 0
    ${AndIf} ${FileExists} "$InstalledFolder\Uninstall.exe"
      DetailPrint "Removing the install in $InstalledFolder"
      ExecWait '"$InstalledFolder\Uninstall.exe" /S _?=$InstalledFolder'
      ; Run in place, it cannot remove itself, nor the folders that hold it.
      Delete "$InstalledFolder\Uninstall.exe"
      RMDir "$InstalledFolder"
      Push $InstalledFolder
      Push $InstalledCreatedFolder
      Call RemoveCreatedFolders
    ${EndIf}
  ${EndIf}

  ; Installers before this one put the shortcut and an Uninstall shortcut into a folder of
  ; their own, named in the entry's StartMenu value.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "StartMenu"
  ${If} $0 != ""
    Delete "$SMPROGRAMS\$0\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\$0\Uninstall.lnk"
    RMDir "$SMPROGRAMS\$0"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegValue HKLM "${PRODUCT_KEY}" "Start Menu Folder"

  ClearErrors
  CreateShortcut "${SHORTCUT}" "$INSTDIR\XOLRC.exe"

  WriteRegStr HKLM "${PRODUCT_KEY}" "" "$INSTDIR"
  ; An upgrade in place creates no folder: the first install's record stays.
  ${If} $CreatedFolder != ""
    WriteRegStr HKLM "${PRODUCT_KEY}" "CreatedFolder" "$CreatedFolder"
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\XOLRC.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  ; Run in place, the uninstaller ends when the uninstall has, with its exit code; it leaves
  ; its own file to a copy of itself that removes it once it has ended.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The section's files, in KB.
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP \
      "The Start menu shortcut or the Add/Remove Programs entry could not be written." /SD IDOK
    SetErrorLevel ${EXIT_STOPPED}
    Abort
  ${EndIf}
  Call AddToPath
SectionEnd

Function un.onInit
  SetShellVarContext all
  ; A copy started by an uninstaller run in place (/FINISH): once that one has ended, its file
  ; goes, and with it the folder and the folders its install created, when they are empty.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/FINISH" $1
  ${IfNot} ${Errors}
    ${GetOptions} $0 "/CREATED=" $1
    ${ForEach} $2 1 600 + 1
      Delete "$INSTDIR\Uninstall.exe"
      ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
        ${Break}
      ${EndIf}
      Sleep 100
    ${Next}
    RMDir "$INSTDIR"
    Push "$INSTDIR"
    Push $1
    Call un.RemoveCreatedFolders
    Quit
  ${EndIf}
FunctionEnd

Section Uninstall
  ; The entry and the shortcut are this install's only when the entry names this folder;
  ; asked before the folder goes.
  Call un.ReadInstalledFolder
  Push $INSTDIR
  Call un.SameFolder
  Pop $R0
  ReadRegStr $R1 HKLM "${PRODUCT_KEY}" "CreatedFolder"

  ; A program of the install that still runs keeps its file: remove nothing until it has
  ; ended, so that the install stays whole, uninstaller and all.
  Push ${EXIT_PROGRAM_RUNS}
  Push $INSTDIR
  Call un.WaitForPrograms

  Delete "$INSTDIR\XOLRC.exe"
  Delete "$INSTDIR\xolrc-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  ; Started from the install, this is a copy of Uninstall.exe that the original started and
  ; did not wait for: while the original is still ending, its file cannot go. Tried again for
  ; a minute, far longer than any ending takes. Run in place (_?=), it cannot remove itself.
  Push $EXEDIR
  Push $INSTDIR
  Call un.SameFolder
  Pop $R3
  ${If} $R3 == 1
    Delete "$INSTDIR\Uninstall.exe"
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
      ; Its file goes once it has ended, through a copy in the temporary folder, which goes
      ; at the next restart as NSIS's own copy does.
      ${If} $R0 == 1
        StrCpy $R4 $R1
      ${Else}
        StrCpy $R4 ""
      ${EndIf}
      GetTempFileName $R5
      ClearErrors
      CopyFiles /SILENT "$EXEPATH" $R5
      ${IfNot} ${Errors}
        Exec '"$R5" /S /FINISH /CREATED=$R4 _?=$INSTDIR'
        Delete /REBOOTOK $R5
      ${EndIf}
    ${EndIf}
  ${Else}
    ${ForEach} $R2 1 600 + 1
      Delete "$INSTDIR\Uninstall.exe"
      ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
        ${Break}
      ${EndIf}
      Sleep 100
    ${Next}
  ${EndIf}
  ; Files the user put there stay, and with them the folder.
  RMDir "$INSTDIR"
  ${If} $R0 == 1
    Push "$INSTDIR"
    Push $R1
    Call un.RemoveCreatedFolders
    Delete "${SHORTCUT}"
    Push $INSTDIR
    Call un.RemoveFromPath
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
  ${EndIf}
SectionEnd
