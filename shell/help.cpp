/*
 * Sets up the help instance and sends it the three help commands. Each command reports an error
 * when the help manager answers with anything but 0.
 */
#include "shell/help.h"

#include "resources/ids.h"
#include "ui/shared.h"

HELPINIT HelpInit{};

// Needs hab and hwndFrame, so Start_Main_Window calls it after the frame is made. The structure is
// cleared first, so the fields not named here are zero.
void Create_Help_Instance() {
  HelpInit = HELPINIT{};
  HelpInit.cb = sizeof HelpInit;
  HelpInit.phtHelpTable = HELPTABLE_RESOURCE(ID_HELPTABLE);
  HelpInit.pszHelpWindowTitle = "Hilfe";
  HelpInit.pszHelpLibraryName = "LEXITO.HLP";
  hHelp = WinCreateHelpInstance(hab, &HelpInit);
  if (hHelp == 0 || HelpInit.ulReturnCode != 0) DisplayMessage("Fehler -> WinCreateHelpInstance");
  if (!WinAssociateHelpInstance(hHelp, hwndFrame)) DisplayMessage("Hilfe kann nicht initialisiert werden");
}

void HelpIndex() {
  if (LONGFROMMR(WinSendMsg(hHelp, HM_HELP_INDEX, MPVOID, MPVOID)) != 0) DisplayMessage("Hilfeindex - Fehler");
}

void HelpGeneral() {
  if (LONGFROMMR(WinSendMsg(hHelp, HM_EXT_HELP, MPVOID, MPVOID)) != 0) DisplayMessage("Allgemeine Hilfe - Fehler");
}

void HelpUsingHelp() {
  if (LONGFROMMR(WinSendMsg(hHelp, HM_DISPLAY_HELP, MPVOID, MPVOID)) != 0) DisplayMessage("Hilfe benutzen -> Fehler");
}
