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

!include MUI2.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include FileFunc.nsh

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

Function .onInit
  SetShellVarContext all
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
  StrCpy $1 ""
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $1 $0
    ${GetParent} $0 $0
  ${LoopUntil} $0 == ""
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "${FILES_DIR}\XOLRC.exe"
  File "${FILES_DIR}\xolrc-cli.exe"
  File "${FILES_DIR}\LICENSE.txt"
  File "${FILES_DIR}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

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

  CreateShortcut "${SHORTCUT}" "$INSTDIR\XOLRC.exe"

  WriteRegStr HKLM "${PRODUCT_KEY}" "" "$INSTDIR"
  ; An upgrade in place creates no folder: the first install's record stays.
  ${If} $1 != ""
    WriteRegStr HKLM "${PRODUCT_KEY}" "CreatedFolder" "$1"
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\XOLRC.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The section's files, in KB.
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext all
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
  ${ForEach} $R2 0 1 + 1
    ${If} $R2 == 0
      StrCpy $R3 "$INSTDIR\XOLRC.exe"
    ${Else}
      StrCpy $R3 "$INSTDIR\xolrc-cli.exe"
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
        "$R3 is running. Close it, then choose Retry; Cancel leaves ${PRODUCT} installed." \
        /SD IDCANCEL IDRETRY +2
      Abort
    ${Loop}
  ${Next}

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
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
  ${EndIf}
SectionEnd
