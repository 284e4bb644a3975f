; The installer of Dravo for Windows, for the current user and without administrator rights.
;   makensis -DARQUITETURA=x64|x86 -DPROGRAMA=<Dravo.exe> -DSAIDA=<installer.exe> Dravo.nsi
; /S installs silently into the default folder; the uninstaller takes /S as well.
Unicode true
!if "${ARQUITETURA}" == "x64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NOME "Correção Dravo"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dravo"

; "O programa Correção Dravo será instalado...": the name as the pages say it, with its article right.
Name "programa ${NOME}"
Caption "Instalação do programa ${NOME}"
UninstallCaption "Desinstalação do programa ${NOME}"
OutFile "${SAIDA}"
InstallDir "$LOCALAPPDATA\Programs\Dravo"
InstallDirRegKey HKCU "${CHAVE}" "InstallLocation"

!include "MUI2.nsh"
!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Dravo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=Dravo.exe" "${PROGRAMA}"
  WriteUninstaller "$INSTDIR\Desinstalar.exe"
  CreateShortCut "$SMPROGRAMS\${NOME}.lnk" "$INSTDIR\Dravo.exe"
  WriteRegStr HKCU "${CHAVE}" "DisplayName" "${NOME}"
  WriteRegStr HKCU "${CHAVE}" "DisplayIcon" "$INSTDIR\Dravo.exe,0"
  WriteRegStr HKCU "${CHAVE}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKCU "${CHAVE}" "Publisher" "Dravo"
  WriteRegStr HKCU "${CHAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CHAVE}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr HKCU "${CHAVE}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  WriteRegDWORD HKCU "${CHAVE}" "NoModify" 1
  WriteRegDWORD HKCU "${CHAVE}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${NOME}.lnk"
  Delete "$INSTDIR\Dravo.exe"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${CHAVE}"
SectionEnd
